/*
 * Replaces the GUI natives with functions that read and write plain C++ records. The init fakes
 * append a record to a pool and store its address in the managed object's m_Ptr; later fakes cast
 * that pointer back to reach the same record. Whatever belongs to the pass as a whole, such as
 * answers to give and calls to count, is in s_Fake. A test derives from IMGUIFakeTest, whose SetUp
 * registers the functions and resets s_Fake, then sets values through StyleOf, EventOf, OffsetsOf
 * or s_Fake, runs GUI code and checks what was recorded.
 */
#pragma once

// The immediate-mode GUI's natives as the fake tests see them: styles that keep their values, measure
// fixed sizes and record what they drew, the master event, rect offsets, and the pass's ids, colour,
// labels, buttons and screen. Registered once for the whole program: every test file of the GUI
// includes this header. Native records live in pools that are never emptied: handles made by one test
// (the shared empty style, the master event) may still point into them in a later one.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace imguifakes
{
using scriptingapifakes::s_FakeEngine;
using scriptrt::String;
using VantoEngine::Color;
using VantoEngine::Event;
using VantoEngine::GUI;
using VantoEngine::GUIContent;
using VantoEngine::GUISkin;
using VantoEngine::GUIStyle;
using VantoEngine::GUIStyleState;
using VantoEngine::GUIUtility;
using VantoEngine::Rect;
using VantoEngine::RectOffset;
using VantoEngine::Vector2;

// Used both as a record of its own behind a RectOffset and as a member of FakeStyle, so OffsetsOf
// works the same on a pointer to either.
struct FakeOffsets
{
    int32_t left = 0, right = 0, top = 0, bottom = 0;
};
// Like FakeOffsets, either stands alone in its pool or lies inside a FakeStyle.
struct FakeState
{
    Color textColor;
};
// What a GUIStyle's m_Ptr points to. StyleInitCopy copies it whole, so a new field added here is
// carried over to copied styles without further work.
struct FakeStyle
{
    std::string name;
    float fixedWidth = 0.0f, fixedHeight = 0.0f, lineHeight = 0.0f;
    // nullName makes the name getter return a null string, which an empty name does not: that one
    // gives an empty string.
    bool wordWrap = false, stretchHeight = false, stretchWidth = true, nullName = false;
    // What the measuring natives answer: a fixed size, a width range, and a text area that wraps to
    // area / width lines' height (0: the size's height whatever the width).
    Vector2 size;
    float minWidth = 0.0f, maxWidth = 0.0f, wrapArea = 0.0f;
    int32_t imagePosition = 0;
    // Indexed directly by the native's state index with no range check, so valid indexes run from
    // 0 to kStateCount - 1.
    FakeState states[GUIStyle::kStateCount];
    // Indexed the same way by StyleOffsetPtr and StyleAssignOffset; valid indexes are 0 to 3.
    FakeOffsets offsets[4];
};
struct FakeEvent
{
    // used is a count and not a flag, so a test can tell an event consumed twice from one consumed
    // once.
    int32_t type = 0, keyCode = 0, modifiers = 0, displayIndex = -1, used = 0;
    char16_t character = 0;
    Vector2 mouse;
};
// One record type for style draws, labels and buttons. The label and button fakes have no control
// id to store and leave it 0. To find out which style drew, compare style with that GUIStyle's
// m_Ptr.
struct FakeDraw
{
    void* style = nullptr;
    Rect position;
    int32_t controlID = 0;
};

// Deques because appending at the end never moves existing elements. The addresses held in m_Ptr
// therefore stay valid as the pools grow, which a vector would not guarantee.
inline std::deque<FakeOffsets> s_OffsetPool;
inline std::deque<FakeState> s_StatePool;
inline std::deque<FakeStyle> s_StylePool;
inline std::deque<FakeEvent> s_EventPool;

// Per-test state; a static object, so its managed references are collector roots.
struct IMGUIFakeEngine
{
    // The cleanup fakes only note the address here and release nothing, so a record can still be
    // read after its cleanup, and cleaning it up twice shows as two equal entries.
    std::vector<void*> freedOffsets, freedStates, freedStyles;
    std::vector<FakeDraw> draws;
    std::vector<Color> cursorColors;
    std::vector<VantoEngine::Internal_DrawWithTextSelectionArguments> selectionDraws;
    void* nativeEvent = nullptr;
    float flashOffset = 0.0f, platformFlashSpeed = 0.53f;
    // A depth of 1 counts as being inside a pass, so CheckInGUIPass succeeds by default. Set it to
    // 0 to get its ArgumentException.
    int32_t guiDepth = 1, hotControl = 0, keyboardControl = 0, repaintRequests = 0;
    bool changed = false, usePageScrollbars = false;
    String* copyBuffer = nullptr;
    GUISkin* defaultSkin = nullptr;
    // Holds the mode of the latest default skin request. The starting value differs from 0, the
    // initial s_SkinMode, so a request with mode 0 can be told from no request.
    int32_t defaultSkinMode = -1;
    // The pass: ids handed out in order from 1, what asked for them, and the engine's end of pass.
    int32_t nextControlID = 1;
    // Filled by both forms of GetControlID, while idRects is filled by the rectangle form alone,
    // so their indexes need not line up. A plain call followed by a rectangle call gives ids 1 and
    // 2, two hints and one rectangle, and idRects[0] belongs to idHints[1].
    std::vector<int32_t> idHints;
    std::vector<Rect> idRects; // of the rectangle form
    // EndGUI adds one whether or not its work raised, and EndGUIFromException adds one only when
    // it returns true.
    int32_t exits = 0;
    float pixelsPerPoint = 1.0f;
    int32_t screenWidth = 1000, screenHeight = 800;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = true;
    std::vector<FakeDraw> labels, buttons; // DoLabel / DoButton: style pointer and rectangle
    bool buttonClicked = false;
    std::vector<Vector2> constraints; // CalcSizeWithConstraints, in call order
    int32_t minMaxWidthCalls = 0;
    VantoEngine::Material* blendMaterial = nullptr;
    VantoEngine::Material* blitMaterial = nullptr;
};
inline IMGUIFakeEngine s_Fake;

// The cast is unchecked: the style needs an m_Ptr set by StyleInit or StyleInitCopy. The result is
// a reference, so a test can assign through it to set what the natives will answer.
inline FakeStyle& StyleOf(GUIStyle* style)
{
    return *static_cast<FakeStyle*>(style->m_Ptr);
}
inline FakeEvent& EventOf(Event* event)
{
    return *static_cast<FakeEvent*>(event->m_Ptr);
}
inline FakeOffsets& OffsetsOf(RectOffset* offsets)
{
    return *static_cast<FakeOffsets*>(offsets->m_Ptr);
}

namespace natives
{
// Only displayIndex is taken from the caller; the other fields keep the defaults of FakeEvent.
inline void EventInit(Event* self, int32_t displayIndex)
{
    s_EventPool.emplace_back().displayIndex = displayIndex;
    self->m_Ptr = &s_EventPool.back();
}
// Records nothing, unlike the other cleanup fakes, and the event's record stays readable.
inline void EventCleanup(Event*) {}
inline void EventMouse(Event* self, Vector2* out)
{
    *out = EventOf(self).mouse;
}
inline void EventSetDisplay(Event* self, int32_t value)
{
    EventOf(self).displayIndex = value;
}
inline void EventSetNative(void* native)
{
    s_Fake.nativeEvent = native;
}
inline int32_t EventType(Event* self)
{
    return EventOf(self).type;
}
// Ignores the control id, so the hot and keyboard controls do not filter the type here. Every
// control sees the raw type of the event.
inline int32_t EventTypeForControl(Event* self, int32_t)
{
    return EventOf(self).type;
}
inline int32_t EventKeyCode(Event* self)
{
    return EventOf(self).keyCode;
}
inline int32_t EventModifiers(Event* self)
{
    return EventOf(self).modifiers;
}
inline char16_t EventCharacter(Event* self)
{
    return EventOf(self).character;
}
// The same command name for every event, whatever its type.
inline String* EventCommandName(Event*)
{
    return scriptrt::StringNew("Copy");
}
// Counts the call and leaves the type alone, so code that reads the type after using the event
// still sees the original one.
inline void EventUse(Event* self)
{
    ++EventOf(self).used;
}

inline void OffsetInit(RectOffset* self)
{
    self->m_Ptr = &s_OffsetPool.emplace_back();
}
inline void OffsetCleanup(RectOffset* self)
{
    s_Fake.freedOffsets.push_back(self->m_Ptr);
}
// The field is a template argument because registration takes a plain function address. Each
// instantiation is a separate function bound to one field, with nothing to capture.
template <int32_t FakeOffsets::*Member> inline int32_t OffsetGet(RectOffset* self)
{
    return OffsetsOf(self).*Member;
}
template <int32_t FakeOffsets::*Member> inline void OffsetSet(RectOffset* self, int32_t value)
{
    OffsetsOf(self).*Member = value;
}
// The sums wrap as a managed integer sum does.
inline int32_t OffsetSum(int32_t a, int32_t b)
{
    // Adding as unsigned avoids the undefined behaviour of signed overflow. For example,
    // 2147483647 + 1 comes out as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t OffsetHorizontal(RectOffset* self)
{
    return OffsetSum(OffsetsOf(self).left, OffsetsOf(self).right);
}
inline int32_t OffsetVertical(RectOffset* self)
{
    return OffsetSum(OffsetsOf(self).top, OffsetsOf(self).bottom);
}

inline void StyleInit(GUIStyle* self)
{
    self->m_Ptr = &s_StylePool.emplace_back();
}
inline void StyleInitCopy(GUIStyle* self, GUIStyle* other)
{
    // The source lies in the same pool. Appending to a deque leaves references to its elements
    // valid, so it can be copied straight into the new element.
    self->m_Ptr = &s_StylePool.emplace_back(StyleOf(other));
}
inline void StyleCleanup(GUIStyle* self)
{
    s_Fake.freedStyles.push_back(self->m_Ptr);
}
inline String* StyleName(GUIStyle* self)
{
    return StyleOf(self).nullName ? nullptr : scriptrt::StringNew(StyleOf(self).name.c_str());
}
inline void StyleSetName(GUIStyle* self, String* value)
{
    // Does not touch nullName: while that flag is set the getter goes on returning null, even
    // after a new name is assigned.
    StyleOf(self).name = scriptrt::StringToUTF8(value);
}
template <class T, T FakeStyle::*Member> inline T StyleGet(GUIStyle* self)
{
    return StyleOf(self).*Member;
}
template <class T, T FakeStyle::*Member> inline void StyleSet(GUIStyle* self, T value)
{
    StyleOf(self).*Member = value;
}
// Hands out an address inside the style's own record, not a copy. A write through it, such as
// StateSetTextColor makes, changes the style directly.
inline void StyleStatePtr(GUIStyle* self, int32_t index, void** out)
{
    *out = &StyleOf(self).states[index];
}
inline void StyleAssignState(GUIStyle* self, int32_t index, void* source)
{
    // Copies the values, so later changes to the source state do not reach the style.
    StyleOf(self).states[index] = *static_cast<FakeState*>(source);
}
inline void StyleOffsetPtr(GUIStyle* self, int32_t index, void** out)
{
    *out = &StyleOf(self).offsets[index];
}
inline void StyleAssignOffset(GUIStyle* self, int32_t index, void* source)
{
    StyleOf(self).offsets[index] = *static_cast<FakeOffsets*>(source);
}
inline float StyleLineHeight(void* style)
{
    return static_cast<FakeStyle*>(style)->lineHeight;
}
inline void StyleSetDefaultFont(VantoEngine::Font*) {}
// Styles have no font in these tests: the setters drop what they are given and both registered
// getters answer null.
inline VantoEngine::Font* StyleFont(GUIStyle*)
{
    return nullptr;
}
inline void StyleSetFont(GUIStyle*, VantoEngine::Font*) {}
inline void StyleDraw2(void* style, const Rect* position, GUIContent*, int32_t controlID, bool)
{
    // The rectangle is copied because the pointer is only good for the length of the call. The
    // content and the final flag are not recorded.
    s_Fake.draws.push_back({style, *position, controlID});
}
inline float StyleFlashOffset()
{
    return s_Fake.flashOffset;
}
inline void StyleDrawCursor(void*, const Rect*, GUIContent*, int32_t, const Color* color)
{
    // Only the colour is kept, so the vector's size tells how many times a cursor was drawn.
    s_Fake.cursorColors.push_back(*color);
}
inline void StyleDrawWithSelection(GUIContent*, VantoEngine::Internal_DrawWithTextSelectionArguments* arguments)
{
    s_Fake.selectionDraws.push_back(*arguments);
}
inline VantoEngine::Texture* StateBackground(GUIStyleState*)
{
    return nullptr;
}
inline void StateInit(GUIStyleState* self)
{
    self->m_Ptr = &s_StatePool.emplace_back();
}
inline void StateCleanup(GUIStyleState* self)
{
    s_Fake.freedStates.push_back(self->m_Ptr);
}
inline void StateSetTextColor(GUIStyleState* self, const Color* color)
{
    static_cast<FakeState*>(self->m_Ptr)->textColor = *color;
}

inline float SettingsFlashSpeed()
{
    return s_Fake.platformFlashSpeed;
}
inline void GUISetChanged(bool value)
{
    s_Fake.changed = value;
}
inline bool GUIUsePageScrollbars()
{
    return s_Fake.usePageScrollbars;
}
inline void GUIRepaint()
{
    ++s_Fake.repaintRequests;
}
inline int32_t UtilityHot()
{
    return s_Fake.hotControl;
}
inline void UtilitySetHot(int32_t value)
{
    s_Fake.hotControl = value;
}
inline int32_t UtilityKeyboard()
{
    return s_Fake.keyboardControl;
}
inline String* UtilityCopyBuffer()
{
    return s_Fake.copyBuffer;
}
inline void UtilitySetCopyBuffer(String* value)
{
    s_Fake.copyBuffer = value;
}
inline GUISkin* UtilityDefaultSkin(int32_t mode)
{
    s_Fake.defaultSkinMode = mode;
    return s_Fake.defaultSkin;
}
inline int32_t UtilityDepth()
{
    return s_Fake.guiDepth;
}

// Answers the style's fixed size whatever the constraints are, even one larger than they allow.
// The constraints are stored so that a test can check what was passed.
inline void StyleCalcSizeWithConstraints(void* style, GUIContent*, const Vector2* constraints, Vector2* size)
{
    s_Fake.constraints.push_back(*constraints);
    *size = static_cast<FakeStyle*>(style)->size;
}
inline float StyleCalcHeight(void* style, GUIContent*, float width)
{
    const FakeStyle& fake = *static_cast<FakeStyle*>(style);
    // With wrapArea 2000, a width of 100 gives a height of 20 and a width of 50 gives 40. A zero
    // or negative width falls back to size.y, which also keeps the division away from zero.
    return fake.wrapArea != 0.0f && width > 0.0f ? fake.wrapArea / width : fake.size.y;
}
// Writes both results unconditionally, so neither pointer may be null.
inline void StyleCalcMinMaxWidth(void* style, GUIContent*, float* minWidth, float* maxWidth)
{
    ++s_Fake.minMaxWidthCalls;
    *minWidth = static_cast<FakeStyle*>(style)->minWidth;
    *maxWidth = static_cast<FakeStyle*>(style)->maxWidth;
}
inline void GUIGetColor(Color* out)
{
    *out = s_Fake.color;
}
inline void GUISetColor(const Color* value)
{
    s_Fake.color = *value;
}
inline bool GUIGetEnabled()
{
    return s_Fake.enabled;
}
inline void GUISetEnabled(bool value)
{
    s_Fake.enabled = value;
}
inline void GUIDoLabel(const Rect* position, GUIContent*, void* style)
{
    s_Fake.labels.push_back({style, *position, 0});
}
// Every button reports the same buttonClicked value. If a test draws several buttons with it set,
// all of them count as clicked.
inline bool GUIDoButton(const Rect* position, GUIContent*, void* style)
{
    s_Fake.buttons.push_back({style, *position, 0});
    return s_Fake.buttonClicked;
}
inline VantoEngine::Material* GUIBlendMaterial()
{
    return s_Fake.blendMaterial;
}
inline VantoEngine::Material* GUIBlitMaterial()
{
    return s_Fake.blitMaterial;
}
inline float UtilityPixelsPerPoint()
{
    return s_Fake.pixelsPerPoint;
}
// The focus type is ignored. The post-increment returns the current number first, so a fresh test
// gets 1, then 2, and the rectangle form draws from the same sequence.
inline int32_t UtilityControlID(int32_t hint, VantoEngine::FocusType)
{
    s_Fake.idHints.push_back(hint);
    return s_Fake.nextControlID++;
}
inline int32_t UtilityControlIDWithRect(int32_t hint, VantoEngine::FocusType, const Rect* rect)
{
    s_Fake.idHints.push_back(hint);
    s_Fake.idRects.push_back(*rect);
    return s_Fake.nextControlID++;
}
inline void UtilityExitGUI()
{
    ++s_Fake.exits;
}
inline int32_t ScreenWidth()
{
    return s_Fake.screenWidth;
}
inline int32_t ScreenHeight()
{
    return s_Fake.screenHeight;
}
} // namespace natives

// Binds each fake to the native's class and method name, written without the parameter list. Two
// names may share one function where the answer is the same.
inline void InstallIMGUIFakes()
{
    using namespace natives;
    // The cast to void* discards the function type, so the compiler cannot catch a mismatch. Each
    // fake's parameters and return type have to agree with the InternalCall that uses the name: a
    // managed Rect&, for instance, must be a const Rect* in the fake.
    const auto add = [](const char* name, auto function)
    { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
    add("VantoEngine.Event::Init", &EventInit);
    add("VantoEngine.Event::Cleanup", &EventCleanup);
    add("VantoEngine.Event::Internal_GetMousePosition", &EventMouse);
    add("VantoEngine.Event::set_displayIndex", &EventSetDisplay);
    add("VantoEngine.Event::Internal_SetNativeEvent", &EventSetNative);
    add("VantoEngine.Event::get_type", &EventType);
    // Shares the function of get_type, so the two never differ, not even after the event was used.
    add("VantoEngine.Event::get_rawType", &EventType);
    add("VantoEngine.Event::GetTypeForControl", &EventTypeForControl);
    add("VantoEngine.Event::get_keyCode", &EventKeyCode);
    add("VantoEngine.Event::get_modifiers", &EventModifiers);
    add("VantoEngine.Event::get_character", &EventCharacter);
    add("VantoEngine.Event::get_commandName", &EventCommandName);
    add("VantoEngine.Event::Internal_Use", &EventUse);
    add("VantoEngine.RectOffset::Init", &OffsetInit);
    add("VantoEngine.RectOffset::Cleanup", &OffsetCleanup);
    add("VantoEngine.RectOffset::get_left", &OffsetGet<&FakeOffsets::left>);
    add("VantoEngine.RectOffset::set_left", &OffsetSet<&FakeOffsets::left>);
    add("VantoEngine.RectOffset::get_right", &OffsetGet<&FakeOffsets::right>);
    add("VantoEngine.RectOffset::set_right", &OffsetSet<&FakeOffsets::right>);
    add("VantoEngine.RectOffset::get_top", &OffsetGet<&FakeOffsets::top>);
    add("VantoEngine.RectOffset::set_top", &OffsetSet<&FakeOffsets::top>);
    add("VantoEngine.RectOffset::get_bottom", &OffsetGet<&FakeOffsets::bottom>);
    add("VantoEngine.RectOffset::set_bottom", &OffsetSet<&FakeOffsets::bottom>);
    add("VantoEngine.RectOffset::get_horizontal", &OffsetHorizontal);
    add("VantoEngine.RectOffset::get_vertical", &OffsetVertical);
    add("VantoEngine.GUIStyle::Init", &StyleInit);
    add("VantoEngine.GUIStyle::InitCopy", &StyleInitCopy);
    add("VantoEngine.GUIStyle::Cleanup", &StyleCleanup);
    add("VantoEngine.GUIStyle::get_name", &StyleName);
    add("VantoEngine.GUIStyle::set_name", &StyleSetName);
    add("VantoEngine.GUIStyle::get_fixedWidth", &StyleGet<float, &FakeStyle::fixedWidth>);
    add("VantoEngine.GUIStyle::set_fixedWidth", &StyleSet<float, &FakeStyle::fixedWidth>);
    add("VantoEngine.GUIStyle::get_fixedHeight", &StyleGet<float, &FakeStyle::fixedHeight>);
    add("VantoEngine.GUIStyle::set_fixedHeight", &StyleSet<float, &FakeStyle::fixedHeight>);
    add("VantoEngine.GUIStyle::get_wordWrap", &StyleGet<bool, &FakeStyle::wordWrap>);
    add("VantoEngine.GUIStyle::set_wordWrap", &StyleSet<bool, &FakeStyle::wordWrap>);
    add("VantoEngine.GUIStyle::get_stretchHeight", &StyleGet<bool, &FakeStyle::stretchHeight>);
    add("VantoEngine.GUIStyle::set_stretchHeight", &StyleSet<bool, &FakeStyle::stretchHeight>);
    add("VantoEngine.GUIStyle::get_imagePosition", &StyleGet<int32_t, &FakeStyle::imagePosition>);
    add("VantoEngine.GUIStyle::set_imagePosition", &StyleSet<int32_t, &FakeStyle::imagePosition>);
    add("VantoEngine.GUIStyle::INTERNAL_CALL_GetStyleStatePtr", &StyleStatePtr);
    add("VantoEngine.GUIStyle::AssignStyleState", &StyleAssignState);
    add("VantoEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr", &StyleOffsetPtr);
    add("VantoEngine.GUIStyle::AssignRectOffset", &StyleAssignOffset);
    add("VantoEngine.GUIStyle::Internal_GetLineHeight", &StyleLineHeight);
    add("VantoEngine.GUIStyle::SetDefaultFont", &StyleSetDefaultFont);
    add("VantoEngine.GUIStyle::GetFontInternalDuringLoadingThread", &StyleFont);
    add("VantoEngine.GUIStyle::GetFontInternal", &StyleFont);
    add("VantoEngine.GUIStyle::SetFontInternal", &StyleSetFont);
    add("VantoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &StyleDraw2);
    add("VantoEngine.GUIStyle::Internal_GetCursorFlashOffset", &StyleFlashOffset);
    add("VantoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", &StyleDrawCursor);
    add("VantoEngine.GUIStyle::Internal_DrawWithTextSelection", &StyleDrawWithSelection);
    add("VantoEngine.GUIStyleState::Init", &StateInit);
    add("VantoEngine.GUIStyleState::Cleanup", &StateCleanup);
    add("VantoEngine.GUIStyleState::GetBackgroundInternal", &StateBackground);
    add("VantoEngine.GUIStyleState::GetBackgroundInternalFromDeserialization", &StateBackground);
    add("VantoEngine.GUIStyleState::INTERNAL_set_textColor", &StateSetTextColor);
    add("VantoEngine.GUISettings::Internal_GetCursorFlashSpeed", &SettingsFlashSpeed);
    add("VantoEngine.GUI::set_changed", &GUISetChanged);
    add("VantoEngine.GUI::get_usePageScrollbars", &GUIUsePageScrollbars);
    add("VantoEngine.GUI::InternalRepaintEditorWindow", &GUIRepaint);
    add("VantoEngine.GUIUtility::Internal_GetHotControl", &UtilityHot);
    add("VantoEngine.GUIUtility::Internal_SetHotControl", &UtilitySetHot);
    add("VantoEngine.GUIUtility::get_keyboardControl", &UtilityKeyboard);
    add("VantoEngine.GUIUtility::get_systemCopyBuffer", &UtilityCopyBuffer);
    add("VantoEngine.GUIUtility::set_systemCopyBuffer", &UtilitySetCopyBuffer);
    add("VantoEngine.GUIUtility::Internal_GetDefaultSkin", &UtilityDefaultSkin);
    add("VantoEngine.GUIUtility::Internal_GetGUIDepth", &UtilityDepth);
    add("VantoEngine.GUIStyle::get_stretchWidth", &StyleGet<bool, &FakeStyle::stretchWidth>);
    add("VantoEngine.GUIStyle::set_stretchWidth", &StyleSet<bool, &FakeStyle::stretchWidth>);
    add("VantoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints", &StyleCalcSizeWithConstraints);
    add("VantoEngine.GUIStyle::Internal_CalcHeight", &StyleCalcHeight);
    add("VantoEngine.GUIStyle::Internal_CalcMinMaxWidth", &StyleCalcMinMaxWidth);
    add("VantoEngine.GUI::INTERNAL_get_color", &GUIGetColor);
    add("VantoEngine.GUI::INTERNAL_set_color", &GUISetColor);
    add("VantoEngine.GUI::get_enabled", &GUIGetEnabled);
    add("VantoEngine.GUI::set_enabled", &GUISetEnabled);
    add("VantoEngine.GUI::INTERNAL_CALL_DoLabel", &GUIDoLabel);
    add("VantoEngine.GUI::INTERNAL_CALL_DoButton", &GUIDoButton);
    add("VantoEngine.GUI::get_blendMaterial", &GUIBlendMaterial);
    add("VantoEngine.GUI::get_blitMaterial", &GUIBlitMaterial);
    add("VantoEngine.GUIUtility::Internal_GetPixelsPerPoint", &UtilityPixelsPerPoint);
    add("VantoEngine.GUIUtility::GetControlID", &UtilityControlID);
    add("VantoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2", &UtilityControlIDWithRect);
    add("VantoEngine.GUIUtility::Internal_ExitGUI", &UtilityExitGUI);
    add("VantoEngine.Screen::get_width", &ScreenWidth);
    add("VantoEngine.Screen::get_height", &ScreenHeight);
}

// Base for the GUI tests. Clearing happens on both sides of a test, so one neither inherits
// recorded calls nor leaves its settings behind; only the native pools carry over.
class IMGUIFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the GUI fakes exist only
        // within its lifetime.
        ScriptingApiFakeTest::SetUp();
        InstallIMGUIFakes();
        s_Fake = IMGUIFakeEngine{};
        // The skin and style classes keep statics of their own that resetting s_Fake does not
        // reach, so they are cleared separately.
        GUISkin::ClearStatics();
        GUIStyle::ClearStaticCache();
    }
    void TearDown() override
    {
        // Takes away a clock override that a test may have set, so it cannot leak into the next
        // one. With none set, this changes nothing.
        scriptrt::SetDateTimeNowOverride(nullptr);
        // Also lets go of the managed objects held here, such as the copy buffer, default skin and
        // materials, before the base fixture is torn down.
        s_Fake = IMGUIFakeEngine{};
        ScriptingApiFakeTest::TearDown();
    }

    // The master event, current, with the given type and mouse position.
    static Event* CurrentEvent(int32_t type, Vector2 mouse = {})
    {
        Event::Internal_MakeMasterEventCurrent(0);
        Event* event = Event::get_current();
        // The master event can be the same object as in an earlier call or test, so its record is
        // reset before the new values go in. This also returns used to 0 and displayIndex to -1.
        EventOf(event) = FakeEvent{};
        EventOf(event).type = type;
        EventOf(event).mouse = mouse;
        return event;
    }
    static GUISkin* CurrentSkin()
    {
        // Each call makes a new skin and sets it as the current one. BeginGUI sets the skin to
        // null, so a test that runs BeginGUI afterwards loses this choice.
        GUISkin* skin = GUISkin::New();
        GUI::set_skin(skin);
        return skin;
    }
    static String* S(const char* text) { return scriptrt::StringNew(text); }
    static std::string U(String* text) { return scriptrt::StringToUTF8(text); }
};
} // namespace imguifakes
