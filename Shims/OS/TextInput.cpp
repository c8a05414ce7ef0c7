/*
 * Converts text between UTF-8 and UTF-16, and keeps the caret, selection and first-responder state
 * of text editors. Edits from the keyboard compute the range they would replace, ask the delegate,
 * and touch the text only if it agrees. A single keyboard record, shared by the editors, holds the
 * current first responder, the height and the input switch. Gaining or losing first-responder
 * status updates that record before the matching notifications go out, so observers see the new
 * state.
 */
#include "Shims/OS/TextInput.h"

#include <algorithm>

#include "Shims/OS/NotificationCenter.h"
#include "Shims/OS/Utf8.h"

namespace
{
constexpr double kDefaultKeyboardHeight = 216.0;
constexpr char32_t kReplacement = 0xFFFD;

struct KeyboardState
{
    double height = kDefaultKeyboardHeight;
    osshim::TextEditor* firstResponder = nullptr;
    osshim::TextInputSwitch textInputSwitch = nullptr;
};

KeyboardState& Keyboard()
{
    // Allocated once and not freed, because an editor's destructor reads it and may run while the
    // process's statics are being destroyed.
    static KeyboardState* const state = new KeyboardState;
    return *state;
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    // Above the 16-bit range the value splits into a surrogate pair: U+1F600 less 0x10000 is
    // 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    if (c >= 0x10000)
    {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    else
        out.push_back(static_cast<char16_t>(c));
}

void PostKeyboardFrame(const char* name)
{
    // The notification carries a pointer to this local, so the frame is valid only until this
    // function returns; an observer must copy it to keep it.
    const osshim::Rect frame = osshim::GetKeyboardFrame();
    osshim::Notification notification{name, nullptr, &frame};
    osshim::GetDefaultNotificationCenter().Post(notification);
}
} // namespace

namespace osshim
{
std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // UTF-16 needs at most one unit per UTF-8 byte, so this reservation covers the whole result.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size())
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t extra = 0;
        char32_t c = 0;
        // The smallest code point that needs a sequence of this length. It rejects overlong forms:
        // C0 80 decodes to 0, which is below 0x80.
        char32_t minimum = 0;
        if (lead < 0x80)
            c = lead;
        else if ((lead & 0xE0) == 0xC0)
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        else
        {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        size_t taken = 1;
        bool valid = true;
        for (; taken <= extra; ++taken)
        {
            if (i + taken >= utf8.size() || (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) != 0x80)
            {
                valid = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
        }
        if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            AppendUtf16(out, kReplacement);
            // A broken sequence is skipped only up to the byte that broke it, which is then read
            // as a new lead. E2 82 41 gives one U+FFFD and then 'A'.
            i += valid ? taken : std::max<size_t>(taken, 1);
            continue;
        }
        AppendUtf16(out, c);
        i += taken;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i)
    {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
        {
            // Reverses the split in AppendUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacement;
        osshim::AppendUtf8(out, c);
    }
    return out;
}

TextEditor::~TextEditor()
{
    // Keeps the shared record from pointing at a destroyed editor.
    if (Keyboard().firstResponder == this)
        Keyboard().firstResponder = nullptr;
}

void TextEditor::SetText(std::u16string text)
{
    m_Text = std::move(text);
    m_SelectionStart = m_Text.size();
    m_SelectionLength = 0;
}

void TextEditor::SetSelection(size_t start, size_t length)
{
    // The start is clamped first so that the subtraction below cannot wrap. With five units of
    // text, start 9 and length 3 become 5 and 0.
    m_SelectionStart = std::min(start, m_Text.size());
    m_SelectionLength = std::min(length, m_Text.size() - m_SelectionStart);
}

bool TextEditor::InsertText(const std::u16string& text)
{
    // The delegate is asked before anything changes, so a refusal leaves text and selection as
    // they were. Once accepted, the caret ends after the insertion: "abcd" with "bc" selected and
    // "X" typed becomes "aXd" with the caret at 2.
    if (delegate != nullptr && !delegate->ShouldChangeText(*this, m_SelectionStart, m_SelectionLength, text))
        return false;
    m_Text.replace(m_SelectionStart, m_SelectionLength, text);
    m_SelectionStart += text.size();
    m_SelectionLength = 0;
    return true;
}

void TextEditor::DeleteBackward()
{
    // Worked out in locals, so that a refusing delegate leaves the caret where it was.
    size_t start = m_SelectionStart;
    size_t length = m_SelectionLength;
    if (length == 0)
    {
        if (start == 0)
            return;
        // A surrogate pair goes as one character.
        length = start >= 2 && m_Text[start - 1] >= 0xDC00 && m_Text[start - 1] <= 0xDFFF &&
                         m_Text[start - 2] >= 0xD800 && m_Text[start - 2] <= 0xDBFF
                     ? 2
                     : 1;
        start -= length;
    }
    if (delegate != nullptr && !delegate->ShouldChangeText(*this, start, length, std::u16string()))
        return;
    m_Text.erase(start, length);
    m_SelectionStart = start;
    m_SelectionLength = 0;
}

void TextEditor::PressReturn()
{
    // The newline takes the same path as typed text, so the delegate can refuse it too. In a
    // one-line field the delegate's answer is ignored and the text stays unchanged.
    if (m_Multiline)
        InsertText(u"\n");
    else if (delegate != nullptr)
        delegate->ShouldReturn(*this);
}

bool TextEditor::BecomeFirstResponder()
{
    if (m_FirstResponder)
        return true;
    // Asked before the current responder resigns, so a refusal leaves that editor in place.
    // One-line fields are not asked.
    if (m_Multiline && delegate != nullptr && !delegate->ShouldBeginEditing(*this))
        return false;
    KeyboardState& keyboard = Keyboard();
    const bool wasUp = keyboard.firstResponder != nullptr;
    if (keyboard.firstResponder != nullptr)
        keyboard.firstResponder->ResignFirstResponder();
    m_FirstResponder = true;
    keyboard.firstResponder = this;
    if (keyboard.textInputSwitch != nullptr && !wasUp)
        keyboard.textInputSwitch(true);
    PostKeyboardFrame(kKeyboardDidShowNotification);
    PostKeyboardFrame(kKeyboardDidChangeFrameNotification);
    return true;
}

bool TextEditor::ResignFirstResponder()
{
    if (!m_FirstResponder)
        return true;
    // Cleared before the switch and the observers run, so a nested call to this method returns at
    // once and GetFirstResponderEditor no longer reports this editor.
    m_FirstResponder = false;
    KeyboardState& keyboard = Keyboard();
    if (keyboard.firstResponder == this)
        keyboard.firstResponder = nullptr;
    if (keyboard.textInputSwitch != nullptr)
        keyboard.textInputSwitch(false);
    PostKeyboardFrame(kKeyboardWillHideNotification);
    if (!m_Multiline)
        GetDefaultNotificationCenter().Post(kTextFieldDidEndEditingNotification, this);
    return true;
}

void SetKeyboardHeight(double points)
{
    Keyboard().height = points;
}

Rect GetKeyboardFrame()
{
    const Rect screen = GetMainScreen().bounds;
    const double height = Keyboard().height;
    // Full width along the bottom edge: on a 1024 by 768 screen the default height gives y = 768 -
    // 216 = 552.
    return {0.0, screen.height - height, screen.width, height};
}

TextEditor* GetFirstResponderEditor()
{
    return Keyboard().firstResponder;
}

void SetTextInputSwitch(TextInputSwitch function)
{
    Keyboard().textInputSwitch = function;
}

void ResetKeyboard()
{
    // The first responder is left alone, so an editor that holds the keyboard keeps it.
    KeyboardState& keyboard = Keyboard();
    keyboard.height = kDefaultKeyboardHeight;
    keyboard.textInputSwitch = nullptr;
}
} // namespace osshim
