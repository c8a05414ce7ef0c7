/*
 * Drives the title menu from waking to leaving it. Waking picks a background and listens for
 * content packs. The start steps wait until a game session exists, then fit the layout, take off
 * the loading cover, build the windows, choose between the language window and the intro, and set
 * the buttons by input. A coroutine started among them fetches the session's save manager and
 * scans its slots, which decides whether Continue and Load show. The handlers that leave for a
 * game raise the loading screen first, then turn the menu off, then call the scene flow.
 */
#include "Game/UI/Title/MainMenuScreen.h"

#include <algorithm>
#include <string>

#include "Game/Data/ContentPacks/ContentPackManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Platform/LeaderboardService.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/ScreenModeSettings.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TouchAlternativeBehaviour.h"
#include "Game/UI/SaveLoad/SaveLoadWindow.h"
#include "Game/UI/Title/LanguageWindow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MenuPlatform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Layout/CanvasScaler.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game
{
namespace
{
// WakeScreen registers this function together with its own object, so the unchecked cast holds.
// Registering it for an object of another type would break it.
void MenuContentLoaded(VantoEngine::Object* listener, int32_t status)
{
    static_cast<MainMenuScreen*>(listener)->OnContentLoaded(status);
}

// Tolerates empty slots and destroyed objects, so callers need not test them first. The state
// compared is the object's own flag, not whether its parents are active, and an object already in
// the wanted state is left alone.
void SetShown(VantoEngine::GameObject* gameObject, bool shown)
{
    if (VantoEngine::IsAlive(gameObject) && gameObject->get_activeSelf() != shown)
        gameObject->SetActive(shown);
}

void SetShown(VantoEngine::Component* component, bool shown)
{
    // Tested before the component is asked for its object, since a scene slot may be empty.
    if (VantoEngine::IsAlive(component))
        SetShown(component->get_gameObject(), shown);
}
} // namespace

bool MainMenuScreen::UsesTouch()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->UsesTouchInput() : GameSession::IsMobilePlatform();
}

void MainMenuScreen::WakeScreen()
{
    if (ContentPackManager* packs = ContentPackManager::GetInstance())
    {
        // The last pack with a picture gives the background.
        for (int32_t i = packs->GetPackCount() - 1; i >= 0; --i)
        {
            // With three packs of which only the first two have pictures, i goes 2, then 1, and
            // stops there. If no pack has one, the texture set in the scene stays.
            InstalledPack& pack = Checked::Ref(packs->GetPack(i), "a content pack");
            if (VantoEngine::IsAlive(pack.picture))
            {
                SetBackground(pack.picture);
                break;
            }
        }
        // The manager is handed this very object, so OnDestroy has to take the listener off again.
        packs->AddLoadedListener(this, &MenuContentLoaded);
    }
    // Hidden until StartSteps knows whether this is a first run; it shows the intro only when the
    // language window stays closed.
    SetShown(introObject, false);
}

void MainMenuScreen::StartScreen()
{
    // Either way StartSteps runs once, and only with a session present: at once if there is one,
    // else from a coroutine that looks again each frame.
    if (GameSession::GetCurrent() == nullptr)
        StartCoroutine(StartOnceTheSessionIs());
    else
        StartSteps();
}

scriptrt::Enumerator MainMenuScreen::StartOnceTheSessionIs()
{
    while (GameSession::GetCurrent() == nullptr)
        co_yield VantoEngine::WaitForEndOfFrame::New();
    StartSteps();
}

