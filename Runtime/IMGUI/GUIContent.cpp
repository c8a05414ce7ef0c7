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

ScriptingObject* ReadGUIContentField(ScriptingObject* content, const ScriptingField* field)
{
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
    if (s_TempGUIContent == nullptr)
        s_TempGUIContent = VANTO_NEW(GUIContentData, kMemGUI)();
    ConvertGUIContent(content, *s_TempGUIContent);
    return *s_TempGUIContent;
}

void ReleaseTempGUIContent()
{
    if (s_TempGUIContent != nullptr)
        VantoDelete(s_TempGUIContent, kMemGUI);
    s_TempGUIContent = nullptr;
}
