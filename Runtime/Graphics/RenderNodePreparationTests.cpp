/*
 * Builds small scenes, runs them through the render node preparation and compares the instance IDs
 * left in the queue with a list worked out from the visible indices. The input struct supplies the
 * culling data, the pool object sets how many workers run the block jobs, and a pair of kind 5
 * builders stands in for a registered kind in some tests, while the others run the default hooks.
 * Builders and the page hook are shared by the whole process, so the fixture takes them down after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Testing/LogCapture.h"

namespace
{
// A visible list over a scene: every entry with a renderer, in scene order.
struct RenderNodeTestInput
{
    CullingTestScene scene;
    // Must not grow after the constructor: culling keeps the raw data pointer of this vector and
    // of the scene's arrays, so a copy of this struct would still point into the original.
    std::vector<int> visible;
    RenderNodeCullingData culling;

    RenderNodeTestInput(int count, uint32_t seed) : scene(count, seed)
    {
        for (int i = 0; i < count; ++i)
            if (scene.entries[static_cast<size_t>(i)].renderer != nullptr)
            {
                // Cleared so that no entry starts out pending removal; a test that wants this sets
                // the bit itself.
                scene.entries[static_cast<size_t>(i)].flags = 0;
                visible.push_back(i);
            }
        // The source covers all count entries, including those without a renderer, because the
        // visible list holds indices into the whole scene array. The pointers are taken only now
        // that the list has its final size.
        culling.sources[kRendererSourceDynamicScene] = {scene.entries.data(), scene.bounds.data(), count};
        culling.visible[kRendererSourceDynamicScene] = visible.data();
        culling.visibleCounts[kRendererSourceDynamicScene] = static_cast<int>(visible.size());
    }
};

// Returns the IDs in queue order, so comparing two results also compares the order of the nodes.
// The tests match them against scene indices.
std::vector<int> NodeIds(RenderNodeQueue& queue)
{
    std::vector<int> ids;
    for (int i = 0; i < queue.GetNodeCount(); ++i)
        ids.push_back(queue.GetNode(i).rendererInstanceID);
    return ids;
}

// Kind 5 prepares on workers, writing nodes itself; its main-thread member takes what it deferred.
void RenderNodeTestJobPrepare(RenderNodePreparationBlock& block)
{
    // The run holds only renderers of the cursor's kind, which is what makes the downcast below
    // valid.
    const int end = block.GetKindRunEnd();
    for (; block.positionCursor < end; ++block.positionCursor)
    {
        // Tested before the renderer is fetched, since the pointer of such an entry may already be
        // freed.
        if (block.IsRemovalPendingAt(block.positionCursor))
            continue;
        auto* renderer = static_cast<CullingTestRenderer*>(block.GetRendererAtCursor());
        // Deferring records the position but leaves outputCursor alone, so the next renderer that
        // fills takes the same slot and the block's nodes stay without gaps.
        if (renderer->refuseFill)
            DeferRenderNode(block);
        else
        {
            RenderNodeCullEntry entry;
            entry.renderer = renderer;
            entry.nodeIndex = static_cast<uint32_t>(block.outputCursor);
            entry.scratch = &block.allocator;
            // The slot is constructed before the fill writes to it, at the same index the entry
            // names.
            new (&block.nodes[block.outputCursor]) RenderNode();
            // The fill answers a node index and the cursor goes one past it: an answer of 7 puts
            // the next node at 8.
            block.outputCursor = renderer->FillRenderNode(*block.queue, entry) + 1;
        }
    }
}

// Moves past one deferred renderer. The position has to advance even though no node is written,
// while outputCursor stays, so a refusal takes no slot.
void RenderNodeTestMainPrepare(RenderNodePreparationBlock& block)
{
    // Deferred renderers of kind 5 produce nothing: they refused.
    ++block.positionCursor;
}

class RenderNodePreparationTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT has ended the test body early, so neither the kind 5 builders nor a
    // page hook can reach the next test.
    void TearDown() override
    {
        RegisterRenderNodeBuilders(5, nullptr, nullptr, nullptr, nullptr);
        PageAllocator::SetRefusePageHook(nullptr);
    }
};
} // namespace

TEST_F(RenderNodePreparationTest, NothingVisibleMakesNoRecordAndKeepsTheQueue)
{
    RenderNodeTestInput input(300, 5u);
    RenderNodeQueue queue;
    // True because the node count changed. The filled queue gives the later count check something
    // that could be lost.
    ASSERT_TRUE(BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue));
    const int before = queue.GetNodeCount();
    RenderNodeCullingData empty;
    EXPECT_EQ(nullptr, BeginBuildRenderNodes(queue, empty, kRenderNodePrepareCamera));
    // Null is accepted, so a caller can hand over the result of the begin call without testing it.
    EXPECT_FALSE(EndBuildRenderNodes(nullptr));
    EXPECT_EQ(before, queue.GetNodeCount());
}

TEST_F(RenderNodePreparationTest, ParallelOutputEqualsSerialOutputNodeForNode)
{
    // With a step of four, renderers 0, 4, 8 and so on refuse, which spreads deferrals through
    // every stretch of the list.
    RenderNodeTestInput input(5000, 9u);
    // Every fourth renderer refuses its fill and produces no node; none advances the index.
    for (size_t i = 0; i < input.scene.renderers.size(); i += 4)
        input.scene.renderers[i]->refuseFill = true;
    RegisterRenderNodeBuilders(5, &RenderNodeTestMainPrepare, &RenderNodeTestJobPrepare, nullptr, nullptr);
    std::vector<int> serial;
    {
        // No workers gives the serial reference. The scope ends this pool before the loop below
        // creates its own.
        CullingTestWorkers none(0);
        RenderNodeQueue queue;
        BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
        serial = NodeIds(queue);
    }
    std::vector<int> expected;
    for (int index : input.visible)
        if (!input.scene.renderers[static_cast<size_t>(index)]->refuseFill)
            expected.push_back(index);
    // Sorted because this check asks only which renderers got a node; the order is checked by
    // comparing the worker runs with the unsorted serial list.
    std::vector<int> sortedSerial = serial;
    std::sort(sortedSerial.begin(), sortedSerial.end());
    EXPECT_EQ(expected, sortedSerial);
    for (int workers : {1, 4})
    {
        CullingTestWorkers pool(workers);
        RenderNodeQueue queue;
        BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
        EXPECT_EQ(serial, NodeIds(queue)) << workers << " workers";
        EXPECT_EQ(queue.GetNodeCount(), queue.GetPreparedCount());
    }
}

TEST_F(RenderNodePreparationTest, ShadowCasterPassSkipsRenderersThatCastNoShadows)
{
    RenderNodeTestInput input(400, 11u);
    std::vector<int> casters;
    for (int index : input.visible)
    {
        CullingTestRenderer& renderer = *input.scene.renderers[static_cast<size_t>(index)];
        // Indices 0, 3 and 6 cast nothing, while 1, 2, 4 and 5 do. Kind 5 has no builder here, so
        // the default adding hook does the skipping.
        renderer.SetCastShadows(index % 3 == 0 ? 0 : 1);
        if (index % 3 != 0)
            casters.push_back(index);
    }
    RenderNodeQueue queue;
    BuildRenderNodes(input.culling, kRenderNodePrepareShadowCasters, queue);
    std::vector<int> ids = NodeIds(queue);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(casters, ids);
    RenderNodeQueue cameraQueue;
    // The same input without the shadow-caster bit (3 & 4 is 0) keeps every visible renderer, so
    // the skip depends on the flag and not on the renderer alone.
    BuildRenderNodes(input.culling, kRenderNodePrepareCamera, cameraQueue);
    EXPECT_EQ(static_cast<int>(input.visible.size()), cameraQueue.GetNodeCount());
}

// A refused page must not leave nodes pointing into it: the block's remaining renderers are dropped with one
// report and the queue stays consistent.
TEST_F(RenderNodePreparationTest, ARefusedPageDropsTheRestOfItsBlockWithOneError)
{
    RenderNodeTestInput input(2000, 13u);
    // The counter below is a plain int, so the build runs without workers.
    CullingTestWorkers none(0);
    // Static so that the lambda can use it without a capture and still convert to a plain function
    // pointer. It keeps its value between runs, hence the separate assignment.
    static int s_Allowed;
    s_Allowed = 3; // three blocks get their first page; later pages are refused
    // The name is compared first, so pages of other allocators do not use up the count. Matching
    // requests see 3, 2 and 1 and pass; the fourth sees 0 and is refused.
    PageAllocator::SetRefusePageHook([](const char* name)
                                     { return std::string(name) == "RenderNodeQueue" && s_Allowed-- <= 0; });
    LogCapture log;
    RenderNodeQueue queue;
    BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
    PageAllocator::SetRefusePageHook(nullptr);
    const int visible = static_cast<int>(input.visible.size());
    EXPECT_GT(queue.GetNodeCount(), 0);
    EXPECT_LT(queue.GetNodeCount(), visible);
    size_t reports = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("RenderNodeQueue Page Allocator out of memory") != std::string::npos)
            ++reports;
    EXPECT_EQ(1u, reports) << "one block, one refused page";
    for (int i = 0; i < queue.GetNodeCount(); ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        // An ASSERT, so the loop ends at the first unfilled node instead of going on to its
        // materials.
        ASSERT_TRUE(node.rendererInstanceID >= 0 && node.rendererInstanceID < 2000)
            << "node " << i << " was not filled";
        EXPECT_NE(nullptr, node.materials) << "node " << i << " points into a missing page";
    }
}

// The default collection hook defers the entries of its kind and stops at another kind, even one that shares the
// kind's hook slot, or at an entry pending removal, which the caller steps over without reading its renderer.
TEST_F(RenderNodePreparationTest, TheDefaultCollectionStopsAtAnotherKind)
{
    // Kinds 3 and 19 differ but share a slot in the 16-entry table, as 19 - 16 = 3. A hook that
    // compared slots instead of kinds would run on into the nineteen.
    CullingTestRenderer three(3, 0), threeAgain(3, 1), five(5, 2), nineteen(19, 3);
    struct Case
    {
        std::vector<BaseRenderer*> renderers;
        std::vector<uint8_t> flags;
        int start;
        int stop;
        std::vector<int> deferred;
    };
    // In the second case position 1 has the right kind but is pending removal, so the cursor stops
    // there with only 0 deferred. The last case starts at 1, so the five before it is not looked
    // at, and only the run's end at 3 stops it.
    const Case cases[] = {
        {{&three, &threeAgain, &five}, {0, 0, 0}, 0, 2, {0, 1}},
        {{&three, &threeAgain, &five}, {0, RendererSceneEntry::kRemovalPending, 0}, 0, 1, {0}},
        {{&three, &nineteen, &three}, {0, 0, 0}, 0, 1, {0}},
        {{&five, &three, &three}, {0, 0, 0}, 1, 3, {1, 2}},
    };
    for (const Case& test : cases)
    {
        std::vector<RendererSceneEntry> entries;
        std::vector<int> indices;
        for (size_t i = 0; i < test.renderers.size(); ++i)
        {
            RendererSceneEntry entry;
            entry.renderer = test.renderers[i];
            entry.flags = test.flags[i];
            entries.push_back(entry);
            indices.push_back(static_cast<int>(i));
        }
        RenderNodePreparationBlock cursor;
        cursor.entries = entries.data();
        cursor.indices = indices.data();
        // Not the default 0, so the check on each deferred record shows that the list index was
        // really copied from the cursor.
        cursor.listIndex = 1;
        cursor.positionCursor = test.start;
        cursor.runEnd = static_cast<int>(entries.size());
        DefaultCollectNodes(cursor);
        EXPECT_EQ(test.stop, cursor.positionCursor);
        std::vector<int> deferred;
        for (const RenderNodePreparationBlock::Deferred& d : cursor.deferred)
        {
            EXPECT_EQ(1, d.listIndex);
            deferred.push_back(d.position);
        }
        EXPECT_EQ(test.deferred, deferred);
    }
}

TEST_F(RenderNodePreparationTest, ClearingTheHooksBringsBackTheDefaults)
{
    RenderNodeTestInput input(600, 12u);
    for (auto& renderer : input.scene.renderers)
        renderer->refuseFill = false;
    RegisterRenderNodeBuilders(5, &RenderNodeTestMainPrepare, &RenderNodeTestJobPrepare, nullptr, nullptr);
    ClearRenderNodeBuilders();
    RenderNodeQueue queue;
    BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
    std::vector<int> expected;
    for (int index : input.visible)
        expected.push_back(index);
    // Compared without sorting: the default hooks have to keep the nodes in visible order.
    EXPECT_EQ(expected, NodeIds(queue));
}
// A renderer destroyed by a script after the cull stays in the visible lists with its entry pending removal and
// its pointer freed: no builder, default or registered, is handed it and its kind is never read (the freed
// renderers below make any read a use-after-free under the address sanitizer).
TEST_F(RenderNodePreparationTest, RenderersPendingRemovalAreNeverReadOrPrepared)
{
    RenderNodeTestInput input(1500, 17u);
    RegisterRenderNodeBuilders(5, &RenderNodeTestMainPrepare, &RenderNodeTestJobPrepare, nullptr, nullptr);
    std::vector<int> expected;
    for (size_t v = 0; v < input.visible.size(); ++v)
    {
        const size_t index = static_cast<size_t>(input.visible[v]);
        if (v % 3 == 1)
        {
            // The entry keeps its old pointer and the index stays in the visible list, so after
            // the reset this flag is the only sign that the renderer is gone. This hits list
            // positions 1, 4, 7 and so on.
            input.scene.entries[index].flags |= RendererSceneEntry::kRemovalPending;
            input.scene.renderers[index].reset();
        }
        else
            expected.push_back(input.visible[v]);
    }
    for (int workers : {0, 3})
    {
        CullingTestWorkers pool(workers);
        // The kind 5 builders do not look at the flags, so both passes expect the same survivors.
        for (uint32_t flags : {uint32_t(kRenderNodePrepareCamera), uint32_t(kRenderNodePrepareShadowCasters)})
        {
            RenderNodeQueue queue;
            BuildRenderNodes(input.culling, flags, queue);
            std::vector<int> ids = NodeIds(queue);
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(expected, ids) << workers << " workers, flags " << flags;
        }
    }
}
