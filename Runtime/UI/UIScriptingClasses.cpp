/*
 * Looks up the managed classes and methods that the UI code needs and keeps them in three tables,
 * one each for text, canvas and immediate-mode GUI. A getter returns its table if there is one;
 * otherwise it builds the table and registers the build and release functions for domain reloads.
 * A release frees the table and empties its pointer, which is what lets the next build run. The
 * tables are plain globals without locking, and pointers to them do not survive a reload.
 */
#include "Runtime/UI/UIScriptingClasses.h"

#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"

namespace
{
constexpr const char kAssembly[] = "VantoEngine.dll";
constexpr const char kNamespace[] = "VantoEngine";

// Null means not built yet or released before an unload; the builders and GetTable both decide by
// that.
TextScriptingClasses* s_TextClasses = nullptr;
CanvasScriptingClasses* s_CanvasClasses = nullptr;
IMGUIScriptingClasses* s_IMGUIClasses = nullptr;

// The quiet lookup, for classes whose absence is not reported. Require below logs a message when
// the type is missing; both leave a null handle.
ScriptingClass* Find(const char* name)
{
    return FindScriptingClass(kAssembly, kNamespace, name);
}
ScriptingClass* Require(const char* name)
{
    return RequireScriptingClass(kAssembly, kNamespace, name);
}
ScriptingMethod RequireMethod(const char* className, const char* method)
{
    return RequireScriptingMethod(kAssembly, kNamespace, className, method);
}

template <class Table> Table* NewTable()
{
    return VANTO_NEW(Table, kMemScriptManager)();
}
// Takes the pointer by reference so that it can be nulled: a builder returns early on a non-null
// pointer and would otherwise leave the freed table in place after a reload.
template <class Table> void FreeTable(Table*& table)
{
    VantoDelete(table, kMemScriptManager);
    table = nullptr;
}

void BuildTextClasses()
{
    // Runs both on first use and as a reload callback, so a table that exists already is kept and
    // not leaked by building another.
    if (s_TextClasses != nullptr)
        return;
    TextScriptingClasses* table = NewTable<TextScriptingClasses>();
    table->characterInfo = Find("CharacterInfo");
    table->fontInvokeTextureRebuilt = RequireMethod("Font", "InvokeTextureRebuilt_Internal");
    table->textGenerator = Find("TextGenerator");
    table->uiCharInfo = Find("UICharInfo");
    table->uiLineInfo = Find("UILineInfo");
    table->uiVertex = Find("UIVertex");
    // Stored only once the entries are filled in, so the global does not point at a half-built
    // table.
    s_TextClasses = table;
}
void ReleaseTextClasses()
{
    FreeTable(s_TextClasses);
}

void BuildCanvasClasses()
{
    if (s_CanvasClasses != nullptr)
        return;
    CanvasScriptingClasses* table = NewTable<CanvasScriptingClasses>();
    table->sendWillRenderCanvases = RequireMethod("Canvas", "SendWillRenderCanvases");
    s_CanvasClasses = table;
}
void ReleaseCanvasClasses()
{
    FreeTable(s_CanvasClasses);
}

void BuildIMGUIClasses()
{
    if (s_IMGUIClasses != nullptr)
        return;
    IMGUIScriptingClasses* table = NewTable<IMGUIScriptingClasses>();
    table->eventInternalMakeMasterEventCurrent = RequireMethod("Event", "Internal_MakeMasterEventCurrent");
    table->guiCallWindowDelegate = RequireMethod("GUI", "CallWindowDelegate");
    table->guiContent = Require("GUIContent");
    // Without the class there is nothing to search for fields, and the three handles keep their
    // null defaults.
    if (table->guiContent != nullptr)
    {
        table->guiContentText = ScriptingClassGetFieldByName(table->guiContent, "m_Text");
        table->guiContentImage = ScriptingClassGetFieldByName(table->guiContent, "m_Image");
        table->guiContentTooltip = ScriptingClassGetFieldByName(table->guiContent, "m_Tooltip");
    }
    table->guiSkin = Require("GUISkin");
    table->guiStyle = Require("GUIStyle");
    table->guiLayoutUtilityRemoveCache = RequireMethod("GUILayoutUtility", "RemoveCache");
    table->guiTargetAttributeGetGUITargetAttrValue = RequireMethod("GUITargetAttribute", "GetGUITargetAttrValue");
    table->guiUtilityEndGUIFromException = RequireMethod("GUIUtility", "EndGUIFromException");
    table->guiUtilityBeginGUI = RequireMethod("GUIUtility", "BeginGUI");
    table->guiUtilityEndGUI = RequireMethod("GUIUtility", "EndGUI");
    // Looked up quietly, unlike the other classes of this table.
    table->rectOffset = Find("RectOffset");
    table->sliderState = Require("SliderState");
    s_IMGUIClasses = table;
}
void ReleaseIMGUIClasses()
{
    FreeTable(s_IMGUIClasses);
}

// `table` must be the very global that `build` fills and `release` clears: the reference is read
// again after the build, which is how the new table reaches the return statement.
template <class Table> const Table* GetTable(Table*& table, void (*build)(), void (*release)())
{
    if (table != nullptr)
        return table;
    build();
    // Reached only when the table was missing. After a reload the callback has normally rebuilt
    // it, so the early return above is taken and nothing is registered again.
    RegisterScriptingReloadCallbacks(build, release);
    return table;
}
} // namespace

const TextScriptingClasses* GetTextScriptingClasses()
{
    return GetTable(s_TextClasses, &BuildTextClasses, &ReleaseTextClasses);
}

const CanvasScriptingClasses* GetCanvasScriptingClasses()
{
    return GetTable(s_CanvasClasses, &BuildCanvasClasses, &ReleaseCanvasClasses);
}

const IMGUIScriptingClasses* GetIMGUIScriptingClasses()
{
    return GetTable(s_IMGUIClasses, &BuildIMGUIClasses, &ReleaseIMGUIClasses);
}
