/*
 * Holds small, independent scene components that share no state with one another. Delayed steps
 * are scheduled with Invoke by method name, and the registrations at the end supply the methods
 * under those same names. The frame-rate counter and the reactivation timer keep their arithmetic
 * in methods that take the seconds as an argument, so their updates only pass on the frame's delta
 * time. Engine objects looked up at the start may be missing or destroyed later, so they are
 * tested before use.
 */
#include "Game/UI/Map/EffectBehaviours.h"

#include <cmath>
#include <string>

#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Projector.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The engine's queue value that stands for the shader's own.
constexpr int32_t kShaderQueue = -1;
// Each name serves both the Invoke call and the registration; if the two differed, the delayed
// call would not find its method.
constexpr const char* kHide = "Hide";
constexpr const char* kApplyToProjector = "ApplyToProjector";
constexpr const char* kStartTimer = "StartTimer";
} // namespace

void RendererFlash::Awake()
{
    renderer = GetComponent<VantoEngine::Renderer>();
}

// Shows the renderer at once and schedules Hide after the duration. It relies on Awake having
// found the renderer; without one, both steps do nothing.
void RendererFlash::OnEnable()
{
    if (VantoEngine::IsAlive(renderer))
        renderer->set_enabled(true);
    Invoke(scriptrt::StringNew(kHide), duration);
}

void RendererFlash::Hide()
{
    if (VantoEngine::IsAlive(renderer))
        renderer->set_enabled(false);
}

void RenderQueueOffset::Start()
{
    renderer = GetComponent<VantoEngine::Renderer>();
    // With no renderer, the projector's material is tried instead, after a short delay.
    if (!VantoEngine::IsAlive(renderer))
    {
        Invoke(scriptrt::StringNew(kApplyToProjector), kProjectorDelay);
        return;
    }
    // Adds to whatever the queue holds now: with an offset of 1, a queue of 3000 becomes 3001, and
    // a second object starting with the same material makes it 3002.
    if (VantoEngine::Material* shared = renderer->get_sharedMaterial(); VantoEngine::IsAlive(shared))
        shared->set_renderQueue(shared->get_renderQueue() + queueOffset);
}

void RenderQueueOffset::ApplyToProjector()
{
    VantoEngine::Projector* projector = GetComponent<VantoEngine::Projector>();
    VantoEngine::Material* material = projector != nullptr ? projector->get_material() : nullptr;
    if (VantoEngine::IsAlive(material))
        material->set_renderQueue(material->get_renderQueue() + queueOffset);
}

void RenderQueueOffset::OnDestroy()
{
    if (!VantoEngine::IsAlive(renderer))
        return;
    // Sets the queue back as a whole instead of subtracting the offset, so shifts that other
    // objects added to the same shared material go too.
    if (VantoEngine::Material* shared = renderer->get_sharedMaterial(); VantoEngine::IsAlive(shared))
        shared->set_renderQueue(kShaderQueue);
}

void CameraFacingPivot::Start()
{
    if (useMainCamera)
    {
        // The main camera replaces one set in the scene, and this mode also switches the facing on
        // whatever the active flag held.
        camera = VantoEngine::Camera::get_main();
        active = true;
    }
    ownTransform = get_transform();
    // Taken before the object is moved under the pivot, because afterwards its parent would be the
    // pivot itself.
    VantoEngine::Transform* parent = ownTransform->get_parent();
    if (parent != nullptr)
    {
        const VantoEngine::Vector3 scale = parent->get_localScale();
        // Makes the parent's z scale equal to its x scale: (2, 3, 5) becomes (2, 3, 2). This
        // happens even when no camera is found.
        parent->set_localScale({scale.x, scale.y, scale.x});
    }
    if (!VantoEngine::IsAlive(camera))
        return;
    cameraTransform = camera->get_transform();
    pivot = VantoEngine::GameObject::New(
        scriptrt::StringConcat(scriptrt::StringNew(kPivotPrefix), get_gameObject()->get_name()));
    pivotTransform = pivot->get_transform();
    // The pivot is placed on the object before adopting it, so that turning the pivot turns the
    // object in place. The pivot then goes under the old parent, which keeps the object within the
    // same hierarchy.
    pivotTransform->set_position(ownTransform->get_position());
    ownTransform->SetParent(pivotTransform);
    pivotTransform->SetParent(parent);
}

void CameraFacingPivot::Update()
{
    if (!active || !VantoEngine::IsAlive(cameraTransform) || !VantoEngine::IsAlive(pivotTransform))
        return;
    const VantoEngine::Quaternion rotation = cameraTransform->get_rotation();
    // Aims at a point one unit from the pivot along the camera's backward axis, with the camera's
    // up. Only the camera's rotation counts, not its position: unrotated, a pivot at (1, 2, 3)
    // looks at (1, 2, 2).
    pivotTransform->LookAt(pivotTransform->get_position() + rotation * VantoEngine::Vector3{0.0f, 0.0f, -1.0f},
                           rotation * VantoEngine::Vector3{0.0f, 1.0f, 0.0f});
}

void FrameRateDisplay::Construct()
{
    textStyle = VantoEngine::GUIStyle::New();
}

