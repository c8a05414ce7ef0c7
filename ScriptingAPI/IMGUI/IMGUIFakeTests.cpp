// The immediate-mode GUI's building blocks over fake natives: the event, styles and their states, the
// skin's style table, rect offsets, the slider handler and the text editor. The fake style measures
// nothing itself; it keeps its values and records what it was asked to draw.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/IMGUIFakeEngine.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/IMGUI/SliderHandler.h"
#include "ScriptingAPI/IMGUI/TextEditor.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace imguifaketests
{
using namespace imguifakes;
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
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
using VantoEngine::SliderHandler;
using VantoEngine::SliderState;
using VantoEngine::TextEditor;
using VantoEngine::Vector2;

// ---- Event ----------------------------------------------------------------------------------------

TEST_F(IMGUIFakeTest, EventKindsByType)
{
    // One event is reused for all fifteen kinds: EventOf gives the fake state behind it, so each
    // pass only rewrites the type. Types 4 and 5 count as keys and 0 to 3 as mouse events; from 6
    // up both answers must be false.
    Event* event = Event::New();
    for (int32_t type = 0; type <= 14; ++type)
    {
        EventOf(event).type = type;
        EXPECT_EQ(type == 4 || type == 5, event->get_isKey()) << type;
        EXPECT_EQ(type >= 0 && type <= 3, event->get_isMouse()) << type;
    }
}

TEST_F(IMGUIFakeTest, EqualsIgnoresModifierBit0x20Only)
{
    Event* a = Event::New();
    Event* b = Event::New();
    // The fields in order are type, key code, modifiers, two that stay zero here, the character
    // and the mouse position. Modifiers 0x01 and 0x21 differ only in bit 0x20, so the events are
    // equal.
    EventOf(a) = {Event::kKeyDown, 65, 0x01, 0, 0, 0, {}};
    EventOf(b) = {Event::kKeyDown, 65, 0x21, 0, 0, 0, {}};
    EXPECT_TRUE(a->Equals(b));
    // Dropping bit 0x01 is a real difference, so the mask covers no more than 0x20. The modifiers
    // are put back before the key code changes, so that each inequality has a single cause.
    EventOf(b).modifiers = 0x00;
    EXPECT_FALSE(a->Equals(b));
    EventOf(b).modifiers = 0x01;
    EventOf(b).keyCode = 66;
    EXPECT_FALSE(a->Equals(b));
    // Mouse events compare positions within the vector's tolerance.
    EventOf(a) = {0, 0, 0, 0, 0, 0, {3.0f, 4.0f}};
    // 4.000001f is stored as a float slightly above 4, so an exact comparison of the coordinates
    // would fail here.
    EventOf(b) = {0, 0, 0, 0, 0, 0, {3.0f, 4.000001f}};
    EXPECT_TRUE(a->Equals(b));
    // Two layout passes are only equal to themselves.
    EventOf(a) = {Event::kLayout, 0, 0, 0, 0, 0, {}};
    EventOf(b) = {Event::kLayout, 0, 0, 0, 0, 0, {}};
    EXPECT_FALSE(a->Equals(b));
    EXPECT_TRUE(a->Equals(a));
    EXPECT_FALSE(a->Equals(nullptr));
    // An object of another class compares unequal rather than raising, just as null does.
    EXPECT_FALSE(a->Equals(GUIContent::New()));
}

TEST_F(IMGUIFakeTest, KeyHashUsesTheLow16BitsOfTheKeyCode)
{
    Event* event = Event::New();
    // The low half of 0x10041 is 0x41, which is 65, so the hash is 65 * 37 = 2405, and or-ing in
    // modifier 2 gives 2407. The set bit above the low 16 must not show in the result.
    EventOf(event) = {Event::kKeyDown, 0x10041, 0x2, 0, 0, 0, {}};
    EXPECT_EQ((0x41 * 37) | 0x2, event->GetHashCode());
    // An event that is neither key nor mouse starts from 1, giving 37. Modifier 4 is or-ed in, but
    // 37 is 32 + 4 + 1 and has that bit already, so the hash stays 37.
    EventOf(event) = {Event::kLayout, 0, 0x4, 0, 0, 0, {}};
    EXPECT_EQ(37 | 0x4, event->GetHashCode());
    // A large mouse hash wraps instead of overflowing.
    EventOf(event) = {0, 0, 0, 0, 0, 0, {1.0e30f, -7.5f}};
    // The expected value is multiplied as unsigned because signed overflow is undefined in C++;
    // the cast back gives the wrapped 32-bit number. No modifiers enter a mouse hash here.
    const auto expected = static_cast<int32_t>(static_cast<uint32_t>(Vector2{1.0e30f, -7.5f}.GetHashCode()) * 37u);
    EXPECT_EQ(expected, event->GetHashCode());
}

// Log type 2 is the warning. The used counter rises in both calls, while the log count stays at
// one after the second, which shows that only the layout pass complains.
TEST_F(IMGUIFakeTest, UseInTheLayoutPassWarnsAndStillUses)
{
    Event* event = CurrentEvent(Event::kLayout);
    event->Use();
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ(2, s_FakeEngine.logs[0].logType);
    EXPECT_NE(std::string::npos, s_FakeEngine.logs[0].text.find("type Layout"));
    EXPECT_EQ(1, EventOf(event).used);
    EventOf(event).type = Event::kMouseDown;
    event->Use();
    EXPECT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ(2, EventOf(event).used);
}

// Making the master event current for another display changes the display index inside the same
// managed object. Code that kept the pointer from Event::get_current() therefore sees the new
// display, and both calls share one native event.
TEST_F(IMGUIFakeTest, OneMasterEventServesEveryDisplay)
{
    Event::Internal_MakeMasterEventCurrent(0);
    Event* first = Event::get_current();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, EventOf(first).displayIndex);
    Event::Internal_MakeMasterEventCurrent(1);
    EXPECT_EQ(first, Event::get_current());
    EXPECT_EQ(1, EventOf(first).displayIndex);
    EXPECT_EQ(first->m_Ptr, s_Fake.nativeEvent);
}

