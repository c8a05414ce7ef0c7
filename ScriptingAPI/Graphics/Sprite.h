#pragma once

// VantoEngine.Sprite (a rectangle of a texture with a pivot, a pixels-per-unit scale and a nine-slice
// border), VantoEngine.SpriteRenderer (draws one in the scene with a tint) and
// VantoEngine.Sprites.DataUtility (the UVs and sizes the UI library builds sliced and tiled images
// from). All thin: the engine computes everything; value types cross by address.

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VantoEngine
{
// VantoEngine.SpriteMeshType, passed as its integer.
enum class SpriteMeshType : int32_t
{
    FullRect = 0,
    Tight = 1,
};

class Sprite final : public Object
{
    SCRIPTRT_MANAGED_CLASS(Sprite)
public:
    // 100 pixels per unit, no extrusion, a tight mesh, no border.
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot);
    static Sprite* INTERNAL_CALL_Create(Texture2D* texture, const Rect* rect, const Vector2* pivot, float pixelsPerUnit,
                                        uint32_t extrude, SpriteMeshType meshType, const Vector4* border);

    Rect get_rect();
    float get_pixelsPerUnit();
    Texture2D* get_texture();
    Texture2D* get_associatedAlphaSplitTexture();
    Rect get_textureRect();
    Vector2 get_textureRectOffset();
    bool get_packed();
    Vector4 get_border();
};

class SpriteRenderer final : public Renderer
{
    SCRIPTRT_MANAGED_CLASS(SpriteRenderer)
public:
    void set_sprite(Sprite* value); // the engine offers no getter
    Color get_color();
    void set_color(Color value);
};

namespace Sprites
{
class DataUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DataUtility)
public:
    static Vector4 GetInnerUV(Sprite* sprite);
    static Vector4 GetOuterUV(Sprite* sprite);
    static Vector4 GetPadding(Sprite* sprite);
    static Vector2 GetMinSize(Sprite* sprite);
};
} // namespace Sprites
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::SpriteMeshType)
