#pragma once

// What a content pack holds, on its main object: one variant prefab per scenario index (the instance
// made from the current one is kept), the prefabs made when the pack is applied (the pack's singleton
// among them), the prefabs placed in the HUD's content panel, the session's extra components, three
// sound lists and the loading screen's pictures. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace AudioPackage
{
class SongSetting;
} // namespace AudioPackage

namespace VantoEngine
{
class GameObject;
class Texture;
} // namespace VantoEngine

namespace Game
{
// A component of a variant prefab that sets its scenario up when the variant is made.
class IContentVariant
{
public:
    virtual ~IContentVariant() = default;
    virtual void Apply() = 0;
};

class ContentManifest : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ContentManifest)
public:
    scriptrt::List<VantoEngine::GameObject*>* variantPrefabs = nullptr;
    VantoEngine::GameObject* currentVariant = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* prefabs = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* panelPrefabs = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* sessionPrefabs = nullptr;
    // Songs appended to the sound settings' menu, game and war playlists.
    scriptrt::List<AudioPackage::SongSetting*>* soundListA = nullptr;
    scriptrt::List<AudioPackage::SongSetting*>* soundListB = nullptr;
    scriptrt::List<AudioPackage::SongSetting*>* soundListC = nullptr;
    scriptrt::List<VantoEngine::Texture*>* loadingImages = nullptr;
};
} // namespace Game
