// The natives of VantoEngine.GUIElement, VantoEngine.GUILayer and VantoEngine.GUITexture, and the textured
// screen quad of VantoEngine.Graphics. Structures arrive and leave by pointer, copied whole.

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// VantoEngine.InternalDrawTextureArguments as the managed side lays it out; the last field's first four bytes
// carry the pass, which every caller leaves 0.
struct DrawTextureArgumentsRecord
{
    Rectf screenRect;
    ScriptingObject* texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    ScriptingObject* material;
    int32_t pass;
};
// These offsets assume 8-byte pointers: the texture follows the 16-byte rectangle, and the 4-byte
// colour at 56 is followed by four bytes of padding so that the material starts at 64. A reordered
// or resized field stops the build here instead of shifting the values the managed side wrote.
static_assert(offsetof(DrawTextureArgumentsRecord, texture) == 16 &&
              offsetof(DrawTextureArgumentsRecord, sourceRect) == 24 &&
              offsetof(DrawTextureArgumentsRecord, leftBorder) == 40 &&
              offsetof(DrawTextureArgumentsRecord, color) == 56 &&
              offsetof(DrawTextureArgumentsRecord, material) == 64 && offsetof(DrawTextureArgumentsRecord, pass) == 72);

// A null wrapper, a wrapper that yields no native object and an object of another class all give
// null. The type check has to come before the static_cast, which checks nothing itself. T and
// `type` must name the same class, because nothing here ties them together.
template <class T> T* GUINativeOrNull(const ScriptingObject* object, const TypeRecord& type)
{
    Object* native = object != nullptr ? ScriptingObjectToNativePtr(object) : nullptr;
    return native != nullptr && native->IsDerivedFrom(&type) ? static_cast<T*>(native) : nullptr;
}

// Null is kept away from the wrapper lookup, so a missed hit or an unset texture reaches the
// script as a null reference.
ScriptingObject* GUIWrapperOrNull(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// Only x and y of the point take part. A missing camera is passed on as null and
// CameraOrScreenPixelRect chooses the rectangle, whereas the element itself is required.
bool GUIElement_INTERNAL_CALL_HitTest(ScriptingObject* self, const Vector3f* point, ScriptingObject* camera)
{
    GUIElement* element = RequireNativeObject<GUIElement>(self);
    const Camera* native = GUINativeOrNull<Camera>(camera, TypeOf::Camera);
    return element->HitTest(Vector2f(point->x, point->y), CameraOrScreenPixelRect(native));
}

// Takes no camera, unlike the element's own test: the layer uses the one on its own game object.
ScriptingObject* GUILayer_INTERNAL_CALL_HitTest(ScriptingObject* self, const Vector3f* point)
{
    GUILayer* layer = RequireNativeObject<GUILayer>(self);
    return GUIWrapperOrNull(layer->HitTest(Vector2f(point->x, point->y)));
}

GUITexture* GUITextureSelf(ScriptingObject* self)
{
    return RequireNativeObject<GUITexture>(self);
}

void GUITexture_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* value)
{
    *value = GUITextureSelf(self)->GetColor();
}

void GUITexture_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* value)
{
    // The value is read from the caller's memory before the object is resolved, so nothing that
    // runs while resolving can alter what gets stored.
    const ColorRGBAf color = *value;
    GUITextureSelf(self)->SetColor(color);
}

ScriptingObject* GUITexture_get_texture(ScriptingObject* self)
{
    return GUIWrapperOrNull(GUITextureSelf(self)->GetTexture());
}

void GUITexture_set_texture(ScriptingObject* self, ScriptingObject* texture)
{
    // An object that is not a texture arrives as null, so the reference is emptied rather than
    // pointed at a wrong type.
    GUITextureSelf(self)->SetTexture(GUINativeOrNull<Texture>(texture, TypeOf::Texture));
}

void GUITexture_INTERNAL_get_pixelInset(ScriptingObject* self, Rectf* value)
{
    *value = GUITextureSelf(self)->GetPixelInset();
}

void GUITexture_INTERNAL_set_pixelInset(ScriptingObject* self, const Rectf* value)
{
    const Rectf inset = *value;
    GUITextureSelf(self)->SetPixelInset(inset);
}

void Graphics_DrawTexture(const DrawTextureArgumentsRecord* arguments)
{
    // Works from a local copy of the whole record. Either object reference may resolve to null,
    // which is handed on to the drawing function instead of being rejected here.
    const DrawTextureArgumentsRecord record = *arguments;
    DrawGUITextureWithSource(record.screenRect, GUINativeOrNull<Texture>(record.texture, TypeOf::Texture),
                             record.sourceRect, record.leftBorder, record.rightBorder, record.topBorder,
                             record.bottomBorder, record.color,
                             GUINativeOrNull<Material>(record.material, TypeOf::Material), record.pass);
}

// The functions are stored as untyped pointers, so the compiler checks neither signature nor name
// against the managed declaration; a changed parameter list has to be matched there by hand.
const InternalCallEntry kGUIElementCalls[] = {
    {"INTERNAL_CALL_HitTest", reinterpret_cast<const void*>(&GUIElement_INTERNAL_CALL_HitTest)},
};
// Objects in one translation unit are initialised in the order of their definition, so a table has
// to stand above the registrar that reads it.
const InternalCallRegistrar s_GUIElementCalls("VantoEngine.GUIElement", kGUIElementCalls);

const InternalCallEntry kGUILayerCalls[] = {
    {"INTERNAL_CALL_HitTest", reinterpret_cast<const void*>(&GUILayer_INTERNAL_CALL_HitTest)},
};
const InternalCallRegistrar s_GUILayerCalls("VantoEngine.GUILayer", kGUILayerCalls);

// The colour and the rectangle travel by pointer under INTERNAL_ names; the texture is an object
// reference and is passed directly, hence its plain names.
const InternalCallEntry kGUITextureCalls[] = {
    {"INTERNAL_get_color", reinterpret_cast<const void*>(&GUITexture_INTERNAL_get_color)},
    {"INTERNAL_set_color", reinterpret_cast<const void*>(&GUITexture_INTERNAL_set_color)},
    {"get_texture", reinterpret_cast<const void*>(&GUITexture_get_texture)},
    {"set_texture", reinterpret_cast<const void*>(&GUITexture_set_texture)},
    {"INTERNAL_get_pixelInset", reinterpret_cast<const void*>(&GUITexture_INTERNAL_get_pixelInset)},
    {"INTERNAL_set_pixelInset", reinterpret_cast<const void*>(&GUITexture_INTERNAL_set_pixelInset)},
};
const InternalCallRegistrar s_GUITextureCalls("VantoEngine.GUITexture", kGUITextureCalls);

const InternalCallEntry kGraphicsTextureCalls[] = {
    {"DrawTexture", reinterpret_cast<const void*>(&Graphics_DrawTexture)},
};
const InternalCallRegistrar s_GraphicsTextureCalls("VantoEngine.Graphics", kGraphicsTextureCalls);
} // namespace
