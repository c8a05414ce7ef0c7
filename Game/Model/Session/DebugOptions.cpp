/*
 * Brings an optional content pack into the running game and shares it out among the session, the
 * sound settings and the screens. Awake keeps a single instance, and Start runs a routine that
 * waits for the session and sound settings, then either applies a built-in manifest or loads a
 * bundle from the content folder. Both ways lead to ApplyContent, which sets the applied flag; the
 * later scenario, event, sound and panel calls do nothing without it. The screens are reached
 * through static callbacks that may be unset, and listeners through two static events.
 */
#include "Game/Model/Session/DebugOptions.h"

#include <filesystem>
#include <system_error>

#include "Game/Data/ContentPacks/ContentManifest.h"
#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Content/ContentPack.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A static: the collector sees it.
DebugOptions* s_DebugOptions = nullptr;

// The content is applied once a run, while the title shows: what it makes must outlive the load of the
// game's scene, as the options do.
void InstantiateAll(scriptrt::List<VantoEngine::GameObject*>* prefabs)
{
    // A null list ends the loop at once, and a dead entry is passed over without stopping the
    // rest.
    for (int32_t i = 0; prefabs != nullptr && i < prefabs->Count(); ++i)
        if (VantoEngine::GameObject* prefab = (*prefabs)[i]; VantoEngine::IsAlive(prefab))
            VantoEngine::Object::DontDestroyOnLoad(VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab));
}

// The variant's set-up components, in their order on the object.
void ApplyVariant(VantoEngine::GameObject& variant)
{
    scriptrt::TypedArray<VantoEngine::NovaBehaviour*>* behaviours = variant.GetComponents<VantoEngine::NovaBehaviour>();
    for (size_t i = 0; behaviours != nullptr && i < behaviours->Length(); ++i)
        if (auto* setUp = dynamic_cast<IContentVariant*>((*behaviours)[i]))
        {
            // Only the first component that implements IContentVariant is applied; the return
            // leaves any after it alone.
            setUp->Apply();
            return;
        }
}
} // namespace

ContentLoadScreens DebugOptions::Screens;
CallbackList<int32_t> DebugOptions::ContentStateChanged;
CallbackList<> DebugOptions::ContentApplied;

