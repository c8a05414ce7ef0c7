/*
 * Checks which nodes the batcher draws together and when the per-object setters write. Node
 * callbacks and an overridden device method append text to one log, so a test can compare draws
 * and sheet uploads in the order they happened. gBatcherLog points at the fixture's log only
 * between SetUp and TearDown. The tests call SetAppliedPass with a ready pointer instead of
 * ApplyPass, so they need no material or shader, and instancing stays off throughout. They read
 * results from their own device object and rely on it being the one GetGfxDevice() gives the
 * batcher.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

namespace
{
// What the node callbacks drew, in order: "single <node>:<sub-mesh>", "batch <node> <node>...:<sub-mesh>" (with
// mixed sub-meshes "batch <node>:<sub-mesh> ..."),
// "props <LOD fade x>" for each sheet the device received.
std::vector<std::string>* gBatcherLog = nullptr;

void LogSingle(const RenderNode*, int nodeIndex, const uint32_t*, int subMesh)
{
    gBatcherLog->push_back("single " + std::to_string(nodeIndex) + ":" + std::to_string(subMesh));
}

// Needs at least one item, since items[0] is the reference for the comparison. Items {0,2} and
// {1,2} give "batch 0 1:2"; {0,1}, {1,1} and {2,3} give "batch 0:1 1:1 2:3".
void LogBatch(const RenderNode*, const RenderNodeBatch& batch, const uint32_t*)
{
    bool oneSubMesh = true;
    for (int i = 1; i < batch.count; ++i)
        oneSubMesh = oneSubMesh && batch.items[i].subMeshIndex == batch.items[0].subMeshIndex;
    std::string text = "batch";
    for (int i = 0; i < batch.count; ++i)
    {
        text += " " + std::to_string(batch.items[i].nodeIndex);
        if (!oneSubMesh)
            text += ":" + std::to_string(batch.items[i].subMeshIndex);
    }
    if (oneSubMesh)
        text += ":" + std::to_string(batch.items[0].subMeshIndex);
    gBatcherLog->push_back(text);
}

// A separate function gives the node a different callback address, which is what makes Add end a
// run; the suffix goes on the line LogSingle has just pushed.
void LogSingleOther(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh)
{
    LogSingle(nodes, nodeIndex, channels, subMesh);
    gBatcherLog->back() += " other";
}

void LogBatchOther(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    LogBatch(nodes, batch, channels);
    gBatcherLog->back() += " other";
}

// Records each per-draw sheet the batcher hands on.
class BatcherTestDevice : public ShaderTestDevice
{
public:
    // The base class handles the sheet first. A negative offset means that the sheet lacks the
    // value, so a sheet with neither value logs a bare "props". Numbers are cut to four
    // characters: 0.5 becomes "0.500000" and is logged as "props fade 0.50".
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        ShaderTestDevice::SetShaderPropertiesCopied(properties);
        const int offset = properties.FindVector(FastPropertyName("vanto_LODFade"));
        const int lightmap = properties.FindVector(FastPropertyName("vanto_LightmapST"));
        std::string text = "props";
        if (offset >= 0)
            text += " fade " + std::to_string(properties.GetVectorValueAt(offset).x).substr(0, 4);
        if (lightmap >= 0)
            text += " lightmap " + std::to_string(properties.GetVectorValueAt(lightmap).x).substr(0, 4);
        if (gBatcherLog != nullptr)
            gBatcherLog->push_back(text);
    }
};

// The batcher checks this pointer only for null and passes it on to callbacks that ignore it, so
// the contents have no effect on the results here.
const uint32_t kAppliedChannels[2] = {0x9, 0};

class RenderNodeBatcherTest : public testing::Test
{
protected:
    void SetUp() override { gBatcherLog = &log; }
    void TearDown() override { gBatcherLog = nullptr; }

    // The defaults make a node that can batch: bit 0 of batchFlags is set and it is not fading.
    // The returned index is what Add takes as nodeIndex.
    int AddNode(int32_t batchFlags = 1, float lodFade = 0.0f, bool other = false)
    {
        const int index = queue.AddNode();
        RenderNode& node = queue.GetNode(index);
        node.drawCallback = other ? &LogSingleOther : &LogSingle;
        node.batchedDrawCallback = other ? &LogBatchOther : &LogBatch;
        node.batchFlags = batchFlags;
        node.lodFade = lodFade;
        return index;
    }

    BatcherTestDevice device;
    RenderNodeQueue queue;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;
} // namespace

// Node 2 may not batch, so nodes 0 and 1 are drawn before it. Node 3 is queued, but node 4 has
// different batch flags and forces it out as a run of one, which uses the single callback. Nodes 5
// and 6 share the other callbacks and form the last batch. Seven nodes thus take five draw calls.
TEST_F(RenderNodeBatcherTest, ANodeDrawnAloneDrawsThePendingBatchFirst)
{
    AddNode();
    AddNode();
    AddNode(1, 0.5f); // fading under batching mode 2: alone
    AddNode();
    AddNode(0);             // may not join a batch
    AddNode(1, 0.0f, true); // other callbacks
    AddNode(1, 0.0f, true);
    RenderNodeBatcher batcher(nullptr, queue, true, false);
    batcher.SetAppliedPass(kAppliedChannels, false, kShaderBatchingNotWhileLODFading);
    for (uint32_t i = 0; i < 7; ++i)
        batcher.Add({i, 0});
    batcher.Flush();
    EXPECT_EQ((Log{"batch 0 1:0", "single 2:0", "single 3:0", "single 4:0", "batch 5 6:0 other"}), log);
    EXPECT_EQ(5u, batcher.GetDrawCallCount());
}

// Mode 0 ignores the fade, mode 1 never batches, and mode 2 batches only at a fade of exactly
// zero, so 0.25 and -0.5 are both drawn alone.
TEST_F(RenderNodeBatcherTest, BatchingModesAndLODFadesDecideWhoBatches)
{
    struct Case
    {
        int mode;
        float fade;
        bool batches;
    };
    const Case cases[] = {
        {kShaderBatchingAllowed, 0.0f, true},
        {kShaderBatchingAllowed, 0.5f, true},
        {kShaderBatchingNever, 0.0f, false},
        {kShaderBatchingNotWhileLODFading, 0.0f, true},
        {kShaderBatchingNotWhileLODFading, 0.25f, false},
        {kShaderBatchingNotWhileLODFading, -0.5f, false},
    };
    for (const Case& c : cases)
    {
        RenderNodeQueue nodes;
        for (int i = 0; i < 2; ++i)
        {
            RenderNode& node = nodes.GetNode(nodes.AddNode());
            node.drawCallback = &LogSingle;
            node.batchedDrawCallback = &LogBatch;
            node.batchFlags = 1;
            node.lodFade = c.fade;
        }
        // The log belongs to the fixture, so lines from the previous case have to go before this
        // one draws.
        log.clear();
        RenderNodeBatcher batcher(nullptr, nodes, true, false);
        batcher.SetAppliedPass(kAppliedChannels, false, c.mode);
        batcher.Add({0, 2});
        batcher.Add({1, 2});
        batcher.Flush();
        const Log expected = c.batches ? Log{"batch 0 1:2"} : Log{"single 0:2", "single 1:2"};
        EXPECT_EQ(expected, log) << "mode " << c.mode << " fade " << c.fade;
    }
}

// The run goes to the batch callback whole, each item with its sub-mesh: the mesh callback merges consecutive
// sub-meshes of a combined mesh.
TEST_F(RenderNodeBatcherTest, TheRunIsHandedOnWholeWithEachItemsSubMeshAndAOneNodeBatchDrawsSingle)
{
    for (int i = 0; i < 4; ++i)
        AddNode();
    RenderNodeBatcher batcher(nullptr, queue, true, false);
    batcher.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
    // Sub-mesh 3 does not split the run, because Add does not compare sub-meshes; the log then
    // names the sub-mesh of each item.
    batcher.Add({0, 1});
    batcher.Add({1, 1});
    batcher.Add({2, 3});
    batcher.Flush();
    batcher.Add({3, 0});
    batcher.Flush();
    batcher.Flush(); // nothing pending: nothing drawn
    EXPECT_EQ((Log{"batch 0:1 1:1 2:3", "single 3:0"}), log);
}

TEST_F(RenderNodeBatcherTest, AFailingPassDrawsNothingAndDropsPendingValuesUntilTheNextPass)
{
    for (int i = 0; i < 3; ++i)
        AddNode();
    RenderNodeBatcher batcher(nullptr, queue, true, false);
    LODFadeSetter fade(batcher);
    batcher.SetAppliedPass(nullptr, false, kShaderBatchingAllowed);
    // With no applied pass, Set still fills the sheet. The next Add empties it without handing it
    // on, which is why the log has no "props" line either.
    fade.Set(0.5f);
    EXPECT_TRUE(batcher.GetProperties().HasEntries());
    batcher.Add({0, 0});
    EXPECT_FALSE(batcher.GetProperties().HasEntries());
    batcher.Add({1, 0});
    batcher.Flush();
    EXPECT_TRUE(log.empty());

    batcher.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
    // Only the draw is logged: the fade set under the failed pass was dropped and does not arrive
    // with this node.
    batcher.Add({2, 0});
    batcher.Flush();
    EXPECT_EQ((Log{"single 2:0"}), log);
}

TEST_F(RenderNodeBatcherTest, LODFadeIsWrittenOnlyWhenItsSignOrSixteenthChanges)
{
    // 0.5, 0.51 and 0.55 all floor to 8 sixteenths, so only the first is written. -0.5 changes the
    // sign class, -0.5000005 is within the 0.000001 tolerance and -0.25 is not. 0.0 changes the
    // class again, -0.0 stays in it, and 1.0 leaves it.
    const float fades[] = {0.0f, 0.5f, 0.51f, 0.55f, -0.5f, -0.5000005f, -0.25f, 0.0f, -0.0f, 1.0f};
    const bool writes[] = {false, true, false, false, true, false, true, true, false, true};
    for (size_t i = 0; i < std::size(fades); ++i)
        AddNode(1, fades[i]);
    RenderNodeBatcher batcher(nullptr, queue, true, false);
    batcher.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
    LODFadeSetter fade(batcher);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), device.GetBuiltinVector(kBuiltinVectorLODFade));
    for (size_t i = 0; i < std::size(fades); ++i)
    {
        log.clear();
        fade.Set(fades[i]);
        EXPECT_EQ(writes[i], batcher.GetProperties().HasEntries()) << fades[i];
        // Add hands a filled sheet to the device before queuing the node, so after a write the
        // "props" line comes last. Without a write the node just waits in the queue and nothing is
        // logged.
        batcher.Add({static_cast<uint32_t>(i), 0});
        // A write draws the batch so far under the old value, then hands the new sheet to the device.
        if (writes[i])
            EXPECT_EQ(std::string("props fade ") + std::to_string(std::fabs(fades[i])).substr(0, 4), log.back());
        else
            EXPECT_TRUE(log.empty()) << fades[i];
    }
    // 16 * 1.0 is capped at 15, hence a step of 15/16 = 0.9375.
    EXPECT_EQ(Vector4f(1.0f, 0.9375f, 0, 0), device.GetBuiltinVector(kBuiltinVectorLODFade));
    EXPECT_STREQ("vanto_LODFade", GetBuiltinVectorParamName(kBuiltinVectorLODFade));
}

TEST_F(RenderNodeBatcherTest, SetLODFadeWritesTheBlockAndTheKeywordOfItsSign)
{
    ShaderPassContext context;
    struct Case
    {
        float fade;
        bool percentage;
        bool crossFade;
        Vector4f value;
    };
    // The vector holds the magnitude, so -0.5 and 0.5 differ only in their keyword. 0.03 * 16 =
    // 0.48 floors to a step of 0, yet the sign still selects the percentage keyword.
    const Case cases[] = {
        {-0.5f, true, false, {0.5f, 0.5f, 0, 0}},     {0.5f, false, true, {0.5f, 0.5f, 0, 0}},
        {0.0f, false, false, {0, 0, 0, 0}},           {-0.0f, false, false, {0, 0, 0, 0}},
        {0.99f, false, true, {0.99f, 0.9375f, 0, 0}}, {-0.03f, true, false, {0.03f, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SetLODFade(device, context, c.fade);
        EXPECT_EQ(c.percentage, context.keywords.IsEnabled(kKeywordLODFadePercentage)) << c.fade;
        EXPECT_EQ(c.crossFade, context.keywords.IsEnabled(kKeywordLODFadeCrossFade)) << c.fade;
        EXPECT_EQ(c.value, device.GetBuiltinVector(kBuiltinVectorLODFade)) << c.fade;
    }
    SetLODFadeKeywords(context, -1);
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordLODFadePercentage));
    // A mode other than -1 and 1 also has to clear the bit that the call before it switched on.
    SetLODFadeKeywords(context, 7);
    EXPECT_FALSE(context.keywords.IsEnabled(kKeywordLODFadePercentage));
    EXPECT_FALSE(context.keywords.IsEnabled(kKeywordLODFadeCrossFade));
}

TEST_F(RenderNodeBatcherTest, IdentityLightmapScaleIsWrittenOnceForConsecutiveNodesWithout)
{
    const int plainA = AddNode();
    const int plainB = AddNode();
    const int lit = AddNode();
    queue.GetNode(lit).settings.lightmapIndex = 0;
    queue.GetNode(lit).settings.lightmapST = Vector4f(0.5f, 0.25f, 0.1f, 0.2f);
    queue.GetNode(lit).settings.dynamicLightmapST = Vector4f(2, 2, 0, 0);
    const int dynamicOnly = AddNode();
    // One real index is enough to leave the identity case, so this node's own scale and offset are
    // written.
    queue.GetNode(dynamicOnly).settings.dynamicLightmapIndex = 3;
    const int staticBatched = AddNode();
    // The lightmap index is real, but the non-zero sub-mesh count overrides it and selects
    // identity.
    queue.GetNode(staticBatched).settings.lightmapIndex = 1;
    queue.GetNode(staticBatched).settings.staticBatchInfo.subMeshCount = 2;
    const int plainC = AddNode();

    RenderNodeBatcher batcher(nullptr, queue, true, false);
    batcher.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
    LightmapSTSetter lightmap(batcher);
    struct Step
    {
        int node;
        bool writes;
        Vector4f value;
    };
    // The first plain node writes because the setter starts with no identity recorded. After the
    // lit node, dynamicOnly writes its own values, which happen to equal identity but do not count
    // as such, so staticBatched has to write again. plainC follows a true identity write and is
    // skipped.
    const Step steps[] = {
        {plainA, true, {1, 1, 0, 0}},      {plainB, false, {1, 1, 0, 0}},       {lit, true, {0.5f, 0.25f, 0.1f, 0.2f}},
        {dynamicOnly, true, {1, 1, 0, 0}}, {staticBatched, true, {1, 1, 0, 0}}, {plainC, false, {1, 1, 0, 0}},
    };
    for (const Step& step : steps)
    {
        lightmap.Set(queue.GetNode(step.node));
        EXPECT_EQ(step.writes, batcher.GetProperties().HasEntries()) << step.node;
        EXPECT_EQ(step.value, device.GetBuiltinVector(kBuiltinVectorLightmapST)) << step.node;
        // Add empties the sheet, so HasEntries in the next step shows only what that step wrote.
        batcher.Add({static_cast<uint32_t>(step.node), 0});
    }
    EXPECT_EQ(Vector4f(1, 1, 0, 0), device.GetBuiltinVector(kBuiltinVectorDynamicLightmapST));
}

TEST_F(RenderNodeBatcherTest, DynamicBatchingFollowsTheCallerAndThePass)
{
    RenderNodeBatcher on(nullptr, queue, true, false);
    on.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
    EXPECT_TRUE(on.IsDynamicBatchingActive());
    // The same batcher changes its answer with the pass: the pass can switch the caller's setting
    // off, but not on, as the second batcher shows.
    on.SetAppliedPass(kAppliedChannels, true, kShaderBatchingAllowed);
    EXPECT_FALSE(on.IsDynamicBatchingActive());
    RenderNodeBatcher off(nullptr, queue, false, false);
    off.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
    EXPECT_FALSE(off.IsDynamicBatchingActive());
}

// Without an instanced pass a node joins the collected batch only when it shares the first node's batch
// identifier (its mesh), whatever instancing it asks for.
TEST_F(RenderNodeBatcherTest, WithoutInstancingOnlyTheFirstNodesBatchIdentifierExtendsTheBatch)
{
    struct Case
    {
        int32_t mesh;
        uint32_t drawFlags;
        bool ownBlock;
        bool extends;
    };
    // No pass was instanced, so bit 0 of the state is clear and drawFlags are not compared. Mesh 7
    // matches the first node and returns true before the property block is looked at; mesh 8 stops
    // at the zero instance count.
    const Case cases[] = {
        {7, 0, false, true}, {7, 2, false, true}, {7, 0, true, true}, {8, 0, false, false}, {8, 2, true, false},
    };
    // The queue releases a node's block when it clears: each node holding it takes a reference.
    ShaderPropertySheet* block = VANTO_NEW(ShaderPropertySheet, kMemTempJobAlloc)(kMemTempJobAlloc);
    for (const Case& c : cases)
    {
        RenderNodeQueue nodes;
        for (int i = 0; i < 2; ++i)
        {
            RenderNode& node = nodes.GetNode(nodes.AddNode());
            node.drawCallback = &LogSingle;
            node.batchedDrawCallback = &LogBatch;
            node.batchFlags = 1;
            node.meshID = i == 0 ? 7 : c.mesh;
            if (i == 1 && c.ownBlock)
            {
                block->AddRef();
                node.settings.propertyBlock = block;
            }
        }
        RenderNodeBatcher batcher(nullptr, nodes, true, false);
        batcher.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
        batcher.Add({0, 0});
        EXPECT_EQ(c.extends, batcher.CanExtendBatch(nodes.GetNode(1), c.drawFlags))
            << "mesh " << c.mesh << " flags " << c.drawFlags << " own block " << c.ownBlock;
        batcher.Flush();
    }
    // Gives up the creating reference, which kept the block alive while the queues of the separate
    // cases came and went.
    block->Release();
}

TEST(RenderNodeValues, WorldTransformSignAndLightSetKeys)
{
    ShaderTestDevice device;
    // Starts w at 5, a value the function never writes, so both checks show a real change.
    device.SetBuiltinVector(kBuiltinVectorWorldTransformParams, Vector4f(0, 0, 0, 5));
    SetWorldTransformSign(device, true);
    EXPECT_EQ(-1.0f, device.GetBuiltinVector(kBuiltinVectorWorldTransformParams).w);
    SetWorldTransformSign(device, false);
    EXPECT_EQ(1.0f, device.GetBuiltinVector(kBuiltinVectorWorldTransformParams).w);
    EXPECT_STREQ("vanto_WorldTransformParams", GetBuiltinVectorParamName(kBuiltinVectorWorldTransformParams));

    const LightSetKey base{{1, 2, 3, 0x0000000400000005ull}};
    EXPECT_EQ(0, LightSetDiffers(base, base));
    for (int word = 0; word < 4; ++word)
    {
        // Bit 0 falls in the low half of a word and bit 40 in the high half, so a comparison that
        // skipped either half of any word would fail here.
        for (uint64_t bit : {1ull, 1ull << 40})
        {
            LightSetKey changed = base;
            changed.words[word] ^= bit;
            EXPECT_EQ(1, LightSetDiffers(base, changed)) << word << " " << bit;
        }
    }
}

TEST_F(RenderNodeBatcherTest, ReflectionProbesAreWrittenOnlyWhenTheBlendChanges)
{
    const int node = AddNode();
    RenderNodeBatcher batcher(nullptr, queue, true, false);
    batcher.SetAppliedPass(kAppliedChannels, false, kShaderBatchingAllowed);
    ReflectionProbeSetter reflections(batcher);
    ReflectionProbeBlend blend;
    // The box is given as centre and extents: (1, 2, 3) with (1, 1, 1) gives the minimum (0, 1, 2)
    // and maximum (2, 3, 4) expected below.
    blend.samples[0] = {AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)), 41, Vector4f(2, 1, 0, 0), Vector3f(1, 2, 4), 1.0f};
    blend.samples[1] = {AABB(Vector3f::zero, Vector3f(5, 5, 5)), 42, Vector4f(1, 1, 0, 0), Vector3f(0, 0, 0), 0.0f};
    blend.blendFactor = 0.25f;

    reflections.SetIfChanged(blend);
    EXPECT_TRUE(batcher.GetProperties().HasEntries());
    EXPECT_EQ(Vector4f(2, 1, 0, 0), device.GetBuiltinVector(kBuiltinVectorSpecCube0HDR));
    EXPECT_EQ(Vector4f(0, 1, 2, 0.25f), device.GetBuiltinVector(kBuiltinVectorSpecCube0BoxMin));
    EXPECT_EQ(Vector4f(2, 3, 4, 1), device.GetBuiltinVector(kBuiltinVectorSpecCube0BoxMax));
    EXPECT_EQ(Vector4f(1, 2, 4, 1), device.GetBuiltinVector(kBuiltinVectorSpecCube0ProbePosition));
    EXPECT_EQ(Vector4f(-5, -5, -5, 1), device.GetBuiltinVector(kBuiltinVectorSpecCube0BoxMin + 4));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), device.GetBuiltinVector(kBuiltinVectorSpecCube0ProbePosition + 4));
    EXPECT_EQ(TextureID(41), device.GetBuiltinTextureID(kBuiltinTextureSpecCube0));
    EXPECT_EQ(TextureID(42), device.GetBuiltinTextureID(kBuiltinTextureSpecCube0 + 1));
    EXPECT_EQ(int(kTexDimCube), device.GetBuiltinTextureDimension(kBuiltinTextureSpecCube0));
    EXPECT_STREQ("vanto_SpecCube0_BoxMin", GetBuiltinVectorParamName(kBuiltinVectorSpecCube0BoxMin));
    EXPECT_STREQ("vanto_SpecCube1_ProbePosition", GetBuiltinVectorParamName(kBuiltinVectorSpecCube0ProbePosition + 4));

    batcher.Add({static_cast<uint32_t>(node), 0});
    batcher.Flush();
    // The Add above emptied the sheet, so any entry now could come only from this repeated call.
    reflections.SetIfChanged(blend);
    EXPECT_FALSE(batcher.GetProperties().HasEntries()) << "the same blend again writes nothing";
    // Changing the blend factor alone makes the bytes differ, and the new factor arrives in w of
    // the first probe's box minimum.
    blend.blendFactor = 0.5f;
    reflections.SetIfChanged(blend);
    EXPECT_EQ(0.5f, device.GetBuiltinVector(kBuiltinVectorSpecCube0BoxMin).w);
}
