#pragma once

// The font assets of one language (its default first), sized together: a language whose glyphs need
// more room gives the whole set one factor.

#include "ScriptingAPI/Scenes/Resources.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Packages::TextMesh
{
class MeshFontAsset;

class MeshFontSet : public VantoEngine::ScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(MeshFontSet)
public:
    scriptrt::List<MeshFontAsset*>* fonts = nullptr;
    float sizeFactor = 1.0f;

    // The first asset, or null for an empty set.
    MeshFontAsset* GetDefaultFont() const;
    // The factor of the set and of each of its assets (null entries skipped).
    void ApplySizeFactor(float factor);
};
} // namespace Packages::TextMesh
