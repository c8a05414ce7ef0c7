#pragma once

// The one persistent behaviour that moves the game between its scenes (menu, game, and the
// transition scene loaded first whenever the game scene is entered afresh from a running game) and
// starts the session in the right mode once a scene has loaded. The first one lives for the whole
// run; a copy a later scene brings along destroys itself.

#include <cstdint>
#include <string>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class AsyncOperation;
class GameObject;
} // namespace VantoEngine

namespace Game
{
class SaveSlot;
struct SaveResult;

// The loading screen's part in a scene change (left null headless): shown as a load starts, faded out
// over the seconds once the scene has loaded.
struct SceneFlowScreens
{
    void (*showLoading)() = nullptr;
    void (*fadeLoading)(float seconds) = nullptr;
};

class SceneFlow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SceneFlow)
public:
    // Session modes handed to GameSession::PrepareForScene.
    static constexpr int32_t kEnterMenu = 0;
    static constexpr int32_t kEnterNewGame = 1;
    static constexpr int32_t kEnterSavedGame = 2;
    static constexpr int32_t kEnterTransition = 3;

    // Scene data.
    scriptrt::String* menuScene = nullptr;
    scriptrt::String* gameScene = nullptr;
    scriptrt::String* transitionScene = nullptr;
    VantoEngine::GameObject* persistentPrefab = nullptr; // instantiated once in Awake, as a child
    float gameFadeSeconds = 1.0f;
    float menuFadeSeconds = 2.0f;
    VantoEngine::GameObject* startPrefab = nullptr; // instantiated in Start when set, as a child
    scriptrt::String* noticeText = nullptr;
    scriptrt::String* noticeFormat = nullptr;
    // The scenario of the next new game; cleared after use (the scene may name the first one).
    scriptrt::String* pendingScenario = nullptr;

    // Engine messages.
    void Awake();
    void Start();
    void OnDestroy();

    static SceneFlowScreens Screens;

    static SceneFlow* GetInstance();
    // Whether the instance is a live object.
    static bool HasInstance();

    scriptrt::String* GetNoticeText() const { return noticeText; }
    // The game's version as the title screen shows it (the application's version in the version format).
    static scriptrt::String* GetVersionText();
    // The slot the next game-scene entry loads when IsLoadingFromSave (a copy, made in Awake).
    SaveSlot* GetPendingSave() const { return m_PendingSave; }
    bool IsLoadingFromSave() const { return m_LoadFromSave; }
    scriptrt::String* GetNoticeFormat() const { return noticeFormat; }
    bool IsSubscribed() const { return m_Subscribed; }
    VantoEngine::AsyncOperation* GetLoadOperation() const { return m_LoadOperation; }

    void ShowLoading();
    void FadeLoading(float seconds);
    // The menus' three scene actions, one path each through the flow. The one way out of the game every
    // menu's quit takes:
    static void QuitApplication();
    // The loading screen shown, then back to the remembered scene; when that is the active one nothing
    // loads and the screen fades out again. Without a flow nothing happens.
    static void ReturnToRememberedScene();
    // The loading screen shown, nothing loaded.
    static void ShowLoadingScreen();
    // The scene to go back to: the last scene a load left that is neither the game nor the transition
    // scene (those are left for the menu's side only through the flow), else the menu scene.
    scriptrt::String* GetRememberedScene() const;
    // Back to the remembered scene (the menu through GoToMenu); whether a load started.
    bool ReturnToRemembered();
    void GoToMenu();
    // Back to the menu from a load the game scene refused: the title tells the player why.
    void GoToMenuAfterRefusedLoad(const std::string& why);
    // Why the last load from the title was refused, once; empty when none was.
    std::string TakeLoadRefusal();
    // Starts loading the scene as the single scene unless it is the active one.
    void LoadScene(scriptrt::String* name);
    void StartNewGameScene();
    // The game scene, which then loads a copy of the slot (from the menu).
    void LoadSavedGame(SaveSlot* slot);
    // The same through the transition scene (while a game runs).
    void LoadSavedGameViaTransition(SaveSlot* slot);
    void StartScenarioViaTransition(scriptrt::String* scenario);
    void ReloadForLanguage();
    // Sets the chosen language. The screens were built with the loaded texts, so a language other than
    // the loaded one shows only after the reload this starts (when there is a scene flow). True when it
    // started one: the screens shown now go within a few frames.
    static bool ChooseLanguage(int32_t index);
    // The transition scene's way on: the game scene, loading the slot when there is one.
    void EnterFromTransition(SaveSlot* saveSlot);
    // What a save started here tells its caller once it has ended (the outcome says why it failed).
    using SaveDone = void (*)(SaveSlot* slot, const SaveResult& result);
    // Saves the running game into the slot after two rendered frames, so that the saved picture comes
    // from a settled frame, the saving notice shown over both; `onDone` (may be null) is called after it,
    // and without one a failed save tells the player why through the popup. Two calls save twice.
    void SaveWithScreenshot(SaveSlot* slot, SaveDone onDone);

    // The session's reaction to a loaded scene, by its name (menu, game, transition; others nothing).
    void OnSceneLoaded(VantoEngine::SceneManagement::Scene scene, VantoEngine::SceneManagement::LoadSceneMode mode);

private:
    scriptrt::Enumerator SaveRoutine(SaveSlot* slot, SaveDone onDone);
    // The session is told once its start-up has completed: the first scene loads before it has.
    scriptrt::Enumerator PrepareSessionWhenReady(int32_t mode, SaveSlot* saveSlot, scriptrt::String* scenario);

    bool m_Subscribed = false;
    bool m_LoadFromSave = false;
    SaveSlot* m_PendingSave = nullptr;
    bool m_ReloadLanguage = false;
    std::string m_LoadRefusal;
    scriptrt::String* m_RememberedScene = nullptr;
    VantoEngine::AsyncOperation* m_LoadOperation = nullptr;
    VantoEngine::SceneManagement::SceneLoadedAction* m_SceneLoadedHandler = nullptr;
};
} // namespace Game
