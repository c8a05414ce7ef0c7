/*
 * Registers the manifest as a script class and ties each field's name to its member; there is no
 * other logic here, and the includes supply the types the header only declares ahead.
 */
#include "Game/Data/ContentPacks/ContentManifest.h"

#include "Packages/AudioPackage/SoundRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
SCRIPTRT_CLASS(ContentManifest, "Game.dll", "Game", "ContentManifest", VantoEngine::NovaBehaviour)
{
    c.AddField("variantPrefabs", &ContentManifest::variantPrefabs);
    // Registered like the prefab lists, although it holds an instance made while the game runs.
    c.AddField("currentVariant", &ContentManifest::currentVariant);
    c.AddField("prefabs", &ContentManifest::prefabs);
    c.AddField("panelPrefabs", &ContentManifest::panelPrefabs);
    c.AddField("sessionPrefabs", &ContentManifest::sessionPrefabs);
    c.AddField("soundListA", &ContentManifest::soundListA);
    c.AddField("soundListB", &ContentManifest::soundListB);
    c.AddField("soundListC", &ContentManifest::soundListC);
    c.AddField("loadingImages", &ContentManifest::loadingImages);
}
} // namespace Game
