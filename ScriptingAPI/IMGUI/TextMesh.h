#pragma once

// VantoEngine.TextMesh: the component that renders a string in 3D space with a font.

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Text/Font.h"

namespace VantoEngine
{
class TextMesh final : public Component
{
    SCRIPTRT_MANAGED_CLASS(TextMesh)
public:
    scriptrt::String* get_text();
    void set_text(scriptrt::String* value);
    // The font (a VantoEngine.Font).
    Font* get_font();
    void set_font(Font* value);
    void set_fontSize(int32_t value);
    void set_anchor(int32_t value); // a VantoEngine.TextAnchor
    Color get_color();
    void set_color(Color value);
};
} // namespace VantoEngine
