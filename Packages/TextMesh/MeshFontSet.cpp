/*
 * Picks a set's default font asset and spreads one size factor over its assets, treating a missing
 * list as an empty set.
 */
#include "Packages/TextMesh/MeshFontSet.h"

#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/TextMeshAssembly.h"

namespace Packages::TextMesh
{
MeshFontAsset* MeshFontSet::GetDefaultFont() const
{
    return fonts != nullptr && fonts->Count() > 0 ? (*fonts)[0] : nullptr;
}

void MeshFontSet::ApplySizeFactor(float factor)
{
    // Kept on the set even without a list; an asset added later keeps its own factor until this
    // runs again.
    sizeFactor = factor;
    if (fonts == nullptr)
        return;
    for (int32_t i = 0; i < fonts->Count(); ++i)
        if (MeshFontAsset* asset = (*fonts)[i]; VantoEngine::IsAlive(asset))
            asset->sizeFactor = factor;
}

SCRIPTRT_CLASS(MeshFontSet, kTextMeshAssembly, kTextMeshNamespace, "MeshFontSet", VantoEngine::ScriptableObject)
{
    c.AddField("fonts", &MeshFontSet::fonts);
    c.AddField("sizeFactor", &MeshFontSet::sizeFactor);
}
} // namespace Packages::TextMesh