void MainMenuScreen::StartSteps()
{
    // Read once, so that the windows and the buttons built below follow the same kind of input.
    const bool touch = UsesTouch();
    GameSession* session = GameSession::GetCurrent();
    // The desktop's saved screen mode; with touch input the screen is the device's.
    if (!VantoEngine::Application::get_isEditor() && session != nullptr && !touch)
        ScreenModeSettings::ApplySavedScreen();
    ApplyTouchLayout();
    // Back from a game, the loading screen the game menu showed before it left is taken off the title,
    // unless the scene flow is fading it out over the title already.
    if (LoadingScreen* loading = LoadingScreen::GetInstance(); loading != nullptr && !loading->IsFading())
        loading->Hide();
    if (session != nullptr)
        ApplySessionFont(get_transform(), false);
    saveManager = session != nullptr ? session->GetSaveGames() : nullptr;
    // The three plain window slots and the window object are what the scene gives; a slot left empty
    // builds nothing.
    for (TouchAlternativeBehaviour* prefab : {windowPrefabA, windowPrefabB, windowPrefabC})
        if (VantoEngine::IsAlive(prefab))
            CreateWindow(ResolvePrefab(prefab, touch));
    // This slot is a plain component without a touch alternative, so its object is copied the same
    // for either input.
    if (VantoEngine::IsAlive(windowObject))
        CreateWindow(windowObject->get_gameObject());
    // Unlike the slots above, these two prefabs are required. A copy lacking the expected
    // component leaves the member null.
    extraWindow = CreateWindow(ResolvePrefab(extraWindowPrefab, touch))->GetComponent<GameWindowBase>();
    languageWindow = CreateWindow(ResolvePrefab(languageWindowPrefab, touch))->GetComponent<LanguageWindow>();
    // Set before the coroutine starts: with a session present the wait has nothing to yield for,
    // and if it ends inside StartCoroutine, setting the flag afterwards would leave it true for
    // good.
    m_WaitRunning = true;
    StartCoroutine(WaitForSaveManager());
    // The window is tested first, so if it is missing the flag stays uncleared and the intro shows
    // instead.
    if (VantoEngine::IsAlive(languageWindow) &&
        GameSession::IsFirstTimeFlag(scriptrt::StringNew(Keys::kFirstRunPreference)))
    {
        // Cleared as the window opens, not when a language is chosen, so leaving without choosing
        // does not bring the window back at the next launch.
        GameSession::ClearPreferenceFlag(scriptrt::StringNew(Keys::kFirstRunPreference));
        languageWindow->Show();
        languageWindow->owner = this;
        // The main buttons stay away until ShowMainPanel is called.
        SetShown(mainPanel, false);
    }
    else
        SetShown(introObject, true);
    ApplyInputButtons(touch);
    // Back from a load the game scene refused: the title says why, as a refused load in a game does.
    if (SceneFlow::HasInstance())
        if (const std::string why = SceneFlow::GetInstance()->TakeLoadRefusal(); !why.empty())
            SaveLoadWindow::ShowNotice(scriptrt::StringNew(Keys::kSaveLoadLoadFailedTitleKey), why, nullptr);
}

void MainMenuScreen::ApplyInputButtons(bool touch)
{
    // This method only hides. With touch input the two buttons keep the state the scene gave them,
    // and one already removed from the scene is passed over by SetShown.
    if (!touch)
    {
        SetShown(touchOnlyButtonA, false);
        SetShown(touchOnlyButtonB, false);
    }
    // Touch on a handheld (device type 1) hides the button; touch on a desktop (3), or a mouse on
    // either, leaves it as it is.
    if (!ShowsQuit(touch, MenuPlatform::DeviceType()))
        SetShown(quitButton, false);
}

void MainMenuScreen::OnDestroy()
{
    if (ContentPackManager* packs = ContentPackManager::GetInstance())
        packs->RemoveLoadedListener(this);
    // Stops every coroutine of this object, not just the wait for the save manager.
    if (m_WaitRunning)
        StopAllCoroutines();
    m_WaitRunning = false;
}

VantoEngine::GameObject* MainMenuScreen::CreateWindow(VantoEngine::GameObject* prefab)
{
    auto* instance = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(&Checked::Ref(prefab, "a menu window"));
    AttachInstance(instance->get_transform());
    return instance;
}

VantoEngine::GameObject* MainMenuScreen::ResolvePrefab(TouchAlternativeBehaviour* prefab, bool touch)
{
    // A touch alternative that is missing, destroyed or not a game object falls back to the
    // prefab's own object, so a window without a touch version still gets built.
    TouchAlternativeBehaviour& resolved = Checked::Ref(prefab, "a menu window prefab");
    if (touch)
        if (auto* alternative = dynamic_cast<VantoEngine::GameObject*>(resolved.GetTouchAlternative());
            VantoEngine::IsAlive(alternative))
            return alternative;
    return resolved.get_gameObject();
}

