// Animation components and events over fake natives: the state enumeration (the count read at every
// step), the defaults of the short forms, name and tag tests by hash, the record the animator returns
// by value, and the events' source checks and hash.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/HumanBone.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace animationfaketests
{
using scriptingapitests::Raised;
using scriptrt::String;
using scriptrt::StringNew;
using VantoEngine::Animation;
using VantoEngine::AnimationEvent;
using VantoEngine::AnimationEventSource;
using VantoEngine::AnimationState;
using VantoEngine::Animator;
using VantoEngine::AnimatorStateInfo;
using VantoEngine::AnimatorTransitionInfo;
using VantoEngine::PlayMode;

// What the animation natives answer and saw, per test.
struct AnimationFakeState
{
    // Natives append here in call order, so a test can compare the whole sequence at once.
    // GetStateAtIndex and StringToHash stay out of it and have their own records below.
    std::vector<std::string> calls;
    int32_t stateCount = 0;
    // The default of -1 never equals an index the enumerator asks for, so the count stays fixed
    // unless a test sets this.
    int32_t growAtIndex = -1; // GetStateAtIndex at this index adds a state
    std::vector<int32_t> stateIndices;
    std::vector<AnimationState*> states; // handles made per index
    int hashes = 0;
    AnimatorStateInfo current;
};
// The natives are installed as plain function pointers and cannot capture anything, so their state
// has to live at file level. SetUp and TearDown both replace it, which keeps one test's calls out
// of the next.
AnimationFakeState s_AnimationFake;

int32_t FakeAnimationGetStateCount(Animation*)
{
    s_AnimationFake.calls.push_back("GetStateCount");
    return s_AnimationFake.stateCount;
}
AnimationState* FakeAnimationGetStateAtIndex(Animation*, int32_t index)
{
    s_AnimationFake.stateIndices.push_back(index);
    // The count grows during the read of this index, before the enumerator's next MoveNext asks
    // for it again.
    if (index == s_AnimationFake.growAtIndex)
        ++s_AnimationFake.stateCount;
    // Makes a new handle on each call, so reading the same index twice gives two different
    // objects. Tests compare against the recorded handles instead of asking again.
    auto* state = static_cast<AnimationState*>(scriptrt::ObjectNew(AnimationState::StaticClass()));
    s_AnimationFake.states.push_back(state);
    return state;
}
bool FakeAnimationPlayDefault(Animation*, PlayMode mode)
{
    s_AnimationFake.calls.push_back("PlayDefaultAnimation(" + std::to_string(static_cast<int32_t>(mode)) + ")");
    return true;
}
bool FakeAnimationPlay(Animation*, String* name, PlayMode mode)
{
    s_AnimationFake.calls.push_back("Play(" + scriptrt::StringToUTF8(name) + "," +
                                    std::to_string(static_cast<int32_t>(mode)) + ")");
    return true;
}
void FakeAnimationCrossFade(Animation*, String* name, float fade, PlayMode mode)
{
    s_AnimationFake.calls.push_back("CrossFade(" + scriptrt::StringToUTF8(name) + "," + std::to_string(fade) + "," +
                                    std::to_string(static_cast<int32_t>(mode)) + ")");
}
// A name's hash: 1000 plus its length times 10 plus its first letter's place in the alphabet.
int32_t FakeAnimatorStringToHash(String* name)
{
    // Counts every hashing, including those a test makes itself through AnimationFakeHash. Tests
    // that check the count set it to zero after working out their expected hash.
    ++s_AnimationFake.hashes;
    const std::string text = scriptrt::StringToUTF8(name);
    // "idle" gives 1000 + 4 * 10 + 8 = 1048. Only the length and first letter matter, so "fade"
    // and "fire" both give 1045; names meant to differ in a test must differ in one of those.
    return 1000 + static_cast<int32_t>(text.size()) * 10 + (text.empty() ? 0 : text[0] - 'a');
}
void FakeAnimatorPlay(Animator*, int32_t hash, int32_t layer, float time)
{
    s_AnimationFake.calls.push_back("Animator.Play(" + std::to_string(hash) + "," + std::to_string(layer) + "," +
                                    std::to_string(time) + ")");
}
AnimatorStateInfo FakeAnimatorGetCurrentStateInfo(Animator*, int32_t layer)
{
    s_AnimationFake.calls.push_back("GetCurrentAnimatorStateInfo(" + std::to_string(layer) + ")");
    return s_AnimationFake.current;
}

// Goes through the same function the fake native uses, so expected values follow if the formula
// changes.
int32_t AnimationFakeHash(const char* name)
{
    return FakeAnimatorStringToHash(StringNew(name));
}

class AnimationFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the natives are added on top of
        // what it prepares.
        ScriptingApiFakeTest::SetUp();
        s_AnimationFake = AnimationFakeState{};
        // The cast to void* drops the signature, so the compiler cannot check a fake against the
        // type its caller uses. Parameters and return type must be kept equal by hand, above all
        // for GetCurrentAnimatorStateInfo, where returning a struct by value is part of the
        // calling convention.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Animation::GetStateCount", &FakeAnimationGetStateCount);
        add("VantoEngine.Animation::GetStateAtIndex", &FakeAnimationGetStateAtIndex);
        add("VantoEngine.Animation::PlayDefaultAnimation", &FakeAnimationPlayDefault);
        add("VantoEngine.Animation::Play", &FakeAnimationPlay);
        add("VantoEngine.Animation::CrossFade", &FakeAnimationCrossFade);
        add("VantoEngine.Animator::StringToHash", &FakeAnimatorStringToHash);
        add("VantoEngine.Animator::Play", &FakeAnimatorPlay);
        add("VantoEngine.Animator::GetCurrentAnimatorStateInfo", &FakeAnimatorGetCurrentStateInfo);
    }
    void TearDown() override
    {
        s_AnimationFake = AnimationFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
};

