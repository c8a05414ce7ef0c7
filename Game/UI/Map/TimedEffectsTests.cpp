// The map's timed effects at a fixed frame time: a light following its curve over a stretched time and
// stopping after one last value, scale axes that each hold after their own time, the frame-rate counter's
// first value and per-second counts, the render-queue shift on the shared material (or the projector's, a
// tenth after the start), a flash that
// hides again, and the reactivation timer replaying its target.

#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Map/CurveEffects.h"
#include "Game/UI/Map/EffectBehaviours.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Settings/Time.h"

namespace timedeffectstests
{
// Adds holders, timed stepping and update registration to the shared map object fixture. A test
// hands over only those effects whose per-frame update it relies on; others are started by hand,
// ticked by hand or left to the engine.
class TimedEffectsTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, then both component classes are initialised, and the
        // callbacks are resolved last so that resolving takes in these two classes as well.
        MapObjectTest::SetUp();
        ::Light::InitializeClass();
        ::Projector::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }

    // An active object with a transform and the engine component named, if any.
    VantoEngine::GameObject* Holder(const char* component = nullptr)
    {
        ::GameObject& native = component != nullptr
                                   ? CreateGameObjectWithHideFlags("Effect", true, 0, {"Transform", component})
                                   : CreateGameObjectWithHideFlags("Effect", true, 0, {"Transform"});
        // Tracked before the wrapper is made, so the fixture knows the native object whatever the
        // test does with it.
        Track(native);
        return static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    }
    // Frames of 0.1 s until `seconds` have passed since `from` (game time).
    void RunUntil(float from, float seconds)
    {
        // The tolerance absorbs rounding in the summed frame times: 0.99999 s elapsed counts as 1
        // s instead of costing one more frame.
        while (VantoEngine::Time::get_time() - from < seconds - 1e-4f)
            Frame(0.1);
    }
    template <class T> void Updated(T* behaviour)
    {
        // The list holds the native behaviour behind the scripting wrapper, not the wrapper
        // itself.
        m_Updated.push_back(static_cast<NovaBehaviour*>(behaviour->GetNativePtr()));
    }
};