void DebugOptions::Awake()
{
    // A second instance removes its own object and leaves the registered one in place. The IsAlive
    // test lets a new instance take over when the registered one has been destroyed.
    if (VantoEngine::IsAlive(s_DebugOptions) && s_DebugOptions != this)
    {
        VantoEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_DebugOptions = this;
    // A scene written without the name stores it empty.
    if (bundleFileName == nullptr || bundleFileName->Length() == 0)
        bundleFileName = scriptrt::StringNew(Keys::kContentBundleFileName);
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void DebugOptions::Start()
{
    // Only the registered instance goes on, so a duplicate turned away in Awake cannot start a
    // second load.
    if (s_DebugOptions != this || skipStartup)
        return;
    StartCoroutine(StartupRoutine());
}

void DebugOptions::OnDestroy()
{
    // A duplicate being destroyed must not clear the pointer to the instance that stays.
    if (s_DebugOptions == this)
        s_DebugOptions = nullptr;
}

DebugOptions* DebugOptions::GetInstance()
{
    // The pointer can outlast the engine object behind it, so callers get null once that object is
    // destroyed.
    return VantoEngine::IsAlive(s_DebugOptions) ? s_DebugOptions : nullptr;
}

scriptrt::Enumerator DebugOptions::StartupRoutine()
{
    // The pack's sound lists go to the sound settings, so they must exist too.
    while (GameSession::GetCurrent() == nullptr || FloatSettings::GetInstance() == nullptr)
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    // Built-in content uses the manifest already set on this object and touches no file.
    if (contentBuiltIn)
        ApplyContent();
    else if (EnsureContentFolder())
        StartCoroutine(LoadBundle());
}

std::string DebugOptions::ContentFolder()
{
    return scriptrt::StringToUTF8(VantoEngine::Application::get_dataPath()) + "/" + Keys::kContentFolderName;
}

bool DebugOptions::EnsureContentFolder() const
{
    return EnsureFolder(ContentFolder(), createContentFolder);
}

// True only when the folder was there beforehand. One made just now still answers false: it is
// empty, so StartupRoutine starts no bundle load.
bool DebugOptions::EnsureFolder(const std::string& folder, bool create)
{
    std::error_code error;
    // The error_code overloads report failure through `error` instead of throwing, so an
    // unreadable path simply counts as no folder.
    if (std::filesystem::is_directory(folder, error))
        return true;
    if (create && !std::filesystem::create_directories(folder, error))
        GameLog::Warning("DebugOptions: the content folder \"" + folder + "\" could not be made: " + error.message());
    return false;
}

// There is no early exit: whether the load fails or succeeds, control reaches the end, where the
// loading mark is cleared and the screen fades out.
scriptrt::Enumerator DebugOptions::LoadBundle()
{
    if (Screens.show != nullptr)
        Screens.show();
    s_Loading = true;
    const std::string file = ContentFolder() + "/" + scriptrt::StringToUTF8(bundleFileName);
    VantoEngine::WWW* download = VantoEngine::WWW::New(scriptrt::StringNew(("file://" + file).c_str()));
    // Yields null to wait a frame at a time, so the game keeps running during the read.
    while (!download->get_isDone())
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    const scriptrt::String* error = download->get_error();
    // A download error (no bundle file in the folder among them) ends the load quietly; a file read
    // whole that holds no bundle is damaged and said so.
    const bool downloaded = error == nullptr || error->Length() == 0;
    VantoEngine::AssetBundle* bundle = downloaded ? download->get_assetBundle() : nullptr;
    if (downloaded && bundle == nullptr)
        GameLog::Error("DebugOptions: the content bundle \"" + file +
                       "\" is no asset bundle (empty, cut short or damaged); the game runs without it");
    if (bundle != nullptr)
    {
        VantoEngine::AssetBundleRequest* request =
            bundle->LoadAssetAsync<VantoEngine::GameObject>(scriptrt::StringNew(Keys::kContentMainObjectName));
        // The coroutine resumes when the request has finished; the asset is read only after that.
        co_yield request;
        if (TakeMainObject(request->get_asset(), file))
            ApplyContent();
    }
    s_Loading = false;
    if (Screens.fadeOut != nullptr)
        Screens.fadeOut();
}

bool DebugOptions::TakeMainObject(VantoEngine::Object* loaded, const std::string& file)
{
    // Each step passes null on, so the one check below covers a dead object, one that is no game
    // object and one without a manifest. The current manifest is replaced only on success.
    auto* object = VantoEngine::IsAlive(loaded) ? VantoEngine::TryCast<VantoEngine::GameObject>(loaded) : nullptr;
    ContentManifest* loadedManifest = object != nullptr ? object->GetComponent<ContentManifest>() : nullptr;
    if (!VantoEngine::IsAlive(loadedManifest))
    {
        GameLog::Error(std::string("DebugOptions: the content bundle \"") + file + "\" holds no game object \"" +
                       Keys::kContentMainObjectName + "\" with a content manifest; the game runs without it");
        return false;
    }
    manifest = loadedManifest;
    return true;
}

void DebugOptions::ApplyContent()
{
    if (!VantoEngine::IsAlive(manifest))
        return;
    // The flag has to be set first, because AddSoundLists and ApplyScenarioVariant return early
    // without it.
    s_Mask = CombineFlags(s_Mask, kContentApplied);
    InstantiateAll(manifest->prefabs);
    if (Screens.addImages != nullptr)
        Screens.addImages(manifest->loadingImages);
    AddSoundLists();
    GameSession* session = GameSession::GetCurrent();
    // Without a session the index is -1, which matches no variant.
    ApplyScenarioVariant(session != nullptr ? session->GetCurrentScenarioIndex() : -1);
    if (session != nullptr)
        session->AddContentComponents(manifest->sessionPrefabs);
    // Listeners are told last, when the prefabs, sounds and variant are in place.
    ContentStateChanged.Raise(kStateApplied);
    ContentApplied.Raise();
}

void DebugOptions::ApplyScenarioVariant(int32_t index)
{
    if (HasFlag(kContentApplied) && VantoEngine::IsAlive(manifest))
    {
        // The old variant goes at once, so two never stand side by side.
        if (VantoEngine::IsAlive(manifest->currentVariant))
            VantoEngine::Object::DestroyImmediate(manifest->currentVariant);
        // Cleared before the range check: with two variants, index 2 picks none, and the manifest
        // must not keep pointing at the destroyed one.
        manifest->currentVariant = nullptr;
        scriptrt::List<VantoEngine::GameObject*>* variants = manifest->variantPrefabs;
        if (variants != nullptr && index >= 0 && index < variants->Count() && VantoEngine::IsAlive((*variants)[index]))
        {
            manifest->currentVariant = VantoEngine::Object::Instantiate<VantoEngine::GameObject>((*variants)[index]);
            ApplyVariant(*manifest->currentVariant);
        }
    }
    // The flag is tested again by itself, as the event refresh below needs no living manifest.
    if (!HasFlag(kContentApplied))
        return;
    // Without a pack to rebuild its events, the chain events are cleared instead.
    if (ContentPack* pack = ContentPack::GetInstance())
        pack->Refresh();
    else if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        events->ClearChainEvents();
}

// Unlike ApplyScenarioVariant, this leaves the chain events alone when there is no pack.
void DebugOptions::RefreshContentEvents()
{
    if (!HasFlag(kContentApplied))
        return;
    if (ContentPack* pack = ContentPack::GetInstance())
        pack->Refresh();
}

void DebugOptions::AddSoundLists()
{
    FloatSettings* sounds = FloatSettings::GetInstance();
    // ApplyContent calls this after setting the flag; called earlier, or without sound settings,
    // it changes nothing.
    if (!HasFlag(kContentApplied) || !VantoEngine::IsAlive(manifest) || sounds == nullptr)
        return;
    sounds->SetFirstPlaylistSongs(manifest->soundListA);
    sounds->SetSecondPlaylistSongs(manifest->soundListB);
    sounds->SetThirdPlaylistSongs(manifest->soundListC);
}

void DebugOptions::AddPanelContent()
{
    if (HasFlag(kContentApplied) && VantoEngine::IsAlive(manifest) && Screens.addPanelContent != nullptr)
        Screens.addPanelContent(manifest->panelPrefabs);
}

void DebugOptions::OnLoadResult(int32_t state)
{
    // Any other state changes nothing and is only logged with its number.
    if (state == kStateApplied)
        ApplyContent();
    else
        GameLog::Warning(Keys::kContentLoadResultWarning + std::to_string(state));
}

// The strings are the names under which the runtime finds these fields and methods, so renaming a
// C++ member must leave them as they are.
SCRIPTRT_CLASS(DebugOptions, "Game.dll", "Game", "DebugOptions", VantoEngine::NovaBehaviour)
{
    c.AddField("createContentFolder", &DebugOptions::createContentFolder);
    c.AddField("contentBuiltIn", &DebugOptions::contentBuiltIn);
    c.AddField("skipStartup", &DebugOptions::skipStartup);
    c.AddField("manifest", &DebugOptions::manifest);
    c.AddField("bundleFileName", &DebugOptions::bundleFileName);
    c.AddMethod<&DebugOptions::Awake>("Awake");
    c.AddMethod<&DebugOptions::Start>("Start");
    c.AddMethod<&DebugOptions::OnDestroy>("OnDestroy");
}
} // namespace Game
