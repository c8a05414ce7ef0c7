/*
 * Builds font assets through CreateInstance and registers their three fields by name with the
 * script runtime; New checks nothing, so a null font or material is stored as given and dealt with
 * when a text is rebuilt.
 */
#include "Packages/TextMesh/MeshFontAsset.h"

#include "Packages/TextMesh/TextMeshAssembly.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Text/Font.h"

namespace Packages::TextMesh
{
MeshFontAsset* MeshFontAsset::New(VantoEngine::Font* font, VantoEngine::Material* material, float sizeFactor)
{
    auto* asset = VantoEngine::ScriptableObject::CreateInstance<MeshFontAsset>();
    asset->font = font;
    asset->material = material;
    asset->sizeFactor = sizeFactor;
    return asset;
}

SCRIPTRT_CLASS(MeshFontAsset, kTextMeshAssembly, kTextMeshNamespace, "MeshFontAsset", VantoEngine::ScriptableObject)
{
    c.AddField("font", &MeshFontAsset::font);
    c.AddField("material", &MeshFontAsset::material);
    c.AddField("sizeFactor", &MeshFontAsset::sizeFactor);
}
} // namespace Packages::TextMesh