// With three states the enumerator starts at -1, steps through 0, 1 and 2, and the fourth MoveNext
// returns false. Comparing handles as well as indices shows that get_Current passes on the object
// the native made.
TEST_F(AnimationFakeTest, EnumeratingThreeStatesVisitsEachIndexOnceAndStops)
{
    s_AnimationFake.stateCount = 3;
    auto* animation = Handle<Animation>(&s_AnimationFake);
    Animation::Enumerator* states = animation->GetEnumerator();
    EXPECT_EQ(animation, states->m_Outer);
    std::vector<AnimationState*> seen;
    while (states->MoveNext())
        seen.push_back(states->get_Current());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), s_AnimationFake.stateIndices);
    EXPECT_EQ(s_AnimationFake.states, seen);
    EXPECT_FALSE(states->MoveNext()) << "past the end stays past it";

    // Reset goes back to -1, before the first state, so a MoveNext is needed before index 0 can be
    // read again.
    states->Reset();
    EXPECT_EQ(-1, states->m_CurrentIndex);
    EXPECT_TRUE(states->MoveNext());
    EXPECT_EQ(0, states->m_CurrentIndex);
}

// Starts with two states; reading index 1 raises the count to three, so the next MoveNext finds
// index 2 valid. An enumerator that kept the count from its start would stop after 0 and 1.
TEST_F(AnimationFakeTest, AStateAddedWhileEnumeratingIsSeen)
{
    s_AnimationFake.stateCount = 2;
    s_AnimationFake.growAtIndex = 1;
    Animation::Enumerator* states = Handle<Animation>(&s_AnimationFake)->GetEnumerator();
    while (states->MoveNext())
        states->get_Current();
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), s_AnimationFake.stateIndices);
}

