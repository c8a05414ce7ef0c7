/*
 * Reads the text, tooltip and image of a managed content object through looked-up field handles
 * and puts them into native data. ConvertGUIContent fills any target, while the two accessors run
 * it on a slot that is allocated at first use and then reused. A reference from an accessor
 * therefore shows its content only until that accessor's next call, and dangles after
 * ReleaseTempGUIContent.
 */
#include "Runtime/IMGUI/GUIContent.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/UI/UIScriptingClasses.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace
{
GUIContentData* s_TempGUIContent = nullptr;
// The prefix label's own, so that a label converted while another content is in use leaves that one alone.
GUIContentData* s_PrefixLabelGUIContent = nullptr;

GUIContentData& ConvertIntoGUIContentSlot(GUIContentData*& slot, ScriptingObject* content)
{
    if (slot == nullptr)
        slot = VANTO_NEW(GUIContentData, kMemGUI)();
    ConvertGUIContent(content, *slot);
    return *slot;
}

void ReleaseGUIContentSlot(GUIContentData*& slot)
{
    if (slot != nullptr)
        VantoDelete(slot, kMemGUI);
    // Clearing the pointer lets a second release do nothing and makes the next conversion allocate
    // again.
    slot = nullptr;
}

ScriptingObject* ReadGUIContentField(ScriptingObject* content, const ScriptingField* field)
{
    // A missing field handle reads as a null value, which ends as empty text or no image.
    if (field == nullptr)
        return nullptr;
    return *reinterpret_cast<ScriptingObject**>(reinterpret_cast<uint8_t*>(content) + ScriptingFieldGetOffset(field));
}

void AssignGUIContentText(UTF16String& target, ScriptingObject* value)
{
    const auto* text = static_cast<const scriptrt::String*>(value);
    if (text != nullptr)
        target.Assign(text->Chars(), text->Length());
    else
        target.Clear();
}
} // namespace

void ConvertGUIContent(ScriptingObject* content, GUIContentData& out)
{
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        // All three members are overwritten, because a reused slot still holds the previous
        // content.
        out.text.Clear();
        out.tooltip.Clear();
        out.image = 0;
        return;
    }
    const IMGUIScriptingClasses* classes = GetIMGUIScriptingClasses();
    AssignGUIContentText(out.text, ReadGUIContentField(content, classes->guiContentText));
    AssignGUIContentText(out.tooltip, ReadGUIContentField(content, classes->guiContentTooltip));
    const Object* image = ScriptingObjectToNativePtr(ReadGUIContentField(content, classes->guiContentImage));
    out.image = image != nullptr ? image->GetInstanceID() : 0;
}

GUIContentData& GetTempGUIContent(ScriptingObject* content)
{
    return ConvertIntoGUIContentSlot(s_TempGUIContent, content);
}

GUIContentData& GetPrefixLabelGUIContent(ScriptingObject* content)
{
    return ConvertIntoGUIContentSlot(s_PrefixLabelGUIContent, content);
}

void ReleaseTempGUIContent()
{
    ReleaseGUIContentSlot(s_TempGUIContent);
    ReleaseGUIContentSlot(s_PrefixLabelGUIContent);
}