void MainMenuScreen::AttachInstance(VantoEngine::Transform* transform)
{
    // The window keeps its own rect (stretched over the menu): keeping its world place instead would
    // shrink it to the point it was made at, and its panels would sit off the menu's centre.
    transform->SetParent(get_transform(), false);
    // Local values count from the new parent, so the window sits unscaled at the menu's origin
    // whatever scale and place its prefab was saved with.
    transform->set_localScale({1.0f, 1.0f, 1.0f});
    transform->set_localPosition({0.0f, 0.0f, 0.0f});
}

void MainMenuScreen::ApplyTouchLayout()
{
    if (!UsesTouch())
        return;
    auto& scaler = Checked::Ref(GetComponent<VantoEngine::UI::CanvasScaler>(), "the menu's canvas scaler");
    const DisplaySettings* settings = DisplaySettings::HasInstance() ? DisplaySettings::GetInstance() : nullptr;
    // On a small screen with a 1024 by 768 reference and the default factor of 0.6, the menu is
    // fitted to 1024 by 460.8. Without display settings the factor is 1 and both sides are 1.
    const float factor = settings != nullptr && settings->IsSmallScreen() ? shortHeightFactor : 1.0f;
    // The lower bound of 1 keeps a zero or negative reference size out of the fit.
    const float width = settings != nullptr ? std::max(1.0f, settings->GetReferenceWidth()) : 1.0f;
    const float height = settings != nullptr ? std::max(1.0f, settings->GetReferenceHeight()) : 1.0f;
    PanelManager::FitToReference(&scaler, {width, factor * height});
    VantoEngine::UI::GridLayoutGroup& grid = Checked::Ref(buttonGrid, "the button grid");
    // Only the height changes; the width is read back from the grid. Applying the layout twice
    // gives the same cells.
    grid.set_cellSize({grid.get_cellSize().x, touchCellHeight});
}

scriptrt::Enumerator MainMenuScreen::WaitForSaveManager()
{
    // Has its own wait, so it does not depend on StartSteps having seen a session.
    while (GameSession::GetCurrent() == nullptr)
        co_yield VantoEngine::WaitForEndOfFrame::New();
    saveManager = GameSession::GetCurrent()->GetSaveGames();
    // The scan has to come before UpdateSaveButtons, which reads the slot list as it stands.
    saveManager->ScanSlots();
    m_WaitRunning = false;
    UpdateSaveButtons();
}

// Does not look at the folder itself: after a save is written or removed, call ScanSlots first or
// the buttons follow the old list. Without a save manager they keep their present state.
void MainMenuScreen::UpdateSaveButtons()
{
    if (saveManager == nullptr)
        return;
    const bool saves = !saveManager->GetSlots().empty();
    SetShown(continueButton, saves);
    SetShown(loadButton, saves);
}

void MainMenuScreen::ShowMainPanel()
{
    SetShown(mainPanel, true);
}

void MainMenuScreen::SetBackground(VantoEngine::Texture* texture)
{
    Checked::Ref(background, "the background").set_texture(texture);
}

void MainMenuScreen::OnContentLoaded(int32_t status)
{
    ContentPackManager* packs = ContentPackManager::GetInstance();
    // Status 1 is the success value. Any other is logged with its number, and the background stays
    // as it was.
    if (status != 1)
    {
        VantoEngine::Debug::LogError(
            ScreenText::Fill(Keys::kMenuContentLoadedError, ScreenText::Utf16(std::to_string(status))));
        return;
    }
    // Takes the manager's current pack, not the last one with a picture, so a pack that loads
    // later replaces the choice made in WakeScreen. A pack without a picture changes nothing.
    InstalledPack* pack = packs != nullptr ? packs->GetCurrentPack() : nullptr;
    if (pack != nullptr && VantoEngine::IsAlive(pack->picture))
        SetBackground(pack->picture);
}