// Event texts name the type, the modifiers and the key; the character shows as its code, and a value
// with no name as its number.
TEST_F(IMGUIFakeTest, EventTextsByKind)
{
    Event* event = Event::New();
    struct Row
    {
        FakeEvent state;
        std::vector<const char*> shown;
    };
    // Each row pairs a native state with fragments that must occur somewhere in the text; their
    // order is not checked. Key events put no space after "Event:" and the other kinds do.
    // Modifiers 5 splits into the names Shift and Alt, but 0x11 contains a bit without a name, so
    // the whole value appears as 17 instead of a partial list of names.
    const Row rows[] = {
        {{Event::kKeyDown, 97, 2, 0, 0, 0, {}}, {"Event:KeyDown ", "Modifiers:Control ", "KeyCode:A"}},
        {{Event::kKeyDown, 97, 2, 0, 0, u'a', {}},
         {"Event:KeyDown ", "Character:97 ", "Modifiers:Control ", "KeyCode:A"}},
        {{Event::kKeyUp, 304, 0, 0, 0, 0, {}}, {"Event:KeyUp ", "Modifiers:None ", "KeyCode:LeftShift"}},
        {{Event::kKeyDown, 270, 0x11, 0, 0, 0, {}}, {"Modifiers:17 ", "KeyCode:KeypadPlus"}},
        {{Event::kKeyDown, 0, 0, 0, 0, 0, {}}, {"KeyCode:0"}},
        {{Event::kMouseDrag, 0, 5, 0, 0, 0, {1.5f, 2.0f}}, {"Event: MouseDrag ", "1.5", "Modifiers: Shift, Alt"}},
        {{Event::kExecuteCommand, 0, 0, 0, 0, 0, {}}, {"Event: ExecuteCommand ", "\"Copy\""}},
        {{Event::kRepaint, 0, 0, 0, 0, 0, {}}, {"Event: Repaint"}},
        {{6, 0, 0, 0, 0, 0, {}}, {"Event: 6"}},
    };
    for (const Row& row : rows)
    {
        EventOf(event) = row.state;
        const std::string text = U(event->ToString());
        for (const char* part : row.shown)
            EXPECT_NE(std::string::npos, text.find(part)) << text << " lacks " << part;
    }
}

// ---- GUIStyle -------------------------------------------------------------------------------------

TEST_F(IMGUIFakeTest, ScreenSizeAddsPaddingUnlessFixed)
{
    GUIStyle* style = GUIStyle::New();
    RectOffset* padding = style->get_padding();
    padding->set_left(2);
    padding->set_right(2);
    padding->set_top(2);
    padding->set_bottom(2);
    // The width is 10.2 + 2 + 2 = 14.2, rounded up to 15; the height is 5 + 2 + 2 = 9 and is whole
    // already.
    Vector2 size = style->CalcScreenSize({10.2f, 5.0f});
    EXPECT_EQ(15.0f, size.x);
    EXPECT_EQ(9.0f, size.y);
    // A fixed width replaces the computed one outright, with no padding added, and the height is
    // still computed as before. The two axes are decided separately.
    style->set_fixedWidth(40.0f);
    size = style->CalcScreenSize({10.2f, 5.0f});
    EXPECT_EQ(40.0f, size.x);
    EXPECT_EQ(9.0f, size.y);
}

TEST_F(IMGUIFakeTest, LineHeightRoundsTiesToEven)
{
    GUIStyle* style = GUIStyle::New();
    // The two ties tell the rounding modes apart: half-up would turn 14.5 into 15, whereas
    // ties-to-even gives 14 and takes 15.5 to 16. The other two pairs are ordinary rounding to the
    // nearest.
    const std::pair<float, float> cases[] = {{14.5f, 14.0f}, {15.5f, 16.0f}, {14.4f, 14.0f}, {14.6f, 15.0f}};
    for (const auto& [native, expected] : cases)
    {
        StyleOf(style).lineHeight = native;
        EXPECT_EQ(expected, style->get_lineHeight()) << native;
    }
}

// Three conditions must hold together: wrapping is on, the image position is not 2 and there is no
// fixed height. Each step breaks one of them.
TEST_F(IMGUIFakeTest, HeightDependsOnWidthOnlyForFreeWrappingText)
{
    GUIStyle* style = GUIStyle::New();
    StyleOf(style).wordWrap = true;
    EXPECT_TRUE(style->get_heightDependsOnWidth());
    StyleOf(style).imagePosition = 2;
    EXPECT_FALSE(style->get_heightDependsOnWidth());
    // The image position goes back to 0 first, so that the fixed height alone is what makes the
    // next answer false.
    StyleOf(style).imagePosition = 0;
    StyleOf(style).fixedHeight = 20.0f;
    EXPECT_FALSE(style->get_heightDependsOnWidth());
}

// A style hands out one wrapper per state and keeps it. Assigning a state copies its native values
// into the style's own slot instead of swapping wrappers, so a pointer fetched earlier remains the
// style's wrapper.
TEST_F(IMGUIFakeTest, StateWrappersAreCachedAndAssignmentCopiesNativeData)
{
    GUIStyle* style = GUIStyle::New();
    GUIStyleState* normal = style->get_normal();
    EXPECT_EQ(normal, style->get_normal());
    EXPECT_EQ(style, normal->m_SourceStyle);
    GUIStyleState* hover = style->get_hover();
    GUIStyleState* own = GUIStyleState::New();
    own->set_textColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
    style->set_hover(own);
    EXPECT_EQ(hover, style->get_hover());
    // Slot 1 of the native states is hover. The green of the assigned state has arrived there
    // although the wrapper is still the old one.
    EXPECT_EQ(1.0f, StyleOf(style).states[1].textColor.g);
    EXPECT_NE(std::string::npos, Raised([&] { style->set_hover(nullptr); }).find("NullReferenceException"));
    EXPECT_NE(std::string::npos, Raised([&] { style->set_border(nullptr); }).find("NullReferenceException"));
    // A style's state frees nothing; a state made by script frees its own.
    hover->Finalize();
    // Both finalisers have run by the time the list is checked, so a single entry, equal to own's
    // pointer, proves that hover released nothing. Releasing it would free memory inside the
    // style.
    own->Finalize();
    ASSERT_EQ(1u, s_Fake.freedStates.size());
    EXPECT_EQ(own->m_Ptr, s_Fake.freedStates[0]);
}

