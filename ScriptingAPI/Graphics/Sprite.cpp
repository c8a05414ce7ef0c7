/*
 * Carries sprite creation, sprite and renderer properties and the sprite UV helpers across to the
 * engine's internal calls. Scalars and object pointers travel directly, while rectangles, vectors
 * and colors travel by address: a getter hands the native a zeroed local to fill and returns it, a
 * setter hands over the address of its own parameter. No sprite data is stored or computed here.
 * The registrations at the end put Sprite, SpriteRenderer, DataUtility and the mesh type enum
 * under their managed names.
 */
#include "ScriptingAPI/Graphics/Sprite.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// Each const pointer here answers a by-reference parameter (Rect&, Vector2&, Vector4&) in the
// text; the order of the two lists has to stay the same.
const Binding::InternalCall<Sprite*(Texture2D*, const Rect*, const Vector2*, float, uint32_t, SpriteMeshType,
                                    const Vector4*)>
    s_SpriteCreate("VantoEngine.Sprite::INTERNAL_CALL_Create(VantoEngine.Texture2D,VantoEngine.Rect&,"
                   "VantoEngine.Vector2&,System.Single,System.UInt32,VantoEngine.SpriteMeshType,VantoEngine.Vector4&)");
const Binding::InternalCall<void(Sprite*, Rect*)>
    s_SpriteGetRect("VantoEngine.Sprite::INTERNAL_get_rect(VantoEngine.Rect&)");
const Binding::InternalCall<float(Sprite*)> s_SpriteGetPixelsPerUnit("VantoEngine.Sprite::get_pixelsPerUnit()");
const Binding::InternalCall<Texture2D*(Sprite*)> s_SpriteGetTexture("VantoEngine.Sprite::get_texture()");
const Binding::InternalCall<Texture2D*(Sprite*)>
    s_SpriteGetAlphaSplitTexture("VantoEngine.Sprite::get_associatedAlphaSplitTexture()");
const Binding::InternalCall<void(Sprite*, Rect*)>
    s_SpriteGetTextureRect("VantoEngine.Sprite::INTERNAL_get_textureRect(VantoEngine.Rect&)");
// This text names the sprite as a parameter, unlike the INTERNAL_get_ ones, where it is the
// implied this. In C++ both kinds take the sprite pointer first.
const Binding::InternalCall<void(Sprite*, Vector2*)> s_SpriteGetTextureRectOffset(
    "VantoEngine.Sprite::Internal_GetTextureRectOffset(VantoEngine.Sprite,VantoEngine.Vector2&)");
const Binding::InternalCall<bool(Sprite*)> s_SpriteGetPacked("VantoEngine.Sprite::get_packed()");
const Binding::InternalCall<void(Sprite*, Vector4*)>
    s_SpriteGetBorder("VantoEngine.Sprite::INTERNAL_get_border(VantoEngine.Vector4&)");

const Binding::InternalCall<void(SpriteRenderer*, Sprite*)>
    s_SpriteRendererSetSprite("VantoEngine.SpriteRenderer::SetSprite_INTERNAL(VantoEngine.Sprite)");
const Binding::InternalCall<void(SpriteRenderer*, Color*)>
    s_SpriteRendererGetColor("VantoEngine.SpriteRenderer::INTERNAL_get_color(VantoEngine.Color&)");
const Binding::InternalCall<void(SpriteRenderer*, const Color*)>
    s_SpriteRendererSetColor("VantoEngine.SpriteRenderer::INTERNAL_set_color(VantoEngine.Color&)");

using DataUtilityVector4 = Binding::InternalCall<void(Sprite*, Vector4*)>;
const DataUtilityVector4 s_DataUtilityGetInnerUV(
    "VantoEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV(VantoEngine.Sprite,VantoEngine.Vector4&)");
const DataUtilityVector4 s_DataUtilityGetOuterUV(
    "VantoEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV(VantoEngine.Sprite,VantoEngine.Vector4&)");
const DataUtilityVector4 s_DataUtilityGetPadding(
    "VantoEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding(VantoEngine.Sprite,VantoEngine.Vector4&)");
const Binding::InternalCall<void(Sprite*, Vector2*)> s_DataUtilityGetMinSize(
    "VantoEngine.Sprites.DataUtility::Internal_GetMinSize(VantoEngine.Sprite,VantoEngine.Vector2&)");

// Used only by the three-argument Create; the full form takes both values from its caller.
constexpr float kSpriteDefaultPixelsPerUnit = 100.0f;
constexpr SpriteMeshType kSpriteDefaultMeshType = SpriteMeshType::Tight;

// Shared by the three DataUtility queries that fill a Vector4; the caller picks the native, and
// the sprite is passed on unchecked.
Vector4 DataUtilityRead(const DataUtilityVector4& native, Sprite* sprite)
{
    // Zeroed first, so a native that returns without writing yields (0, 0, 0, 0) and not stack
    // contents.
    Vector4 value{};
    native(sprite, &value);
    return value;
}
} // namespace

// Fills in the options the short form leaves out and goes through the full form, so both reach the
// same native. A call with only a texture, a 30 x 40 rect and a pivot arrives there with 100
// pixels per unit, extrude 0, Tight and a zero border.
Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot)
{
    const Vector4 noBorder{};
    // The addresses point at this call's own parameters and local, which end with it, so they are
    // good only until the native returns.
    return INTERNAL_CALL_Create(texture, &rect, &pivot, kSpriteDefaultPixelsPerUnit, 0, kSpriteDefaultMeshType,
                                &noBorder);
}

