#include "Game/UI/Testing/ScreenDriver.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Classes/UI/Keyboard.h"
#include "Classes/WindowInput.h"
#include "Game/UI/Foundation/ControlSounds.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/ValueBreakdownTooltip.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Items/TreeConnector.h"
#include "Game/UI/Map/CurveEffects.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "Game/UI/Nation/RankLabel.h"
#include "Game/UI/Nation/RateSliderPanel.h"
#include "Game/UI/Nation/ThresholdPanel.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/Notifications/ItemOperationNotificationItem.h"
#include "Game/UI/Notifications/NotificationBar.h"
#include "Game/UI/Notifications/WarNotificationItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/War/OperationRequirementsPanel.h"
#include "Game/UI/War/WarWindow.h"
#include "Packages/AudioPackage/PlaylistController.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitHoverSource.h"
#include "Packages/WidgetKit/KitTween.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Layout/CanvasScaler.h"

namespace Game::Testing
{
namespace
{
void WaitForCanvasBatches(::UI::Canvas& canvas)
{
    ::UI::WaitForBatches(canvas.GetBatchData());
    for (::UI::Canvas* child : canvas.GetChildCanvases())
        WaitForCanvasBatches(*child);
}

// The frame's canvas layout (root canvases over the screen), rebuild and batching, as the player draws:
// graphics get their places and draw depths, which the raycast of the next frame's input reads.
void DrawCanvases()
{
    ::UI::GetCanvasManagerPtr()->UpdateLayout();
    VantoEngine::Canvas::SendWillRenderCanvases();
    ::UI::GetCanvasManagerPtr()->WillRenderCanvases();
    for (::UI::Canvas* canvas : ::UI::GetCanvasManagerPtr()->GetCanvases())
        WaitForCanvasBatches(*canvas);
}

// The per-frame update of every active and enabled behaviour of the class, as the player's update pass
// runs it (the frame runs no update pass: ScreenDriver.h says why).
template <class T> void UpdateAll()
{
    scriptrt::TypedArray<T*>* found = VantoEngine::Object::FindObjectsOfType<T>();
    for (size_t i = 0; i < found->Length(); ++i)
        if (T* behaviour = (*found)[i]; VantoEngine::IsAlive(behaviour) && behaviour->get_isActiveAndEnabled())
            behaviour->Update();
}
} // namespace

ScreenDriver::ScreenDriver(std::function<void()> engineFrame, InputManager& input, int width, int height)
    : m_EngineFrame(std::move(engineFrame)), m_Input(input), m_Width(width), m_Height(height)
{
    ResetTouchTable();
    // A driver's engine counts its frames from the start again: a guard still holding an earlier engine's
    // frames would refuse the first taps as a series a window closed under.
    Game::QuickTapGuard::Reset();
    ConnectWindowInput(width, height);
}

ScreenDriver::~ScreenDriver()
{
    // A keyboard a tapped field left up would take the next test's typing and editing keys.
    ShowPendingKeyboard();
    KeyboardDelegate::Destroy();
    DisconnectWindowInput();
    ResetTouchTable();
}

void ScreenDriver::Frame()
{
    // The touches that came since the last frame are this frame's, as the player's input step makes them.
    EndTouchFrame();
    // The axes follow the keys and the wheel as the player's input step makes them.
    m_Input.ProcessInput();
    m_EngineFrame();
    // The classes ScreenDriver.h names, in its order.
    if (VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current())
        events->Update();
    if (PanelManager* panels = PanelManager::GetInstance(); panels != nullptr && panels->GetWindowQueue() != nullptr)
        panels->GetWindowQueue()->Update();
    if (TimeControlBar* bar = TimeControlBar::GetInstance())
        bar->Update();
    UpdateAll<WidgetKit::KitHoverSource>();
    UpdateAll<WidgetKit::KitTween>();
    UpdateAll<WidgetKit::KitGrid>();
    UpdateAll<SliderTickSound>();
    UpdateAll<AudioPackage::PlaylistController>();
    UpdateAll<HoverTooltipWindow>();
    UpdateAll<ScenarioEventPopup>();
    UpdateAll<ItemTreeWindow>();
    UpdateAll<TreeConnector>();
    UpdateAll<OperationRequirementsPanel>();
    UpdateAll<RateSliderPanel>();
    UpdateAll<ThresholdPanel>();
    UpdateAll<ValueBreakdownTooltip>();
    UpdateAll<NationChoiceWindow>();
    UpdateAll<WarWindow>();
    UpdateAll<GameHud>();
    UpdateAll<RankLabel>();
    UpdateAll<ModuleValueLabel>();
    UpdateAll<NotificationBar>();
    UpdateAll<WarNotificationItem>();
    UpdateAll<ItemOperationNotificationItem>();
    UpdateAll<LoadingScreen>();
    UpdateAll<ScaleCurves>();
    // The late pass after every update, as the player loop runs it: the scroll views sync their bars
    // and run their inertia there, the map's markers and labels follow the camera.
    GetLateBehaviourManager().Update();
    // A keyboard a field opened this frame shows at the frame's end, as the player shows it.
    ShowPendingKeyboard();
    DrawCanvases();
    m_Input.ClearFrameState();
}

void ScreenDriver::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

void ScreenDriver::SendKey(int sdlKey, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = sdlKey;
    HandleWindowInputEvent(event);
}

void ScreenDriver::Key(int sdlKey)
{
    KeysTogether({sdlKey});
}

void ScreenDriver::HoldKey(int sdlKey, int frames)
{
    SendKey(sdlKey, true);
    Frames(frames);
    SendKey(sdlKey, false);
    Frame();
}

void ScreenDriver::KeysTogether(std::initializer_list<int> sdlKeys)
{
    for (int key : sdlKeys)
        SendKey(key, true);
    Frame();
    for (int key : sdlKeys)
        SendKey(key, false);
    Frame();
}

void ScreenDriver::Type(const std::string& utf8)
{
    SDL_Event event{};
    const size_t room = sizeof(event.text.text) - 1;
    for (size_t start = 0; start < utf8.size();)
    {
        const size_t most = std::min(room, utf8.size() - start);
        // Back off to a character's first byte (continuation bytes are 10xxxxxx); a run of continuation
        // bytes longer than an event (no text) goes as it is.
        size_t length = most;
        while (start + length < utf8.size() && length > 0 &&
               (static_cast<unsigned char>(utf8[start + length]) & 0xC0) == 0x80)
            --length;
        if (length == 0)
            length = most;
        event = SDL_Event{};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, utf8.data() + start, length);
        HandleWindowInputEvent(event);
        start += length;
    }
    Frame();
}

