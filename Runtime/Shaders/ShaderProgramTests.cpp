/*
 * Exercises how shader variants are picked, built, rejected and cached, against a test device
 * whose answer depends on the program text: "fail" gives an unsupported GPU program and "null"
 * gives none. The lower tests drive a single Program or SubProgram; the later ones put programs
 * into a PassState and call ChoosePrograms, where a failure in one stage affects the others.
 * Fixtures hold programs by reference count, while the raw SubProgram pointers they hand out stay
 * valid only until the variant is pruned. The device is declared first in the tests that use one,
 * so it outlives the variants built on it. Two tests run the choice on several threads, and one
 * checks the variant cache alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Shaders/SerializedSubProgram.h"
#include "Runtime/Shaders/ShaderErrorFallback.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPassState.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Testing/LogCapture.h"

namespace ShaderLab
{
namespace
{
// These indices lie outside the shadow keywords 5 to 7, so variants built from them do not turn on
// a program's shadow flag.
constexpr int kVariantKeywordA = 40;
constexpr int kVariantKeywordB = 41;
constexpr int kVariantKeywordC = 42;

// An empty list gives the empty set, which is the request or variant without keywords.
ShaderKeywordSet VariantKeywords(std::initializer_list<int> indices)
{
    ShaderKeywordSet set;
    for (int index : indices)
        set.Enable(index);
    return set;
}

// The caller owns the result until it is passed to AddSubProgram; tests that never add it must
// delete it. No GPU program exists yet, so even a "fail" text goes unnoticed until first use.
SubProgram* MakeVariant(const ShaderKeywordSet& keywords, const std::string& text = "ok",
                        ProgramPropertyList* properties = nullptr)
{
    return new SubProgram("Test/Variants", 4, reinterpret_cast<const uint8_t*>(text.data()), text.size(), properties,
                          keywords);
}

// A program of the given variants, held by the caller's reference (released with the object).
struct VariantProgram
{
    // Creation gives the fixture one reference, which the destructor releases. Copying is disabled
    // because a second fixture would release that same reference again.
    explicit VariantProgram(int kind = kProgramKindVertex) : program(VANTO_NEW(Program, kMemShader)(4, kind)) {}
    ~VariantProgram() { program->Release(); }
    VariantProgram(const VariantProgram&) = delete;
    VariantProgram& operator=(const VariantProgram&) = delete;
    // The variant reaches AddSubProgram before its GPU program is made, so it is kept even when
    // its text is "fail", and the returned pointer is usable. The failure shows only once
    // FindSubProgram chooses the variant.
    SubProgram* Add(const ShaderKeywordSet& keywords, const std::string& text = "ok")
    {
        SubProgram* variant = MakeVariant(keywords, text);
        program->AddSubProgram(variant);
        return variant;
    }
    Program* operator->() const { return program; }

    Program* program;
};

TEST(ShaderProgramVariants, TheBestScoringVariantServesEachRequest)
{
    ShaderTestDevice device;
    VariantProgram program;
    SubProgram* none = program.Add({});
    SubProgram* a = program.Add(VariantKeywords({kVariantKeywordA}));
    SubProgram* ab = program.Add(VariantKeywords({kVariantKeywordA, kVariantKeywordB}));
    // The lists may be stored here because `cases` is initialised as an aggregate, which extends
    // the life of their backing arrays to that of `cases`. A constructor taking the list would
    // leave them dangling.
    struct Case
    {
        std::initializer_list<int> request;
        SubProgram* expected;
    };
    const Case cases[] = {
        {{kVariantKeywordA}, a},                                      // 1 beats 0 and 1 - 16
        {{kVariantKeywordA, kVariantKeywordC}, a},                    // an unknown keyword changes nothing
        {{}, none},                                                   // {A} would score -16
        {{kVariantKeywordA, kVariantKeywordB}, ab},                   // 2
        {{kVariantKeywordB}, none},                                   // {A, B} scores 1 - 16
        {{kVariantKeywordA, kVariantKeywordB, kVariantKeywordC}, ab}, // fewer than requested still wins
    };
    for (const Case& c : cases)
    {
        // Starts at a value that is no status, so a call that forgot to write it would fail the
        // check below.
        int status = -1;
        EXPECT_EQ(c.expected, program->FindSubProgram(VariantKeywords(c.request), nullptr, status));
        EXPECT_EQ(kFindSubProgramNormal, status);
    }
    // The cache is keyed by request and not by variant: six different requests give six entries
    // although only three variants answer them.
    EXPECT_EQ(std::size(cases), program->GetVariantCache().GetCount());

    // Both variants score 1 for the request {A, B}, as each has one requested keyword and none
    // beyond it. The one added first must win, so the order of adding matters.
    VariantProgram tie;
    SubProgram* first = tie.Add(VariantKeywords({kVariantKeywordA}));
    tie.Add(VariantKeywords({kVariantKeywordB}));
    EXPECT_EQ(first, tie->BestMatch(VariantKeywords({kVariantKeywordA, kVariantKeywordB})));

    VariantProgram empty;
    int status = -1;
    EXPECT_EQ(nullptr, empty->FindSubProgram({}, nullptr, status));
}

// Follows a failing variant through both outcomes: another variant takes over, or nothing is left
// and the null answer itself is cached.
TEST(ShaderProgramVariants, AVariantThatFailsIsSkippedAndANullAnswerIsKeptUntilPruning)
{
    ShaderTestDevice device;
    VariantProgram program;
    SubProgram* fallback = program.Add({});
    SubProgram* failing = program.Add(VariantKeywords({kVariantKeywordA}), "fail");
    const ShaderKeywordSet request = VariantKeywords({kVariantKeywordA});

    ShaderKeywordSet matched;
    int status = -1;
    // {A} scores 1 against 0 for the empty set, so the failing variant is chosen first. Its GPU
    // program is made inside this call, which is how the failure is found.
    EXPECT_EQ(failing, program->FindSubProgram(request, &matched, status));
    EXPECT_EQ(kFindSubProgramUnsupported, status);
    EXPECT_EQ(request, matched);
    EXPECT_EQ(0u, program->GetVariantCache().GetCount()) << "a failed choice is not cached";
    // The same request now skips {A}, whose set was recorded as unsupported by the call before,
    // and the empty variant wins with score 0. This is the retry that callers are expected to
    // make.
    EXPECT_EQ(fallback, program->FindSubProgram(request, &matched, status));
    EXPECT_EQ(kFindSubProgramNormal, status);

    VariantProgram hopeless;
    hopeless.Add(VariantKeywords({kVariantKeywordB}), "fail");
    const ShaderKeywordSet other = VariantKeywords({kVariantKeywordB});
    // Only the status matters here; the call serves to record {B} as unsupported.
    hopeless->FindSubProgram(other, &matched, status);
    ASSERT_EQ(kFindSubProgramUnsupported, status);
    // With its one variant ruled out the program has no candidate left, so null is the proper
    // answer and goes into the cache.
    EXPECT_EQ(nullptr, hopeless->FindSubProgram(other, &matched, status));
    const int creations = device.creations;
    // Served from the cache: the status is normal, the count stays at one entry and the device is
    // not asked for another program.
    EXPECT_EQ(nullptr, hopeless->FindSubProgram(other, &matched, status));
    EXPECT_EQ(kFindSubProgramNormal, status);
    EXPECT_EQ(1u, hopeless->GetVariantCache().GetCount());
    EXPECT_EQ(creations, device.creations);
    // Pruning has to empty the cache as well, since cached answers may point to variants that were
    // just destroyed. The sets are returned by value, so the list passed in is separate from the
    // program's own.
    hopeless->RemoveSubProgramsWith(hopeless->GetUnsupportedKeywordSets());
    EXPECT_EQ(0u, hopeless->GetVariantCache().GetCount());
    EXPECT_EQ(0u, hopeless->GetSubProgramCount());
}

// Covers the creation step of a lone SubProgram: it happens once, its outcome is remembered even
// when it is a refusal, and the device's results flow back into the variant and the property list.
TEST(ShaderProgramVariants, GpuProgramsAreMadeOnceOnFirstUseAndTakeTheDevicesAnswers)
{
    ShaderTestDevice device;
    // Declared before the variant because the sub-program keeps a pointer to the list, which has
    // to outlive it.
    ProgramPropertyList properties{5};
    SubProgram* variant = MakeVariant({}, "vertex text", &properties);
    EXPECT_EQ(0, device.creations);
    EXPECT_TRUE(variant->IsUsable());
    // The second question must not create again, which the count of one below confirms.
    EXPECT_TRUE(variant->IsUsable());
    EXPECT_EQ(1, device.creations);
    EXPECT_EQ(std::vector<std::string>{"vertex text"}, device.createdTexts);
    // Bits 0 and 3 are set. A new sub-program starts with mask 1, so this value came from creating
    // the program.
    EXPECT_EQ(0x9u, variant->GetChannelMask());
    // Creation added 3 and 7 around the 5 that was already there, and the list stayed sorted.
    EXPECT_EQ((ProgramPropertyList{3, 5, 7}), properties);
    delete variant;

    SubProgram* refused = MakeVariant({}, "null");
    // No GPU program comes back, yet the attempt is marked as done. The second call therefore
    // answers from that mark, and the total is two: one for the variant above and one here.
    EXPECT_FALSE(refused->IsUsable());
    EXPECT_FALSE(refused->IsUsable());
    EXPECT_EQ(2, device.creations) << "a refused creation is not asked again";
    delete refused;

    // The null device is the current one from here on, so the text that fails elsewhere is
    // accepted.
    ShaderTestDevice nullDevice(kGfxRendererNull);
    SubProgram* onNull = MakeVariant({}, "fail");
    EXPECT_TRUE(onNull->IsUsable()) << "the null device counts every program as supported";
    delete onNull;
}

TEST(ShaderProgramVariants, AnUnsupportedVariantAddedWithItsProgramIsDroppedAndRecorded)
{
    ShaderTestDevice device;
    VariantProgram program;
    SubProgram* made = MakeVariant(VariantKeywords({kVariantKeywordA}), "fail");
    // Making the program before adding is what sets this test apart from VariantProgram::Add:
    // AddSubProgram can now see that it is unsupported and destroys the variant, so `made` must
    // not be used after the next line.
    made->EnsureGpuProgram();
    program->AddSubProgram(made);
    EXPECT_EQ(0u, program->GetSubProgramCount());
    // The flag stays true although no variant is left, so it tells that variants were given and
    // not that any remain.
    EXPECT_TRUE(program->HasSubPrograms());
    EXPECT_EQ(1u, program->GetUnsupportedKeywordSets().size());
    EXPECT_EQ(1, device.destroyedSubPrograms);
}

TEST(ShaderProgramVariants, OnlySourceChannelsZeroToSevenGetAChannelTarget)
{
    LogCapture log;
    ParserBindChannels channels;
    // Each pair is a source channel and a binding target. Targets 12 to 27 become 0 to 15, so 14
    // gives 2 and 27 gives 15, while 28 and 11 fall just outside. Sources 9, -1 and 200 have no
    // slot among the eight.
    channels.m_Channels = {{3, 14}, {9, 12}, {-1, 13}, {0, 27}, {1, 28}, {2, 11}, {200, 20}};
    SubProgram* first = MakeVariant({});
    first->SetChannelTargets(channels);
    EXPECT_EQ(2, first->GetChannelTarget(3));
    EXPECT_EQ(15, first->GetChannelTarget(0));
    EXPECT_EQ(-1, first->GetChannelTarget(1)) << "target 28 is no channel target";
    EXPECT_EQ(-1, first->GetChannelTarget(2)) << "target 11 is no channel target";
    SubProgram* second = MakeVariant({});
    second->SetChannelTargets(channels);
    size_t warnings = 0;
    for (const LogCapture::Message& message : log.Messages())
        warnings += message.text.find("source channel") != std::string::npos;
    // An upper bound and not an exact count, because an earlier test in the same process may
    // already have used up the single warning.
    EXPECT_LE(warnings, 1u) << "the warning is given once per process";
    delete first;
    delete second;
}

// A pass with a vertex and a fragment program of the given variants.
struct VariantPass
{
    PassState state;
    // The pass takes a reference of its own, so the fixture still releases only the one it holds.
    void Set(int kind, VariantProgram& program) { state.SetProgram(kind, program.program); }
};

// The error shader's pass, registered while the object lives.
struct VariantErrorPass
{
    // Both queues are emptied after registering, so that entries left by earlier tests cannot
    // reach the checks of the test that follows.
    VariantErrorPass()
    {
        vertex.Add({}, "error vertex");
        state.SetProgram(kProgramKindVertex, vertex.program);
        SetErrorShaderPass(&state);
        TakeQueuedShaders(kShaderRecheckQueue);
        TakeQueuedShaders(kShaderReplacementQueue);
    }
    // The body runs before the members are destroyed, so the registered pointer is cleared while
    // `state` still exists.
    ~VariantErrorPass() { SetErrorShaderPass(nullptr); }
    SubProgram* Variant() const { return vertex->GetSubProgram(0); }

    VariantProgram vertex;
    PassState state;
};

// A keyword set has to work in each stage to be drawn. When the fragment variant for {A} fails,
// the vertex variant for {A} is removed as well although it compiled, and the choice is repeated
// with what remains.
TEST(ShaderProgramVariants, ASetFailingInTheFragmentProgramIsPrunedFromTheVertexProgram)
{
    ShaderTestDevice device;
    VariantErrorPass error;
    VariantProgram vertex(kProgramKindVertex);
    SubProgram* vertexPlain = vertex.Add({});
    vertex.Add(VariantKeywords({kVariantKeywordA}));
    VariantProgram fragment(kProgramKindFragment);
    SubProgram* fragmentPlain = fragment.Add({});
    fragment.Add(VariantKeywords({kVariantKeywordA}), "fail");
    VariantPass pass;
    pass.Set(kProgramKindVertex, vertex);
    pass.Set(kProgramKindFragment, fragment);

    ShaderPassContext context;
    context.keywords = VariantKeywords({kVariantKeywordA});
    SubProgram* out[kProgramKindCount] = {};
    // The last argument is the ID that ends up in a shader queue when the pass has to be replaced
    // or rechecked. Here the retry succeeds, so the recheck queue must stay empty.
    pass.state.ChoosePrograms(context, out, 77);
    EXPECT_EQ(vertexPlain, out[kProgramKindVertex]);
    EXPECT_EQ(fragmentPlain, out[kProgramKindFragment]);
    EXPECT_EQ(1u, vertex->GetSubProgramCount()) << "the {A} vertex variant went with the fragment one";
    EXPECT_EQ(1u, fragment->GetSubProgramCount());
    EXPECT_FALSE(pass.state.AreProgramsUnsupported());
    EXPECT_TRUE(TakeQueuedShaders(kShaderRecheckQueue).empty());
}

// Bounds the retries within one ChoosePrograms call, so that a pass with many failing variants
// ends in the error shader.
TEST(ShaderProgramVariants, TenFailuresInOneChoiceDrawTheErrorShader)
{
    ShaderTestDevice device;
    VariantErrorPass error;
    VariantProgram vertex;
    std::vector<int> all;
    for (int i = 0; i < 12; ++i)
    {
        // Each variant holds one of the twelve requested keywords and scores 1, so they are tried
        // in the order added. Each retry rules out one more, and after ten failures two are left
        // untried.
        vertex.Add(VariantKeywords({50 + i}), "fail");
        all.push_back(50 + i);
    }
    VariantPass pass;
    pass.Set(kProgramKindVertex, vertex);
    ShaderPassContext context;
    for (int index : all)
        context.keywords.Enable(index);
    SubProgram* out[kProgramKindCount] = {};
    pass.state.ChoosePrograms(context, out, 77);
    EXPECT_EQ(error.Variant(), out[kProgramKindVertex]);
    // The error pass has only a vertex program, so the fragment slot comes back empty.
    EXPECT_EQ(nullptr, out[kProgramKindFragment]);
    EXPECT_EQ(std::vector<int32_t>{77}, TakeQueuedShaders(kShaderRecheckQueue));
    EXPECT_EQ(2u, vertex->GetSubProgramCount()) << "the ten that failed were pruned";
}

// Under jobified rendering the failing variant is skipped but stays in the program, so both
// variants are still counted afterwards and one warning is logged.
TEST(ShaderProgramVariants, WithJobifiedRenderingNothingIsPrunedAndAWarningIsGiven)
{
    ShaderTestDevice device;
    VariantErrorPass error;
    VariantProgram vertex;
    SubProgram* plain = vertex.Add({});
    vertex.Add(VariantKeywords({kVariantKeywordA}), "fail");
    VariantPass pass;
    pass.Set(kProgramKindVertex, vertex);
    ShaderPassContext context;
    context.keywords = VariantKeywords({kVariantKeywordA});
    context.jobifiedRendering = true;
    LogCapture log;
    SubProgram* out[kProgramKindCount] = {};
    pass.state.ChoosePrograms(context, out, 5);
    EXPECT_EQ(plain, out[kProgramKindVertex]);
    EXPECT_EQ(2u, vertex->GetSubProgramCount());
    EXPECT_EQ(1u, log.CountOf("ShaderProgram is unsupported, but because jobified rendering is enabled the "
                              "ShaderProgram can not be removed."));
}

// Here nothing fails to compile: the fragment program claims to carry every stage while the pass
// has no vertex variant. That is treated as a broken pass, and its ID goes to the replacement
// queue and not to the recheck queue.
TEST(ShaderProgramVariants, AnAllStageGlslFragmentWithoutAVertexVariantIsReplaced)
{
    ShaderTestDevice device;
    VariantErrorPass error;
    device.programStage = kGpuProgramKindGlslAllStages;
    VariantProgram fragment(kProgramKindFragment);
    SubProgram* variant = fragment.Add({});
    // Made by hand after the device was told which stage to report, so the program exists before
    // the choice starts.
    variant->EnsureGpuProgram();
    VariantPass pass;
    pass.Set(kProgramKindFragment, fragment);
    ShaderPassContext context;
    SubProgram* out[kProgramKindCount] = {};
    pass.state.ChoosePrograms(context, out, 9);
    EXPECT_EQ(error.Variant(), out[kProgramKindVertex]);
    EXPECT_EQ(std::vector<int32_t>{9}, TakeQueuedShaders(kShaderReplacementQueue));
}

TEST(ShaderProgramVariants, ShadowVariantsAndEmptyProgramsAreMarkedOnThePass)
{
    ShaderTestDevice device;
    VariantProgram shadows;
    // Index 6 is one of the shadow keywords 5 to 7, which marks the whole program; index 3 below
    // is not.
    shadows.Add(VariantKeywords({6})); // SHADOWS_SCREEN
    VariantProgram points;
    points.Add(VariantKeywords({3})); // POINT
    VariantPass pass;
    pass.Set(kProgramKindVertex, shadows);
    pass.Set(kProgramKindFragment, points);
    EXPECT_TRUE(shadows->HasShadowVariants());
    EXPECT_FALSE(points->HasShadowVariants());
    EXPECT_FALSE(pass.state.AreProgramsUnsupported());
    // One reference belongs to the fixture and one to the pass slot.
    EXPECT_EQ(2, shadows.program->GetRefCount());

    // A program that never received a variant is not stored: its slot stays null and the pass is
    // marked unsupported.
    VariantProgram empty;
    pass.state.SetProgram(3, empty.program);
    EXPECT_TRUE(pass.state.AreProgramsUnsupported());
    EXPECT_EQ(nullptr, pass.state.GetProgram(3));
}

// Eight threads ask one program for overlapping keyword sets. The right answer for each request is
// known beforehand, so a torn cache entry or a doubled creation would show up in the counts.
TEST(ShaderProgramVariants, RenderThreadsShareOneProgramsCache)
{
    ShaderTestDevice device;
    VariantProgram program;
    std::vector<SubProgram*> variants;
    for (int i = 0; i < 16; ++i)
        variants.push_back(program.Add(VariantKeywords({60 + i})));
    constexpr int kThreads = 8;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]()
            {
                for (int round = 0; round < 400; ++round)
                {
                    // 7 and 40 share no factor, so any 40 rounds in a row visit each of the 40
                    // requests once, and `t` makes the threads start at different ones.
                    const int which = (round * 7 + t) % 40;
                    int status = 0;
                    SubProgram* found = program->FindSubProgram(VariantKeywords({60 + which}), nullptr, status);
                    // Requests 0 to 15 have an exact variant with score 1. For 16 to 39 the
                    // variants all score -16, and the tie goes to the first one.
                    SubProgram* expected = which < 16 ? variants[static_cast<size_t>(which)] : variants[0];
                    if (found != expected)
                        wrong.fetch_add(1);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(40u, program->GetVariantCache().GetCount());
    // One creation per variant, however many threads chose it at the same moment.
    EXPECT_EQ(16, device.creations);
}

// Uses the cache without a program, so keys, hashes and values are given directly.
TEST(ShaderVariantCache, GrowsPastHalfFullAndClearsBackTo32Buckets)
{
    ShaderVariantCache cache;
    EXPECT_EQ(32u, cache.GetBucketCount());
    // Only compared and never dereferenced, so an address without an object behind it will do.
    SubProgram* marker = reinterpret_cast<SubProgram*>(uintptr_t(0x1000));
    // Sixteen entries fill exactly half of the 32 buckets, which does not grow the table yet; the
    // seventeenth below does. Every second value is null, to show that a cached null is a real
    // entry.
    for (int i = 0; i < 16; ++i)
        cache.Insert(VariantKeywords({i}), HashShaderKeywordSet(VariantKeywords({i})), i % 2 ? marker : nullptr);
    EXPECT_EQ(32u, cache.GetBucketCount());
    cache.Insert(VariantKeywords({100}), HashShaderKeywordSet(VariantKeywords({100})), marker);
    EXPECT_EQ(64u, cache.GetBucketCount());
    for (int i = 0; i < 16; ++i)
    {
        // Preset to the marker, so the even entries pass only if Find really writes the stored
        // null.
        SubProgram* found = marker;
        ASSERT_TRUE(cache.Find(VariantKeywords({i}), HashShaderKeywordSet(VariantKeywords({i})), found)) << i;
        EXPECT_EQ(i % 2 ? marker : nullptr, found) << i;
    }
    SubProgram* found = nullptr;
    EXPECT_FALSE(cache.Find(VariantKeywords({101}), HashShaderKeywordSet(VariantKeywords({101})), found));
    ShaderKeywordSet everything;
    for (int i = 0; i < kMaxShaderKeywords; ++i)
        everything.Enable(i);
    // The set with all keywords enabled is refused as a key, so forty inserts leave the count at
    // 16 + 1 = 17.
    for (int i = 0; i < 40; ++i)
        cache.Insert(everything, HashShaderKeywordSet(everything), marker);
    EXPECT_EQ(17u, cache.GetCount()) << "the marker set is not held, nor counted";
    cache.Clear();
    EXPECT_EQ(32u, cache.GetBucketCount());
    EXPECT_EQ(0u, cache.GetCount());
}
// Many threads run the whole pass choice while variants in both stages fail and nothing may be
// pruned.
TEST(ShaderProgramVariants, JobifiedChoicesOnManyThreadsNeverDrawARefusedVariant)
{
    ShaderTestDevice device;
    VariantErrorPass error;
    VariantProgram vertex;
    VariantProgram fragment(kProgramKindFragment);
    for (int i = 0; i < 12; ++i)
    {
        // Vertex variants 0, 3, 6 and 9 fail, and fragment variants 1, 5 and 9. Some requests thus
        // fail in one stage, 9 fails in both and the others in neither.
        vertex.Add(VariantKeywords({60 + i}), i % 3 == 0 ? "fail" : "ok");
        fragment.Add(VariantKeywords({60 + i}), i % 4 == 1 ? "fail" : "ok");
    }
    // The empty variants are the fallback: for a request whose own variant was refused they score
    // 0, against -16 for the remaining ones.
    vertex.Add({});
    fragment.Add({});
    VariantPass pass;
    pass.Set(kProgramKindVertex, vertex);
    pass.Set(kProgramKindFragment, fragment);
    LogCapture log;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&, t]()
            {
                ShaderPassContext context;
                context.jobifiedRendering = true;
                for (int round = 0; round < 200; ++round)
                {
                    // 5 and 12 share no factor, so each thread passes through all twelve sets in
                    // any twelve rounds in a row.
                    context.keywords = VariantKeywords({60 + (round * 5 + t) % 12});
                    SubProgram* out[kProgramKindCount] = {};
                    pass.state.ChoosePrograms(context, out, 9);
                    // Nothing is pruned under jobified rendering, so a stage may keep an answer it cached before
                    // another stage failed; a variant the device refused must never be drawn.
                    for (int kind : {kProgramKindVertex, kProgramKindFragment})
                    {
                        // An empty slot counts as wrong too. This also catches a fall back to the
                        // error shader, whose pass has no fragment program.
                        const GpuProgram* program = out[kind] != nullptr ? out[kind]->GetGpuProgram() : nullptr;
                        if (program == nullptr || !program->IsSupported())
                            wrong.fetch_add(1);
                    }
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
    // Twelve keyword variants and the empty one: the refused ones must still be there.
    EXPECT_EQ(13u, vertex->GetSubProgramCount());
    EXPECT_EQ(13u, fragment->GetSubProgramCount());
}
} // namespace
} // namespace ShaderLab
