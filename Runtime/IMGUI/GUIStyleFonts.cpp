/*
 * Finds the font a GUI style uses by trying the style's own, then the default set here, then the
 * built-in one, and returning the first that resolves.
 */
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
// Set from the scripting side; 0 for none.
int32_t s_DefaultGUIFontInstanceID = 0;

TextRendering::Font* ResolveGUIStyleFont(int32_t instanceID)
{
    // An identifier that resolves to another class counts as no font, so the cast runs only after
    // the type check.
    Object* object = instanceID != 0 ? ResolvePPtr(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Font) ? static_cast<TextRendering::Font*>(object)
                                                                     : nullptr;
}
} // namespace

TextRendering::Font* GetGUIStyleFont(const GUIStyle& style)
{
    if (TextRendering::Font* font = ResolveGUIStyleFont(style.m_Font.instanceID))
        return font;
    if (TextRendering::Font* font = ResolveGUIStyleFont(s_DefaultGUIFontInstanceID))
        return font;
    return GetBuiltinGUIFont();
}

void SetDefaultGUIFont(const TextRendering::Font* font)
{
    // Storing the identifier lets a default that no longer resolves fall through to the built-in
    // font.
    s_DefaultGUIFontInstanceID = font != nullptr ? font->GetInstanceID() : 0;
}

TextRendering::Font* GetBuiltinGUIFont()
{
    TextRendering::Font* font = TextRendering::GetBuiltinFont();
    // The failure is logged and null still returned, so callers must check.
    if (font == nullptr)
        ReportLogMessage("Couldn't load default font or font material!", 0, __FILE__, __LINE__, kLogModeLog, 0, 0, 0);
    return font;
}