// The first and last slots are checked: normal sits at index 0 and onFocused at 7. The getter then
// returns the wrapper bound here rather than making a second one.
TEST_F(IMGUIFakeTest, DeserializationBindsAllEightStates)
{
    GUIStyle* style = GUIStyle::New();
    style->InternalOnAfterDeserialize();
    EXPECT_EQ(&StyleOf(style).states[0], style->m_Normal->m_Ptr);
    EXPECT_EQ(&StyleOf(style).states[7], style->m_OnFocused->m_Ptr);
    EXPECT_EQ(style->m_OnFocused, style->get_onFocused());
}

// Log type 0 is an error, not the warning type 2 used elsewhere. Null content is refused, but the
// empty content from get_none() is valid and is drawn, so callers with nothing to show should pass
// that.
TEST_F(IMGUIFakeTest, NullContentLogsAndDrawsNothing)
{
    GUIStyle* style = GUIStyle::New();
    style->Draw(Rect::New(0, 0, 10, 10), nullptr, 3, false);
    EXPECT_TRUE(s_Fake.draws.empty());
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ(0, s_FakeEngine.logs[0].logType);
    style->Draw(Rect::New(0, 0, 10, 10), GUIContent::get_none(), 3);
    ASSERT_EQ(1u, s_Fake.draws.size());
    EXPECT_EQ(3, s_Fake.draws[0].controlID);
}

TEST_F(IMGUIFakeTest, CursorBlinksInHalfSecondWindowsAndNeverAtSpeedZero)
{
    GUISkin* skin = CurrentSkin();
    CurrentEvent(Event::kRepaint);
    GUIStyle* style = GUIStyle::New();
    skin->get_settings()->m_CursorFlashSpeed = 1.0f;
    // With a speed of 1 the phase is the time modulo one second, and the cursor shows while that
    // is below 0.5. At 1.3 the phase is 0.3 and it shows; at 1.6 it is 0.6 and it does not.
    // Exactly 0.5 already belongs to the hidden half.
    const std::pair<float, bool> times[] = {{0.0f, true},  {0.2f, true}, {0.49f, true}, {0.5f, false},
                                            {0.7f, false}, {1.3f, true}, {1.6f, false}};
    for (const auto& [time, visible] : times)
    {
        s_FakeEngine.realtime = time;
        style->DrawCursor(Rect::New(0, 0, 10, 10), GUIContent::get_none(), 1, 0);
        // A hidden cursor is still drawn, with alpha 0, so the fake records a colour for it too;
        // the check reads the latest one.
        EXPECT_EQ(visible ? 1.0f : 0.0f, s_Fake.cursorColors.back().a) << time;
    }
    // Speed zero would make the modulo meaningless, so it means a steady cursor. The time 0.7 was
    // in the hidden half at speed 1.
    skin->get_settings()->m_CursorFlashSpeed = 0.0f;
    s_FakeEngine.realtime = 0.7f;
    style->DrawCursor(Rect::New(0, 0, 10, 10), GUIContent::get_none(), 1, 0);
    EXPECT_EQ(1.0f, s_Fake.cursorColors.back().a);
    // Outside the repaint event nothing is drawn.
    const size_t drawn = s_Fake.cursorColors.size();
    EventOf(Event::get_current()).type = Event::kMouseDown;
    style->DrawCursor(Rect::New(0, 0, 10, 10), GUIContent::get_none(), 1, 0);
    EXPECT_EQ(drawn, s_Fake.cursorColors.size());
}

TEST_F(IMGUIFakeTest, TextSelectionArgumentsCarryTheControlsFlags)
{
    GUISkin* skin = CurrentSkin();
    // Without flashing, the cursor's colour does not depend on the fake clock.
    skin->get_settings()->m_CursorFlashSpeed = 0.0f;
    // The mouse at (5, 5) lies inside the first rectangle, and control 4 is made both hot and
    // keyboard control. That sets hover, active and focus in the first draw, while the on flag
    // stays 0.
    CurrentEvent(Event::kMouseDown, {5.0f, 5.0f});
    s_Fake.hotControl = 4;
    s_Fake.keyboardControl = 4;
    GUIStyle* style = GUIStyle::New();
    style->DrawWithTextSelection(Rect::New(0, 0, 10, 10), GUIContent::get_none(), 4, 1, 3, true);
    ASSERT_EQ(1u, s_Fake.selectionDraws.size());
    const auto& args = s_Fake.selectionDraws[0];
    EXPECT_EQ(style->m_Ptr, args.target);
    EXPECT_EQ(1, args.firstPos);
    EXPECT_EQ(3, args.lastPos);
    EXPECT_EQ(1, args.isHover);
    EXPECT_EQ(1, args.isActive);
    EXPECT_EQ(0, args.on);
    EXPECT_EQ(1, args.hasKeyboardFocus);
    EXPECT_EQ(1, args.drawSelectionAsComposition);
    EXPECT_EQ(0.5f, args.selectionColor.r);
    // This is a static flag shared by all styles, so it is switched back right after the draw and
    // before the checks. Control 4 still owns the keyboard, hence the flag alone clears the focus
    // argument.
    GUIStyle::showKeyboardFocus = false;
    // This rectangle starts at x 20, so the mouse at x 5 no longer hovers. Leaving out the last
    // argument means the selection is not drawn as a composition.
    style->DrawWithTextSelection(Rect::New(20, 0, 10, 10), GUIContent::get_none(), 4, 1, 3);
    GUIStyle::showKeyboardFocus = true;
    EXPECT_EQ(0, s_Fake.selectionDraws[1].hasKeyboardFocus);
    EXPECT_EQ(0, s_Fake.selectionDraws[1].isHover);
    EXPECT_EQ(0, s_Fake.selectionDraws[1].drawSelectionAsComposition);
}

