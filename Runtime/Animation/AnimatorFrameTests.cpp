#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/Kinetra/AvatarEvaluation.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// The notification banner: an animator on the hud whose controller moves the height of the rect "Banner"
// below it from the hidden clip (0) to the shown one (0 to 48 over a second) on the trigger "Show".
class AnimatorFrameTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        EnsureAllTypesInitialized();
        m_Hidden = HeightClip(0.0f, 0.0f);
        m_Shown = HeightClip(0.0f, 48.0f);
        m_Controller = std::make_unique<LoadedController>(
            NotificationBannerController({m_Hidden->GetInstanceID(), 0}, {m_Shown->GetInstanceID(), 0}));
        GameObject& hud = CreateGameObject("Hud", {"RectTransform"});
        m_Created.push_back(&hud);
        m_CreatedIDs.push_back(hud.GetInstanceID());
        GameObject& banner = CreateGameObject("Banner", {"RectTransform"});
        m_Banner = static_cast<RectTransform*>(banner.QueryTransform());
        EXPECT_TRUE(m_Banner->SetParent(hud.QueryTransform(), kLocalPositionStays));
        m_Banner->SetSizeDelta(Vector2f(300.0f, 5.0f));
        m_Animator = static_cast<Animator*>(Object::Produce(&TypeOf::Animator, 0, kMemTest, kCreateObjectDefault));
        hud.AttachComponent(*m_Animator);
        m_Animator->SetController(PPtr<RuntimeAnimatorController>((*m_Controller)->GetInstanceID()));
    }
    void TearDown() override
    {
        TransformTestBase::TearDown();
        m_Controller.reset();
        DestroyAndFreeObject(m_Hidden);
        DestroyAndFreeObject(m_Shown);
    }

    static AnimationClip* HeightClip(float from, float to, uint8_t customType = 0)
    {
        AnimationClipRecord record;
        record.muscleClipSize = 4096;
        record.muscleClip.stopTime = 1.0f;
        record.muscleClip.clip.denseFrameCount = 2;
        record.muscleClip.clip.denseCurveCount = 1;
        record.muscleClip.clip.denseSampleRate = 1.0f;
        record.muscleClip.clip.denseSamples = {from, to};
        GenericBindingRecord height;
        height.path = CRC32OfText("Banner");
        height.classID = 224;
        height.attribute = CRC32OfText("m_SizeDelta.y");
        height.customType = customType;
        record.genericBindings = {height};
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimationClip(record, false, bytes);
        auto* clip =
            static_cast<AnimationClip*>(Object::Produce(&TypeOf::AnimationClip, 0, kMemTest, kCreateObjectDefault));
        ReadObjectBytes(*clip, bytes);
        clip->AwakeFromLoad(0);
        return clip;
    }

    AnimationClip* m_Hidden = nullptr;
    AnimationClip* m_Shown = nullptr;
    std::unique_ptr<LoadedController> m_Controller;
    RectTransform* m_Banner = nullptr;
    Animator* m_Animator = nullptr;
};
} // namespace

TEST_F(AnimatorFrameTest, ManualUpdatesAfterTheTriggerRaiseTheBannersHeightFrameByFrame)
{
    std::vector<float> heights;
    for (int frame = 0; frame < 12; ++frame)
    {
        if (frame == 2)
        {
            ASSERT_EQ(1, m_Animator->SetTrigger(CRC32OfText("Show")));
        }
        m_Animator->ManualUpdate(frame == 0 ? 0.0f : 0.1f);
        heights.push_back(m_Banner->GetSizeDelta().y);
    }
    EXPECT_EQ(0.0f, heights[1]) << "the hidden clip holds the banner closed";
    for (size_t f = 3; f < heights.size(); ++f)
        EXPECT_GT(heights[f], heights[f - 1]) << "rising once shown, frame " << f;
    EXPECT_LT(heights.back(), 48.0f);
    EXPECT_EQ(300.0f, m_Banner->GetSizeDelta().x) << "the width is no curve's";
}

