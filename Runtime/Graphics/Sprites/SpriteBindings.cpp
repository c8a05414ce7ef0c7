// Natives of VantoEngine.Sprite: a sprite made at run time over a texture, and what its readers ask of
// it (rectangle, scale, textures, texture rectangle and offset, packing, border); of the sprite renderer (its
// sprite and colour), of Sprites.DataUtility (what the UI slices a sprite by) and of the sorting layers'
// order.
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObject.h"

namespace
{
constexpr int kSpriteScriptCreationAwakeMode = 4;
// Negative, so an outline mesh is simplified automatically. It matters only when Initialize takes
// the outline path, since a rectangle mesh has its four vertices whatever the detail.
constexpr float kSpriteAutomaticDetail = -1.0f;

// Checks run in a fixed order: texture, rectangle, scale. A null or non-texture argument returns
// null without an exception, while a bad rectangle or scale raises ArgumentException. The sprite
// is allocated only after these checks, so a refused call leaves no half-made object behind.
// `rect`, `pivot` and `border` must point to valid values.
ScriptingObject* Sprite_INTERNAL_CALL_Create(ScriptingObject* textureObject, const Rectf* rect, const Vector2f* pivot,
                                             float pixelsPerUnit, uint32_t extrude, int32_t meshType,
                                             const Vector4f* border)
{
    Object* native = ScriptingObjectToNativePtr(textureObject);
    if (native == nullptr || !native->IsDerivedFrom(&TypeOf::Texture2D))
        return nullptr;
    // static_cast verifies nothing at run time; the IsDerivedFrom test above is what makes it
    // valid.
    auto* texture = static_cast<Texture2D*>(native);
    // A negative or NaN edge would place the sprite outside the texture as surely as a far edge past it.
    const bool edgesValid = rect->x >= 0.0f && rect->y >= 0.0f && rect->width >= 0.0f && rect->height >= 0.0f;
    // NaN fails the >= tests and is refused through `edgesValid`; the sums alone would let it
    // through, because NaN > 64 is false. A far edge equal to the texture's size passes: x 32 plus
    // width 32 on a 64-pixel texture gives 64, while x 1 plus width 64 gives 65 and raises.
    if (!edgesValid || rect->x + rect->width > static_cast<float>(texture->GetDataWidth()) ||
        rect->y + rect->height > static_cast<float>(texture->GetDataHeight()))
        RaiseArgumentException("Could not create sprite (%f, %f, %f, %f) from a %dx%d texture.", rect->x, rect->y,
                               rect->width, rect->height, texture->GetDataWidth(), texture->GetDataHeight());
    // The negated comparison refuses NaN along with zero and negative scales; testing
    // `pixelsPerUnit <= 0.0f` would let NaN pass.
    if (!(pixelsPerUnit > 0.0f))
        RaiseArgumentException("PixelToUnits must be set to a positive non-zero value.");
    auto* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemBaseObject)(kMemBaseObject)));
    // `isPolygon` is false here, so only mesh type 1 over a texture with a CPU image of at least
    // 32 by 32 pixels can take the outline path; otherwise the mesh is the plain rectangle.
    sprite->Initialize(texture, *rect, *pivot, pixelsPerUnit, extrude, meshType, *border, false,
                       kSpriteAutomaticDetail);
    // Must follow Initialize, which leaves the texture coordinates to the awake; without this call
    // the sprite would reach script with them still stale.
    sprite->AwakeFromLoad(kSpriteScriptCreationAwakeMode);
    return GetOrCreateScriptingWrapper(sprite);
}

void Sprite_INTERNAL_get_rect(ScriptingObject* self, Rectf* out)
{
    *out = RequireNativeObject<Sprite>(self)->GetRect();
}

float Sprite_get_pixelsPerUnit(ScriptingObject* self)
{
    return RequireNativeObject<Sprite>(self)->GetPixelsToUnits();
}

