#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/MotionVectorLoop.h"
#include "Runtime/Graphics/BaseRenderer.h"

namespace
{
RenderNode NodeWithMode(int mode, bool lastPosition, float moved)
{
    RenderNode node;
    node.settings.flags = (static_cast<uint32_t>(mode) << BaseRenderer::kMotionVectorsShift) |
                          (lastPosition ? BaseRenderer::kHasLastPositionDataBit : 0u);
    node.worldMatrix = Matrix4x4f::identity;
    node.previousWorldMatrix = Matrix4x4f::identity;
    node.worldMatrix.Get(0, 3) = moved;
    return node;
}
} // namespace

// Mode 0 never draws; a node whose matrix stayed within 1e-5 in every element is left out in mode 1 and drawn in
// mode 2; last-position data or a shader's own pass draw it whatever its matrix did.
TEST(MotionVectorLoopTest, AnObjectIsDrawnByItsModeItsMotionAndItsOwnPass)
{
    const struct
    {
        int mode;
        bool lastPosition;
        bool ownPass;
        float moved;
        bool drawn;
    } cases[] = {
        {0, false, false, 1.0f, false},  {0, true, true, 1.0f, false},   {1, false, false, 0.0f, false},
        {1, false, false, 5e-6f, false}, {1, false, false, 2e-5f, true}, {1, false, false, 1.0f, true},
        {2, false, false, 0.0f, true},   {1, true, false, 0.0f, true},   {1, false, true, 0.0f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.drawn, MotionVectorObjectDrawn(NodeWithMode(c.mode, c.lastPosition, c.moved), c.ownPass))
            << "mode " << c.mode << " last " << c.lastPosition << " own " << c.ownPass << " moved " << c.moved;
}

// The draw order: sorting key, queue, the distance's top byte ascending; then batch key and distance descending;
// the list's order last.
TEST(MotionVectorLoopTest, EntriesSortBySortingKeyQueueDistanceByteThenBatchesAndDistancesDescending)
{
    std::vector<RenderNode> nodes(2);
    nodes[0].settings.sortingKey = 5;
    nodes[1].settings.sortingKey = 4;
    std::vector<RenderObjectData> objects;
    auto add = [&objects](uint32_t node, int16_t queue, float distance, uint32_t batch)
    {
        RenderObjectData object{};
        object.nodeIndex = node;
        object.queue = queue;
        object.distanceKey = distance;
        object.batchKey = batch;
        objects.push_back(object);
    };
    add(0, 2000, 1.0f, 1);   // 0
    add(1, 2000, 1.0f, 1);   // 1: lower sorting key first
    add(0, 1000, 1.0f, 1);   // 2: lower queue first
    add(0, 2000, 100.0f, 1); // 3: larger top byte last
    add(0, 2000, 1.0f, 9);   // 4: larger batch key first
    add(0, 2000, 1.5f, 1);   // 5: same top byte, larger distance first
    add(0, 2000, 1.0f, 1);   // 6: the same as 0, after it
    std::vector<MotionVectorEntry> entries(objects.size());
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].objectIndex = static_cast<int32_t>(entries.size() - 1 - i);
    std::sort(entries.begin(), entries.end(), MotionVectorEntryLess{objects.data(), nodes.data()});
    std::vector<int32_t> order;
    for (const MotionVectorEntry& entry : entries)
        order.push_back(entry.objectIndex);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 4, 5, 0, 6, 3}), order);
}