TEST_F(TimedEffectsTest, ALightFollowsItsCurveOverTheStretchedTimeAndStopsAfterOneLastValue)
{
    VantoEngine::GameObject* holder = Holder("Light");
    // The object is off while the component is added and filled, so its enable first runs with the
    // curve and multipliers in place.
    holder->SetActive(false);
    auto* effect = holder->AddComponent<Game::LightIntensityCurve>();
    effect->curve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    effect->timeMultiplier = 2.0f;
    effect->intensityMultiplier = 3.0f;
    holder->SetActive(true);
    effect->Start();
    Updated(effect);
    VantoEngine::Light* light = holder->GetComponent<VantoEngine::Light>();
    EXPECT_FLOAT_EQ(0.0f, light->get_intensity());
    // Times are measured from the effect's own start time, not from the test's beginning.
    const float start = effect->startTime;
    RunUntil(start, 1.0f);
    // One second of a stretched two is curve time 0.5; the linear curve gives 0.5, times the
    // multiplier 3 makes 1.5.
    EXPECT_NEAR(0.5f * 3.0f, light->get_intensity(), 1e-3f);
    EXPECT_TRUE(effect->playing);
    // At 2 s the curve time reaches 1. The effect stops playing, yet the light must already hold
    // the end value, 1 x 3 = 3.
    RunUntil(start, 2.0f);
    EXPECT_FALSE(effect->playing);
    const float last = light->get_intensity();
    EXPECT_NEAR(3.0f, last, 1e-3f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(last, light->get_intensity()) << "held";
    // Enabled again, it replays.
    holder->SetActive(false);
    holder->SetActive(true);
    // Enabling alone has to set this again; the test makes no second call to Start.
    EXPECT_TRUE(effect->playing);
}

// An effect lasting no time shows its curve's end on its first frame: never 0 / 0's NaN.
TEST_F(TimedEffectsTest, ALightLastingNoTimeTakesItsCurvesEndAtOnce)
{
    VantoEngine::GameObject* holder = Holder("Light");
    holder->SetActive(false);
    auto* effect = holder->AddComponent<Game::LightIntensityCurve>();
    effect->curve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    effect->timeMultiplier = 0.0f;
    effect->intensityMultiplier = 3.0f;
    holder->SetActive(true);
    effect->Start();
    Updated(effect);
    Frame(0.1);
    // The curve's end value 1 times the multiplier 3, reached after a single frame.
    EXPECT_FLOAT_EQ(3.0f, holder->GetComponent<VantoEngine::Light>()->get_intensity());
    EXPECT_FALSE(effect->playing);
}

TEST_F(TimedEffectsTest, EachScaleAxisHoldsAfterItsOwnTime)
{
    VantoEngine::GameObject* holder = Holder();
    auto* effect = holder->AddComponent<Game::ScaleCurves>();
    effect->curveX = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    effect->curveY = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    effect->curveZ = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    effect->timeMultipliers = {1.0f, 2.0f, 3.0f};
    // The component was added to an active object, before its curves were set. Switching the
    // object off and on runs the enable again with the data complete.
    holder->SetActive(false);
    holder->SetActive(true);
    Updated(effect);
    const float start = effect->startTime;
    // 1.5 s lies past x's one second but within y's two and z's three, so over the next frame only
    // y and z may still grow.
    RunUntil(start, 1.5f);
    const VantoEngine::Vector3 first = holder->get_transform()->get_localScale();
    Frame(0.1);
    const VantoEngine::Vector3 second = holder->get_transform()->get_localScale();
    EXPECT_FLOAT_EQ(first.x, second.x) << "x holds after its second";
    EXPECT_GT(second.y, first.y);
    EXPECT_GT(second.z, first.z);
    // x may have taken its last value up to one 0.1 s frame before its end, so anything from about
    // 0.9 is accepted.
    EXPECT_NEAR(1.0f, second.x, 0.11f);
    // The extra frame brings the time to 1.6 s, and y is stretched over 2 s: 0.8 on the linear
    // curve.
    EXPECT_NEAR(1.6f / 2.0f, second.y, 1e-3f);
}

TEST_F(TimedEffectsTest, TheFrameRateShowsOneFirstThenTheFramesOfEachSecond)
{
    VantoEngine::GameObject* holder = Holder();
    auto* display = holder->AddComponent<Game::FrameRateDisplay>();
    // Count is fed frame lengths directly, so this test needs no game time. The very first call
    // shows 1.
    display->Count(0.1f);
    EXPECT_FLOAT_EQ(1.0f, display->shownRate);
    // Ten frames of a tenth: the tenth crosses the second and counts.
    for (int frame = 0; frame < 9; ++frame)
        display->Count(0.1f);
    // Nine frames make 0.9 s. The first call's tenth is not part of this sum, or the second would
    // be full here and the rate already changed.
    EXPECT_FLOAT_EQ(1.0f, display->shownRate);
    display->Count(0.1f);
    EXPECT_FLOAT_EQ(10.0f, display->shownRate);
    // Four quarters fill the next second. The result 4, not 14, shows that the frame count starts
    // again after each full second.
    for (int frame = 0; frame < 4; ++frame)
        display->Count(0.25f);
    EXPECT_FLOAT_EQ(4.0f, display->shownRate);
}

TEST_F(TimedEffectsTest, TheQueueShiftGoesOnTheSharedMaterialAtEachStartAndBackWithTheComponent)
{
    VantoEngine::GameObject* holder = MeshObject("Shifted");
    auto* material =
        static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(::Material::CreateMaterial(nullptr, 0)));
    m_Assets.push_back(material);
    // An explicit queue gives the shift a known base to add to.
    material->set_renderQueue(2000);
    holder->GetComponent<VantoEngine::Renderer>()->set_sharedMaterial(material);
    holder->SetActive(false);
    auto* offset = holder->AddComponent<Game::RenderQueueOffset>();
    offset->queueOffset = 5;
    holder->SetActive(true);
    // Called by hand, so the number of starts, and with it the number of additions, is exact: 2000
    // + 5, then + 5 again.
    offset->Start();
    EXPECT_EQ(2005, material->get_renderQueue());
    offset->Start(); // every start adds again: the material is shared
    EXPECT_EQ(2010, material->get_renderQueue());
    // Immediate destruction runs the component's clean-up within this call, so the result can be
    // checked on the next line.
    VantoEngine::Object::DestroyImmediate(offset);
    // The custom queue is cleared to -1, not counted back to 2000: the value set before the
    // component came is not restored. The native material is asked because it reports the custom
    // value itself.
    EXPECT_EQ(-1, static_cast<::Material*>(material->GetNativePtr())->GetCustomRenderQueue());
}

