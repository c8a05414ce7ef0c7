/*
 * Forwards the GUI element classes to engine functions that are named by their managed signatures.
 * Each InternalCall constant pairs a C++ function type with such a signature, and the methods pass
 * the object itself plus the addresses of any structs. Nothing is cached on this side, so every
 * getter asks the engine again.
 */
#include "ScriptingAPI/IMGUI/GUIElement.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace VantoEngine
{
namespace
{
// The compiler cannot check the signature text against the C++ type beside it, so the two must be
// changed together. A struct marked "&" in the text is a pointer in the type.
const Binding::InternalCall<bool(GUIElement*, const Vector3*, Camera*)> s_GUIElementHitTest(
    "VantoEngine.GUIElement::INTERNAL_CALL_HitTest(VantoEngine.GUIElement,VantoEngine.Vector3&,VantoEngine.Camera)");
const Binding::InternalCall<GUIElement*(GUILayer*, const Vector3*)>
    s_GUILayerHitTest("VantoEngine.GUILayer::INTERNAL_CALL_HitTest(VantoEngine.GUILayer,VantoEngine.Vector3&)");
const Binding::InternalCall<Material*(GUIText*)> s_GUITextGetMaterial("VantoEngine.GUIText::get_material()");
const Binding::InternalCall<void(GUITexture*, Color*)>
    s_GUITextureGetColor("VantoEngine.GUITexture::INTERNAL_get_color(VantoEngine.Color&)");
const Binding::InternalCall<void(GUITexture*, const Color*)>
    s_GUITextureSetColor("VantoEngine.GUITexture::INTERNAL_set_color(VantoEngine.Color&)");
const Binding::InternalCall<Texture*(GUITexture*)> s_GUITextureGetTexture("VantoEngine.GUITexture::get_texture()");
const Binding::InternalCall<void(GUITexture*, Texture*)>
    s_GUITextureSetTexture("VantoEngine.GUITexture::set_texture(VantoEngine.Texture)");
const Binding::InternalCall<void(GUITexture*, Rect*)>
    s_GUITextureGetPixelInset("VantoEngine.GUITexture::INTERNAL_get_pixelInset(VantoEngine.Rect&)");
const Binding::InternalCall<void(GUITexture*, const Rect*)>
    s_GUITextureSetPixelInset("VantoEngine.GUITexture::INTERNAL_set_pixelInset(VantoEngine.Rect&)");
} // namespace

// The position arrives by value, so its address points at a local copy that lives just as long as
// the call.
bool GUIElement::HitTest(Vector3 screenPosition)
{
    return s_GUIElementHitTest(this, &screenPosition, nullptr);
}

// The engine writes the colour through the pointer; the local starts zeroed, so it is never read
// uninitialised.
Color GUITexture::get_color()
{
    Color value{};
    s_GUITextureGetColor(this, &value);
    return value;
}
void GUITexture::set_color(Color value)
{
    s_GUITextureSetColor(this, &value);
}
Texture* GUITexture::get_texture()
{
    return s_GUITextureGetTexture(this);
}
void GUITexture::set_texture(Texture* value)
{
    s_GUITextureSetTexture(this, value);
}
Rect GUITexture::get_pixelInset()
{
    Rect value{};
    s_GUITextureGetPixelInset(this, &value);
    return value;
}
void GUITexture::set_pixelInset(Rect value)
{
    s_GUITextureSetPixelInset(this, &value);
}

// Asking can change the text: on the first request the engine may give it a copy of the font's
// material, which later requests return again.
Material* GUIText::get_material()
{
    return s_GUITextGetMaterial(this);
}

// Unlike the element's own hit test, this call has no camera argument.
GUIElement* GUILayer::HitTest(Vector3 screenPosition)
{
    return s_GUILayerHitTest(this, &screenPosition);
}

// GUITexture and GUIText name this class as their parent below, so HitTest is registered once,
// here.
SCRIPTRT_CLASS(GUIElement, "VantoEngine.dll", "VantoEngine", "GUIElement", Behaviour)
{
    c.AddMethod<&GUIElement::HitTest>("HitTest");
}

SCRIPTRT_CLASS(GUITexture, "VantoEngine.dll", "VantoEngine", "GUITexture", GUIElement)
{
    using Self = GUITexture;
    c.Sealed();
    c.AddMethod<&Self::get_color>("get_color");
    c.AddMethod<&Self::set_color>("set_color");
    c.AddMethod<&Self::get_texture>("get_texture");
    c.AddMethod<&Self::set_texture>("set_texture");
    c.AddMethod<&Self::get_pixelInset>("get_pixelInset");
    c.AddMethod<&Self::set_pixelInset>("set_pixelInset");
}

SCRIPTRT_CLASS(GUIText, "VantoEngine.dll", "VantoEngine", "GUIText", GUIElement)
{
    c.Sealed();
    c.AddMethod<&GUIText::get_material>("get_material");
}

SCRIPTRT_CLASS(GUILayer, "VantoEngine.dll", "VantoEngine", "GUILayer", Behaviour)
{
    c.Sealed();
    c.AddMethod<&GUILayer::HitTest>("HitTest");
}
} // namespace VantoEngine
