#pragma once

// VantoEngine.GUIContent: what a control shows (text, image, tooltip). Controls that take a plain text
// or image fill one of the shared temporary contents, which the frame code clears after every pass.

#include "ScriptingAPI/Graphics/Texture.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class GUIContent final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIContent)
public:
    static GUIContent* New();
    static GUIContent* New(scriptrt::String* text);
    static GUIContent* New(scriptrt::String* text, Texture* image, scriptrt::String* tooltip);
    // A copy of `source`'s three fields; NullReferenceException for null.
    static GUIContent* New(GUIContent* source);
    void Construct();
    void Construct(scriptrt::String* text);
    void Construct(scriptrt::String* text, Texture* image, scriptrt::String* tooltip);
    void Construct(GUIContent* source);

    scriptrt::String* get_text() { return m_Text; }
    void set_text(scriptrt::String* value) { m_Text = value; }
    Texture* get_image() { return m_Image; }
    void set_image(Texture* value) { m_Image = value; }
    scriptrt::String* get_tooltip() { return m_Tooltip; }
    void set_tooltip(scriptrt::String* value) { m_Tooltip = value; }

    static GUIContent* get_none();
    static GUIContent* Temp(scriptrt::String* text);
    static GUIContent* Temp(Texture* image);
    // Called at the end of every GUI pass.
    static void ClearStaticCache();

    scriptrt::String* m_Text = nullptr;
    Texture* m_Image = nullptr;
    scriptrt::String* m_Tooltip = nullptr;

    // Fields the class registers.
    static void EnsureStatics();
    static GUIContent* s_Text;
    static GUIContent* s_Image;
    static GUIContent* s_TextImage;
    static GUIContent* s_None;
};
} // namespace VantoEngine