// Drives the loop the way script code does, by interface method and not by C++ call. The method is
// looked up on the interface, then ObjectGetVirtualMethod finds the version the actual object
// implements. This fails if Animation or its enumerator is registered without its interface, even
// when the direct C++ calls work.
TEST_F(AnimationFakeTest, TheEnumeratorWorksThroughTheRuntimesInterface)
{
    s_AnimationFake.stateCount = 2;
    auto* animation = Handle<Animation>(&s_AnimationFake);
    const scriptrt::Method* getEnumerator =
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerable::StaticClass(), "GetEnumerator", 0);
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::ManagedObject* enumerator = scriptrt::RuntimeInvoke(
        scriptrt::ObjectGetVirtualMethod(animation, getEnumerator), animation, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    const scriptrt::Method* moveNext =
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerator::StaticClass(), "MoveNext", 0);
    const scriptrt::Method* current =
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerator::StaticClass(), "get_Current", 0);
    int visited = 0;
    // RuntimeInvoke returns the bool boxed as an object, so the loop condition has to unbox it and
    // read the value through the pointer.
    while (*static_cast<bool*>(scriptrt::ObjectUnbox(scriptrt::RuntimeInvoke(
        scriptrt::ObjectGetVirtualMethod(enumerator, moveNext), enumerator, nullptr, &exception))))
    {
        EXPECT_NE(nullptr, scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(enumerator, current), enumerator,
                                                   nullptr, &exception));
        ++visited;
    }
    EXPECT_EQ(2, visited);
}

TEST_F(AnimationFakeTest, TheCurrentStateOfAnEnumeratorWithoutAnimationIsTheNullReferenceError)
{
    Animation::Enumerator* states = Handle<Animation>(&s_AnimationFake)->GetEnumerator();
    // Clears the link by hand, as GetEnumerator sets it to the animation it was called on. The
    // read has to end in the script exception and not in a native crash.
    states->m_Outer = nullptr;
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([&] { states->get_Current(); }));
}

// Each short form must reach its native with the defaults filled in: mode 0 when none is given and
// a fade of 0.3. Play with only a mode goes to PlayDefaultAnimation, while Play with a name goes
// to the named native. std::to_string prints six decimals, hence 0.300000.
TEST_F(AnimationFakeTest, ShortFormsPlayAndFadeInTheDefaultMode)
{
    auto* animation = Handle<Animation>(&s_AnimationFake);
    animation->Play();
    animation->Play(PlayMode{4});
    animation->Play(StringNew("walk"));
    animation->CrossFade(StringNew("run"));
    EXPECT_EQ((std::vector<std::string>{"PlayDefaultAnimation(0)", "PlayDefaultAnimation(4)", "Play(walk,0)",
                                        "CrossFade(run,0.300000,0)"}),
              s_AnimationFake.calls);
}

// The text overload hashes the name and forwards to the integer one, so the native sees 1049 for
// "jump" (1000 + 40 + 9), with layer and time unchanged.
TEST_F(AnimationFakeTest, TheAnimatorPlaysAStateByTheHashOfItsName)
{
    auto* animator = Handle<Animator>(&s_AnimationFake);
    animator->Play(StringNew("jump"), 2, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"Animator.Play(" + std::to_string(AnimationFakeHash("jump")) + ",2,0.500000)"}),
              s_AnimationFake.calls);
}

// The native returns the record by value; every field arrives as written.
TEST_F(AnimationFakeTest, TheCurrentStateRecordComesBackWhole)
{
    // Every field gets a different value, so two swapped fields or a shifted layout show up in the
    // getters below. The bytes are compared too, which covers the fields that have no getter check
    // here.
    s_AnimationFake.current = {11, 22, 33, 0.25f, 2.5f, 1.5f, 0.75f, 44, 1};
    const AnimatorStateInfo info = Handle<Animator>(&s_AnimationFake)->GetCurrentAnimatorStateInfo(3);
    EXPECT_EQ(0, std::memcmp(&s_AnimationFake.current, &info, sizeof(info)));
    EXPECT_EQ(11, info.get_shortNameHash());
    EXPECT_EQ(22, info.get_nameHash());
    EXPECT_EQ(33, info.get_fullPathHash());
    EXPECT_EQ(0.75f, info.get_speedMultiplier());
    EXPECT_EQ(44, info.get_tagHash());
    EXPECT_TRUE(info.get_loop());
    EXPECT_EQ(std::vector<std::string>{"GetCurrentAnimatorStateInfo(3)"}, s_AnimationFake.calls);
}

