#include "Runtime/Graphics/RendererScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Testing/LogCapture.h"

namespace
{
// A renderer that is no component, counting its notifications; `onVisible`/`onInvisible` run inside them.
class SceneTestRenderer final : public BaseRenderer
{
public:
    explicit SceneTestRenderer(int tag) : BaseRenderer(kRendererKindIntermediate), tag(tag) {}
    void RendererBecameVisible() override
    {
        BaseRenderer::RendererBecameVisible();
        ++visibleCalls;
        callsAfterDestroy += destroyed ? 1 : 0;
        if (onVisible)
            onVisible();
    }
    void RendererBecameInvisible() override
    {
        BaseRenderer::RendererBecameInvisible();
        ++invisibleCalls;
        callsAfterDestroy += destroyed ? 1 : 0;
        if (onInvisible)
            onInvisible();
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
    void UpdateTransformInfo() override { m_WorldAABB = AABB(Vector3f(float(tag), 0, 0), Vector3f(1, 1, 1)); }

    int tag;
    int visibleCalls = 0;
    int invisibleCalls = 0;
    // Set by a test that stands for the renderer being destroyed: no call may reach it afterwards.
    bool destroyed = false;
    int callsAfterDestroy = 0;
    std::function<void()> onVisible;
    std::function<void()> onInvisible;
};

class RendererSceneTest : public ::testing::Test
{
protected:
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            renderers.push_back(std::make_unique<SceneTestRenderer>(i));
            EXPECT_EQ(i, scene.AddEntry(renderers.back().get(), 0, AABB(Vector3f(float(i), 0, 0), Vector3f(1, 1, 1))));
        }
    }
    int TagAt(int handle) const { return static_cast<SceneTestRenderer*>(scene.GetEntry(handle).renderer)->tag; }
    // One camera seeing the given dynamic handles.
    void See(std::vector<int> handles)
    {
        scene.BeginRendering(true);
        scene.NotifyVisible(nullptr, 0, handles.data(), static_cast<int>(handles.size()));
        scene.BeginRendering(false);
    }

    RendererScene scene;
    std::vector<std::unique_ptr<SceneTestRenderer>> renderers;
};

TEST_F(RendererSceneTest, RemovingTheLastEntryOnlyShrinks)
{
    Fill(3);
    EXPECT_EQ(renderers[2].get(), scene.RemoveRenderer(2));
    ASSERT_EQ(2, scene.GetEntryCount());
    EXPECT_EQ(0, TagAt(0));
    EXPECT_EQ(1, TagAt(1));
}

TEST_F(RendererSceneTest, RemovingMovesTheLastEntryInAndRelistsItWhenDirty)
{
    Fill(4);
    scene.MarkDirty(3);
    scene.RemoveRenderer(1);
    ASSERT_EQ(3, scene.GetEntryCount());
    EXPECT_EQ(3, TagAt(1));
    EXPECT_EQ(3.0f, scene.GetBounds(1).m_Center.x);
    ASSERT_EQ(2, scene.GetDirtyCount());
    EXPECT_EQ(1, scene.GetDirtyHandles()[1]);
    // The stale handle 3 is past the end and skipped; the moved entry is re-read at its new place.
    scene.UpdateDirtyBounds();
    EXPECT_EQ(0, scene.GetDirtyCount());
    EXPECT_EQ(0, scene.GetEntry(1).flags & RendererSceneEntry::kDirty);
}

TEST_F(RendererSceneTest, RemovalsDuringRenderingApplyHighestFirst)
{
    Fill(10);
    scene.BeginRendering(true);
    EXPECT_EQ(renderers[3].get(), scene.RemoveRenderer(3));
    EXPECT_EQ(renderers[7].get(), scene.RemoveRenderer(7));
    // Nothing moves while rendering; the entries are flagged.
    EXPECT_EQ(10, scene.GetEntryCount());
    EXPECT_NE(0, scene.GetEntry(3).flags & RendererSceneEntry::kRemovalPending);
    scene.ApplyPendingRemovals();
    EXPECT_EQ(10, scene.GetEntryCount());
    scene.BeginRendering(false);
    scene.ApplyPendingRemovals();
    ASSERT_EQ(8, scene.GetEntryCount());
    // 7 first (9 moves in), then 3 (8 moves in).
    EXPECT_EQ(9, TagAt(7));
    EXPECT_EQ(8, TagAt(3));
    EXPECT_EQ(0, scene.GetPendingRemovalCount());
}