// Through the director's stages as the frame loop runs them: the prepare stage evaluates, the write stage
// writes; a disabled animator leaves the director.
TEST_F(AnimatorFrameTest, TheDirectorsStagesEvaluateAndWriteAnEnabledAnimatorEachFrame)
{
    ASSERT_TRUE(m_Animator->EnsureBound());
    DirectorGraph* graph = m_Animator->GetGraph();
    ASSERT_NE(nullptr, graph) << "an enabled animator plays through the director";
    DirectorScheduler& director = GetDirectorScheduler();
    ASSERT_EQ(1, m_Animator->SetTrigger(CRC32OfText("Show")));
    std::vector<float> heights;
    for (int frame = 0; frame < 6; ++frame)
    {
        director.BeginFrame();
        // The frame's clock has not moved in a test; the graph advances by what the stages are handed.
        graph->GetFrameData().previousTime = graph->GetFrameData().time;
        graph->GetFrameData().time += 0.1;
        for (uint32_t stage : {0u, 1u, 2u, 3u})
            director.EvaluateSlot(stage);
        const float before = m_Banner->GetSizeDelta().y;
        director.EvaluateSlot(4);
        heights.push_back(m_Banner->GetSizeDelta().y);
        if (frame > 1)
        {
            EXPECT_GT(heights.back(), before) << "written in the write stage, frame " << frame;
        }
    }
    m_Animator->SetEnabled(false);
    EXPECT_EQ(nullptr, m_Animator->GetGraph());
}

