#pragma once

// A kit label: the UI text of its object, with a text that is written only when it changes, the
// printed size the text takes (the text's preferred width and height in its own units), and the links
// of spans of its text, found by the screen point over them.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class Camera;
namespace UI
{
class Text;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
// A span of a label's text (its first character and its length) that links to an address.
class KitLink : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(KitLink)
public:
    static KitLink* New(int32_t start, int32_t length, scriptrt::String* url);

    int32_t start = 0;
    int32_t length = 0;
    scriptrt::String* url = nullptr;
};

class KitLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitLabel)
public:
    scriptrt::String* get_text();
    // An equal text leaves the UI text (and its rebuild) untouched.
    void set_text(scriptrt::String* value);
    VantoEngine::Color get_color();
    void set_color(VantoEngine::Color value);
    VantoEngine::Vector2 get_printedSize();
    // The UI text of the label's object (fetched again when it went).
    VantoEngine::UI::Text* GetText();

    // Scene data: the links of the text's spans.
    scriptrt::List<KitLink*>* links = nullptr;
    // The index of the printed character under the screen point (the camera the canvas is seen by, none
    // for an overlay), or -1 off every character.
    int32_t GetCharacterIndexAt(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* camera);
    // The address of the link whose span holds the character under the screen point; none off every link.
    scriptrt::String* GetUrlAtPosition(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* camera);

private:
    VantoEngine::UI::Text* m_Text = nullptr;
};
} // namespace WidgetKit
