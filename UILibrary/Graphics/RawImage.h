#pragma once

// VantoEngine.UI.RawImage: the graphic that draws any engine texture (a render texture, a downloaded
// picture), not a sprite, as one quad over its rectangle, showing the part of the texture its uv rectangle
// picks. Without a texture it draws its material's main texture, or the white texture. Main thread only.

#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UILibrary/Masking/ClippableGraphic.h"

namespace VantoEngine::UI
{
class RawImage : public ClippableGraphic
{
    SCRIPTRT_MANAGED_CLASS(RawImage)
public:
    // The managed constructor: the whole texture, the clippable graphic's, then the vertex-helper mesh path.
    void Construct();

    Texture* get_texture() { return m_Texture; }
    // A new texture dirties vertices and material.
    void set_texture(Texture* value);
    Rect get_uvRect() { return m_UVRect; }
    // A new rectangle dirties vertices.
    void set_uvRect(Rect value);

    Texture* get_mainTexture() override;
    // The texture's pixel size times the uv rectangle's, as a point-anchored size; nothing is dirtied.
    void SnapToNativeSize() override;
    void OnPopulateMesh(VertexHelper* helper) override;
    using Graphic::OnPopulateMesh;

    Texture* m_Texture = nullptr;
    Rect m_UVRect = Rect::New(0.0f, 0.0f, 1.0f, 1.0f);
};
} // namespace VantoEngine::UI