void ScreenDriver::SendButton(VantoEngine::Vector2 point, Button button, bool down, uint8_t clicks)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button == Button::Right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.clicks = clicks;
    event.button.x = static_cast<int>(point.x);
    event.button.y = WindowY(point.y);
    HandleWindowInputEvent(event);
}

void ScreenDriver::TapAt(VantoEngine::Vector2 point, Button button, uint8_t clicks)
{
    SendButton(point, button, true, clicks);
    Frame();
    SendButton(point, button, false, clicks);
    Frame();
}

void ScreenDriver::DoubleTapAt(VantoEngine::Vector2 point)
{
    TapAt(point, Button::Left, 1);
    TapAt(point, Button::Left, 2);
}

void ScreenDriver::PressAt(VantoEngine::Vector2 point, Button button)
{
    SendButton(point, button, true);
}

void ScreenDriver::MoveTo(VantoEngine::Vector2 point)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = 0;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = static_cast<int>(point.x);
    event.motion.y = WindowY(point.y);
    HandleWindowInputEvent(event);
}

void ScreenDriver::ReleaseAt(VantoEngine::Vector2 point, Button button)
{
    SendButton(point, button, false);
}

void ScreenDriver::SendFinger(uint32_t type, int finger, VantoEngine::Vector2 point)
{
    // SDL gives finger positions as fractions of the window.
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = point.x / static_cast<float>(m_Width);
    event.tfinger.y = static_cast<float>(WindowY(point.y)) / static_cast<float>(m_Height);
    HandleWindowInputEvent(event);
}

void ScreenDriver::HoverAt(VantoEngine::Vector2 point)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = 0;
    event.motion.state = 0;
    event.motion.x = static_cast<int>(point.x);
    event.motion.y = WindowY(point.y);
    HandleWindowInputEvent(event);
}

void ScreenDriver::Wheel(float delta)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = static_cast<Sint32>(delta);
    HandleWindowInputEvent(event);
}

void ScreenDriver::FingerDown(int finger, VantoEngine::Vector2 point)
{
    SendFinger(SDL_FINGERDOWN, finger, point);
}

void ScreenDriver::FingerMove(int finger, VantoEngine::Vector2 point)
{
    SendFinger(SDL_FINGERMOTION, finger, point);
}

void ScreenDriver::FingerUp(int finger, VantoEngine::Vector2 point)
{
    SendFinger(SDL_FINGERUP, finger, point);
}

void ScreenDriver::Tap(VantoEngine::GameObject* target)
{
    ASSERT_NE(nullptr, target) << "nothing to tap";
    TapAt(ScreenCentre(target));
}

void ScreenDriver::Tap(const char* path)
{
    VantoEngine::GameObject* target = Find(path);
    ASSERT_NE(nullptr, target) << "no object at " << path;
    Tap(target);
}

bool ScreenDriver::RunUntil(const std::function<bool()>& condition, int frames, const char* what)
{
    for (int i = 0; i < frames; ++i)
    {
        if (condition())
            return true;
        Frame();
    }
    if (condition())
        return true;
    ADD_FAILURE() << "not within " << frames << " frames: " << what;
    return false;
}

VantoEngine::GameObject* ScreenDriver::Find(const char* path)
{
    const char* slash = std::strchr(path, '/');
    const std::string first = slash != nullptr ? std::string(path, slash) : std::string(path);
    VantoEngine::GameObject* root = VantoEngine::GameObject::Find(scriptrt::StringNew(first.c_str()));
    if (root == nullptr || slash == nullptr)
        return root;
    VantoEngine::Transform* found = root->get_transform()->Find(scriptrt::StringNew(slash + 1));
    return found != nullptr ? found->get_gameObject() : nullptr;
}

VantoEngine::Vector2 ScreenDriver::ScreenCentre(VantoEngine::GameObject* target)
{
    const VantoEngine::Rect rect = ScreenRect(target);
    return {rect.get_x() + rect.get_width() / 2.0f, rect.get_y() + rect.get_height() / 2.0f};
}

void ScreenDriver::ScaleCanvases()
{
    scriptrt::TypedArray<VantoEngine::UI::CanvasScaler*>* scalers =
        VantoEngine::Object::FindObjectsOfType<VantoEngine::UI::CanvasScaler>();
    for (size_t i = 0; i < scalers->Length(); ++i)
        (*scalers)[i]->Update();
}

VantoEngine::Rect ScreenDriver::ScreenRect(VantoEngine::GameObject* target)
{
    auto* rect = static_cast<VantoEngine::RectTransform*>(target->get_transform());
    auto* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    rect->GetWorldCorners(corners);
    return {(*corners)[0].x, (*corners)[0].y, (*corners)[2].x - (*corners)[0].x, (*corners)[2].y - (*corners)[0].y};
}
} // namespace Game::Testing
