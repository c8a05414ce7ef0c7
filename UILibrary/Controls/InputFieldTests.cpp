// The input field's edit model where keys and typed characters arrive as GUI events (no on-screen
// keyboard): validation by content type, the text setter's cleaning and limit, the presets, typing at
// the limit, the return key, the clipboard, and the word moves.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/InputFieldTestSupport.h"

namespace inputfieldtests
{
using VantoEngine::UI::InputField;
using ContentType = InputField::ContentType;
using LineType = InputField::LineType;

// Keys and characters arrive as events: the platform has no on-screen keyboard.
class InputFieldEditTest : public InputFieldEngineTest
{
protected:
    void SetUp() override
    {
        InputFieldEngineTest::SetUp();
        // The override goes in once the base fixture stands, and TearDown takes it out first, in
        // the reverse order.
        m_Platform.emplace(PlatformScope::kWithoutKeyboard);
    }
    void TearDown() override
    {
        m_Platform.reset();
        InputFieldEngineTest::TearDown();
    }
    InputField* Field(LineType lineType = LineType::SingleLine)
    {
        return MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f}, lineType);
    }
    static void Place(InputField* field, int32_t anchor, int32_t focus)
    {
        // Equal positions make a caret and different ones a selection. The anchor may lie behind
        // the focus: (3, 0) selects the first three characters from right to left.
        field->set_selectionAnchorPosition(anchor);
        field->set_selectionFocusPosition(focus);
    }

    // Optional, so that the override can begin inside SetUp and end by reset, instead of living as
    // long as the fixture object.
    std::optional<PlatformScope> m_Platform;
};

char16_t InputFieldShout(scriptrt::String*, int32_t, char16_t c)
{
    // Returning 0 refuses the character, and any other result is stored in place of the typed one.
    // Text and position are ignored here.
    return c == u'x' ? 0 : scriptrt::CharToUpperInvariant(c);
}

TEST_F(InputFieldEditTest, ContentTypesValidateWhatIsTypedAtTheCaret)
{
    // One row gives the starting text, the selection, the character typed and the text expected
    // afterwards.
    struct Case
    {
        ContentType content;
        const char* before;
        int32_t anchor;
        int32_t focus;
        char16_t typed;
        const char* after;
    };
    // The minus rows show that position counts. At 3 in "123" the minus is refused, but with 3 to
    // 0 selected it lands at position 0 and replaces all three digits, leaving "-".
    const Case cases[] = {
        {ContentType::IntegerNumber, "-5", 0, 0, u'1', "-5"},  // nothing before a leading minus
        {ContentType::IntegerNumber, "-5", 1, 1, u'7', "-75"}, // after it, digits go in
        {ContentType::IntegerNumber, "123", 3, 3, u'-', "123"},
        {ContentType::IntegerNumber, "123", 3, 0, u'-', "-"}, // a selection from 0 takes the minus
        {ContentType::IntegerNumber, "15", 2, 2, u'.', "15"},
        {ContentType::DecimalNumber, "15", 2, 2, u'.', "15."},
        {ContentType::DecimalNumber, "1.5", 3, 3, u'.', "1.5"},
        {ContentType::DecimalNumber, "1.5", 3, 3, u'x', "1.5"},
        {ContentType::Alphanumeric, "ab", 2, 2, u'!', "ab"},
        {ContentType::Alphanumeric, "ab", 2, 2, u'\u00e9', "ab"}, // plain ASCII only
        {ContentType::Alphanumeric, "ab", 2, 2, u'Z', "abZ"},
        {ContentType::Name, "", 0, 0, u'j', "J"},
        {ContentType::Name, "John", 4, 4, u'S', "Johns"},   // after a letter
        {ContentType::Name, "John ", 5, 5, u's', "John S"}, // after a space
        {ContentType::Name, "John ", 5, 5, u' ', "John "},  // no double space
        {ContentType::Name, "O'", 2, 2, u' ', "O'"},        // no space beside the apostrophe
        {ContentType::Name, "Jo", 2, 2, u'\'', "Jo'"},
        {ContentType::Name, "O'Neil", 6, 6, u'\'', "O'Neil"}, // one apostrophe only
        {ContentType::Name, "Jo", 2, 2, u'1', "Jo"},
        {ContentType::EmailAddress, "a", 1, 1, u'@', "a@"},
        {ContentType::EmailAddress, "a@b", 3, 3, u'@', "a@b"},
        {ContentType::EmailAddress, "a", 1, 1, u'+', "a+"},
        {ContentType::EmailAddress, "a.", 2, 2, u'.', "a."},
        {ContentType::Standard, "a", 1, 1, u'!', "a!"},
    };
    InputField* field = Field();
    for (const Case& c : cases)
    {
        // One field serves all rows, so the type of the previous row is still set here. Standard
        // comes first so that the starting text is stored unfiltered: "ab" assigned while
        // DecimalNumber was still active would lose its letters.
        field->set_contentType(ContentType::Standard);
        field->set_text(Str(c.before));
        field->set_contentType(c.content);
        Place(field, c.anchor, c.focus);
        field->Append(c.typed);
        EXPECT_EQ(c.after, Utf8(field->get_text()))
            << c.before << " + " << static_cast<int>(c.typed) << " as " << static_cast<int>(c.content);
    }
}