// Converting a name to a style needs a current skin. Without one the conversion logs an error and
// returns the shared error style, so the caller gets a usable object instead of null.
TEST_F(IMGUIFakeTest, NamedStyleWithoutSkinIsTheErrorStyle)
{
    GUIStyle* style = GUIStyle::op_Implicit(S("button"));
    EXPECT_EQ(GUISkin::get_error(), style);
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ(0, s_FakeEngine.logs[0].logType);
}

// ---- GUIContent, GUISkin, GUISettings ---------------------------------------------------------------

TEST_F(IMGUIFakeTest, TemporaryContentIsSharedAcrossClears)
{
    GUIContent* first = GUIContent::Temp(S("one"));
    GUIContent::ClearStaticCache();
    EXPECT_EQ(nullptr, first->get_text());
    GUIContent* second = GUIContent::Temp(S("two"));
    EXPECT_EQ(first, second);
    EXPECT_EQ("two", U(second->get_text()));
    // The cast picks the copying overload of New; a bare nullptr does not say which pointer type
    // is meant.
    EXPECT_NE(std::string::npos,
              Raised([] { GUIContent::New(static_cast<GUIContent*>(nullptr)); }).find("NullReferenceException"));
    GUIContent* copy = GUIContent::New(GUIContent::New(S("t"), nullptr, S("tip")));
    EXPECT_EQ("tip", U(copy->get_tooltip()));
}

TEST_F(IMGUIFakeTest, SkinSlotsAreFilledAndNamedByTheirKeys)
{
    GUISkin* skin = GUISkin::New();
    skin->OnEnable();
    // Slots are numbered from 1 to kSlotCount inclusive. Each must exist, carry its key as the
    // style name and be found again under that key. The null check is an assert because the next
    // line reads through the pointer.
    for (int32_t number = 1; number <= GUISkin::kSlotCount; ++number)
    {
        GUIStyle* slot = skin->GetSlot(number);
        ASSERT_NE(nullptr, slot) << number;
        EXPECT_EQ(GUISkin::SlotKey(number), StyleOf(slot).name);
        EXPECT_EQ(slot, skin->FindStyle(S(GUISkin::SlotKey(number))));
    }
    EXPECT_EQ(skin->get_button(), skin->GetSlot(GUISkin::kButtonSlot));
}

// Custom styles enter the table after the built-in slots and in array order, so the last one with
// a given name wins whatever its case. Of "gold" and "Gold" the later is found.
TEST_F(IMGUIFakeTest, StyleTableIgnoresCaseAndLetsCustomStylesReplaceEntries)
{
    GUISkin* skin = GUISkin::New();
    auto* customs = scriptrt::NewArray<GUIStyle*>(3);
    GUIStyle* gold = GUIStyle::New();
    gold->set_name(S("gold"));
    GUIStyle* button = GUIStyle::New();
    button->set_name(S("BUTTON"));
    GUIStyle* laterGold = GUIStyle::New();
    laterGold->set_name(S("Gold"));
    (*customs)[0] = gold;
    (*customs)[1] = button;
    (*customs)[2] = laterGold;
    skin->set_customStyles(customs);
    EXPECT_EQ(laterGold, skin->FindStyle(S("GOLD")));
    EXPECT_EQ(button, skin->FindStyle(S("button")));
    // Only the table entry is replaced. The button slot keeps its own style, so a lookup by name
    // and get_button() can give different objects.
    EXPECT_NE(button, skin->get_button());
    // FindStyle answers null for an unknown name, in contrast to GetStyle, which falls back to the
    // error style.
    EXPECT_EQ(nullptr, skin->FindStyle(S("silver")));
    EXPECT_NE(nullptr, skin->GetEnumerator());
}

TEST_F(IMGUIFakeTest, UnknownStyleWarnsAndGivesTheRedStretchingErrorStyle)
{
    GUISkin* skin = GUISkin::New();
    skin->Apply();
    // Clearing the logs after Apply makes the count below cover GetStyle alone.
    s_FakeEngine.logs.clear();
    GUIStyle* found = skin->GetStyle(S("nothing"));
    EXPECT_EQ(GUISkin::get_error(), found);
    // The text is opaque red and the style stretches in height. The warning quotes the requested
    // name, which is how a misspelt style can be traced.
    EXPECT_TRUE(StyleOf(found).stretchHeight);
    const Color red = StyleOf(found).states[0].textColor;
    EXPECT_EQ(1.0f, red.r);
    EXPECT_EQ(0.0f, red.g);
    EXPECT_EQ(1.0f, red.a);
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ(2, s_FakeEngine.logs[0].logType);
    EXPECT_NE(std::string::npos, s_FakeEngine.logs[0].text.find("nothing"));
}

TEST_F(IMGUIFakeTest, CustomStyleWithoutNameFailsTheRebuild)
{
    GUISkin* skin = GUISkin::New();
    auto* customs = scriptrt::NewArray<GUIStyle*>(1);
    GUIStyle* unnamed = GUIStyle::New();
    (*customs)[0] = unnamed;
    // The array is stored straight into the field, so the rebuild that must raise is the one
    // called inside Raised.
    skin->m_CustomStyles = customs;
    // The fake then reports a null name, which cannot serve as a key in the style table.
    StyleOf(unnamed).nullName = true;
    EXPECT_NE(std::string::npos, Raised([&] { skin->RebuildStyleTable(); }).find("ArgumentNullException"));
}

// A new skin starts at -1, and any negative speed is answered by the platform, here the fake's
// 0.53. Zero is a setting of its own and comes back unchanged, since it turns flashing off.
TEST_F(IMGUIFakeTest, FlashSpeedBelowZeroAsksThePlatform)
{
    GUISkin* skin = GUISkin::New();
    EXPECT_EQ(-1.0f, skin->get_settings()->m_CursorFlashSpeed);
    EXPECT_EQ(0.53f, skin->get_settings()->get_cursorFlashSpeed());
    skin->get_settings()->m_CursorFlashSpeed = 0.0f;
    EXPECT_EQ(0.0f, skin->get_settings()->get_cursorFlashSpeed());
    EXPECT_EQ(1.0f, skin->get_settings()->get_cursorColor().a);
}