ScriptingObject* Sprite_get_texture(ScriptingObject* self)
{
    Texture2D* texture = RequireNativeObject<Sprite>(self)->GetRenderData().GetTexture();
    // A texture reference that does not resolve gives script a null object, not an exception.
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}

ScriptingObject* Sprite_get_associatedAlphaSplitTexture(ScriptingObject* self)
{
    Texture2D* texture = RequireNativeObject<Sprite>(self)->GetRenderData().alphaTexture;
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}

// Tightly packed (packed, not as a rectangle): the texture rectangle does not describe the sprite.
const SpriteRenderData& RectanglePackedData(const Sprite& sprite, const char* what)
{
    // The packed bit is 1 and the rectangle bit is 2, so of the four combinations only 1 raises;
    // 0, 2 and 3 pass. `what` names the refused property in the message.
    const SpriteRenderData& data = sprite.GetRenderData();
    if ((data.settingsRaw & SpriteRenderData::kPackedBit) != 0 &&
        (data.settingsRaw & SpriteRenderData::kRectanglePackedBit) == 0)
        RaiseVantoException("Sprite is not rectangle-packed. %s is invalid.", what);
    // Refers into the sprite itself and is valid only while the sprite lives; both callers copy
    // one field out at once.
    return data;
}

// When the packing check raises, the assignment is not reached and `*out` keeps its old value.
void Sprite_INTERNAL_get_textureRect(ScriptingObject* self, Rectf* out)
{
    *out = RectanglePackedData(*RequireNativeObject<Sprite>(self), "TextureRect").textureRect;
}

bool Sprite_get_packed(ScriptingObject* self)
{
    // True for tight and rectangular packing alike, so a true result does not mean that the
    // texture rectangle can be read.
    return (RequireNativeObject<Sprite>(self)->GetRenderData().settingsRaw & SpriteRenderData::kPackedBit) != 0;
}

void Sprite_Internal_GetTextureRectOffset(ScriptingObject* sprite, Vector2f* out)
{
    *out = RectanglePackedData(*RequireNativeObject<Sprite>(sprite), "TextureRectOffset").textureRectOffset;
}

void Sprite_INTERNAL_get_border(ScriptingObject* self, Vector4f* out)
{
    *out = RequireNativeObject<Sprite>(self)->GetBorder();
}

void SpriteRenderer_SetSprite_INTERNAL(ScriptingObject* self, ScriptingObject* sprite)
{
    // The sprite is handed over as an instance ID, not as a pointer; RequireNativeObject is
    // applied to the renderer alone.
    RequireNativeObject<SpriteRenderer>(self)->SetSprite(ScriptingObjectToInstanceID(sprite));
}

void SpriteRenderer_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* out)
{
    *out = RequireNativeObject<SpriteRenderer>(self)->GetColor();
}

void SpriteRenderer_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* colour)
{
    RequireNativeObject<SpriteRenderer>(self)->SetColor(*colour);
}

void DataUtility_INTERNAL_CALL_GetInnerUV(ScriptingObject* sprite, Vector4f* out)
{
    *out = RequireNativeObject<Sprite>(sprite)->GetInnerUV();
}

void DataUtility_INTERNAL_CALL_GetOuterUV(ScriptingObject* sprite, Vector4f* out)
{
    *out = RequireNativeObject<Sprite>(sprite)->GetOuterUV();
}

void DataUtility_INTERNAL_CALL_GetPadding(ScriptingObject* sprite, Vector4f* out)
{
    *out = RequireNativeObject<Sprite>(sprite)->GetPadding();
}

// The border is left, bottom, right, top: the least size keeps both borders of each axis whole.
void DataUtility_Internal_GetMinSize(ScriptingObject* sprite, Vector2f* out)
{
    // Border (4, 5, 6, 7) gives 4 + 6 = 10 wide and 5 + 7 = 12 high.
    const Vector4f& border = RequireNativeObject<Sprite>(sprite)->GetBorder();
    *out = Vector2f(border.x + border.z, border.y + border.w);
}

