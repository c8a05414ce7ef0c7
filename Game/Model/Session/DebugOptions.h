#pragma once

// Brings the optional content pack in at start-up and records that it is applied: a flag set whose
// lowest bit (1) means applied. The game asks HasFlag(1) before it uses anything of the pack (the event
// chains' daily step, the missions, the hidden modules' actions, the saves' mission record). The pack is
// either built into the scene (applied at once) or a bundle file in the content folder beside the data
// (loaded asynchronously, then applied); a damaged bundle file, or one whose main object is missing, is
// reported once and the game runs without it. The first instance survives scene loads; a later one destroys itself. The
// loading screen is reached through hooks the screens fill. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/CallbackList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class GameObject;
class Texture;
} // namespace VantoEngine

namespace Game
{
class ContentManifest;

// The loading screen's part in a bundle load (left null headless).
struct ContentLoadScreens
{
    void (*show)() = nullptr;
    void (*fadeOut)() = nullptr;
    void (*addImages)(scriptrt::List<VantoEngine::Texture*>* images) = nullptr;
    // The manifest's panel prefabs placed into the HUD's content panel, which then refreshes.
    void (*addPanelContent)(scriptrt::List<VantoEngine::GameObject*>* prefabs) = nullptr;
};

class DebugOptions : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DebugOptions)
public:
    static constexpr int32_t kContentApplied = 1;
    // What the applied content switches on.
    static constexpr int32_t kChainEvents = kContentApplied;
    static constexpr int32_t kShowHiddenModules = kContentApplied;
    // The content's state the pack raises: applied.
    static constexpr int32_t kStateApplied = 1;

    static ContentLoadScreens Screens;
    // Raised when the content is applied: the state first (kStateApplied), then the plain event.
    static CallbackList<int32_t> ContentStateChanged;
    static CallbackList<> ContentApplied;

    // Scene data.
    bool createContentFolder = false;
    bool contentBuiltIn = false;
    bool skipStartup = false;
    ContentManifest* manifest = nullptr;
    scriptrt::String* bundleFileName = nullptr; // a fixed name by default

    void Awake();
    void Start();
    void OnDestroy();

    // The surviving instance, or null.
    static DebugOptions* GetInstance();

    // True when the flags have any bit of the mask.
    static bool HasFlag(int32_t mask) { return TestFlags(s_Mask, mask); }
    static bool TestFlags(int32_t value, int32_t mask) { return (value & mask) > 0; }
    static int32_t CombineFlags(int32_t a, int32_t b) { return a | b; }
    static std::vector<int32_t> GetAllFlags() { return {kContentApplied}; }
    static int32_t GetMask() { return s_Mask; }
    // Tests and tools: the flags as given.
    static void SetMask(int32_t mask) { s_Mask = mask; }
    // A bundle load is running (the loading screen's countdown waits).
    static bool IsLoading() { return s_Loading; }

    // Nothing without a manifest. Else the flag, the manifest's prefabs made, the loading pictures
    // handed on, the sound lists, the session's scenario variant, the session's extra components, then
    // the events.
    void ApplyContent();
    // The applied manifest's variant instance replaced by the one of the index (none outside the
    // list), then the content events registered anew (or cleared without a pack singleton).
    void ApplyScenarioVariant(int32_t index);
    // The pack singleton refreshed when the content is applied.
    static void RefreshContentEvents();
    // The applied manifest's three sound lists appended to the sound settings' three playlists.
    void AddSoundLists();
    void AddPanelContent();
    // 1 applies the content; any other state is warned of.
    void OnLoadResult(int32_t state);
    ContentManifest* GetManifest() const { return manifest; }
    // Whether the content folder exists; a missing one is made when asked (the answer stays false).
    bool EnsureContentFolder() const;
    static bool EnsureFolder(const std::string& folder, bool create);
    static std::string ContentFolder();
    // The bundle load's last step: the loaded main object's manifest taken; false, reported once with
    // the file and the asset, when it is missing or no game object.
    bool TakeMainObject(VantoEngine::Object* loaded, const std::string& file);

private:
    scriptrt::Enumerator StartupRoutine();
    scriptrt::Enumerator LoadBundle();

    static inline int32_t s_Mask = 0;
    static inline bool s_Loading = false;
};
} // namespace Game