TEST_F(IMGUIFakeTest, SkinNeedsAGUIPassAndFallsBackToTheDefault)
{
    // Depth 0 means that no GUI pass is running, and even reading the skin then raises.
    s_Fake.guiDepth = 0;
    EXPECT_NE(std::string::npos, Raised([] { GUI::get_skin(); }).find("ArgumentException"));
    s_Fake.guiDepth = 1;
    s_Fake.defaultSkin = GUISkin::New();
    // The skin mode is static state outside the fake, so it is returned to 0 once set_skin has
    // used it. Setting a null skin asks for the default one of that mode, and the result also
    // becomes GUISkin's current skin.
    GUIUtility::s_SkinMode = 1;
    GUI::set_skin(nullptr);
    GUIUtility::s_SkinMode = 0;
    EXPECT_EQ(1, s_Fake.defaultSkinMode);
    EXPECT_EQ(s_Fake.defaultSkin, GUI::get_skin());
    EXPECT_EQ(s_Fake.defaultSkin, GUISkin::get_current());
}

// A control id holds one state object at a time. Asking with the same type returns it, but asking
// with another type replaces it, so going back to the first type gives a new object and the
// earlier state is lost. Different ids do not share an object.
TEST_F(IMGUIFakeTest, StateObjectsAreKeptPerControlAndType)
{
    ManagedObject* sliderType = VantoEngine::SystemTypeOf<SliderState>();
    ManagedObject* contentType = VantoEngine::SystemTypeOf<GUIContent>();
    ManagedObject* first = GUIUtility::GetStateObject(sliderType, 5);
    EXPECT_EQ(first, GUIUtility::GetStateObject(sliderType, 5));
    ManagedObject* other = GUIUtility::GetStateObject(contentType, 5);
    EXPECT_NE(first, other);
    EXPECT_EQ(GUIContent::StaticClass(), scriptrt::ObjectGetClass(other));
    ManagedObject* again = GUIUtility::GetStateObject(sliderType, 5);
    EXPECT_NE(first, again);
    EXPECT_NE(again, GUIUtility::GetStateObject(sliderType, 6));
}

// ---- RectOffset -----------------------------------------------------------------------------------

TEST_F(IMGUIFakeTest, BorrowedRectOffsetFreesNothing)
{
    GUIStyle* style = GUIStyle::New();
    RectOffset* margin = style->get_margin();
    EXPECT_EQ(margin, style->get_margin());
    EXPECT_EQ(&StyleOf(style).offsets[GUIStyle::kMargin], margin->m_Ptr);
    EXPECT_EQ(style, margin->m_SourceStyle);
    margin->Finalize();
    EXPECT_TRUE(s_Fake.freedOffsets.empty());
    RectOffset* own = RectOffset::New();
    own->set_left(1);
    own->set_right(2);
    own->set_top(3);
    own->set_bottom(4);
    EXPECT_EQ("RectOffset (l:1 r:2 t:3 b:4)", U(own->ToString()));
    // Horizontal is left plus right, 1 + 2 = 3, and vertical is top plus bottom, 3 + 4 = 7.
    EXPECT_EQ(3, own->get_horizontal());
    EXPECT_EQ(7, own->get_vertical());
    // The four numbers are copied into the style's padding. The script-made offset keeps its own
    // native block and frees that block, and no other, when finalised.
    style->set_padding(own);
    EXPECT_EQ(4, StyleOf(style).offsets[GUIStyle::kPadding].bottom);
    own->Finalize();
    ASSERT_EQ(1u, s_Fake.freedOffsets.size());
    EXPECT_EQ(own->m_Ptr, s_Fake.freedOffsets[0]);
}

// ---- SliderHandler --------------------------------------------------------------------------------

class SliderFakeTest : public IMGUIFakeTest
{
protected:
    void SetUp() override
    {
        IMGUIFakeTest::SetUp();
        trough = GUIStyle::New();
        thumb = GUIStyle::New();
        // The thumb is 10 pixels wide, so a 110 pixel trough leaves 100 pixels of travel. That is
        // 10 pixels per unit for a range of 0 to 10, the scale behind most numbers below.
        StyleOf(thumb).fixedWidth = 10.0f;
        scriptrt::SetDateTimeNowOverride(&now);
    }
    void Advance(int64_t milliseconds)
    {
        // A tick is 100 nanoseconds, so a millisecond is 10000 ticks.
        now = scriptrt::DateTime::Make(now.Ticks() + milliseconds * 10000, scriptrt::DateTimeKind::Local);
        scriptrt::SetDateTimeNowOverride(&now);
    }
    SliderHandler Make(Rect position, float value, float size, float start, float end)
    {
        // The true argument makes the slider horizontal, so the x coordinates of mouse and
        // rectangle are the ones that count.
        return SliderHandler::New(position, value, size, start, end, trough, thumb, true, kId);
    }
    // The id must not be 0, because a hot control of 0 stands for no control.
    static constexpr int32_t kId = 42;
    GUIStyle* trough = nullptr;
    GUIStyle* thumb = nullptr;
    // The start is a constant, so repeat delays do not depend on the real clock.
    scriptrt::DateTime now = scriptrt::DateTime::Make(638000000000000000, scriptrt::DateTimeKind::Local);
};

