/*
 * Moves the game between the menu, transition and game scenes and tells the session its mode once
 * a scene is there. The entry points store what the next scene needs (save flag, pending slot,
 * scenario, language flag) and then call LoadScene, which returns while the load still runs.
 * OnSceneLoaded picks the work up by scene name and, except for a language reload, starts
 * PrepareSessionWhenReady. Requests must therefore be stored before LoadScene, and they outlive
 * the change because the flow's object is kept across loads. Saving runs apart from this, as a
 * coroutine spread over frames.
 */
#include "Game/Data/SceneFlow.h"

#include <utility>

#include "Game/Data/GameAnalytics.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
SceneFlowScreens SceneFlow::Screens;

namespace
{
// Set in Awake and not reset in OnDestroy, so it can point to a destroyed flow. HasInstance tells
// a live one from a dead one; GetInstance does not.
SceneFlow* s_SceneFlowInstance = nullptr;

void SceneFlowSceneLoaded(SceneFlow* flow, VantoEngine::SceneManagement::Scene scene,
                          VantoEngine::SceneManagement::LoadSceneMode mode)
{
    flow->OnSceneLoaded(scene, mode);
}
} // namespace

SceneFlow* SceneFlow::GetInstance()
{
    return s_SceneFlowInstance;
}

bool SceneFlow::HasInstance()
{
    return VantoEngine::IsAlive(s_SceneFlowInstance);
}

void SceneFlow::Awake()
{
    // 1. A copy that a later scene brings along gives way to the first.
    if (HasInstance() && s_SceneFlowInstance != this)
    {
        // The copy leaves before it subscribes, so its OnDestroy removes no handler and the first
        // flow goes on reacting alone.
        VantoEngine::Object::DestroyImmediate(get_gameObject());
        return;
    }
    // 2.
    s_SceneFlowInstance = this;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    // 3.
    m_PendingSave = SaveSlot::New(scriptrt::StringNew(""));
    // OnDestroy reads this flag to know that there is a handler to remove, and removes the same
    // handler object, which is why that is kept in a member.
    m_Subscribed = true;
    m_SceneLoadedHandler = VantoEngine::SceneManagement::SceneLoadedAction::FromFunction<&SceneFlowSceneLoaded>(this);
    VantoEngine::SceneManagement::SceneManager::add_sceneLoaded(m_SceneLoadedHandler);
    // 4.
    if (VantoEngine::IsAlive(persistentPrefab))
        VantoEngine::Object::Instantiate(persistentPrefab)->get_transform()->set_parent(get_transform());
}

void SceneFlow::Start()
{
    ShowLoading();
    FadeLoading(menuFadeSeconds);
    if (VantoEngine::IsAlive(startPrefab))
        VantoEngine::Object::Instantiate(startPrefab)->get_transform()->set_parent(get_transform());
}

void SceneFlow::OnDestroy()
{
    if (m_Subscribed)
        VantoEngine::SceneManagement::SceneManager::remove_sceneLoaded(m_SceneLoadedHandler);
    m_Subscribed = false;
}

scriptrt::String* SceneFlow::GetVersionText()
{
    std::string text = Keys::kVersionTextFormat;
    // The format must contain {0}: without it find returns npos and replace throws
    // std::out_of_range. A format "v{0}" with version 1.2 would give "v1.2".
    text.replace(text.find("{0}"), 3, scriptrt::StringToUTF8(VantoEngine::Application::get_version()));
    return scriptrt::StringNew(text.c_str());
}

void SceneFlow::ShowLoading()
{
    if (Screens.showLoading != nullptr)
        Screens.showLoading();
}

void SceneFlow::QuitApplication()
{
    VantoEngine::Application::Quit();
}

void SceneFlow::ReturnToRememberedScene()
{
    if (!HasInstance())
        return;
    ShowLoadingScreen();
    SceneFlow* flow = GetInstance();
    // A screen shown over a scene that stays would cover it for good.
    if (!flow->ReturnToRemembered())
        flow->FadeLoading(flow->menuFadeSeconds);
}

void SceneFlow::ShowLoadingScreen()
{
    if (Screens.showLoading != nullptr)
        Screens.showLoading();
}

scriptrt::String* SceneFlow::GetRememberedScene() const
{
    return m_RememberedScene != nullptr ? m_RememberedScene : menuScene;
}

bool SceneFlow::ReturnToRemembered()
{
    scriptrt::String* scene = GetRememberedScene();
    if (scene == nullptr ||
        scriptrt::StringEquals(VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name(), scene))
        return false;
    // The menu goes through GoToMenu so that the nation's timing is closed on this way out too.
    if (scriptrt::StringEquals(scene, menuScene))
        GoToMenu();
    else
        LoadScene(scene);
    return true;
}