// Takes pointers where Create takes values, matching the native's by-reference parameters, and
// passes them on without reading them.
Sprite* Sprite::INTERNAL_CALL_Create(Texture2D* texture, const Rect* rect, const Vector2* pivot, float pixelsPerUnit,
                                     uint32_t extrude, SpriteMeshType meshType, const Vector4* border)
{
    return s_SpriteCreate(texture, rect, pivot, pixelsPerUnit, extrude, meshType, border);
}

// Like the other value-type getters below, it returns zeros when the engine writes nothing, so an
// all-zero result can mean either an empty value or no answer.
Rect Sprite::get_rect()
{
    Rect value{};
    s_SpriteGetRect(this, &value);
    return value;
}

float Sprite::get_pixelsPerUnit()
{
    return s_SpriteGetPixelsPerUnit(this);
}

Texture2D* Sprite::get_texture()
{
    return s_SpriteGetTexture(this);
}

Texture2D* Sprite::get_associatedAlphaSplitTexture()
{
    return s_SpriteGetAlphaSplitTexture(this);
}

Rect Sprite::get_textureRect()
{
    Rect value{};
    s_SpriteGetTextureRect(this, &value);
    return value;
}

// Goes to a native whose managed form takes the sprite as an ordinary argument; the call from here
// looks the same as for the other getters.
Vector2 Sprite::get_textureRectOffset()
{
    Vector2 value{};
    s_SpriteGetTextureRectOffset(this, &value);
    return value;
}

bool Sprite::get_packed()
{
    return s_SpriteGetPacked(this);
}

Vector4 Sprite::get_border()
{
    Vector4 value{};
    s_SpriteGetBorder(this, &value);
    return value;
}

// The pointer is handed on as it is, null included; nothing on this side remembers which sprite
// was set.
void SpriteRenderer::set_sprite(Sprite* value)
{
    s_SpriteRendererSetSprite(this, value);
}

Color SpriteRenderer::get_color()
{
    Color value{};
    s_SpriteRendererGetColor(this, &value);
    return value;
}

// The color comes by value, so the native sees the address of a private copy and the caller's
// color cannot be changed through it.
void SpriteRenderer::set_color(Color value)
{
    s_SpriteRendererSetColor(this, &value);
}

namespace Sprites
{
Vector4 DataUtility::GetInnerUV(Sprite* sprite)
{
    return DataUtilityRead(s_DataUtilityGetInnerUV, sprite);
}

Vector4 DataUtility::GetOuterUV(Sprite* sprite)
{
    return DataUtilityRead(s_DataUtilityGetOuterUV, sprite);
}

Vector4 DataUtility::GetPadding(Sprite* sprite)
{
    return DataUtilityRead(s_DataUtilityGetPadding, sprite);
}

// Does not use DataUtilityRead because this native fills two floats, not four; the zeroed start
// gives the same result when nothing is written.
Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    Vector2 value{};
    s_DataUtilityGetMinSize(sprite, &value);
    return value;
}

// The base is the plain managed object, not Object: the methods are static and take the sprite as
// an argument, so the class wraps no native object of its own.
SCRIPTRT_CLASS(DataUtility, "VantoEngine.dll", "VantoEngine.Sprites", "DataUtility", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&DataUtility::GetInnerUV>("GetInnerUV");
    c.AddMethod<&DataUtility::GetOuterUV>("GetOuterUV");
    c.AddMethod<&DataUtility::GetPadding>("GetPadding");
    c.AddMethod<&DataUtility::GetMinSize>("GetMinSize");
}
} // namespace Sprites

// INTERNAL_CALL_Create is not listed, so the short Create is the one form of creation registered
// here.
SCRIPTRT_CLASS(Sprite, "VantoEngine.dll", "VantoEngine", "Sprite", Object)
{
    c.Sealed();
    c.AddMethod<&Sprite::Create>("Create");
    c.AddMethod<&Sprite::get_rect>("get_rect");
    c.AddMethod<&Sprite::get_pixelsPerUnit>("get_pixelsPerUnit");
    c.AddMethod<&Sprite::get_texture>("get_texture");
    c.AddMethod<&Sprite::get_associatedAlphaSplitTexture>("get_associatedAlphaSplitTexture");
    c.AddMethod<&Sprite::get_textureRect>("get_textureRect");
    c.AddMethod<&Sprite::get_textureRectOffset>("get_textureRectOffset");
    c.AddMethod<&Sprite::get_packed>("get_packed");
    c.AddMethod<&Sprite::get_border>("get_border");
}

// Lists just the sprite and the tint; Renderer is named as the base, so sorting, materials and the
// on-off switch are not repeated.
SCRIPTRT_CLASS(SpriteRenderer, "VantoEngine.dll", "VantoEngine", "SpriteRenderer", Renderer)
{
    c.Sealed();
    c.AddMethod<&SpriteRenderer::set_sprite>("set_sprite");
    c.AddMethod<&SpriteRenderer::get_color>("get_color");
    c.AddMethod<&SpriteRenderer::set_color>("set_color");
}
} // namespace VantoEngine

// Repeats the names and numbers of the C++ enum. The value crosses to the engine as its integer,
// so Tight must be 1 in both places for Create's default to mean the same.
SCRIPTRT_ENUM(VantoEngine::SpriteMeshType, SpriteMeshType, "VantoEngine.dll", "VantoEngine", "SpriteMeshType")
{
    c.EnumValue("FullRect", 0);
    c.EnumValue("Tight", 1);
}
