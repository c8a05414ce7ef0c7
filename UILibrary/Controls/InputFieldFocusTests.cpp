// The input field's focus on both roads: through the shell's on-screen keyboard (text, selection, done
// and cancelled, as the player types them) and, without one, through key events; what deactivation
// restores and reports; and the label's visible part of a long single-line text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/InputFieldTestSupport.h"

namespace inputfieldtests
{
using VantoEngine::UI::InputField;
using Heard = std::vector<std::string>;

// The platform of the player: an on-screen keyboard.
using InputFieldKeyboardTest = InputFieldEngineTest;

// Runs the same field with the on-screen keyboard taken away, so text reaches it as queued key
// events. The platform override lives from SetUp to TearDown, which keeps it from leaking into the
// keyboard tests of this file.
class InputFieldKeysFocusTest : public InputFieldEngineTest
{
protected:
    void SetUp() override
    {
        InputFieldEngineTest::SetUp();
        m_Platform.emplace(PlatformScope::kWithoutKeyboard);
    }
    void TearDown() override
    {
        // The override goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_Platform.reset();
        InputFieldEngineTest::TearDown();
    }
    // Optional, so that the override starts and ends inside SetUp and TearDown and not with the
    // fixture object's own lifetime.
    std::optional<PlatformScope> m_Platform;
};

TEST_F(InputFieldKeyboardTest, TheKeyboardsTextAndSelectionBecomeTheFieldsUntilItIsDone)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_text(Str("old"));
    Focus(field);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(1, s_ShellKeyboard.opened);
    EXPECT_EQ("old", s_ShellKeyboard.text);
    EXPECT_EQ(0, s_ShellKeyboard.secure);
    EXPECT_EQ(3, field->get_caretPosition()) << "the keyboard road starts at the end";

    // Drops whatever set_text and the focus reported, so the later comparisons hold the keyboard's
    // edits alone.
    TextEventProbe::s_Heard.clear();
    s_ShellKeyboard.text = "older";
    // The shell gives a start and a length, the field an anchor and a focus: start 1 with length 2
    // becomes anchor 1 and focus 1 + 2 = 3.
    s_ShellKeyboard.selectionStart = 1;
    s_ShellKeyboard.selectionLength = 2;
    FieldFrame(field);
    EXPECT_EQ("older", Utf8(field->get_text()));
    EXPECT_EQ(1, field->get_selectionAnchorPosition());
    EXPECT_EQ(3, field->get_selectionFocusPosition());
    FieldFrame(field);
    EXPECT_EQ((Heard{"changed:older"}), TextEventProbe::s_Heard) << "an unchanged keyboard text reports nothing";

    s_ShellKeyboard.done = true;
    FieldFrame(field);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_FALSE(s_ShellKeyboard.active) << "the keyboard is hidden";
    EXPECT_EQ((Heard{"changed:older", "end:older"}), TextEventProbe::s_Heard);
}

TEST_F(InputFieldKeyboardTest, KeyboardTextIsValidatedAndTheCorrectionGivenBack)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    // Set before the focus, because the secure flag is checked as the keyboard opens.
    field->set_contentType(InputField::ContentType::Pin);
    Focus(field);
    EXPECT_EQ(1, s_ShellKeyboard.secure) << "a password opens the keyboard in secure mode";
    // The letter is refused and the digits around it are kept, so "12a3" becomes "123". The
    // shell's copy is overwritten too; otherwise the two texts would differ after the frame.
    s_ShellKeyboard.text = "12a3";
    FieldFrame(field);
    EXPECT_EQ("123", Utf8(field->get_text()));
    EXPECT_EQ("123", s_ShellKeyboard.text);
    EXPECT_EQ("***", Utf8(field->get_textComponent()->get_text())) << "the label masks a password";
}

TEST_F(InputFieldKeyboardTest, ACancelledKeyboardRestoresTheTextBeforeTheEdit)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_text(Str("old"));
    Focus(field);
    TextEventProbe::s_Heard.clear();
    // This frame makes the field differ from "old" first. Without it the cancel would have nothing
    // to restore and no second change to report.
    s_ShellKeyboard.text = "oldy";
    FieldFrame(field);
    s_ShellKeyboard.text = "old"; // a cancelled keyboard answers the text it was opened with
    s_ShellKeyboard.done = s_ShellKeyboard.canceled = true;
    FieldFrame(field);
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ("old", Utf8(field->get_text()));
    EXPECT_EQ((Heard{"changed:oldy", "changed:old", "end:old"}), TextEventProbe::s_Heard);
}