TEST_F(SliderFakeTest, PressInTheTroughJumpsThereAndDrags)
{
    SliderHandler slider = Make(Rect::New(0, 0, 110, 20), 0.0f, 0.0f, 0.0f, 10.0f);
    // Despite its name the result is pixels per value: (110 - 10) / 10 = 10.
    EXPECT_EQ(10.0f, slider.ValuesPerPixel());
    Event* event = CurrentEvent(Event::kMouseDown, {55.0f, 10.0f});
    // The press centres the thumb on the mouse: (55 - 5) / 10 = 5. The value changes at once, and
    // the same press also begins a drag.
    EXPECT_EQ(5.0f, slider.Handle());
    EXPECT_EQ(kId, s_Fake.hotControl);
    EXPECT_TRUE(s_Fake.changed);
    EXPECT_EQ(1, EventOf(event).used);
    // Asking with the handler's type and id returns the very object it stored during the press.
    auto* state = VantoEngine::CheckedCast<SliderState>(
        GUIUtility::GetStateObject(VantoEngine::SystemTypeOf<SliderState>(), kId));
    EXPECT_TRUE(state->isDragging);
    EXPECT_EQ(55.0f, state->dragStartPos);
    EXPECT_EQ(5.0f, state->dragStartValue);
    slider.currentValue = 5.0f;
    CurrentEvent(Event::kMouseDrag, {75.0f, 10.0f});
    // A drag is measured from its start, not from the last event: 5 + (75 - 55) / 10 = 7. At x 500
    // the sum would be 49.5, so it is clamped to the end of the range, 10.
    EXPECT_EQ(7.0f, slider.Handle());
    CurrentEvent(Event::kMouseDrag, {500.0f, 10.0f});
    EXPECT_EQ(10.0f, slider.Handle());
    CurrentEvent(Event::kMouseUp, {500.0f, 10.0f});
    // Releasing changes no value. It returns currentValue, still 5 here because the dragged
    // results were not stored back, and gives up the hot control.
    EXPECT_EQ(5.0f, slider.Handle());
    EXPECT_EQ(0, s_Fake.hotControl);
}

TEST_F(SliderFakeTest, PageStepRepeatsAfter250ThenEvery30Milliseconds)
{
    s_Fake.usePageScrollbars = true;
    SliderHandler slider = Make(Rect::New(0, 0, 110, 20), 0.0f, 2.0f, 0.0f, 10.0f);
    CurrentEvent(Event::kMouseDown, {80.0f, 10.0f});
    const float afterPress = slider.Handle();
    // A page is nine tenths of the visible size, 0.9 * 2 = 1.8. The product is not exact in float,
    // hence the tolerant comparison. Side 1 records that the press lay beyond the thumb.
    EXPECT_FLOAT_EQ(1.8f, afterPress);
    EXPECT_EQ(1, GUI::get_scrollTroughSide());
    slider.currentValue = afterPress;
    // The repeat runs on repaint events while the button is held, without further mouse events.
    // Each waiting pass asks for another repaint, otherwise nothing would call Handle() again.
    CurrentEvent(Event::kRepaint, {80.0f, 10.0f});
    Advance(249);
    EXPECT_EQ(afterPress, slider.Handle());
    EXPECT_EQ(1, s_Fake.repaintRequests);
    // Now 250 milliseconds have passed since the press, and the limit itself counts: 1.8 + 1.8 =
    // 3.6. After this first repeat the wait drops to 30 milliseconds, so 29 more give nothing and
    // the 30th gives 5.4.
    Advance(1);
    const float firstRepeat = slider.Handle();
    EXPECT_FLOAT_EQ(3.6f, firstRepeat);
    slider.currentValue = firstRepeat;
    Advance(29);
    EXPECT_EQ(firstRepeat, slider.Handle());
    Advance(1);
    EXPECT_FLOAT_EQ(5.4f, slider.Handle());
    // Near the end the step stops at the largest value the thumb allows.
    SliderHandler nearEnd = Make(Rect::New(0, 0, 110, 20), 7.0f, 2.0f, 0.0f, 10.0f);
    CurrentEvent(Event::kMouseDown, {105.0f, 10.0f});
    EXPECT_EQ(8.0f, nearEnd.Handle());
}

TEST_F(SliderFakeTest, ThinThumbIsGrabbedWithinTwelvePixels)
{
    StyleOf(thumb).fixedWidth = 4.0f;
    // Travel is 104 - 4 = 100 pixels, so value 5 puts the thumb at 50 to 54. The grab area is
    // widened to 12 pixels around the same centre, 52, and so runs from 46 to 58.
    SliderHandler slider = Make(Rect::New(0, 0, 104, 20), 5.0f, 0.0f, 0.0f, 10.0f);
    const Rect grab = slider.ThumbSelectionRect();
    EXPECT_EQ(46.0f, grab.get_x());
    EXPECT_EQ(12.0f, grab.get_width());
    // A press at 57 misses the drawn thumb but falls in the grab area. It starts a drag from the
    // present value instead of jumping, so nothing is marked as changed.
    CurrentEvent(Event::kMouseDown, {57.0f, 10.0f});
    EXPECT_EQ(5.0f, slider.Handle());
    EXPECT_FALSE(s_Fake.changed);
    auto* state = VantoEngine::CheckedCast<SliderState>(
        GUIUtility::GetStateObject(VantoEngine::SystemTypeOf<SliderState>(), kId));
    EXPECT_TRUE(state->isDragging);
    EXPECT_EQ(5.0f, state->dragStartValue);
}

TEST_F(SliderFakeTest, BackwardsRangeStepsDownwardAndSpansTheFullHeight)
{
    s_Fake.usePageScrollbars = true;
    RectOffset* padding = trough->get_padding();
    padding->set_left(2);
    padding->set_right(2);
    padding->set_top(2);
    padding->set_bottom(2);
    // The start 10 is greater than the end 0, so moving right lowers the value. The thumb takes
    // the whole height of 20 although the trough has 2 pixels of padding above and below.
    SliderHandler slider = Make(Rect::New(0, 0, 110, 20), 5.0f, 2.0f, 10.0f, 0.0f);
    const Rect thumbRect = slider.ThumbRect();
    EXPECT_EQ(0.0f, thumbRect.get_y());
    EXPECT_EQ(20.0f, thumbRect.get_height());
    CurrentEvent(Event::kMouseDown, {100.0f, 10.0f});
    // The press is to the right of the thumb, so the page step is subtracted: 5 - 1.8 = 3.2.
    EXPECT_FLOAT_EQ(3.2f, slider.Handle());
}