TEST_F(AnimatorFrameTest, TheUpdateModePicksTheStagesAndTheClock)
{
    struct Case
    {
        int32_t mode;
        uint32_t prepareStage;
        uint32_t writeStage;
        uint32_t timeMode;
    };
    const Case cases[] = {
        {Animator::kUpdateNormal, 3, 4, 1},
        {Animator::kUpdateAnimatePhysics, 0, 1, 1},
        {Animator::kUpdateUnscaledTime, 3, 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_Animator->SetUpdateMode(c.mode);
        dynamic_array<DirectorPlayer::FrameCallbackSlot> callbacks(kMemTest);
        m_Animator->GetFrameCallbacks(callbacks);
        ASSERT_EQ(2u, callbacks.size());
        EXPECT_EQ(c.prepareStage, callbacks[0].slot);
        EXPECT_EQ(c.writeStage, callbacks[1].slot);
        EXPECT_EQ(c.timeMode, m_Animator->GetTimeMode());
        // Played again, the graph walks its tree in the prepare stage.
        m_Animator->SetEnabled(false);
        m_Animator->SetEnabled(true);
        ASSERT_TRUE(m_Animator->EnsureBound());
        ASSERT_NE(nullptr, m_Animator->GetGraph());
        EXPECT_EQ(c.prepareStage, m_Animator->GetGraph()->GetUpdateSlot());
        EXPECT_EQ(c.timeMode, m_Animator->GetGraph()->GetTimeMode());
    }
}

namespace
{
// A property binding whose write unbinds and rebinds the animator writing it, as a script reacting to the
// animated value might.
class UnbindingBinding final : public IAnimationBinding
{
public:
    float ReadFloat(const BoundCurve&) const override { return 0.0f; }
    void WriteFloat(const BoundCurve&, float value) const override
    {
        written.push_back(value);
        animator->ClearBindings();
        animator->Rebind();
    }
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    bool MatchAttribute(const char*, bool, GenericBinding&) const override { return true; }
    int32_t BindCurve(Object*, const GenericBinding&, int32_t&) const override { return kAnimatedFloatValueType; }

    Animator* animator = nullptr;
    mutable std::vector<float> written;
};
} // namespace

TEST_F(AnimatorFrameTest, UnbindingFromInsideTheWriteWaitsUntilTheWriteIsOver)
{
    constexpr uint8_t kType = 30;
    AnimationBindingCache& cache = GetAnimationBindingCache();
    IAnimationBinding* previous = cache.GetCustomBinding(kType);
    UnbindingBinding binding;
    binding.animator = m_Animator;
    cache.SetCustomBinding(kType, &binding);
    AnimationClip* hidden = HeightClip(0.0f, 0.0f, kType);
    AnimationClip* shown = HeightClip(0.0f, 48.0f, kType);
    {
        LoadedController controller(
            NotificationBannerController({hidden->GetInstanceID(), 0}, {shown->GetInstanceID(), 0}));
        m_Animator->SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
        for (int frame = 0; frame < 3; ++frame)
        {
            m_Animator->ManualUpdate(0.1f);
            EXPECT_TRUE(m_Animator->GetAvatarDataSet().bound) << "frame " << frame;
            EXPECT_EQ(0u, m_Animator->GetBusyFlags());
        }
        EXPECT_EQ(3u, binding.written.size()) << "one write a frame, through bindings that stayed";
        m_Animator->SetController(PPtr<RuntimeAnimatorController>());
    }
    cache.SetCustomBinding(kType, previous);
    DestroyAndFreeObject(hidden);
    DestroyAndFreeObject(shown);
}

namespace
{
// The graphics area's answer, installed for the culling tests: in a scene and flagged visible.
void InstallRendererVisibility()
{
    Animator::SetRendererVisibilityQuery(
        [](const Vanto::Component& component)
        {
            const auto& renderer = static_cast<const Renderer&>(component);
            return renderer.GetSceneHandle() != -1 && renderer.IsVisible();
        });
}

// A time manager on a scripted clock, so that frames have a delta.
class ScriptedClock
{
public:
    ScriptedClock() : m_Time(kMemTest)
    {
        s_Now = 10.0;
        SetTimeSinceStartupSource([] { return s_Now; });
        m_Time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
    }
    ~ScriptedClock()
    {
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    void Advance(double seconds)
    {
        s_Now += seconds;
        m_Time.Update();
    }
    TimeManager& Time() { return m_Time; }

private:
    static inline double s_Now = 10.0;
    TimeManager m_Time;
};

struct StagedFrame
{
    float evaluated;
    float shown;
};

// One frame through the director's stages, the graph advanced by `delta`: what the animator evaluated for
// the banner's height and what the banner shows.
StagedFrame RunStages(Animator& animator, const RectTransform& banner, double delta)
{
    DirectorScheduler& director = GetDirectorScheduler();
    director.BeginFrame();
    DirectorFrameData& frame = animator.GetGraph()->GetFrameData();
    frame.previousTime = frame.time;
    frame.time += delta;
    for (uint32_t stage : {0u, 1u, 2u, 3u, 4u})
        director.EvaluateSlot(stage);
    const AnimationNodeState* output = animator.GetEvaluationOutput();
    return {output != nullptr ? output->values->m_FloatValues[0] : -1.0f, banner.GetSizeDelta().y};
}
} // namespace

// With every renderer below it invisible: mode 0 ignores them, mode 1 evaluates but leaves the scene alone,
// mode 2 evaluates only the update it still owes, which a zero step does not pay off.
TEST_F(AnimatorFrameTest, CullingModesDecideWhatAnInvisibleAnimatorEvaluatesAndWrites)
{
    InstallRendererVisibility();
    auto* renderer =
        static_cast<Renderer*>(AddComponentByClassName(m_Banner->GetGameObject(), "MeshRenderer", nullptr));
    ASSERT_NE(nullptr, renderer);
    renderer->SetSceneHandle(0);
    struct Case
    {
        int32_t mode;
        bool watches;
        bool evaluatesEveryFrame;
        bool writes;
    };
    const Case cases[] = {
        {Animator::kCullAlwaysAnimate, false, true, true},
        {Animator::kCullUpdateTransforms, true, true, false},
        {Animator::kCullCompletely, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_Banner->SetSizeDelta(Vector2f(300.0f, 5.0f));
        m_Animator->SetCullingMode(c.mode);
        m_Animator->AwakeFromLoad(0);
        EXPECT_EQ(c.watches ? 1u : 0u, m_Animator->GetWatchedRenderers().size());
        EXPECT_EQ(!c.watches, m_Animator->IsVisible());
        ASSERT_EQ(1, m_Animator->SetTrigger(CRC32OfText("Show")));
        const kinetra::AvatarMemory& memory = *m_Animator->GetAvatarDataSet().memory;
        ASSERT_TRUE(memory.m_FirstEval) << "a new binding owes one update";

        std::vector<StagedFrame> frames;
        frames.push_back(RunStages(*m_Animator, *m_Banner, 0.0));
        EXPECT_TRUE(memory.m_FirstEval) << "a zero step leaves the update owed";
        for (int frame = 0; frame < 6; ++frame)
            frames.push_back(RunStages(*m_Animator, *m_Banner, 0.1));
        EXPECT_FALSE(memory.m_FirstEval);

        EXPECT_EQ(c.evaluatesEveryFrame, frames.back().evaluated > frames[2].evaluated);
        if (!c.evaluatesEveryFrame)
        {
            for (size_t f = 2; f < frames.size(); ++f)
                EXPECT_EQ(frames[1].evaluated, frames[f].evaluated) << "skipped once paid, frame " << f;
        }
        EXPECT_EQ(c.writes, frames.back().shown > 5.0f) << "height " << frames.back().shown;
        if (!c.writes)
        {
            EXPECT_EQ(5.0f, frames.back().shown);
        }
    }
    // Out of the scene again before it goes: it was never in one.
    renderer->SetSceneHandle(-1);
    Animator::SetRendererVisibilityQuery(nullptr);
}

// A renderer added to the animator's game object joins its culling; its visibility events switch the
// animator, the first visible frame writes at once, and a destroyed renderer leaves the watch.
TEST_F(AnimatorFrameTest, RenderersBecomingVisibleShowTheCurrentPoseAtOnce)
{
    InstallRendererVisibility();
    MessageHandler& handler = GetMessageHandler();
    handler.Cleanup();
    handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
    Animator::InitializeClass();
    handler.ResolveCallbacks();
    ScriptedClock clock;
    clock.Advance(0.1);
    ASSERT_GT(clock.Time().GetDeltaTime(), 0.0f);
    m_Animator->SetCullingMode(Animator::kCullCompletely);
    m_Animator->AwakeFromLoad(0);
    ASSERT_TRUE(m_Animator->GetWatchedRenderers().empty());
    GameObject& hud = m_Animator->GetGameObject();
    auto* renderer = static_cast<Renderer*>(AddComponentByClassName(hud, "MeshRenderer", nullptr));
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(1u, m_Animator->GetWatchedRenderers().size()) << "the added renderer is watched";
    EXPECT_FALSE(m_Animator->IsVisible());
    renderer->SetSceneHandle(0);

    ASSERT_EQ(1, m_Animator->SetTrigger(CRC32OfText("Show")));
    for (int frame = 0; frame < 4; ++frame)
        RunStages(*m_Animator, *m_Banner, 0.1);
    EXPECT_EQ(5.0f, m_Banner->GetSizeDelta().y) << "culled: nothing written";

    renderer->BecameVisible();
    EXPECT_TRUE(m_Animator->IsVisible());
    const float shown = m_Banner->GetSizeDelta().y;
    EXPECT_GT(shown, 0.0f) << "written as it became visible, before any stage ran";
    EXPECT_NE(5.0f, shown);

    renderer->BecameInvisible();
    EXPECT_FALSE(m_Animator->IsVisible());
    renderer->BecameVisible();
    EXPECT_TRUE(m_Animator->IsVisible());

    renderer->SetSceneHandle(-1);
    DestroyObjectWithChecks(renderer);
    EXPECT_TRUE(m_Animator->GetWatchedRenderers().empty());
    EXPECT_FALSE(m_Animator->IsVisible()) << "no renderer left to be seen";
    Animator::SetRendererVisibilityQuery(nullptr);
    handler.Cleanup();
}

// Unscaled-time animators take the time manager's unscaled step while the world plays, whatever the graph
// was advanced by; the others take the graph's step.
TEST_F(AnimatorFrameTest, UnscaledTimeAnimatorsEvaluateWithTheUnscaledStep)
{
    ScriptedClock clock;
    clock.Time().SetTimeScale(0.5f);
    clock.Advance(0.1);
    const float unscaled = static_cast<float>(clock.Time().GetUnscaledDeltaTime());
    ASSERT_GT(unscaled, 0.0f);
    for (const auto& [mode, expected] :
         {std::pair{Animator::kUpdateNormal, 0.25f}, std::pair{Animator::kUpdateUnscaledTime, unscaled}})
    {
        SCOPED_TRACE(mode);
        m_Animator->SetUpdateMode(mode);
        m_Animator->SetEnabled(false);
        m_Animator->SetEnabled(true);
        ASSERT_TRUE(m_Animator->EnsureBound());
        RunStages(*m_Animator, *m_Banner, 0.25);
        EXPECT_FLOAT_EQ(expected, m_Animator->GetAvatarDataSet().input->m_DeltaTime);
    }
}

// Moving, turning or scaling the animator's transform moves the root its avatar integrates from.
TEST_F(AnimatorFrameTest, TheAvatarsRootFollowsTheAnimatorsTransform)
{
    MessageHandler& handler = GetMessageHandler();
    handler.Cleanup();
    handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
    Animator::InitializeClass();
    handler.ResolveCallbacks();
    // The hud was made before the animator's messages were known.
    m_Animator->GetGameObject().UpdateSupportedMessages();
    ASSERT_TRUE(m_Animator->EnsureBound());
    Transform& hud = *m_Animator->GetGameObject().QueryTransform();
    hud.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    hud.SetRotation(Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f));
    hud.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    const kinetra::xform& root = m_Animator->GetAvatarDataSet().memory->m_AvatarX;
    EXPECT_FLOAT_EQ(2.0f, root.t.y);
    EXPECT_FLOAT_EQ(0.70710678f, root.q.z);
    EXPECT_FLOAT_EQ(2.0f, root.s.x);
    handler.Cleanup();
}