void FrameRateDisplay::Start()
{
    textStyle->set_fontSize(14);
    textStyle->get_normal()->set_textColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void FrameRateDisplay::Update()
{
    Count(VantoEngine::Time::get_deltaTime());
}

void FrameRateDisplay::Count(float seconds)
{
    // Starting from a full second, frames of 0.25 publish 4 at the fourth frame. The next second
    // starts at exactly 1, so any overshoot is dropped, and one frame of 2 seconds publishes 1.
    timeLeft -= seconds;
    ++frameCount;
    if (timeLeft <= 0.0f)
    {
        shownRate = static_cast<float>(frameCount);
        timeLeft = 1.0f;
        frameCount = 0;
    }
}

void FrameRateDisplay::OnGUI()
{
    // The cast to a whole number keeps decimals out of the text.
    const std::string rate = std::to_string(static_cast<int64_t>(shownRate));
    VantoEngine::GUI::Label({0.0f, 0.0f, 30.0f, 30.0f},
                            ScreenText::Fill(std::string_view(kFormat), ScreenText::Utf16(rate)), textStyle);
}

void ReactivationTimer::Start()
{
    currentPeriod = firstPeriod;
    Invoke(scriptrt::StringNew(kStartTimer), startDelay);
}

void ReactivationTimer::StartTimer()
{
    if (VantoEngine::IsAlive(target))
        target->SetActive(true);
    // Set even when the target is gone; Tick tests the target again for itself.
    started = true;
}

void ReactivationTimer::Update()
{
    Tick(VantoEngine::Time::get_deltaTime());
}

void ReactivationTimer::Tick(float seconds)
{
    if (!started || !VantoEngine::IsAlive(target))
        return;
    elapsed += seconds;
    // With a period of 5 and ticks of 2, the total reaches 6 on the third tick and the target is
    // switched off and on. Counting restarts from zero, without the extra 1. A total of exactly 5
    // does not fire yet.
    if (elapsed > currentPeriod)
    {
        elapsed = 0.0f;
        target->SetActive(false);
        target->SetActive(true);
    }
}

SCRIPTRT_CLASS(RendererFlash, "Game.dll", "Game", "RendererFlash", VantoEngine::NovaBehaviour)
{
    c.AddField("duration", &RendererFlash::duration);
    c.AddMethod<&RendererFlash::Awake>("Awake");
    c.AddMethod<&RendererFlash::OnEnable>("OnEnable");
    c.AddMethod<&RendererFlash::Hide>(kHide);
}

SCRIPTRT_CLASS(RenderQueueOffset, "Game.dll", "Game", "RenderQueueOffset", VantoEngine::NovaBehaviour)
{
    c.AddField("queueOffset", &RenderQueueOffset::queueOffset);
    c.AddMethod<&RenderQueueOffset::Start>("Start");
    c.AddMethod<&RenderQueueOffset::ApplyToProjector>(kApplyToProjector);
    c.AddMethod<&RenderQueueOffset::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(StartValueCopy, "Game.dll", "Game", "StartValueCopy", VantoEngine::NovaBehaviour)
{
    c.AddField("configuredValue", &StartValueCopy::configuredValue);
    c.AddMethod<&StartValueCopy::Start>("Start");
}

SCRIPTRT_CLASS(CameraFacingPivot, "Game.dll", "Game", "CameraFacingPivot", VantoEngine::NovaBehaviour)
{
    c.AddField("camera", &CameraFacingPivot::camera);
    c.AddField("active", &CameraFacingPivot::active);
    c.AddField("useMainCamera", &CameraFacingPivot::useMainCamera);
    c.AddMethod<&CameraFacingPivot::Start>("Start");
    c.AddMethod<&CameraFacingPivot::Update>("Update");
}

SCRIPTRT_CLASS(FrameRateDisplay, "Game.dll", "Game", "FrameRateDisplay", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&FrameRateDisplay::Construct>(".ctor");
    c.AddMethod<&FrameRateDisplay::Start>("Start");
    c.AddMethod<&FrameRateDisplay::Update>("Update");
    c.AddMethod<&FrameRateDisplay::OnGUI>("OnGUI");
}

SCRIPTRT_CLASS(ReactivationTimer, "Game.dll", "Game", "ReactivationTimer", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &ReactivationTimer::target);
    c.AddField("startDelay", &ReactivationTimer::startDelay);
    c.AddField("firstPeriod", &ReactivationTimer::firstPeriod);
    c.AddField("secondPeriod", &ReactivationTimer::secondPeriod);
    c.AddMethod<&ReactivationTimer::Start>("Start");
    c.AddMethod<&ReactivationTimer::Update>("Update");
    c.AddMethod<&ReactivationTimer::StartTimer>(kStartTimer);
    // Choosing a period leaves the elapsed time alone: at 4 seconds, a change from 5 to 3 makes
    // the next tick fire.
    c.AddMethod<&ReactivationTimer::UseFirstPeriod>("UseFirstPeriod");
    c.AddMethod<&ReactivationTimer::UseSecondPeriod>("UseSecondPeriod");
}
} // namespace Game
