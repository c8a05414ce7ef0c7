#pragma once

// Screen-space GUI elements beside the immediate-mode GUI: VantoEngine.GUIElement (GUITexture with a
// tint and a pixel inset, GUIText drawn with a material) and VantoEngine.GUILayer, which finds the
// element under a screen position. The engine hit-tests and draws; this side converts arguments.

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class GUIElement : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(GUIElement)
public:
    // Whether the element covers the screen position (no camera is passed).
    bool HitTest(Vector3 screenPosition);
};

class GUITexture final : public GUIElement
{
    SCRIPTRT_MANAGED_CLASS(GUITexture)
public:
    Color get_color();
    void set_color(Color value);
    Texture* get_texture();
    void set_texture(Texture* value);
    // Pixel offsets of the drawn rectangle from the element's position.
    Rect get_pixelInset();
    void set_pixelInset(Rect value);
};

class GUIText final : public GUIElement
{
    SCRIPTRT_MANAGED_CLASS(GUIText)
public:
    Material* get_material();
};

class GUILayer final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(GUILayer)
public:
    // The element under the screen position, or null.
    GUIElement* HitTest(Vector3 screenPosition);
};
} // namespace VantoEngine