TEST_F(InputFieldEditTest, AValidatorCallbackDecidesEveryCharacterBeforeTheContentType)
{
    InputField* field = Field();
    field->set_contentType(ContentType::IntegerNumber);
    field->set_onValidateInput(static_cast<InputField::OnValidateInput*>(
        scriptrt::DelegateFromFunction<&InputFieldShout>(InputField::OnValidateInput::StaticClass())));
    // IntegerNumber alone would drop all four letters. With the callback in charge, a, b and c
    // come back in upper case and x is refused.
    field->set_text(Str("axbc"));
    EXPECT_EQ("ABC", Utf8(field->get_text()));
    // The literal is split because a hex escape takes every hex digit that follows, so the e would
    // become part of it. Of the four characters d and e go in, x is refused and the control
    // character is dropped.
    field->Append(Str("dx\x01"
                      "e"));
    EXPECT_EQ("ABCDE", Utf8(field->get_text())) << "x refused by the callback, control characters never typed";
}

TEST_F(InputFieldEditTest, TheTextSetterCleansValidatesAndReportsOnce)
{
    InputField* field = Field();
    field->set_text(Str("a\nb\rc"));
    EXPECT_EQ("abc", Utf8(field->get_text())) << "line breaks leave a single-line text";
    TextEventProbe::s_Heard.clear();
    field->set_text(Str("abc"));
    EXPECT_TRUE(TextEventProbe::s_Heard.empty()) << "the same text fires nothing";

    field->set_text(Str(""));
    field->set_contentType(ContentType::IntegerNumber);
    TextEventProbe::s_Heard.clear();
    // The stored text is empty before and after, yet one event is expected: "abc" differs from the
    // stored text when it is assigned, and only then does validation strip it to nothing.
    field->set_text(Str("abc"));
    EXPECT_EQ("", Utf8(field->get_text()));
    EXPECT_EQ((std::vector<std::string>{"changed:"}), TextEventProbe::s_Heard);

    InputField* multi = MakeField("Multi", {0.0f, 100.0f}, {300.0f, 80.0f}, LineType::MultiLineNewline);
    // The same line feed that the single-line field dropped stays in a newline field.
    multi->set_text(Str("a\nb"));
    EXPECT_EQ("a\nb", Utf8(multi->get_text()));
}

TEST_F(InputFieldEditTest, TheCharacterLimitBoundsAssignmentsAndTypingButNeverCutsTheStoredText)
{
    InputField* field = Field();
    // A negative limit is stored as 0, and 0 means no limit, as the whole of "hello" going in next
    // shows.
    field->set_characterLimit(-3);
    EXPECT_EQ(0, field->get_characterLimit());
    field->set_text(Str("hello"));
    // Lowering the limit to 2 leaves the five stored characters alone. It binds the edits that
    // come afterwards.
    field->set_characterLimit(2);
    EXPECT_EQ("hello", Utf8(field->get_text()));
    Place(field, 5, 5);
    TextEventProbe::s_Heard.clear();
    field->Append(u'!');
    EXPECT_EQ("hello", Utf8(field->get_text())) << "nothing goes in at the limit";
    EXPECT_TRUE(TextEventProbe::s_Heard.empty());

    // An assignment, unlike a lowered limit, is cut: the first two of five characters remain.
    field->set_text(Str("abcde"));
    EXPECT_EQ("ab", Utf8(field->get_text()));
    Place(field, 2, 2);
    field->Append(u'c');
    EXPECT_EQ("ab", Utf8(field->get_text()));
    // Selects the b from right to left. Removing it brings the text down to one character, below
    // the limit of 2, so z fits: "ab", "a", "az". The removal and the insertion are reported as
    // one change.
    Place(field, 2, 1);
    TextEventProbe::s_Heard.clear();
    field->Append(u'z');
    EXPECT_EQ("az", Utf8(field->get_text())) << "a selection is replaced";
    EXPECT_EQ((std::vector<std::string>{"changed:az"}), TextEventProbe::s_Heard);

    // With a validator the limit counts the characters examined, not those kept.
    field->set_characterLimit(3);
    field->set_contentType(ContentType::IntegerNumber);
    // The limit of 3 covers 1, a and 2. The a is refused but has used up its place, so "12" is
    // left and the 3 is not reached.
    field->set_text(Str("1a2345"));
    EXPECT_EQ("12", Utf8(field->get_text()));
}