void SceneFlow::FadeLoading(float seconds)
{
    if (Screens.fadeLoading != nullptr)
        Screens.fadeLoading(seconds);
}

void SceneFlow::GoToMenu()
{
    // The nation left for the menu stops being timed here, or its last period would be lost at quit.
    GameAnalytics::BeginNationTime(std::string());
    LoadScene(menuScene);
}

void SceneFlow::GoToMenuAfterRefusedLoad(const std::string& why)
{
    // Kept in the flow, which survives the scene change, so that TakeLoadRefusal can still hand it
    // out once the menu is up.
    m_LoadRefusal = why;
    GoToMenu();
}

std::string SceneFlow::TakeLoadRefusal()
{
    return std::exchange(m_LoadRefusal, std::string());
}

void SceneFlow::LoadScene(scriptrt::String* name)
{
    scriptrt::String* active = VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    // Asking for the active scene starts no load and so brings no OnSceneLoaded either; going from
    // one running game to another needs the transition scene in between.
    if (scriptrt::StringEquals(active, name))
        return;
    // A scene without a name could not be loaded back.
    if (active != nullptr && active->Length() > 0 && !scriptrt::StringEquals(active, gameScene) &&
        !scriptrt::StringEquals(active, transitionScene))
        m_RememberedScene = active;
    ShowLoading();
    m_LoadOperation =
        VantoEngine::SceneManagement::SceneManager::LoadSceneAsyncNameIndexInternal(name, -1, false, false);
}

void SceneFlow::StartNewGameScene()
{
    // OnSceneLoaded reads this flag later; left set by an earlier saved game, it would load that
    // save instead of starting a new game.
    m_LoadFromSave = false;
    LoadScene(gameScene);
}

void SceneFlow::LoadSavedGame(SaveSlot* slot)
{
    // The slot that comes back through EnterFromTransition can be the pending slot itself; the
    // test below then skips copying it onto itself.
    m_LoadFromSave = true;
    // A copy: the screens may rescan their slot list before the scene has loaded.
    if (slot != m_PendingSave)
        Checked::Ref(m_PendingSave, "the pending save").CopyFrom(Checked::Ref(slot, "the slot to load"));
    LoadScene(gameScene);
}

void SceneFlow::LoadSavedGameViaTransition(SaveSlot* slot)
{
    m_LoadFromSave = true;
    // The copy serves two scene loads: OnSceneLoaded passes it on for the transition scene and
    // again for the game scene.
    if (slot != m_PendingSave)
        Checked::Ref(m_PendingSave, "the pending save").CopyFrom(Checked::Ref(slot, "the slot to load"));
    LoadScene(transitionScene);
}

void SceneFlow::StartScenarioViaTransition(scriptrt::String* scenario)
{
    m_LoadFromSave = false;
    // This outlasts the transition scene, since OnSceneLoaded clears it only when the game scene
    // has loaded.
    pendingScenario = scenario;
    LoadScene(transitionScene);
}

void SceneFlow::ReloadForLanguage()
{
    m_LoadFromSave = false;
    m_ReloadLanguage = true;
    LoadScene(transitionScene);
}

bool SceneFlow::ChooseLanguage(int32_t index)
{
    TextTable* texts = TextTable::GetInstance();
    if (!VantoEngine::IsAlive(texts))
        return false;
    texts->SetLanguage(index);
    // SetLanguage has already run at this point, so false says only that no reload was started.
    if (texts->GetChosenLanguage() == texts->GetLoadedLanguage() || !HasInstance())
        return false;
    GetInstance()->ReloadForLanguage();
    return true;
}

void SceneFlow::EnterFromTransition(SaveSlot* saveSlot)
{
    if (saveSlot != nullptr)
        LoadSavedGame(saveSlot);
    else
        StartNewGameScene();
}

