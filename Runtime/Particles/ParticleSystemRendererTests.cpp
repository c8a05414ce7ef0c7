/*
 * Exercises a particle renderer from its settings to its drawn quads: the limits put on loaded
 * values, the material slots, writing and reading in several stream forms, the split into draw
 * ranges, the filling of a render node, and culling. Most tests build their renderers with the
 * fixture's MakeRenderedSystem, while the draw range test needs no fixture because it works on a
 * bare ParticleRenderNodeData. The drawing test depends on order: the camera's preparation has to
 * run before the node is filled, since the node copies what the preparation left in the renderer's
 * frame cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"
#include "Runtime/Particles/TestData/ParticleTransferTestSupport.h"

namespace
{
using particletests::ParticleRendererTest;
using ParticleSystemRendererTest = ParticleRendererTest;

TEST_F(ParticleSystemRendererTest, ReadSizeLimitsAndNormalBendAreBroughtIntoRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // When the two limits cross, the minimum wins: 0.8 and 0.5 become 0.8 and 0.8. A NaN minimum
    // turns into 0 and leaves the maximum of 0.5 alone. The last row is already in range and has
    // to come through unchanged.
    const struct
    {
        float min, max, normal;
        float expectedMin, expectedMax, expectedNormal;
    } cases[] = {
        {-1.0f, 0.25f, 1.7f, 0.0f, 0.25f, 1.0f},
        {0.8f, 0.5f, -0.2f, 0.8f, 0.8f, 0.0f},
        {nan, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f},
        {0.1f, 0.5f, 1.0f, 0.1f, 0.5f, 1.0f},
    };
    ParticleSystemRenderer& renderer = MakeRenderedSystem(0);
    // One renderer serves all the rows, so each row sets all three fields again; otherwise a value
    // corrected in one row would leak into the next.
    for (const auto& c : cases)
    {
        ParticleRendererSettings& settings = renderer.GetSettings();
        settings.minParticleSize = c.min;
        settings.maxParticleSize = c.max;
        settings.normalDirection = c.normal;
        renderer.CheckConsistency();
        EXPECT_EQ(settings.minParticleSize, c.expectedMin) << c.min;
        EXPECT_EQ(settings.maxParticleSize, c.expectedMax) << c.min << " " << c.max;
        EXPECT_EQ(settings.normalDirection, c.expectedNormal) << c.normal;
    }
}

TEST_F(ParticleSystemRendererTest, ALoadedRendererHasASlotForTheTrailMaterial)
{
    ParticleSystemRenderer& renderer = MakeRenderedSystem(0);
    // Loading only adds slots: counts of 0 and 1 grow to 2, while a renderer with three materials
    // keeps its third.
    for (const auto& [before, after] : {std::pair{0, 2}, {1, 2}, {3, 3}})
    {
        renderer.SetMaterialCount(before);
        renderer.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(renderer.GetMaterialCount(), after) << before;
    }
}

TEST_F(ParticleSystemRendererTest, WrittenSettingsReadBackAndTheFirstVersionsMaskMeansCustomStreams)
{
    ParticleSystemRenderer& written = MakeRenderedSystem(0, "Written");
    ParticleRendererSettings& settings = written.GetSettings();
    settings.renderMode = kParticleRenderStretch;
    settings.sortMode = kParticleSortYoungestInFront;
    settings.minParticleSize = 0.125f;
    settings.maxParticleSize = 0.75f;
    settings.lengthScale = 3.0f;
    settings.normalDirection = 0.5f;
    settings.renderAlignment = kParticleAlignFacing;
    settings.pivot = Vector3f(0.5f, -1.0f, 2.0f);
    settings.vertexStreamMask = 31;
    written.SetMeshReference(2, 1234);

    ParticleSystemRenderer& read = MakeRenderedSystem(0, "Read");
    // Both renderers come from the same helper, so the values checked below can differ from a
    // fresh renderer's only through the bytes read here.
    ReadObjectBytes(read, WriteObjectBytes(written));
    const ParticleRendererSettings& back = read.GetSettings();
    EXPECT_EQ(back.renderMode, kParticleRenderStretch);
    EXPECT_EQ(back.sortMode, kParticleSortYoungestInFront);
    EXPECT_EQ(back.minParticleSize, 0.125f);
    EXPECT_EQ(back.maxParticleSize, 0.75f);
    EXPECT_EQ(back.lengthScale, 3.0f);
    EXPECT_EQ(back.normalDirection, 0.5f);
    EXPECT_EQ(back.renderAlignment, kParticleAlignFacing);
    EXPECT_EQ(back.pivot, Vector3f(0.5f, -1.0f, 2.0f));
    EXPECT_EQ(back.vertexStreamMask, 31);
    // Mask 31 read at the current version leaves the switch off, because the switch is stored on
    // its own. The same mask read as version 1 data turns it on further down.
    EXPECT_FALSE(back.useCustomVertexStreams);
    EXPECT_EQ(read.GetMeshReference(2), 1234);
    // Another render mode was read: the cached layout no longer matches.
    EXPECT_TRUE(back.layoutUseCustom);

    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    EXPECT_STREQ(tree.Root().GetType(), "ParticleSystemRenderer");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    const TypeTreeIterator pivot = tree.Root().FindByPath("m_Pivot");
    ASSERT_FALSE(pivot.IsNull());
    EXPECT_STREQ(pivot.GetType(), "Vector3f");
    EXPECT_NE(pivot.GetNode().m_MetaFlag & 0x200000u, 0u);

    // Stored by the first version, a mask other than the default one asked for custom streams.
    tree.GetNodes()[0].m_Version = 1;
    // Only the version in the tree's root is lowered; the bytes still come from the current
    // writer, so the outcome hangs on the version check alone. Mask 27 is the default and leaves
    // custom streams off, mask 31 switches them on.
    for (const auto& [mask, custom] : {std::pair{31, true}, {27, false}})
    {
        // `settings` still refers to the written renderer, so each pass stores its own mask before
        // the bytes are produced.
        settings.vertexStreamMask = mask;
        // A new target per pass keeps the switch set by mask 31 from surviving into the pass for
        // mask 27.
        ParticleSystemRenderer& old = MakeRenderedSystem(0, "Old");
        ASSERT_TRUE(SafeReadObjectBytes(tree, WriteObjectBytes(written), old));
        EXPECT_EQ(old.GetSettings().useCustomVertexStreams, custom) << mask;
        EXPECT_EQ(old.GetSettings().vertexStreamMask, mask);
    }
}

// Plain and byte-swapped, straight and through the type tree, the renderer reads back what it wrote, and
// the remapper visits its materials and its four meshes.
TEST_F(ParticleSystemRendererTest, TheRendererReadsBackInEveryKindAndRemapsItsMaterialsAndMeshes)
{
    ParticleSystemRenderer& written = MakeRenderedSystem(0, "Written");
    ParticleRendererSettings& settings = written.GetSettings();
    settings.renderMode = kParticleRenderVerticalBillboard;
    settings.sortMode = kParticleSortDistance;
    settings.minParticleSize = 0.25f;
    settings.cameraVelocityScale = -0.5f;
    settings.sortingFudge = 3.0f;
    settings.renderAlignment = kParticleAlignLocal;
    settings.pivot = Vector3f(1.0f, 2.0f, -3.0f);
    settings.useCustomVertexStreams = true;
    settings.vertexStreamMask = 0x3FFF;
    written.SetMaterialCount(2);
    written.SetMaterial(501, 0);
    written.SetMaterial(502, 1);
    for (int slot = 0; slot < 4; ++slot)
        written.SetMeshReference(slot, 601 + slot);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    const std::vector<uint8_t> expected(bytes.begin(), bytes.end());
    // Writing the renderer out again and comparing bytes covers the whole stored state, including
    // fields that no expectation names.
    const auto rewritten = [](ParticleSystemRenderer& renderer)
    {
        const dynamic_array<uint8_t> again = WriteObjectBytes(renderer);
        return std::vector<uint8_t>(again.begin(), again.end());
    };
    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    dynamic_array<uint8_t> swapped = bytes;
    // The swap walks the type tree, so a byte the tree did not describe would stay unswapped. The
    // returned size has to equal the stream's before the swapped reads below mean anything.
    ASSERT_EQ(particletests::SwapNodeBytes(tree.Root(), swapped, 0), bytes.size()) << "the tree describes every byte";

    // Each way of reading gets its own renderer, so that a field one reader skips cannot be filled
    // in by an earlier read.
    ParticleSystemRenderer& plain = MakeRenderedSystem(0, "Plain");
    ReadObjectBytes(plain, bytes);
    EXPECT_EQ(rewritten(plain), expected) << "stream read";
    ParticleSystemRenderer& fromSwapped = MakeRenderedSystem(0, "Swapped");
    ReadSwappedObjectBytes(fromSwapped, swapped);
    EXPECT_EQ(rewritten(fromSwapped), expected) << "swapped stream read";
    ParticleSystemRenderer& checked = MakeRenderedSystem(0, "Checked");
    ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, checked));
    EXPECT_EQ(rewritten(checked), expected) << "checked read";
    ParticleSystemRenderer& checkedSwapped = MakeRenderedSystem(0, "CheckedSwapped");
    {
        // The reader works from the cache and the cache from `swapped`. Declared in this order
        // inside the block, the reader is destroyed before the cache it reads from.
        MemoryCacheReader cache(swapped);
        TypeTreeSafeReader reader(TransferFlags::SwapEndianness, kMemTest, cache, 0, swapped.size(), tree.Root());
        ASSERT_TRUE(reader.ReadObject(checkedSwapped));
    }
    EXPECT_EQ(rewritten(checkedSwapped), expected) << "checked swapped read";
    // Equal bytes alone would not show a value that is written and read under the wrong member, so
    // some members are checked directly. Slot 3 was given 601 + 3 = 604.
    for (ParticleSystemRenderer* read : {&plain, &fromSwapped, &checked, &checkedSwapped})
    {
        EXPECT_EQ(read->GetSettings().renderMode, kParticleRenderVerticalBillboard);
        EXPECT_EQ(read->GetSettings().pivot, Vector3f(1.0f, 2.0f, -3.0f));
        EXPECT_EQ(read->GetSettings().vertexStreamMask, 0x3FFF);
        EXPECT_EQ(read->GetMaterial(1), 502);
        EXPECT_EQ(read->GetMeshReference(3), 604);
    }

    particletests::ParticleRecordingRemap remap;
    RemapObjectReferences(written, remap);
    // The lookup ignores order and extra visits: what counts is that both materials and all four
    // meshes were reached.
    for (const int32_t reference : {501, 502, 601, 602, 603, 604})
        EXPECT_NE(std::find(remap.visited.begin(), remap.visited.end(), reference), remap.visited.end()) << reference;
}

TEST(ParticleDrawRanges, BillboardsAreDrawnInRangesOfAtMost16384Quads)
{
    const struct
    {
        int32_t particles;
        // Expected quads per range: 40000 splits into 16384 + 16384 + 7232. A full range has 4 *
        // 16384 = 65536 vertices, the most a 16-bit index can address, so 16385 particles need a
        // second range for a single quad.
        std::vector<uint32_t> quads;
    } cases[] = {
        {40000, {16384, 16384, 7232}}, {16384, {16384}}, {16385, {16384, 1}}, {5, {5}}, {0, {}},
    };
    for (const auto& c : cases)
    {
        ParticleRenderNodeData data;
        data.particleCount = c.particles;
        data.stride = 36;
        data.vertexByteOffset = 720;
        // Four entries are one more than the longest row needs, so the capacity never cuts a
        // result short here.
        DynamicVBOChunkRange ranges[4];
        const int count = BuildParticleDrawRanges(data, ranges, 4);
        // The loop below indexes the expected quads by `count`, so a wrong count has to end the
        // test here.
        ASSERT_EQ(static_cast<size_t>(count), c.quads.size()) << c.particles;
        // Ranges follow one another without gaps, starting at the node's own offset. For 40000
        // particles the second one begins at 720 + 4 * 16384 * 36 = 2360016 bytes.
        uint32_t offset = 720;
        for (int r = 0; r < count; ++r)
        {
            EXPECT_EQ(ranges[r].vertexCount, 4 * c.quads[r]) << c.particles << " range " << r;
            EXPECT_EQ(ranges[r].indexCount, 6 * c.quads[r]);
            EXPECT_EQ(ranges[r].indexByteOffset, 0u) << "every range reads the one quad index list";
            EXPECT_EQ(ranges[r].vertexByteOffset, offset);
            EXPECT_EQ(ranges[r].stride, 36u);
            offset += 4 * c.quads[r] * 36;
        }
    }
}

// The renderer's node drawn after its camera's preparation: the quads of the particle count, from the chunk.
TEST_F(ParticleSystemRendererTest, ANodeDrawsItsParticlesQuadsAndRenderModeNoneDrawsNone)
{
    Camera& camera = MakeCamera();
    // Five particles of two triangles each give 5 * 6 = 30 vertices.
    for (const auto& [mode, drawn] : {std::pair{kParticleRenderBillboard, size_t(30)}, {kParticleRenderNone, 0}})
    {
        ParticleSystemRenderer& renderer = MakeRenderedSystem(5, "Drawn");
        renderer.GetSettings().renderMode = mode;
        renderer.GetSettings().sortingFudge = 3.5f;
        // Filling the node copies the chunk and particle count from the frame cache, so the
        // preparation has to come first.
        Prepare({&renderer}, camera);
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        // A node is expected even with render mode none; it is the draw callback that then
        // produces nothing.
        ASSERT_NE(renderer.FillRenderNode(queue, entry), -1);
        const RenderNode& node = queue.GetNode(0);
        EXPECT_EQ(node.batchFlags, 27 * 65536 + 1);
        EXPECT_EQ(node.distanceOffset, 3.5f) << "the sorting fudge biases the transparent sort";
        // The device collects draws across calls, so it is emptied right before the callback whose
        // output is counted.
        device.draws.clear();
        const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelColor) |
                                      (1u << kVertexChannelTexCoord0)};
        RenderNodeReference item{0, 0};
        RenderNodeBatch batch;
        // The batch points at `item` instead of holding a copy, which lets the trail check below
        // reuse it by changing the sub-mesh index in place.
        batch.items = &item;
        batch.count = 1;
        node.batchedDrawCallback(queue.GetNodes(), batch, channels);
        size_t vertices = 0;
        for (const GeometryMemoryDevice::Draw& draw : device.draws)
        {
            // Summing over the draws makes the check independent of how many draws the quads were
            // split into.
            vertices += draw.vertices.size();
            EXPECT_EQ(draw.stride, 36u);
        }
        EXPECT_EQ(vertices, drawn) << "two triangles per particle, indices resolved; mode " << mode;
        // The trail's sub-mesh has nothing to draw.
        device.draws.clear();
        item.subMeshIndex = 1;
        node.batchedDrawCallback(queue.GetNodes(), batch, channels);
        EXPECT_TRUE(device.draws.empty());
    }
}

TEST_F(ParticleSystemRendererTest, TheRendererCullsByTheParticleSystemsBoundsAndForwardsVisibility)
{
    ParticleSystemRenderer& renderer = MakeRenderedSystem(3);
    ParticleSystem& system = *renderer.FindParticleSystem();
    // In world space the stored positions are world positions, so the expected box needs no
    // emitter transform.
    system.GetSettings().moveWithTransform = kParticleWorldSpace;
    ParticleStore& store = system.GetStore();
    store.positionX[0] = -2.0f;
    store.positionY[2] = 4.0f;
    system.GetInitialModule().startSize.SetConstant(2.0f);
    system.GetPlayState().needsFullSimulation = true;
    renderer.GetSettings().pivot = Vector3f(0.0f, -1.5f, 0.0f);
    // The three update phases run in this order, with a time step of zero so that the particles
    // stay where they were placed. The renderer's bounds are read only after the last phase.
    system.PrepareUpdate(0.0f);
    system.ComputeBounds();
    system.FinishUpdate();
    // The particles' box, grown by the size margin (0.71 of the start size) and the largest pivot component.
    const float margin = 2.0f * 0.71f + 1.5f;
    const AABB& bounds = renderer.GetWorldAABB();
    // The margin is 1.42 + 1.5 = 2.92, so x starts at -4.92 and y ends at 6.92. The pivot of -1.5
    // lies along y but counts by its size on every axis, which is why it widens x as well.
    EXPECT_NEAR(bounds.GetMin().x, -2.0f - margin, 1e-4f);
    EXPECT_NEAR(bounds.GetMax().y, 4.0f + margin, 1e-4f);

    // A system culled while invisible starts again when its renderer becomes visible.
    system.GetPlayState().culled = true;
    renderer.BecameVisible();
    EXPECT_FALSE(system.GetPlayState().culled);
    EXPECT_TRUE(renderer.IsVisible());
}
} // namespace
