#pragma once

// A font as the mesh texts use it: the engine font that lays the glyphs out, the material they are
// drawn with (the font's own when none), and a factor every text's size is multiplied by.

#include "ScriptingAPI/Scenes/Resources.h"

namespace VantoEngine
{
class Font;
class Material;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshFontAsset : public VantoEngine::ScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(MeshFontAsset)
public:
    VantoEngine::Font* font = nullptr;
    VantoEngine::Material* material = nullptr;
    float sizeFactor = 1.0f;

    static MeshFontAsset* New(VantoEngine::Font* font, VantoEngine::Material* material, float sizeFactor);
};
} // namespace Packages::TextMesh