TEST_F(SliderFakeTest, EmptyRangeAndMissingStylesIgnoreInput)
{
    // Start equals end, so there is no scale from pixels to values. Handle() returns the value
    // unchanged and does not take the hot control.
    SliderHandler empty = Make(Rect::New(0, 0, 110, 20), 3.0f, 0.0f, 3.0f, 3.0f);
    CurrentEvent(Event::kMouseDown, {50.0f, 10.0f});
    EXPECT_EQ(3.0f, empty.Handle());
    EXPECT_EQ(0, s_Fake.hotControl);
    CurrentEvent(Event::kRepaint, {50.0f, 10.0f});
    empty.Handle();
    ASSERT_EQ(1u, s_Fake.draws.size()) << "the trough only, no thumb";
    EXPECT_EQ(trough->m_Ptr, s_Fake.draws[0].style);
    // A missing trough style is enough to make the slider inert, even with a valid range and
    // thumb.
    SliderHandler unstyled =
        SliderHandler::New(Rect::New(0, 0, 110, 20), 4.0f, 0.0f, 0.0f, 10.0f, nullptr, thumb, true, kId);
    CurrentEvent(Event::kMouseDown, {50.0f, 10.0f});
    EXPECT_EQ(4.0f, unstyled.Handle());
}

// A NaN value draws a thumb nowhere; a press in the trough of a plain slider gives a real value again.
TEST_F(SliderFakeTest, NotANumberValueRecoversOnATroughPress)
{
    SliderHandler slider = Make(Rect::New(0, 0, 110, 20), std::nanf(""), 0.0f, 0.0f, 10.0f);
    CurrentEvent(Event::kMouseDown, {55.0f, 10.0f});
    const float value = slider.Handle();
    // Comparisons with NaN are false, so this check also rejects a result that is still NaN. The
    // new value comes from the mouse position, not from the old one.
    EXPECT_TRUE(value >= 0.0f && value <= 10.0f) << value;
    EXPECT_EQ(kId, s_Fake.hotControl);
}

// ---- TextEditor -----------------------------------------------------------------------------------

class TextEditorFakeTest : public IMGUIFakeTest
{
protected:
    TextEditor* Editor(const char* text)
    {
        TextEditor* editor = TextEditor::New();
        // The text is set on the content object, past the editor, so this store does not adjust
        // the editor's indices.
        editor->get_content()->set_text(S(text));
        return editor;
    }
};

TEST_F(TextEditorFakeTest, IndicesAreClampedToTheText)
{
    TextEditor* editor = Editor("abcd");
    EXPECT_EQ(GUIStyle::get_none(), editor->style);
    EXPECT_EQ(-1, editor->m_AltCursorPosition);
    // The store is clamped to 0, where the cursor already is. Because nothing moved, no reveal is
    // requested, while the store of 1000 moves it to 4 and does request one.
    editor->set_cursorIndex(-5);
    EXPECT_EQ(0, editor->get_cursorIndex());
    EXPECT_FALSE(editor->m_RevealCursor);
    editor->set_cursorIndex(1000);
    EXPECT_EQ(4, editor->get_cursorIndex());
    EXPECT_TRUE(editor->m_RevealCursor);
    editor->set_selectIndex(1000);
    EXPECT_EQ(4, editor->get_selectIndex());
    // Null content is accepted by the setter and raises only when the text is read.
    editor->set_content(nullptr);
    EXPECT_NE(std::string::npos, Raised([&] { editor->get_text(); }).find("NullReferenceException"));
}

TEST_F(TextEditorFakeTest, CopyTakesTheSelectionUnlessItIsAPassword)
{
    TextEditor* editor = Editor("xyz");
    editor->SelectAll();
    editor->Copy();
    EXPECT_EQ("xyz", U(s_Fake.copyBuffer));
    // The buffer is emptied between steps, so a null afterwards proves that Copy wrote nothing.
    s_Fake.copyBuffer = nullptr;
    editor->isPasswordField = true;
    editor->Copy();
    EXPECT_EQ(nullptr, s_Fake.copyBuffer);
    editor->isPasswordField = false;
    // Cursor and selection at the same index mean an empty selection, which leaves the clipboard
    // untouched.
    editor->set_cursorIndex(2);
    editor->set_selectIndex(2);
    editor->Copy();
    EXPECT_EQ(nullptr, s_Fake.copyBuffer);
}

TEST_F(TextEditorFakeTest, PasteTurnsLineBreaksIntoSpacesOnSingleLines)
{
    const std::u16string pasted = u"a\r\nb";
    struct Case
    {
        bool multiline;
        std::u16string expected;
    };
    // A carriage return followed by a line feed counts as one break and gives one space, not two.
    // A multiline editor keeps both units. Afterwards cursor and selection sit together at the end
    // of the pasted text.
    for (const Case& each : {Case{false, u"a b"}, Case{true, u"a\r\nb"}})
    {
        TextEditor* editor = Editor("");
        editor->multiline = each.multiline;
        s_Fake.copyBuffer = scriptrt::StringNewUTF16(pasted.data(), pasted.size());
        EXPECT_TRUE(editor->Paste());
        String* text = editor->get_text();
        EXPECT_EQ(each.expected, std::u16string(text->Chars(), static_cast<size_t>(text->Length())));
        EXPECT_EQ(text->Length(), editor->get_cursorIndex());
        EXPECT_EQ(text->Length(), editor->get_selectIndex());
    }
    // Every break style occurs once alone, and the last pair is followed by another line feed.
    // That makes two breaks between 3 and 4, hence two spaces.
    const std::u16string mixed = u"1\n2\r3\r\n\n4";
    String* replaced = TextEditor::ReplaceNewlinesWithSpaces(scriptrt::StringNewUTF16(mixed.data(), mixed.size()));
    EXPECT_EQ("1 2 3  4", U(replaced));
}