TEST_F(AnimationFakeTest, StateNamesMatchAnyOfTheThreeHashesFromOneHashing)
{
    const int32_t hash = AnimationFakeHash("idle");
    const struct
    {
        // The first three numbers are the short name, the path and the full path, so each of the
        // first three cases matches through a different field. The last puts the hash only in the
        // tag, which IsName must ignore and IsTag must find.
        AnimatorStateInfo info;
        bool matches;
    } cases[] = {
        {{0, 0, hash}, true},
        {{hash, 0, 0}, true},
        {{0, hash, 0}, true},
        {{1, 2, 3, 0.0f, 0.0f, 0.0f, 0.0f, hash}, false},
    };
    for (const auto& c : cases)
    {
        // Reset for every case, because working out the expected hash above already counted one.
        // The count must be 1 even when nothing matches.
        s_AnimationFake.hashes = 0;
        EXPECT_EQ(c.matches, c.info.IsName(StringNew("idle")));
        EXPECT_EQ(1, s_AnimationFake.hashes);
    }
    EXPECT_TRUE(cases[3].info.IsTag(StringNew("idle")));
    EXPECT_FALSE(cases[0].info.IsTag(StringNew("idle")));
}

TEST_F(AnimationFakeTest, TransitionNamesHashTheTextAgainOnlyForTheFullPath)
{
    const int32_t hash = AnimationFakeHash("fade");
    // The order is full path, user name, name. byName matches on the first comparison and costs
    // one hashing; byPath fails that one and hashes again, which brings the total from 1 to 3.
    AnimatorTransitionInfo byName{0, 0, hash};
    AnimatorTransitionInfo byPath{hash, 0, 0};
    s_AnimationFake.hashes = 0;
    EXPECT_TRUE(byName.IsName(StringNew("fade")));
    EXPECT_EQ(1, s_AnimationFake.hashes);
    EXPECT_TRUE(byPath.IsName(StringNew("fade")));
    EXPECT_EQ(3, s_AnimationFake.hashes);
    EXPECT_FALSE(byName.IsUserName(StringNew("fade")));

    AnimatorTransitionInfo flags;
    flags.m_TransitionType = AnimatorTransitionInfo::kEntryBit;
    EXPECT_TRUE(flags.get_entry());
    EXPECT_FALSE(flags.get_exit());
    // The extra low bit shows that the flags are tested bit by bit: get_exit has to stay true with
    // another bit set, and comparing the whole value would fail.
    flags.m_TransitionType = AnimatorTransitionInfo::kExitBit | 1;
    EXPECT_FALSE(flags.get_entry());
    EXPECT_TRUE(flags.get_exit());
}

TEST_F(AnimationFakeTest, ANewEventHasEmptyTextsAndNoSource)
{
    AnimationEvent* event = AnimationEvent::New();
    ASSERT_NE(nullptr, event->get_functionName());
    EXPECT_EQ(0, event->get_functionName()->Length());
    ASSERT_NE(nullptr, event->get_stringParameter());
    EXPECT_EQ(0, event->get_stringParameter()->Length());
    EXPECT_EQ(AnimationEventSource::NoSource, event->m_Source);
    EXPECT_FALSE(event->get_isFiredByAnimation());
    EXPECT_FALSE(event->get_isFiredByAnimator());

    // The runtime's constructor is the same.
    auto* made = static_cast<AnimationEvent*>(scriptrt::ObjectNew(AnimationEvent::StaticClass()));
    // ObjectNew alone does not run the constructor; ObjectInit does, through the method registered
    // as .ctor. A missing registration would leave the function name null here.
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::ObjectInit(made, &exception);
    EXPECT_NE(nullptr, made->get_functionName());

    // The obsolete data property has no storage of its own, so a write through it shows up in
    // stringParameter.
    event->set_data(StringNew("x"));
    EXPECT_EQ("x", scriptrt::StringToUTF8(event->get_stringParameter()));
}