TEST_F(InputFieldKeyboardTest, ALineFeedFromTheKeyboardEndsAMultiLineSubmitEdit)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 80.0f}, InputField::LineType::MultiLineSubmit);
    field->set_text(Str("ab"));
    Focus(field);
    TextEventProbe::s_Heard.clear();
    // The text is taken up to the line feed: "abc" is kept, "\nd" is dropped and the edit ends in
    // the same frame. Although "ab" grew to "abc", the listener hears the end of the edit and no
    // separate change.
    s_ShellKeyboard.text = "abc\nd";
    FieldFrame(field);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ("abc", Utf8(field->get_text())) << "the line feed is not inserted, nor what follows";
    EXPECT_EQ("abc", s_ShellKeyboard.text);
    EXPECT_EQ((Heard{"end:abc"}), TextEventProbe::s_Heard);
}

TEST_F(InputFieldKeysFocusTest, EscapeRestoresTheEarlierTextThenReportsItChangedAndTheEditEnded)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_text(Str("old"));
    Focus(field);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(3, field->get_selectionAnchorPosition()) << "focus by keys selects the whole text";
    EXPECT_EQ(0, field->get_selectionFocusPosition());
    TextEventProbe::s_Heard.clear();
    // The whole text is selected, so the typed character replaces it: the field reports "x", not
    // "oldx".
    QueueTyped("x");
    FieldFrame(field);
    QueueKey(27, 0);
    FieldFrame(field);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ("old", Utf8(field->get_text()));
    EXPECT_EQ((Heard{"changed:x", "changed:old", "end:old"}), TextEventProbe::s_Heard);
}

TEST_F(InputFieldKeysFocusTest, AFieldThatIsNotInteractableSendsNoEndEdit)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_text(Str("kept"));
    Focus(field);
    ASSERT_TRUE(field->get_isFocused());
    // Switched off before the list is cleared, so that what follows is the deactivation's own
    // doing.
    field->set_interactable(false);
    TextEventProbe::s_Heard.clear();
    field->DeactivateInputField();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(TextEventProbe::s_Heard.empty());

    // Activation takes effect at an update, so the frame below is needed: checked straight after
    // this call, the field would be unfocused in either case.
    field->ActivateInputField();
    FieldFrame(field);
    EXPECT_FALSE(field->get_isFocused()) << "a field that is not interactable cannot be activated";
}

TEST_F(InputFieldKeysFocusTest, ALongSingleLineFieldShowsTheTailAtTheEndAndTheHeadAtTheStart)
{
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {60.0f, 30.0f});
    field->set_text(Str(alphabet.c_str()));
    // Taken before the focus and kept as the reference for both later returns to the start.
    const std::string head = Utf8(field->get_textComponent()->get_text());
    ASSERT_FALSE(head.empty());
    EXPECT_LT(head.size(), alphabet.size()) << "only what fits is shown";
    EXPECT_EQ(0u, alphabet.find(head)) << "an unfocused field shows its head";

    Focus(field);
    field->MoveTextEnd(false);
    const std::string tail = Utf8(field->get_textComponent()->get_text());
    ASSERT_FALSE(tail.empty());
    // True when the label shows a suffix: a tail of 5 letters would have to be found at 26 - 5 =
    // 21.
    EXPECT_EQ(alphabet.size() - tail.size(), alphabet.rfind(tail)) << tail;
    EXPECT_EQ(26, field->get_caretPosition());
    EXPECT_EQ(26, field->m_DrawEnd) << "the caret stands at the right of what is shown";

    field->MoveTextStart(false);
    EXPECT_EQ(head, Utf8(field->get_textComponent()->get_text()));
    // Back to the end first, so that the deselection has both a caret at 26 and a scrolled label
    // to reset.
    field->MoveTextEnd(false);
    // No frame follows: losing the selection ends the edit, puts the caret at 0 and redraws the
    // head within this call.
    m_EventSystem->SetSelectedGameObject(nullptr); // a tap elsewhere
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(0, field->get_selectionAnchorPosition());
    EXPECT_EQ(0, field->get_selectionFocusPosition());
    EXPECT_EQ(head, Utf8(field->get_textComponent()->get_text()));
}

TEST_F(InputFieldKeysFocusTest, SubmitActivatesAtTheNextUpdate)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    // The submit leaves a request that the next update carries out, and that update also makes the
    // field the event system's selected object, which nothing here did beforehand.
    field->OnSubmit(nullptr);
    EXPECT_FALSE(field->get_isFocused()) << "not inside the event";
    FieldFrame(field);
    EXPECT_TRUE(field->get_isFocused());
    EXPECT_EQ(field->get_gameObject(), m_EventSystem->get_selectedObject()) << "activation selects the field";
}
} // namespace inputfieldtests
