/*
 * Drives the keyboard through the engine's entry points and checks the delegate, its editors and
 * the answers the engine gets. Each fixture test starts without a delegate, with a main view of
 * its own and the entry points connected; the first call that needs a keyboard creates it. The
 * osshim layer reports the keyboard within the calls, so places and states can be checked right
 * after ShowKeyboard. Main view, entry points and version flags are global and outlast a test, so
 * TearDown resets them. The last test covers text conversion alone and needs no fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SystemVersion.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Platform/KeyboardOnScreen.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Shims/OS/TextInput.h"

namespace
{
// A type of its own, so the catch in the misuse test takes only what the assert handler threw.
struct KeyboardAssertRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A fresh keyboard on a 320x568 screen whose keyboard is 216 points high, with the main view
// covering the screen.
class KeyboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        osshim::ResetViewEnvironment();
        osshim::ResetKeyboard();
        osshim::SetMainScreen({{0.0, 0.0, 320.0, 568.0}, 2.0});
        SetSystemVersionFlags(SystemVersionFlags());
        // Also drops a hide-input request left by an earlier test, which would otherwise hide the
        // next input.
        KeyboardDelegate::Destroy();
        KeyboardDelegate::SetMainView(&m_MainView);
        ConnectKeyboardToEngine();
    }
    void TearDown() override
    {
        KeyboardDelegate::Destroy();
        KeyboardDelegate::SetMainView(nullptr);
        SetShellKeyboardFunctions(ShellKeyboardFunctions());
        SetShowKeyboardHandler(nullptr);
        // The handler is cleared before this call, so running a pending show cannot reach
        // ShowKeyboard.
        ShowPendingKeyboard(); // nothing left pending for the next test
        SetSystemVersionFlags(SystemVersionFlags());
    }

    static KeyboardDelegate& Keyboard() { return *KeyboardDelegate::Existing(); }
    // Needs an earlier SetKeyboardParams: until then the delegate has no input view, and there may
    // be no delegate at all.
    static osshim::TextEditor& Editor()
    {
        osshim::TextEditor* editor = Keyboard().GetInputView();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    // Its origin is 0,0, so keyboard frames keep their numbers when they are moved into the view's
    // coordinates.
    osshim::View m_MainView{osshim::Rect{0.0, 0.0, 320.0, 568.0}};
};

TEST_F(KeyboardTest, ParametersMapToTheEditorsTraits)
{
    // The autocorrection flag is turned round on its way to the editor: 1 gives trait 0, and 0
    // gives trait 1. The rows share one keyboard that stays active, so each row after the first
    // also replaces an open request.
    struct Case
    {
        int type, autocorrection, multiline, secure, alert;
        long expectedAutocorrection, expectedAppearance, expectedCapitalization;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, 0, 2},
        {3, 0, 0, 1, 1, 1, 1, 0}, // URL: no capitals
        {7, 1, 1, 0, 0, 0, 0, 0}, // e-mail address
        {4, 0, 1, 1, 1, 1, 1, 2},
    };
    for (const Case& c : cases)
    {
        SetKeyboardParams(c.type, c.autocorrection, c.multiline, c.secure, c.alert, "abc", "name");
        osshim::TextEditor& editor = Editor();
        EXPECT_EQ(editor.IsMultiline(), c.multiline != 0);
        EXPECT_EQ(&editor, c.multiline != 0 ? &Keyboard().GetTextView() : &Keyboard().GetTextField());
        EXPECT_EQ(Keyboard().GetEditView(), c.multiline != 0 ? static_cast<osshim::View*>(&Keyboard().GetTextView())
                                                             : &Keyboard().GetFieldToolbar());
        EXPECT_EQ(editor.keyboardType, c.type);
        EXPECT_EQ(editor.autocorrectionType, c.expectedAutocorrection);
        EXPECT_EQ(editor.keyboardAppearance, c.expectedAppearance);
        EXPECT_EQ(editor.autocapitalizationType, c.expectedCapitalization);
        EXPECT_EQ(editor.secureTextEntry, c.secure != 0);
        EXPECT_EQ(editor.GetSelectionStart(), 3u); // the caret at the end
        EXPECT_TRUE(IsKeyboardActive());
        EXPECT_FALSE(IsKeyboardDone());
        EXPECT_FALSE(WasKeyboardCanceled());
    }
    // Only one-line requests write the placeholder; the multi-line row that ran last left it
    // alone.
    EXPECT_EQ(Keyboard().GetTextField().placeholder, "name");
}

TEST_F(KeyboardTest, WithoutAKeyboardTheQueriesAnswerNothing)
{
    EXPECT_FALSE(IsKeyboardCreated());
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardDone());
    EXPECT_FALSE(WasKeyboardCanceled());
    ShowKeyboard();
    HideKeyboard();
    // Starting at -1 shows that the zeros are really written. GetKeyboardText is left out of these
    // queries, because it would create the keyboard.
    int start = -1;
    int length = -1;
    GetKeyboardSelection(&start, &length);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(IsKeyboardCreated());
    SetKeyboardParams(0, 1, 0, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(IsKeyboardCreated());
    EXPECT_EQ(GetKeyboardText(), ""); // a null text opens an empty editor
}

TEST_F(KeyboardTest, AScriptsKeyboardIsShownAtTheNextFrameNotInsideTheCall)
{
    KeyboardOnScreen keyboard("hello", 0, true, false, false, false, "");
    // Active from the request on, although no editor has the focus until the pending show runs.
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_EQ(osshim::GetFirstResponderEditor(), nullptr);
    ShowPendingKeyboard(); // the frame
    EXPECT_EQ(osshim::GetFirstResponderEditor(), &Keyboard().GetTextField());
    EXPECT_EQ(Keyboard().GetFieldToolbar().GetSuperview(), &m_MainView);
    // The strip sits on the keyboard, the field leaves room for the two buttons.
    const osshim::Rect& strip = Keyboard().GetFieldToolbar().frame;
    // The keyboard's top edge is 568 - 216 = 352, so the strip, 40 high, starts at 312, and the
    // field beside the buttons is 166 wide.
    EXPECT_DOUBLE_EQ(strip.y, 568.0 - 216.0 - 40.0);
    EXPECT_DOUBLE_EQ(strip.width, 320.0);
    EXPECT_DOUBLE_EQ(Keyboard().GetTextField().frame.width, 320.0 - 154.0);
    EXPECT_DOUBLE_EQ(Keyboard().GetArea().y, 568.0 - 216.0);
    EXPECT_FALSE(Keyboard().GetFieldToolbar().hidden);
    ShowPendingKeyboard(); // once only
    EXPECT_EQ(keyboard.GetText(), "hello");
}

TEST_F(KeyboardTest, DoneAndCancelEndTheInputAndCancelAnswersTheInitialText)
{
    SetKeyboardParams(0, 1, 0, 0, 0, "start", "");
    ShowKeyboard();
    Editor().InsertText(u" more");
    EXPECT_EQ(GetKeyboardText(), "start more");

    Keyboard().TextInputDone();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(IsKeyboardActive()); // the keyboard went away
    EXPECT_FALSE(WasKeyboardCanceled());
    EXPECT_EQ(GetKeyboardText(), "start more");
    EXPECT_EQ(Keyboard().GetFieldToolbar().GetSuperview(), nullptr);

    // A second request on the same delegate: it has to clear the finished state of the first, and
    // its text replaces the one that a cancel answers.
    SetKeyboardParams(0, 1, 0, 0, 0, "again", "");
    ShowKeyboard();
    Editor().InsertText(u"!");
    Keyboard().TextInputCancel();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_TRUE(WasKeyboardCanceled());
    EXPECT_EQ(GetKeyboardText(), "again");
    EXPECT_EQ(osshim::Utf16ToUtf8(Keyboard().GetTextField().GetText()), "again!"); // the editor keeps it
}

TEST_F(KeyboardTest, TheReturnKeyOfTheOneLineFieldEndsTheInput)
{
    SetKeyboardParams(0, 1, 0, 0, 0, "x", "");
    ShowKeyboard();
    Editor().PressReturn();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(WasKeyboardCanceled());

    // The same key in multi-line mode must not end the input, as a line break is ordinary text
    // there.
    SetKeyboardParams(0, 1, 1, 0, 0, "x", "");
    ShowKeyboard();
    EXPECT_EQ(Keyboard().GetTextView().inputAccessoryView, &Keyboard().GetViewToolbar());
    Editor().PressReturn(); // a new line in the multi-line editor
    EXPECT_FALSE(IsKeyboardDone());
    EXPECT_EQ(GetKeyboardText(), "x\n");
}

TEST_F(KeyboardTest, OpeningWhileActiveHidesTheOldInputFirst)
{
    SetKeyboardParams(0, 1, 0, 0, 0, "one", "");
    ShowKeyboard();
    // Replacing the open input runs Hide, which sets the done state; the new request must clear it
    // again, as checked below.
    SetKeyboardParams(0, 1, 1, 0, 0, "two", "");
    EXPECT_FALSE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_EQ(Keyboard().GetFieldToolbar().GetSuperview(), nullptr);
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardDone());
    EXPECT_EQ(GetKeyboardText(), "two");
}

TEST_F(KeyboardTest, HidingTheInputStripNeedsAKeyboardWithAReturnKey)
{
    struct Case
    {
        int type;
        bool hidden;
        long returnKey;
    };
    const Case cases[] = {{0, true, 9},  {1, true, 9},  {2, true, 9},  {3, true, 9},
                          {4, false, 0}, {5, false, 0}, {6, false, 0}, {7, true, 9}};
    // Asked for before any keyboard exists, so every row shows that the stored request is picked
    // up by SetKeyboardParams. Types 4 to 6 keep their strip and the default return key.
    SetKeyboardInputHidden(true);
    for (const Case& c : cases)
    {
        SetKeyboardParams(c.type, 1, 0, 0, 0, "", "");
        ShowKeyboard();
        EXPECT_EQ(Keyboard().IsInputHidden(), c.hidden) << c.type;
        EXPECT_EQ(Keyboard().GetFieldToolbar().hidden, c.hidden) << c.type;
        EXPECT_EQ(Keyboard().GetTextField().returnKeyType, c.returnKey) << c.type;
        HideKeyboard();
    }
    // Withdrawn while active: applied at once.
    SetKeyboardParams(0, 1, 0, 0, 0, "", "");
    ShowKeyboard();
    // No new request follows, so the change has to reach the views through the active keyboard
    // itself.
    SetKeyboardInputHidden(false);
    EXPECT_FALSE(Keyboard().IsInputHidden());
    EXPECT_FALSE(Keyboard().GetFieldToolbar().hidden);
    EXPECT_EQ(Keyboard().GetTextField().returnKeyType, 0);
}

TEST_F(KeyboardTest, AKeyboardMovedBelowTheViewIsASystemHideExceptDuringARotation)
{
    SetKeyboardParams(0, 1, 1, 0, 0, "", "");
    ShowKeyboard();
    ASSERT_TRUE(IsKeyboardActive());
    // Its top edge equals the view's height of 568, the first position that counts as out of view.
    // The notification only points to this rectangle, so it must live until the last Post.
    const osshim::Rect below{0.0, 568.0, 320.0, 216.0};
    osshim::Notification moved{osshim::kKeyboardDidChangeFrameNotification, nullptr, &below};

    KeyboardDelegate::StartReorientation();
    // A multi-line editor that keeps the focus would stay active even after a system hide. Giving
    // up the focus first means that only the rotation mark can keep the keyboard active here.
    Editor().ResignFirstResponder();
    osshim::GetDefaultNotificationCenter().Post(moved);
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_FALSE(Keyboard().GetTextView().hidden);
    KeyboardDelegate::FinishReorientation();

    // The same notification again, now without the rotation mark: the input is hidden, its area
    // emptied and the keyboard inactive.
    osshim::GetDefaultNotificationCenter().Post(moved);
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_TRUE(Keyboard().GetTextView().hidden);
    EXPECT_DOUBLE_EQ(Keyboard().GetArea().width, 0.0);
    EXPECT_FALSE(IsKeyboardDone()); // the user dismissed it; the input was not finished
}

TEST_F(KeyboardTest, TheMultiLineEditorSitsAboveTheKeyboardAtTheDensitysHeight)
{
    SetKeyboardParams(0, 1, 1, 0, 0, "", "");
    ShowKeyboard();
    const osshim::Rect& frame = Keyboard().GetTextView().frame;
    EXPECT_DOUBLE_EQ(frame.y + frame.height, 568.0 - 216.0);
    // The height follows from the screen density at run time, so both values are accepted; the
    // bottom edge must be 352 with either.
    EXPECT_TRUE(frame.height == 75.0 || frame.height == 100.0);
}

TEST_F(KeyboardTest, SelectionAndTextReplacement)
{
    SetKeyboardParams(0, 1, 0, 0, 0, "hello world", "");
    ShowKeyboard();
    // Selects "world", units 6 to 10. Typing "there" over it leaves the caret behind the new word,
    // at 6 + 5 = 11 with nothing selected.
    Editor().SetSelection(6, 5);
    int start = 0;
    int length = 0;
    GetKeyboardSelection(&start, &length);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(length, 5);
    Editor().InsertText(u"there");
    EXPECT_EQ(GetKeyboardText(), "hello there");
    GetKeyboardSelection(&start, &length);
    EXPECT_EQ(start, 11);
    EXPECT_EQ(length, 0);

    SetKeyboardText("\xC3\xA9t\xC3\xA9"); // "été": three UTF-16 units
    EXPECT_EQ(GetKeyboardText(), "\xC3\xA9t\xC3\xA9");
    GetKeyboardSelection(&start, &length);
    // Five UTF-8 bytes, but the caret is counted in UTF-16 units.
    EXPECT_EQ(start, 3);

    // Systems 7.x replace the whole document first; the text ends the same.
    SetSystemVersionFlags(SystemVersionFlagsFor("7.1"));
    SetKeyboardText("new");
    EXPECT_EQ(GetKeyboardText(), "new");
}

TEST_F(KeyboardTest, EmojiChangesAreRefusedWhole)
{
    struct Case
    {
        const char16_t* text;
        bool emoji;
    };
    // Covers both sides of the limits: U+1D000 is the first paired character that counts, U+1FA70
    // lies above the last, U+1F9FF, and U+2763 is in the table while U+2765 is not. The digit 1
    // counts only through the keycap mark that follows it.
    const Case cases[] = {
        {u"a", false},
        {u"a\u2764", true},
        {u"1\u20E3", true},
        {u"\U0001F600", true},
        {u"\U0001FA70", false},
        {u"\U0001D000", true},
        {u"\u00A9", true},
        {u"\u2763", true},
        {u"\u2765", false},
        {u"caf\u0065\u0301", false}, // a combining accent is no emoji
        {u"\U0001F44D\U0001F3FD", true},
        {u"\u3299", true},
        // A joiner continues a sequence only after an emoji; after a letter the next character
        // stands alone and is judged on its own.
        {u"A\u200D\U0001F600", true},
        {u"A\u200D\u2764", true},
        {u"A\u200DB", false},
        {u"A\u200D", false},
        {u"\u200D", false},
        {u"\U0001F600\u200D", true},
        {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", true},
        {u"\U0001FA70\u200D\U0001F600", true},
        {u"\U0001FA70\u200D\U0001FA70", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsEmoji(c.text), c.emoji) << osshim::Utf16ToUtf8(c.text);
    const char16_t loneHighSurrogate[] = {0xD83D, 0};
    EXPECT_FALSE(ContainsEmoji(loneHighSurrogate));
    // The unpaired surrogate is no emoji, so its joiner must not swallow the pair after it, which
    // is then found as a sequence of its own.
    const char16_t loneHighSurrogateJoined[] = {0xD83D, 0x200D, 0xD83D, 0xDE00, 0};
    EXPECT_TRUE(ContainsEmoji(loneHighSurrogateJoined));
    const char16_t loneHighSurrogateAccented[] = {0xD83D, 0x0301, 0};
    EXPECT_FALSE(ContainsEmoji(loneHighSurrogateAccented));
    EXPECT_FALSE(ContainsEmoji(u""));
    // The joiner after an emoji takes the next character, here a lone surrogate in the last unit;
    // the scan must not read past the end to look for its partner.
    const char16_t joinedToALoneHighSurrogate[] = {0xD83D, 0xDE00, 0x200D, 0xD83D, 0};
    EXPECT_TRUE(ContainsEmoji(joinedToALoneHighSurrogate));
    const char16_t letterJoinedToALoneHighSurrogate[] = {u'A', 0x200D, 0xD83D, 0};
    EXPECT_FALSE(ContainsEmoji(letterJoinedToALoneHighSurrogate));
    const char16_t loneLowSurrogate[] = {u'A', 0xDE00, 0};
    EXPECT_FALSE(ContainsEmoji(loneLowSurrogate));
    // A long paste of joined letters, with and without an emoji at its very end.
    std::u16string joinedLetters;
    // Each letter with its joiner forms its own short sequence, so the 400,000 units are walked
    // once. Sequences that grew across the joiners would make a long paste slow.
    for (int i = 0; i < 200000; ++i)
        joinedLetters += u"a\u200D";
    EXPECT_FALSE(ContainsEmoji(joinedLetters));
    EXPECT_TRUE(ContainsEmoji(joinedLetters + u"\U0001F600"));

    SetKeyboardParams(0, 1, 0, 0, 0, "ok", "");
    ShowKeyboard();
    // The harmless letter is refused along with the emoji: the editor takes a change completely or
    // not at all.
    EXPECT_FALSE(Editor().InsertText(u"a\u2764"));
    EXPECT_EQ(GetKeyboardText(), "ok");
    EXPECT_FALSE(Editor().InsertText(u"A\u200D\U0001F600"));
    EXPECT_EQ(GetKeyboardText(), "ok");
    EXPECT_TRUE(Editor().InsertText(u"a"));
    EXPECT_EQ(GetKeyboardText(), "oka");
}

TEST_F(KeyboardTest, InitializingASecondKeyboardIsAMisuse)
{
    // The handler throws, so control leaves Initialize inside AssertFailed. It is global, which is
    // why the previous one is put back below before the last check.
    const AssertHandler previous =
        SetAssertHandler([](const char* message, const char*, int) { throw KeyboardAssertRefused(message); });
    KeyboardDelegate::Initialize();
    KeyboardDelegate* first = KeyboardDelegate::Existing();
    try
    {
        KeyboardDelegate::Initialize();
        ADD_FAILURE() << "no assertion";
    }
    catch (const KeyboardAssertRefused& refused)
    {
        EXPECT_STREQ(refused.what(), "[KeyboardDelegate Initialize] called after creating keyboard");
    }
    SetAssertHandler(previous);
    EXPECT_EQ(KeyboardDelegate::Existing(), first);
}

TEST(KeyboardTextConversion, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case
    {
        std::string utf8;
        std::u16string utf16;
    };
    // Each malformed sequence gives one replacement character, however many bytes it has. The 0xFF
    // case is split into two literals because a hex escape takes every hex digit after it, and the
    // letter a is one.
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC3", u"\uFFFD"},         // cut short
        {"\xC0\xAF", u"\uFFFD"},     // over-long
        {"\xED\xA0\x80", u"\uFFFD"}, // a surrogate
        {"\xFF"
         "a",
         u"\uFFFD"
         "a"},
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // above U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(osshim::Utf8ToUtf16(c.utf8), c.utf16);
    // The other direction: an unpaired surrogate becomes U+FFFD, written as EF BF BD, and the x
    // after it is kept.
    const char16_t unpaired[] = {0xD800, u'x', 0};
    EXPECT_EQ(osshim::Utf16ToUtf8(unpaired), "\xEF\xBF\xBDx");
}
} // namespace