int32_t SortingLayer_GetLayerValueFromID(int32_t id)
{
    // Without a tag manager the layer value is 0. The cast keeps the bits of the signed script
    // value, so ID -1 is looked up as 4294967295.
    const TagManager* tags = GetTagManager();
    return tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(id)) : 0;
}

// A function is found under its registrar's class name, "::" and the name here, for instance
// VantoEngine.Sprite::get_packed. The casts erase the signatures, so parameters and return type
// must be kept in step with the callers by hand; the compiler does not notice a mismatch.
const InternalCallEntry kSpriteCalls[] = {
    {"INTERNAL_CALL_Create", reinterpret_cast<const void*>(&Sprite_INTERNAL_CALL_Create)},
    {"INTERNAL_get_rect", reinterpret_cast<const void*>(&Sprite_INTERNAL_get_rect)},
    {"get_pixelsPerUnit", reinterpret_cast<const void*>(&Sprite_get_pixelsPerUnit)},
    {"get_texture", reinterpret_cast<const void*>(&Sprite_get_texture)},
    {"get_associatedAlphaSplitTexture", reinterpret_cast<const void*>(&Sprite_get_associatedAlphaSplitTexture)},
    {"INTERNAL_get_textureRect", reinterpret_cast<const void*>(&Sprite_INTERNAL_get_textureRect)},
    {"get_packed", reinterpret_cast<const void*>(&Sprite_get_packed)},
    {"Internal_GetTextureRectOffset", reinterpret_cast<const void*>(&Sprite_Internal_GetTextureRectOffset)},
    {"INTERNAL_get_border", reinterpret_cast<const void*>(&Sprite_INTERNAL_get_border)},
};
// Declared after its table because objects at namespace scope in one source file are initialised
// in order of declaration: the entries are ready when the registrar is constructed.
const InternalCallRegistrar s_SpriteCalls("VantoEngine.Sprite", kSpriteCalls);

const InternalCallEntry kSpriteRendererCalls[] = {
    {"SetSprite_INTERNAL", reinterpret_cast<const void*>(&SpriteRenderer_SetSprite_INTERNAL)},
    {"INTERNAL_get_color", reinterpret_cast<const void*>(&SpriteRenderer_INTERNAL_get_color)},
    {"INTERNAL_set_color", reinterpret_cast<const void*>(&SpriteRenderer_INTERNAL_set_color)},
};
const InternalCallRegistrar s_SpriteRendererCalls("VantoEngine.SpriteRenderer", kSpriteRendererCalls);

const InternalCallEntry kDataUtilityCalls[] = {
    {"INTERNAL_CALL_GetInnerUV", reinterpret_cast<const void*>(&DataUtility_INTERNAL_CALL_GetInnerUV)},
    {"INTERNAL_CALL_GetOuterUV", reinterpret_cast<const void*>(&DataUtility_INTERNAL_CALL_GetOuterUV)},
    {"INTERNAL_CALL_GetPadding", reinterpret_cast<const void*>(&DataUtility_INTERNAL_CALL_GetPadding)},
    {"Internal_GetMinSize", reinterpret_cast<const void*>(&DataUtility_Internal_GetMinSize)},
};
// The class name carries the nested namespace, so callers ask for
// VantoEngine.Sprites.DataUtility::Internal_GetMinSize.
const InternalCallRegistrar s_DataUtilityCalls("VantoEngine.Sprites.DataUtility", kDataUtilityCalls);

const InternalCallEntry kSortingLayerCalls[] = {
    {"GetLayerValueFromID", reinterpret_cast<const void*>(&SortingLayer_GetLayerValueFromID)},
};
const InternalCallRegistrar s_SortingLayerCalls("VantoEngine.SortingLayer", kSortingLayerCalls);
} // namespace