TEST_F(InputFieldEditTest, PresetsWriteTheirFieldsAndAChangedFieldMakesTheTypeCustom)
{
    InputField* field = Field();
    field->set_contentType(ContentType::Pin);
    EXPECT_EQ(InputField::InputType::Password, field->get_inputType());
    EXPECT_EQ(4, static_cast<int32_t>(field->get_keyboardType()));
    EXPECT_EQ(InputField::CharacterValidation::Integer, field->get_characterValidation());
    EXPECT_EQ(LineType::SingleLine, field->get_lineType());

    // Changing one field of a preset by hand makes the type Custom, while validation and keyboard
    // type keep what the Password preset wrote.
    field->set_contentType(ContentType::Password);
    field->set_inputType(InputField::InputType::Standard);
    EXPECT_EQ(ContentType::Custom, field->get_contentType());
    EXPECT_EQ(InputField::InputType::Standard, field->get_inputType());
    EXPECT_EQ(InputField::CharacterValidation::None, field->get_characterValidation());
    EXPECT_EQ(0, static_cast<int32_t>(field->get_keyboardType()));

    field->set_contentType(ContentType::Autocorrected);
    field->set_lineType(LineType::MultiLineNewline);
    EXPECT_EQ(ContentType::Autocorrected, field->get_contentType());
    EXPECT_EQ(LineType::MultiLineNewline, field->get_lineType()) << "the preset leaves the line type";
    // EmailAddress writes the line type itself, so the multi-line field becomes single-line again,
    // and changing the line type afterwards counts as leaving the preset.
    field->set_contentType(ContentType::EmailAddress);
    EXPECT_EQ(LineType::SingleLine, field->get_lineType());
    field->set_lineType(LineType::MultiLineSubmit);
    EXPECT_EQ(ContentType::Custom, field->get_contentType());
}

TEST_F(InputFieldEditTest, ReturnInsertsALineFeedOnlyInANewlineFieldAndFinishesEveryOtherEdit)
{
    InputField* multi = MakeField("Multi", {0.0f, 100.0f}, {300.0f, 80.0f}, LineType::MultiLineNewline);
    multi->set_text(Str("ab"));
    Focus(multi);
    ASSERT_TRUE(multi->get_isFocused());
    // Puts the caret behind "ab", so the result does not depend on what focusing left selected.
    multi->set_caretPosition(2);
    QueueKey(13, u'\n');
    FieldFrame(multi);
    EXPECT_EQ("ab\n", Utf8(multi->get_text()));
    EXPECT_TRUE(multi->get_isFocused());

    InputField* single = Field();
    single->set_text(Str("ab"));
    Focus(single);
    ASSERT_TRUE(single->get_isFocused());
    // Cleared after focusing, so the comparison below proves that return raised the end event
    // alone and no change.
    TextEventProbe::s_Heard.clear();
    QueueKey(13, u'\n');
    FieldFrame(single);
    EXPECT_EQ("ab", Utf8(single->get_text()));
    EXPECT_FALSE(single->get_isFocused());
    EXPECT_EQ((std::vector<std::string>{"end:ab"}), TextEventProbe::s_Heard);
}

