#pragma once

// Classes and methods of "VantoEngine.dll" (namespace "VantoEngine") that text rendering, the canvas
// and the immediate-mode GUI call or create, looked up once per load of the scripting domain. Each
// getter builds its table on first use and arranges for it to be freed before the domain unloads
// and built again after the next load. Main thread only.

#include "Runtime/Scripting/ScriptingObject.h"

struct TextScriptingClasses
{
    ScriptingClass* characterInfo = nullptr;
    ScriptingMethod fontInvokeTextureRebuilt;
    ScriptingClass* textGenerator = nullptr;
    ScriptingClass* uiCharInfo = nullptr;
    ScriptingClass* uiLineInfo = nullptr;
    ScriptingClass* uiVertex = nullptr;
};

struct CanvasScriptingClasses
{
    ScriptingMethod sendWillRenderCanvases;
};

struct IMGUIScriptingClasses
{
    ScriptingMethod eventInternalMakeMasterEventCurrent;
    ScriptingMethod guiCallWindowDelegate;
    // VantoEngine.GUIContent and the fields the GUI's natives read (text, image, tooltip).
    ScriptingClass* guiContent = nullptr;
    ScriptingField* guiContentText = nullptr;
    ScriptingField* guiContentImage = nullptr;
    ScriptingField* guiContentTooltip = nullptr;
    ScriptingClass* guiSkin = nullptr;
    ScriptingClass* guiStyle = nullptr;
    ScriptingMethod guiLayoutUtilityRemoveCache;
    ScriptingMethod guiTargetAttributeGetGUITargetAttrValue;
    ScriptingMethod guiUtilityEndGUIFromException;
    ScriptingMethod guiUtilityBeginGUI;
    ScriptingMethod guiUtilityEndGUI;
    ScriptingClass* rectOffset = nullptr;
    ScriptingClass* sliderState = nullptr;
};

// A missing entry stays empty; the lookup has logged it and the user copes with the empty handle.
const TextScriptingClasses* GetTextScriptingClasses();
const CanvasScriptingClasses* GetCanvasScriptingClasses();
const IMGUIScriptingClasses* GetIMGUIScriptingClasses();