void SceneFlow::OnSceneLoaded(VantoEngine::SceneManagement::Scene scene,
                              VantoEngine::SceneManagement::LoadSceneMode mode)
{
    static_cast<void>(mode);
    scriptrt::String* name = scene.get_name();
    if (scriptrt::StringEquals(name, menuScene))
    {
        StartCoroutine(PrepareSessionWhenReady(kEnterMenu, nullptr, nullptr));
        FadeLoading(menuFadeSeconds);
    }
    else if (scriptrt::StringEquals(name, gameScene))
    {
        if (m_LoadFromSave)
            StartCoroutine(PrepareSessionWhenReady(kEnterSavedGame, m_PendingSave, nullptr));
        else
            StartCoroutine(PrepareSessionWhenReady(kEnterNewGame, nullptr, pendingScenario));
        // The coroutine holds its own copy of the pointer, so clearing the field while it still
        // waits loses nothing. It keeps a later new game from picking up this scenario again.
        pendingScenario = nullptr;
        FadeLoading(gameFadeSeconds);
    }
    else if (scriptrt::StringEquals(name, transitionScene))
    {
        // Neither path here starts a fade; that is left to the menu or game scene that follows.
        if (m_ReloadLanguage)
        {
            // Reset first, so that the next transition is an ordinary one. The texts are reloaded
            // before the fonts are applied, and the menu comes last so that its screens are built
            // from the new texts.
            m_ReloadLanguage = false;
            Checked::Ref(TextTable::GetInstance(), "the text table").Reload();
            if (GameSession* session = GameSession::GetCurrent())
                session->ApplyLanguageFonts();
            GoToMenu();
        }
        else
            StartCoroutine(
                PrepareSessionWhenReady(kEnterTransition, m_LoadFromSave ? m_PendingSave : nullptr, nullptr));
    }
}

void SceneFlow::SaveWithScreenshot(SaveSlot* slot, SaveDone onDone)
{
    StartCoroutine(SaveRoutine(slot, onDone));
}

scriptrt::Enumerator SceneFlow::SaveRoutine(SaveSlot* slot, SaveDone onDone)
{
    // A drag held over the frames would move the camera of the saved picture.
    if (GameSession* session = GameSession::GetCurrent())
        if (MapCameraController* camera = session->GetMapCamera(); VantoEngine::IsAlive(camera))
            camera->StopDragging();
    if (SaveGameManager::Screens.showSavingNotice != nullptr)
        SaveGameManager::Screens.showSavingNotice();
    co_yield VantoEngine::WaitForEndOfFrame::New();
    co_yield VantoEngine::WaitForEndOfFrame::New();
    // A session gone between the frames (a scene change) saves nothing, and the caller hears so.
    GameSession* session = GameSession::GetCurrent();
    const SaveResult result =
        session != nullptr ? session->GetSaveGames()->SaveToSlot(slot) : SaveResult{false, "no game session"};
    // The notice goes away after a failed save too, and before the callback or the popup can show
    // something of its own.
    if (SaveGameManager::Screens.hideSavingNotice != nullptr)
        SaveGameManager::Screens.hideSavingNotice();
    if (!result.ok)
        GameLog::Error("SceneFlow: " + result.message);
    // A callback hears of success and failure alike, and its owner must tell the player of a
    // failure; the popup serves calls without one.
    if (onDone != nullptr)
        onDone(slot, result);
    else if (!result.ok && PopupScreens::Hooks.showMessage != nullptr)
        PopupScreens::Hooks.showMessage(TextTable::LookUp(Keys::kSaveLoadSaveFailedTitleKey),
                                        scriptrt::StringNew(result.message.c_str()));
}

scriptrt::Enumerator SceneFlow::PrepareSessionWhenReady(int32_t mode, SaveSlot* saveSlot, scriptrt::String* scenario)
{
    // The session is fetched anew on every pass because it may not exist yet or may change between
    // frames. If it is ready at once, no frame is waited for; there is no time limit.
    while (GameSession::GetCurrent() == nullptr || !GameSession::GetCurrent()->IsStartUpComplete())
        co_yield VantoEngine::WaitForEndOfFrame::New();
    GameSession::GetCurrent()->PrepareForScene(mode, saveSlot, scenario);
}

SCRIPTRT_CLASS(SceneFlow, "Game.dll", "Game", "SceneFlow", VantoEngine::NovaBehaviour)
{
    c.AddField("menuScene", &SceneFlow::menuScene);
    c.AddField("gameScene", &SceneFlow::gameScene);
    c.AddField("transitionScene", &SceneFlow::transitionScene);
    c.AddField("persistentPrefab", &SceneFlow::persistentPrefab);
    c.AddField("gameFadeSeconds", &SceneFlow::gameFadeSeconds);
    c.AddField("menuFadeSeconds", &SceneFlow::menuFadeSeconds);
    c.AddField("startPrefab", &SceneFlow::startPrefab);
    c.AddField("noticeText", &SceneFlow::noticeText);
    c.AddField("noticeFormat", &SceneFlow::noticeFormat);
    c.AddField("pendingScenario", &SceneFlow::pendingScenario);
    c.AddMethod<&SceneFlow::Awake>("Awake");
    c.AddMethod<&SceneFlow::Start>("Start");
    c.AddMethod<&SceneFlow::OnDestroy>("OnDestroy");
}
} // namespace Game
