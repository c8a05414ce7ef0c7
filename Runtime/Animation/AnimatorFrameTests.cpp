#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformTestSupport.h"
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