TEST_F(TextEditorFakeTest, PasteReplacesTheSelection)
{
    TextEditor* editor = Editor("hello");
    // The range 1 to 4 is "ell". It is cut, "EY" goes in at index 1, and the cursor ends behind it
    // at 1 + 2 = 3.
    editor->set_cursorIndex(1);
    editor->set_selectIndex(4);
    s_Fake.copyBuffer = S("EY");
    EXPECT_TRUE(editor->Paste());
    EXPECT_EQ("hEYo", U(editor->get_text()));
    EXPECT_EQ(3, editor->get_cursorIndex());
}

TEST_F(TextEditorFakeTest, DeleteSelectionRemovesTheRangeEitherWay)
{
    TextEditor* editor = Editor("abcde");
    // Indices lie between units, so 1 to 3 removes "bc". Both indices collapse to the lower one,
    // and with nothing selected a second call returns false.
    editor->set_cursorIndex(1);
    editor->set_selectIndex(3);
    EXPECT_TRUE(editor->DeleteSelection());
    EXPECT_EQ("ade", U(editor->get_text()));
    EXPECT_EQ(1, editor->get_cursorIndex());
    EXPECT_EQ(1, editor->get_selectIndex());
    EXPECT_FALSE(editor->DeleteSelection());
    TextEditor* backwards = Editor("abcde");
    backwards->set_cursorIndex(3);
    backwards->set_selectIndex(1);
    // Placing the cursor at 3 had requested a reveal already. Clearing the flag shows that the
    // deletion, which moves the cursor from 3 to 1, requests its own.
    backwards->m_RevealCursor = false;
    EXPECT_TRUE(backwards->DeleteSelection());
    EXPECT_EQ("ade", U(backwards->get_text()));
    EXPECT_EQ(1, backwards->get_cursorIndex());
    EXPECT_TRUE(backwards->m_RevealCursor);
}

// The text replaced under a selection: every edit raises the range error and leaves the text whole.
TEST_F(TextEditorFakeTest, SelectionPastTheEndOfAReplacedTextRaises)
{
    TextEditor* editor = Editor("abcdef");
    // The selection now spans 0 to 6, and the replacement text below has only two units, so the
    // stored index lies past the end.
    editor->SelectAll();
    editor->get_content()->set_text(S("ab"));
    EXPECT_NE(std::string::npos, Raised([&] { editor->DeleteSelection(); }).find("ArgumentOutOfRangeException"));
    EXPECT_NE(std::string::npos, Raised([&] { editor->Copy(); }).find("ArgumentOutOfRangeException"));
    EXPECT_NE(std::string::npos, Raised([&] { editor->ReplaceSelection(S("x")); }).find("ArgumentOutOfRangeException"));
    EXPECT_EQ("ab", U(editor->get_text()));
    editor->set_selectIndex(editor->get_selectIndex()); // a store clamps again and the edit works
    editor->set_cursorIndex(0);
    EXPECT_TRUE(editor->DeleteSelection());
    EXPECT_EQ("", U(editor->get_text()));
}

// Empty texts and surrogate pairs: indices count UTF-16 units, the pair is cut like any two units.
TEST_F(TextEditorFakeTest, EmptyTextAndSurrogatePairsCountUnits)
{
    TextEditor* empty = Editor("");
    empty->OnFocus();
    EXPECT_EQ(0, empty->get_selectIndex());
    EXPECT_FALSE(empty->DeleteSelection());
    empty->Copy();
    EXPECT_EQ(nullptr, s_Fake.copyBuffer);
    TextEditor* editor = TextEditor::New();
    // The two middle units form one surrogate pair, so the text has three characters but a length
    // of 4.
    const char16_t units[] = {u'a', 0xD83D, 0xDE00, u'b'};
    editor->get_content()->set_text(scriptrt::StringNewUTF16(units, 4));
    editor->set_cursorIndex(1000);
    EXPECT_EQ(4, editor->get_cursorIndex());
    editor->set_cursorIndex(1);
    // The range 1 to 3 covers both halves of the pair, so the copy has length 2 and deleting it
    // joins "a" and "b".
    editor->set_selectIndex(3);
    editor->Copy();
    ASSERT_NE(nullptr, s_Fake.copyBuffer);
    ASSERT_EQ(2, s_Fake.copyBuffer->Length());
    EXPECT_EQ(0xD83D, s_Fake.copyBuffer->Chars()[0]);
    EXPECT_TRUE(editor->DeleteSelection());
    EXPECT_EQ("ab", U(editor->get_text()));
}

TEST_F(TextEditorFakeTest, EmptyClipboardPastesNothingAndANullOneRaises)
{
    TextEditor* editor = Editor("keep");
    // An empty clipboard returns false before any edit.
    s_Fake.copyBuffer = S("");
    EXPECT_FALSE(editor->Paste());
    EXPECT_EQ("keep", U(editor->get_text()));
    // Null is not treated as empty. A single-line editor trips over it with a null reference,
    // while a multiline one reports a null argument. Both raise before the text changes, so "keep"
    // survives.
    s_Fake.copyBuffer = nullptr;
    EXPECT_NE(std::string::npos, Raised([&] { editor->Paste(); }).find("NullReferenceException"));
    editor->multiline = true;
    EXPECT_NE(std::string::npos, Raised([&] { editor->Paste(); }).find("ArgumentNullException"));
    EXPECT_EQ("keep", U(editor->get_text()));
}

TEST_F(TextEditorFakeTest, FocusSelectsAllOnSingleLinesOnly)
{
    TextEditor* single = Editor("abc");
    single->OnFocus();
    EXPECT_EQ(0, single->get_cursorIndex());
    EXPECT_EQ(3, single->get_selectIndex());
    EXPECT_TRUE(single->m_HasFocus);
    TextEditor* multi = Editor("abc");
    multi->multiline = true;
    // The selection is moved off 0 first, so that the check after focus shows it collapsing to the
    // cursor instead of merely never having moved.
    multi->set_selectIndex(2);
    multi->OnFocus();
    EXPECT_EQ(0, multi->get_selectIndex());
}
} // namespace imguifaketests
