#pragma once

// The title screen's controller in the menu scene: it builds the menu's windows from their prefabs,
// fits the layout to touch input, takes its background from the content packs, opens the language
// window on the first run, shows Continue and Load only when saves exist, shows the quit button or the
// game-service buttons by input, and carries the menu buttons' handlers. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Title/MenuPlatform.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Component;
class GameObject;
class Texture;
class Transform;
namespace UI
{
class GridLayoutGroup;
class RawImage;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class GameWindowBase;
class LanguageWindow;
class SaveGameManager;
class TouchAlternativeBehaviour;

class MainMenuScreen : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(MainMenuScreen)
public:
    // The runtime platform code on which Quit does nothing (the phone's player), and the device type of a
    // desktop, on which the player quits whatever platform it answers as.
    static constexpr int32_t kNoQuitPlatform = 8;
    static constexpr int32_t kDesktopDevice = MenuPlatform::kDesktopDevice;

    // Scene data.
    VantoEngine::UI::RawImage* background = nullptr;
    VantoEngine::Component* continueButton = nullptr;
    VantoEngine::Component* loadButton = nullptr;
    VantoEngine::Component* quitButton = nullptr;
    VantoEngine::GameObject* mainPanel = nullptr;
    TouchAlternativeBehaviour* windowPrefabA = nullptr;
    TouchAlternativeBehaviour* windowPrefabB = nullptr;
    TouchAlternativeBehaviour* windowPrefabC = nullptr;
    VantoEngine::Component* windowObject = nullptr;
    TouchAlternativeBehaviour* extraWindowPrefab = nullptr;
    TouchAlternativeBehaviour* languageWindowPrefab = nullptr;
    float shortHeightFactor = 0.6f;
    VantoEngine::UI::GridLayoutGroup* buttonGrid = nullptr;
    float touchCellHeight = 40.0f;
    VantoEngine::GameObject* touchOnlyButtonA = nullptr;
    VantoEngine::GameObject* touchOnlyButtonB = nullptr;
    VantoEngine::GameObject* introObject = nullptr;
    // State.
    SaveGameManager* saveManager = nullptr;
    GameWindowBase* extraWindow = nullptr;
    LanguageWindow* languageWindow = nullptr;

    // Engine messages.
    void WakeScreen();
    void StartScreen();
    void OnDestroy();

    // Button handlers.
    void Continue();
    void StartNewGame();
    void OpenLoadWindow();
    void OpenOptions();
    void OpenExtraWindow();
    void ShowLeaderboards();
    void Quit();

    void UpdateSaveButtons();
    void ShowMainPanel();
    void SetBackground(VantoEngine::Texture* texture);
    void OnContentLoaded(int32_t status);
    static VantoEngine::GameObject* ResolvePrefab(TouchAlternativeBehaviour* prefab, bool touch);
    void AttachInstance(VantoEngine::Transform* transform);
    void ApplyTouchLayout();
    // The quit button on a desktop, the game-service buttons with touch input.
    void ApplyInputButtons(bool touch);
    // Whether Quit ends the application on the platform of that code and that kind of device.
    static bool QuitsOn(int32_t platformCode, int32_t deviceType)
    {
        return platformCode != kNoQuitPlatform || deviceType == kDesktopDevice;
    }
    // Whether the quit button shows: on a desktop, or wherever touch input is not in use.
    static bool ShowsQuit(bool touch, int32_t deviceType) { return !touch || deviceType == kDesktopDevice; }
    // The session's touch input, else the platform's.
    static bool UsesTouch();
    scriptrt::Enumerator WaitForSaveManager();

private:
    // The start's steps, which need the session: the title's Start may come before the session's.
    void StartSteps();
    scriptrt::Enumerator StartOnceTheSessionIs();
    VantoEngine::GameObject* CreateWindow(VantoEngine::GameObject* prefab);
    bool m_WaitRunning = false;
};
} // namespace Game
