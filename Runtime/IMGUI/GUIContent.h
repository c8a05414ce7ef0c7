#pragma once

// What a GUI control shows, as the native drawing and measuring code reads it: the text and tooltip as
// UTF-16 and the image as a texture's instance identifier.

#include <cstdint>

#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct GUIContentData
{
    UTF16String text{nullptr, kMemGUI};
    UTF16String tooltip{nullptr, kMemGUI};
    int32_t image = 0; // 0 for none
};

// Fills `out` from a scripting VantoEngine.GUIContent. A missing content is reported ("GUIContent is null.
// Use GUIContent.none.") and gives empty text and tooltip and no image.
void ConvertGUIContent(ScriptingObject* content, GUIContentData& out);
// Converts into the one process-wide temporary, which every later conversion overwrites.
GUIContentData& GetTempGUIContent(ScriptingObject* content);
// The prefix label's temporary, apart from the shared one.
GUIContentData& GetPrefixLabelGUIContent(ScriptingObject* content);
// Frees both temporaries (module stop); the next conversion makes them again.
void ReleaseTempGUIContent();