TEST_F(InputFieldEditTest, KeysEditMoveAndReachTheClipboard)
{
    // Both values are bits of the event's modifier mask and are combined with | further down.
    constexpr int32_t kControl = 2;
    constexpr int32_t kShift = 1;
    InputField* field = Field();
    field->set_text(Str("hello world"));
    Focus(field);
    ASSERT_TRUE(field->get_isFocused());
    // The keys are handled in order within one frame. End puts the caret at 11, shift-left selects
    // 10 to 11, copy takes the "d", backspace leaves "hello worl", and the typed D completes
    // "hello worlD".
    QueueKey(279, 0);             // end
    QueueKey(276, 0, kShift);     // shift-left: select the d
    QueueKey(99, u'c', kControl); // copy
    QueueKey(8, 0);               // backspace removes the selection
    QueueTyped("D");
    FieldFrame(field);
    EXPECT_EQ("hello worlD", Utf8(field->get_text()));
    EXPECT_EQ("d", Utf8(VantoEngine::GUIUtility::get_systemCopyBuffer()));
    // Pasting at 11 gives "hello worlDd". Home and forward delete remove the h, and the word move
    // from 0 passes "ello " and stops at 5.
    QueueKey(118, u'v', kControl); // paste
    QueueKey(278, 0);              // home
    QueueKey(127, 0);              // forward delete
    QueueKey(275, 0, kControl);    // a word right
    FieldFrame(field);
    EXPECT_EQ("ello worlDd", Utf8(field->get_text()));
    EXPECT_EQ(5, field->get_caretPosition());
    // The caret still stands at 5, so the a goes between the space and "worlDd".
    QueueKey(97, u'a', kControl | kShift); // no shortcut with shift: an 'a' is typed
    FieldFrame(field);
    EXPECT_EQ("ello aworlDd", Utf8(field->get_text()));

    TextEventProbe::s_Heard.clear();
    field->set_caretPosition(0);
    QueueKey(8, 0);
    FieldFrame(field);
    EXPECT_TRUE(TextEventProbe::s_Heard.empty()) << "backspace at the start does nothing";

    field->set_contentType(ContentType::Password);
    field->set_text(Str("secret"));
    field->SelectAll();
    // The clipboard still holds "d" from the first copy, so the empty string expected below shows
    // that copying from a password field overwrites it instead of doing nothing.
    QueueKey(99, u'c', kControl);
    FieldFrame(field);
    EXPECT_EQ("", Utf8(VantoEngine::GUIUtility::get_systemCopyBuffer())) << "a password is never copied";
}

TEST_F(InputFieldEditTest, ReadOnlyIgnoresEditsButCopiesAndCutStillReports)
{
    InputField* field = Field();
    field->set_text(Str("fixed"));
    field->set_readOnly(true);
    Focus(field);
    QueueTyped("x");
    QueueKey(8, 0);
    QueueKey(120, u'x', 2); // cut
    // Queueing a key runs nothing by itself, so clearing here still catches all that the frame
    // reports. The cut leaves the text as it was but raises a change event.
    TextEventProbe::s_Heard.clear();
    FieldFrame(field);
    EXPECT_EQ("fixed", Utf8(field->get_text()));
    EXPECT_EQ("fixed", Utf8(VantoEngine::GUIUtility::get_systemCopyBuffer()));
    EXPECT_EQ((std::vector<std::string>{"changed:fixed"}), TextEventProbe::s_Heard);
}

TEST_F(InputFieldEditTest, WordMovesStopAfterEachSeparator)
{
    InputField* field = Field();
    field->set_text(Str("one two.three"));
    field->set_caretPosition(0);
    std::vector<int32_t> stops;
    for (int i = 0; i < 4; ++i)
    {
        // The second argument asks for a move by words. In "one two.three" the space ends the
        // first stop at 4 and the dot the second at 8. The third is the end of the text, 13, where
        // a further move stays.
        field->MoveRight(false, true);
        stops.push_back(field->get_caretPosition());
    }
    EXPECT_EQ((std::vector<int32_t>{4, 8, 13, 13}), stops);
    stops.clear();
    for (int i = 0; i < 4; ++i)
    {
        // Going back from 13 gives the same word starts in reverse, and the last move stays at 0.
        field->MoveLeft(false, true);
        stops.push_back(field->get_caretPosition());
    }
    EXPECT_EQ((std::vector<int32_t>{8, 4, 0, 0}), stops);
}
} // namespace inputfieldtests