void MainMenuScreen::Continue()
{
    SaveGameManager& saves =
        Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetSaveGames(), "the save manager");
    // Scanned anew, so that the first slot comes from the folder as it is now and not as it was
    // when the title started.
    saves.ScanSlots();
    // The cover goes up before the menu is turned off, so the world is not seen bare between the
    // two.
    Checked::Ref(LoadingScreen::GetInstance(), "the loading screen").Show();
    get_gameObject()->SetActive(false);
    if (!saves.GetSlots().empty())
        Checked::Ref(SceneFlow::GetInstance(), "the scene flow").LoadSavedGame(saves.GetSlots()[0]);
}

void MainMenuScreen::StartNewGame()
{
    Checked::Ref(LoadingScreen::GetInstance(), "the loading screen").Show();
    // Turning the object off does not end this call; the scene flow is still reached below.
    get_gameObject()->SetActive(false);
    Checked::Ref(SceneFlow::GetInstance(), "the scene flow").StartNewGameScene();
}

void MainMenuScreen::OpenLoadWindow()
{
    MenuPlatform::OpenSaveLoadWindow(false);
}

void MainMenuScreen::OpenOptions()
{
    // The options window belongs to the panel manager; it is not among the windows StartSteps
    // builds.
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    Checked::Ref(panels.GetOptionsWindow(), "the options window").Show();
}

void MainMenuScreen::OpenExtraWindow()
{
    Checked::Ref(extraWindow, "the extra window").Show();
}

void MainMenuScreen::ShowLeaderboards()
{
    // Without a leaderboard service the press does nothing.
    if (LeaderboardService* service = LeaderboardService::GetInstance())
        service->Show();
}

void MainMenuScreen::Quit()
{
    // Asked again here because a visible button does not mean quitting is possible: a mouse on the
    // phone (platform 8, device type 1) shows the button, yet the press does nothing. Platform 7
    // quits, and so does platform 8 on a desktop device.
    if (QuitsOn(MenuPlatform::RuntimePlatformCode(), MenuPlatform::DeviceType()))
        SceneFlow::QuitApplication();
}

// The strings are the names under which scene data and engine messages find these members, so a
// C++ member can be renamed but its string has to stay. The save manager and the two window
// pointers are not listed, as StartSteps fills them at each start.
SCRIPTRT_CLASS(MainMenuScreen, "Game.dll", "Game", "MainMenuScreen", NationComponent)
{
    using Self = MainMenuScreen;
    c.AddField("background", &Self::background);
    c.AddField("continueButton", &Self::continueButton);
    c.AddField("loadButton", &Self::loadButton);
    c.AddField("quitButton", &Self::quitButton);
    c.AddField("mainPanel", &Self::mainPanel);
    c.AddField("windowPrefabA", &Self::windowPrefabA);
    c.AddField("windowPrefabB", &Self::windowPrefabB);
    c.AddField("windowPrefabC", &Self::windowPrefabC);
    c.AddField("windowObject", &Self::windowObject);
    c.AddField("extraWindowPrefab", &Self::extraWindowPrefab);
    c.AddField("languageWindowPrefab", &Self::languageWindowPrefab);
    c.AddField("shortHeightFactor", &Self::shortHeightFactor);
    c.AddField("buttonGrid", &Self::buttonGrid);
    c.AddField("touchCellHeight", &Self::touchCellHeight);
    c.AddField("touchOnlyButtonA", &Self::touchOnlyButtonA);
    c.AddField("touchOnlyButtonB", &Self::touchOnlyButtonB);
    c.AddField("introObject", &Self::introObject);
    // The engine's Awake and Start messages arrive at methods with other names here.
    c.AddMethod<&Self::WakeScreen>("Awake");
    c.AddMethod<&Self::StartScreen>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::Continue>("Continue");
    c.AddMethod<&Self::StartNewGame>("StartNewGame");
    c.AddMethod<&Self::OpenLoadWindow>("OpenLoadWindow");
    c.AddMethod<&Self::OpenOptions>("OpenOptions");
    c.AddMethod<&Self::OpenExtraWindow>("OpenExtraWindow");
    c.AddMethod<&Self::ShowLeaderboards>("ShowLeaderboards");
    c.AddMethod<&Self::Quit>("Quit");
    c.AddMethod<&Self::UpdateSaveButtons>("UpdateSaveButtons");
    c.AddMethod<&Self::ShowMainPanel>("ShowMainPanel");
}
} // namespace Game