TEST_F(TimedEffectsTest, WithoutARendererTheQueueShiftReachesTheProjectorATenthAfterStart)
{
    VantoEngine::GameObject* holder = Holder("Projector");
    ::Material* native = ::Material::CreateMaterial(nullptr, 0);
    auto* material = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(native));
    m_Assets.push_back(material);
    material->set_renderQueue(2000);
    // The projector is set up through its native component, which takes the native material; the
    // wrapper made from that same material sees the changes.
    static_cast<::Projector*>(NativeOf(holder).QueryComponentByType(&TypeOf::Projector))->SetMaterial(native);
    holder->SetActive(false);
    auto* offset = holder->AddComponent<Game::RenderQueueOffset>();
    offset->queueOffset = 5;
    holder->SetActive(true);
    Frame(0.02); // its start, from the engine
    EXPECT_EQ(2000, material->get_renderQueue()) << "not at start";
    // 0.05 s after the start frame, still short of the tenth.
    Frame(0.05);
    EXPECT_EQ(2000, material->get_renderQueue());
    // 0.15 s after the start frame, so the delayed shift has run.
    Frame(0.1);
    EXPECT_EQ(2005, material->get_renderQueue());
    // A further tenth would show a repeating shift as 2010.
    Frame(0.1);
    EXPECT_EQ(2005, material->get_renderQueue()) << "once";
}

TEST_F(TimedEffectsTest, AFlashShowsItsRendererForItsDurationOnEachEnable)
{
    VantoEngine::GameObject* holder = MeshObject("Flash");
    holder->SetActive(false);
    auto* flash = holder->AddComponent<Game::RendererFlash>();
    flash->duration = 0.3f;
    VantoEngine::Renderer* renderer = holder->GetComponent<VantoEngine::Renderer>();
    // Hidden beforehand, so a visible renderer after activation can only come from the flash's
    // enable.
    renderer->set_enabled(false);
    holder->SetActive(true);
    EXPECT_TRUE(renderer->get_enabled());
    // Four frames make 0.4 s, past the 0.3 s duration.
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.1);
    EXPECT_FALSE(renderer->get_enabled());
}

TEST_F(TimedEffectsTest, TheReactivationTimerReplaysItsTargetAfterEachPeriod)
{
    VantoEngine::GameObject* target = Holder("Light");
    // The target is off while its light effect is added, so nothing plays before the timer acts.
    target->SetActive(false);
    // This effect gets no curve; the test only watches its playing flag, which its enable sets.
    auto* light = target->AddComponent<Game::LightIntensityCurve>();
    VantoEngine::GameObject* holder = Holder();
    holder->SetActive(false);
    auto* timer = holder->AddComponent<Game::ReactivationTimer>();
    timer->target = target;
    timer->startDelay = 0.2f;
    holder->SetActive(true);
    timer->Start();
    // The first period is in use from the start, before the delay has passed.
    EXPECT_FLOAT_EQ(5.0f, timer->currentPeriod);
    Frame(0.1);
    // 0.25 s in all, past the 0.2 s delay: the timer has started and switched its target on.
    Frame(0.15);
    EXPECT_TRUE(timer->started);
    EXPECT_TRUE(target->get_activeSelf());
    timer->UseSecondPeriod();
    // Cleared by hand, so that a later true proves a fresh enable of the target.
    light->playing = false;
    // The second period is 3 s and has to be exceeded: exactly 3 does nothing, 3.01 replays the
    // target.
    timer->Tick(3.0f);
    EXPECT_FALSE(light->playing) << "not past the period";
    timer->Tick(0.01f);
    EXPECT_TRUE(light->playing) << "switched off and on: its enable effect replays";
    // The elapsed time restarts at 0; the 0.01 s beyond the period is not carried over.
    EXPECT_FLOAT_EQ(0.0f, timer->elapsed);
}
} // namespace timedeffectstests