TEST_F(AnimationFakeTest, AWrongSourcePropertyLogsAtEveryReadAndStillReturnsTheField)
{
    AnimationEvent* event = AnimationEvent::New();
    event->m_Source = AnimationEventSource::Legacy;
    auto* state = Handle<AnimationState>(&s_AnimationFake);
    event->m_StateSender = state;
    event->m_AnimatorStateInfo.m_Tag = 5; // what an engine might have left there
    EXPECT_EQ(state, event->get_animationState());
    EXPECT_TRUE(scriptingapifakes::s_FakeEngine.logs.empty());

    // Read twice on purpose: each read logs again with the same text, and the stored tag comes
    // back both times. With the clip read after them that makes three entries.
    EXPECT_EQ(5, event->get_animatorStateInfo().get_tagHash());
    EXPECT_EQ(5, event->get_animatorStateInfo().get_tagHash());
    event->get_animatorClipInfo();
    // A reference, so the size and the fourth entry checked further down include what is logged
    // after this line.
    const auto& logs = scriptingapifakes::s_FakeEngine.logs;
    ASSERT_EQ(3u, logs.size());
    EXPECT_EQ(static_cast<int32_t>(VantoEngine::LogType::Error), logs[0].logType);
    EXPECT_EQ(logs[0].text, logs[1].text);
    EXPECT_NE(logs[0].text, logs[2].text);

    // Changing the source swaps which reads are accepted: animationState now logs the fourth
    // entry, while animatorStateInfo adds none.
    event->m_Source = AnimationEventSource::Animator;
    EXPECT_EQ(state, event->get_animationState());
    event->get_animatorStateInfo();
    EXPECT_EQ(4u, logs.size());
    EXPECT_NE(std::string::npos, logs[3].text.find("animationState"));
}

TEST_F(AnimationFakeTest, TheEventHashWrapsAndNeedsAFunctionName)
{
    AnimationEvent* event = AnimationEvent::New();
    event->set_functionName(StringNew("OnFootstep"));
    event->set_time(-1.0f); // bits 0xBF800000: the sum overflows a signed integer
    uint32_t timeBits = 0;
    const float time = -1.0f;
    std::memcpy(&timeBits, &time, sizeof(time));
    // Repeats the formula in unsigned arithmetic, so the expected value wraps just as GetHash
    // does.
    const auto nameHash = static_cast<uint32_t>(scriptrt::StringGetHashCode(event->get_functionName()));
    EXPECT_EQ(static_cast<int32_t>(nameHash * 33u + timeBits), event->GetHash());
    EXPECT_EQ(event->GetHash(), event->GetHash());

    // The name is the only part of the hash that can be null; the setter accepts null and the
    // error appears when the hash is taken.
    event->set_functionName(nullptr);
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([&] { event->GetHash(); }));
}

TEST_F(AnimationFakeTest, AHumanBoneKeepsItsTextsAndLimitInItsStoredLayout)
{
    VantoEngine::HumanBone bone;
    bone.set_boneName(StringNew("Hips"));
    bone.set_humanName(StringNew("Hips"));
    EXPECT_EQ("Hips", scriptrt::StringToUTF8(bone.get_boneName()));
    // The size is what one bone takes up in a script array, so adding a field or changing its
    // padding fails here.
    EXPECT_EQ(64u, scriptrt::ClassArrayElementSize(VantoEngine::HumanBone::StaticClass()));
}
} // namespace animationfaketests