// A renderer destroyed while rendering waits for its removal; a removal after rendering moves that entry into
// the freed place. Its pending removal must follow it: else the entry stays forever, and the removal strikes
// whatever renderer is added at its old place.
TEST_F(RendererSceneTest, APendingRemovalFollowsItsEntryWhenAnotherRemovalMovesIt)
{
    Fill(3);
    scene.BeginRendering(true);
    scene.RemoveRenderer(2);
    scene.BeginRendering(false);
    renderers[2]->destroyed = true;
    scene.RemoveRenderer(0);
    renderers.push_back(std::make_unique<SceneTestRenderer>(3));
    EXPECT_EQ(2, scene.AddEntry(renderers.back().get(), 0, AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1))));
    scene.ApplyPendingRemovals();
    ASSERT_EQ(2, scene.GetEntryCount());
    std::vector<int> tags = {TagAt(0), TagAt(1)};
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ((std::vector<int>{1, 3}), tags);
    EXPECT_EQ(0, scene.GetPendingRemovalCount());
    for (int handle = 0; handle < scene.GetEntryCount(); ++handle)
        EXPECT_EQ(0, scene.GetEntry(handle).flags & RendererSceneEntry::kRemovalPending);
}

TEST_F(RendererSceneTest, TwoCamerasInOneFrameNotifyOnceAndTheNextFrameEndsIt)
{
    Fill(2);
    See({0});
    See({0, 1});
    EXPECT_EQ(1, renderers[0]->visibleCalls);
    EXPECT_EQ(1, renderers[1]->visibleCalls);
    EXPECT_TRUE(renderers[0]->IsVisibleFlagSet());
    scene.EndFrameVisibility();
    EXPECT_EQ(0, renderers[0]->invisibleCalls);

    // Frame two: 0 is seen again (no notice), 1 is not (one notice at the frame's end).
    See({0});
    EXPECT_EQ(1, renderers[0]->visibleCalls);
    EXPECT_EQ(0, renderers[1]->invisibleCalls);
    scene.EndFrameVisibility();
    EXPECT_EQ(0, renderers[0]->invisibleCalls);
    EXPECT_EQ(1, renderers[1]->invisibleCalls);
    EXPECT_FALSE(renderers[1]->IsVisibleFlagSet());
    scene.EndFrameVisibility();
    EXPECT_EQ(1, renderers[0]->invisibleCalls);
    EXPECT_EQ(1, renderers[1]->invisibleCalls);
}

TEST_F(RendererSceneTest, ACallbackThatRemovesItsRendererIsSafe)
{
    Fill(3);
    renderers[0]->onVisible = [&] { scene.RemoveRenderer(0); };
    // Renderer 2 will have moved into handle 0 by the time it goes out of sight.
    renderers[2]->onInvisible = [&] { scene.RemoveRenderer(0); };
    See({0, 1, 2});
    // The removal waits: the notification loop still walks the entries.
    EXPECT_EQ(3, scene.GetEntryCount());
    EXPECT_EQ(1, renderers[2]->visibleCalls);
    scene.EndFrameVisibility();
    ASSERT_EQ(2, scene.GetEntryCount());
    See({});
    scene.EndFrameVisibility();
    ASSERT_EQ(1, scene.GetEntryCount());
    EXPECT_EQ(1, TagAt(0));
}

// Probe: a notification handler destroys another renderer (its component goes, so it leaves the scene)
// while the same notification loop has yet to reach it; the dead renderer must hear nothing more.
TEST_F(RendererSceneTest, ARendererDestroyedByAnotherOnesNotificationHearsNothingMore)
{
    Fill(3);
    auto destroy = [&](int victim)
    {
        scene.RemoveRenderer(victim);
        renderers[victim]->destroyed = true;
    };
    renderers[0]->onVisible = [&] { destroy(1); };
    See({0, 1, 2});
    EXPECT_EQ(0, renderers[1]->callsAfterDestroy);
    EXPECT_EQ(1, renderers[2]->visibleCalls);
    scene.EndFrameVisibility();
    ASSERT_EQ(2, scene.GetEntryCount());

    // Both remaining renderers leave sight together; the first one's handler destroys the other.
    renderers[0]->onInvisible = [&] { destroy(1); };
    renderers[0]->onVisible = nullptr;
    // Handle 1 now holds renderer 2.
    ASSERT_EQ(2, TagAt(1));
    renderers[2]->onInvisible = nullptr;
    std::swap(renderers[1], renderers[2]);
    See({});
    scene.EndFrameVisibility();
    EXPECT_EQ(1, renderers[0]->invisibleCalls);
    EXPECT_EQ(0, renderers[1]->callsAfterDestroy);
    EXPECT_EQ(1, scene.GetEntryCount());
}

TEST_F(RendererSceneTest, BadHandlesAreReported)
{
    Fill(1);
    for (int handle : {-1, 1, 100})
    {
        LogCapture log;
        EXPECT_EQ(nullptr, scene.RemoveRenderer(handle));
        EXPECT_EQ(1u, log.CountOf("Invalid SceneHandle")) << handle;
        EXPECT_EQ(1, scene.GetEntryCount());
    }
}

TEST_F(RendererSceneTest, PreviousMatricesFollowTheWorldMatrix)
{
    Fill(1);
    scene.UpdatePreviousMatrices();
    EXPECT_EQ(
        0, std::memcmp(&renderers[0]->GetWorldMatrix(), &renderers[0]->GetPreviousWorldMatrix(), sizeof(Matrix4x4f)));
}
} // namespace
