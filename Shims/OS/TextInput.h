#pragma once

#include <string>
#include <string_view>

#include "Shims/OS/Views.h"

// The platform's text editors and its on-screen keyboard. An editor that becomes first responder
// brings the keyboard up: the keyboard posts its did-show and did-change-frame notifications with
// its frame (in the main screen's points) as user info; resigning posts will-hide, and a one-line
// field also posts its end of editing. Typing goes through the editor's delegate, which may refuse
// a change. Text is held as UTF-16, as the platform's strings are. Main thread only.
namespace osshim
{
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* kTextFieldDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

// Malformed UTF-8 becomes U+FFFD; unpaired surrogates become U+FFFD on the way back.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

class TextEditor;

class TextEditorDelegate
{
public:
    virtual ~TextEditorDelegate() = default;
    // Replacing `length` units at `start` by `replacement`: false refuses the change.
    virtual bool ShouldChangeText(TextEditor& editor, size_t start, size_t length, const std::u16string& replacement)
    {
        (void)editor, (void)start, (void)length, (void)replacement;
        return true;
    }
    // The return key of a one-line field.
    virtual bool ShouldReturn(TextEditor& /*editor*/) { return true; }
    // A multi-line editor about to become first responder.
    virtual bool ShouldBeginEditing(TextEditor& /*editor*/) { return true; }
};

// A one-line field or a multi-line text view.
class TextEditor : public View
{
public:
    TextEditor(const Rect& frame, bool multiline) : View(frame), m_Multiline(multiline) {}
    ~TextEditor() override;

    bool IsMultiline() const { return m_Multiline; }
    const std::u16string& GetText() const { return m_Text; }
    // Sets the text directly (no delegate); the caret moves to the end.
    void SetText(std::u16string text);
    size_t GetSelectionStart() const { return m_SelectionStart; }
    size_t GetSelectionLength() const { return m_SelectionLength; }
    // Clamped to the text.
    void SetSelection(size_t start, size_t length);

    // What the keyboard does: replace the selection (after the delegate agreed), delete backwards,
    // press return.
    bool InsertText(const std::u16string& text);
    void DeleteBackward();
    void PressReturn();

    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const { return m_FirstResponder; }

    TextEditorDelegate* delegate = nullptr;
    View* inputAccessoryView = nullptr;
    std::string placeholder;
    long keyboardType = 0;
    long autocorrectionType = 0;
    long autocapitalizationType = 0;
    long keyboardAppearance = 0;
    long returnKeyType = 0;
    bool secureTextEntry = false;
    double fontSize = 17.0;
    int borderStyle = 0;
    int clearButtonMode = 0;

private:
    std::u16string m_Text;
    size_t m_SelectionStart = 0;
    size_t m_SelectionLength = 0;
    bool m_Multiline;
    bool m_FirstResponder = false;
};

// The keyboard: its height in points, and who hears it come and go (the window front end starts
// and stops the window's text input there).
void SetKeyboardHeight(double points);
// The frame the keyboard takes on the main screen while it is up.
Rect GetKeyboardFrame();
TextEditor* GetFirstResponderEditor();
using TextInputSwitch = void (*)(bool on);
void SetTextInputSwitch(TextInputSwitch function);
// Puts the keyboard's height and switch back (tests).
void ResetKeyboard();
} // namespace osshim
