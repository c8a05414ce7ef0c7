/*
 * Runs the text input that goes with the on-screen keyboard. The engine calls the free functions
 * at the end, which pass to one KeyboardDelegate, and that drives either a multi-line editor or a
 * one-line field in a toolbar. A request goes through SetKeyboardParams and then Show; the
 * keyboard notifications that follow place the input, reveal it and later clear the active state.
 * Hide marks the input as done, while a dismissal by the system goes through SystemHideKeyboard
 * and does not. Instance, main view and hide-input request share one struct, so a request can come
 * before any keyboard exists.
 */
#include "Classes/UI/Keyboard.h"

#include <cmath>

#include "Classes/UI/SystemVersion.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Runtime/Platform/KeyboardOnScreen.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Shims/OS/NotificationCenter.h"

namespace
{
constexpr const char* kKeyboardSource = "Classes/UI/Keyboard";
constexpr double kToolbarHeight = 40.0;
constexpr double kButtonsWidth = 154.0;
constexpr long kReturnKeyDefault = 0;
constexpr long kReturnKeyDone = 9;

// Destroy drops the instance and the hide request but leaves mainView. That pointer is borrowed:
// the view must stay alive until SetMainView replaces it.
struct KeyboardGlobals
{
    std::unique_ptr<KeyboardDelegate> instance;
    osshim::View* mainView = nullptr;
    bool hideInputRequested = false;
    bool hideInputPending = false;
};

KeyboardGlobals& Globals()
{
    static KeyboardGlobals* const globals = new KeyboardGlobals; // lives as long as the process
    return *globals;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Both ends belong to the range, so a single character has first equal to last.
struct CodeRange
{
    char16_t first;
    char16_t last;
};

// The single-unit characters shown as emoji.
const CodeRange kEmojiUnits[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122}, {0x2139, 0x2139},
    {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x2328, 0x2328}, {0x23CF, 0x23CF}, {0x23E9, 0x23F3},
    {0x23F8, 0x23FA}, {0x25AA, 0x25AB}, {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x25FB, 0x25FE}, {0x2600, 0x2604},
    {0x260E, 0x260E}, {0x2611, 0x2611}, {0x2614, 0x2615}, {0x2618, 0x2618}, {0x261D, 0x261D}, {0x2620, 0x2620},
    {0x2622, 0x2623}, {0x2626, 0x2626}, {0x262A, 0x262A}, {0x262E, 0x262F}, {0x2638, 0x263A}, {0x2648, 0x2653},
    {0x2660, 0x2660}, {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668}, {0x267B, 0x267B}, {0x267F, 0x267F},
    {0x2692, 0x2694}, {0x2696, 0x2697}, {0x2699, 0x2699}, {0x269B, 0x269C}, {0x26A0, 0x26A1}, {0x26AA, 0x26AB},
    {0x26B0, 0x26B1}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26C8, 0x26C8}, {0x26CE, 0x26CF}, {0x26D1, 0x26D1},
    {0x26D3, 0x26D4}, {0x26E9, 0x26EA}, {0x26F0, 0x26F5}, {0x26F7, 0x26FA}, {0x26FD, 0x26FD}, {0x2702, 0x2702},
    {0x2705, 0x2705}, {0x2708, 0x270D}, {0x270F, 0x270F}, {0x2712, 0x2712}, {0x2714, 0x2714}, {0x2716, 0x2716},
    {0x271D, 0x271D}, {0x2721, 0x2721}, {0x2728, 0x2728}, {0x2733, 0x2734}, {0x2744, 0x2744}, {0x2747, 0x2747},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2763, 0x2764}, {0x2795, 0x2797},
    {0x27A1, 0x27A1}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299},
};

bool IsEmojiUnit(char16_t unit)
{
    for (const CodeRange& range : kEmojiUnits)
    {
        if (unit >= range.first && unit <= range.last)
            return true;
    }
    return false;
}

// Looks at the first two units only, so the cost does not grow with the sequence. The sequence
// must not be empty, because its first unit is read unchecked.
bool IsEmojiSequence(std::u16string_view sequence)
{
    const char16_t a = sequence[0];
    const char16_t b = sequence.size() > 1 ? sequence[1] : 0;
    if (IsHighSurrogate(a))
    {
        // An unpaired high surrogate forms no code point with what follows it.
        if (sequence.size() < 2 || !IsLowSurrogate(b))
            return false;
        // For example 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is
        // inside the range below; U+1FA70 lies above it and is not counted.
        const char32_t codePoint = 0x10000 + ((static_cast<char32_t>(a) - 0xD800) << 10) + (b - 0xDC00);
        return codePoint >= 0x1D000 && codePoint <= 0x1F9FF;
    }
    if (b == 0x20E3 && sequence.size() >= 2)
        return true;
    return IsEmojiUnit(a);
}

// Marks that stay with the character before them: combining marks, variation selectors, the
// keycap, skin-tone modifiers and a zero-width joiner. A joiner also takes the character after it,
// but only inside an emoji: after a letter it must not hide the emoji that follows in the letter's
// sequence.
size_t ExtendSequence(std::u16string_view text, size_t start, size_t end)
{
    while (end < text.size())
    {
        // The pair tested below, 0xD83C with 0xDFFB to 0xDFFF, is U+1F3FB to U+1F3FF, the skin
        // tones; both units are taken together.
        const char16_t unit = text[end];
        if ((unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF) ||
            (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF) ||
            (unit >= 0xFE00 && unit <= 0xFE0F) || (unit >= 0xFE20 && unit <= 0xFE2F))
            ++end;
        else if (unit == 0xD83C && end + 1 < text.size() && text[end + 1] >= 0xDFFB && text[end + 1] <= 0xDFFF)
            end += 2;
        else if (unit == 0x200D)
        {
            // The joiner is taken before the test, so after a letter it stays with the letter and
            // the next character starts its own sequence.
            ++end;
            // After an emoji the next character is taken whole: two units for a surrogate pair,
            // otherwise one, which also covers an unpaired surrogate at the end of the text.
            if (end < text.size() && IsEmojiSequence(text.substr(start, end - start)))
                end += IsHighSurrogate(text[end]) && end + 1 < text.size() && IsLowSurrogate(text[end + 1]) ? 2 : 1;
        }
        else
            break;
    }
    return end;
}

// userInfo must point to an osshim::Rect; both callers check it for null first. With the main view
// at y 20, a keyboard at y 352 comes out at 332.
osshim::Rect EndFrameOf(const osshim::Notification& notification, const osshim::View* mainView)
{
    osshim::Rect frame = *static_cast<const osshim::Rect*>(notification.userInfo);
    // Into the main view's coordinates.
    if (mainView != nullptr)
    {
        frame.x -= mainView->frame.x;
        frame.y -= mainView->frame.y;
    }
    return frame;
}
} // namespace

// Walks the text sequence by sequence and stops at the first emoji. Each pass takes at least one
// unit, so the loop ends. For A, a joiner and U+2764, the first sequence is the A with its joiner,
// and the second, the heart alone, gives true. An empty text gives false.
bool ContainsEmoji(std::u16string_view text)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = start + 1;
        if (IsHighSurrogate(text[start]) && end < text.size() && IsLowSurrogate(text[end]))
            ++end;
        end = ExtendSequence(text, start, end);
        if (IsEmojiSequence(text.substr(start, end - start)))
            return true;
        start = end;
    }
    return false;
}

// Builds both inputs once; later requests only switch between them. The frames given to the text
// view and the field toolbar last until PositionInput knows where the keyboard is.
KeyboardDelegate::KeyboardDelegate()
    : m_TextView({0.0, 480.0, 480.0, 30.0}, true), m_ViewToolbar({0.0, 160.0, 320.0, kToolbarHeight}),
      m_TextField({0.0, 0.0, 120.0, 30.0}, false), m_FieldToolbar({0.0, 160.0, 320.0, kToolbarHeight})
{
    m_TextView.delegate = this;
    m_TextView.fontSize = 18.0;
    m_TextView.hidden = true;
    m_TextField.delegate = this;
    m_TextField.borderStyle = 3;
    m_TextField.fontSize = 20.0;
    m_TextField.clearButtonMode = 1;
    // The field toolbar carries the field; both toolbars keep their touches from the engine.
    m_FieldToolbar.AddSubview(&m_TextField);
    m_FieldToolbar.AddSubview(&m_DoneButton);
    m_FieldToolbar.AddSubview(&m_CancelButton);
    LayOutButtons();
    // Plain colours, as the window draws them: a grey strip, a white field, a blue Done, a grey Cancel.
    m_FieldToolbar.backgroundColor = 0xc8ccd4ffu;
    m_TextField.backgroundColor = 0xffffffffu;
    m_DoneButton.backgroundColor = 0x3478f6ffu;
    m_CancelButton.backgroundColor = 0x8e8e93ffu;
    m_DoneButton.text = u"Done";
    m_CancelButton.text = u"Cancel";
    m_DoneButton.textColor = 0xffffffffu;
    m_CancelButton.textColor = 0xffffffffu;
    SetViewTouchModeEntry(&m_ToolbarTouchView, 0);

    // The observers capture this, so the destructor has to remove them. A keyboard about to hide
    // leaves the input unfinished, while the end of editing in a field counts as Done.
    osshim::NotificationCenter& center = osshim::GetDefaultNotificationCenter();
    center.AddObserver(this, osshim::kKeyboardDidShowNotification,
                       [this](const osshim::Notification& n) { KeyboardDidShow(n); });
    center.AddObserver(this, osshim::kKeyboardWillHideNotification,
                       [this](const osshim::Notification&) { SystemHideKeyboard(); });
    center.AddObserver(this, osshim::kKeyboardDidChangeFrameNotification,
                       [this](const osshim::Notification& n) { KeyboardDidChangeFrame(n); });
    center.AddObserver(this, osshim::kTextFieldDidEndEditingNotification,
                       [this](const osshim::Notification&) { TextInputDone(); });
}

// The order matters: observers and delegates are detached first, so that giving up the focus at
// the end cannot call back into an object that is being destroyed.
KeyboardDelegate::~KeyboardDelegate()
{
    osshim::GetDefaultNotificationCenter().RemoveObserver(this);
    SetViewTouchModeEntry(&m_ToolbarTouchView, 2);
    m_TextField.delegate = nullptr;
    m_TextView.delegate = nullptr;
    m_TextField.ResignFirstResponder();
    m_TextView.ResignFirstResponder();
}

// Has to come before anything that makes the instance through Instance(), such as SetKeyboardText,
// or it counts as a second creation. The existing keyboard is then kept.
void KeyboardDelegate::Initialize()
{
    if (Globals().instance != nullptr)
    {
        AssertFailed("[KeyboardDelegate Initialize] called after creating keyboard", kKeyboardSource, 124);
        return;
    }
    Globals().instance.reset(new KeyboardDelegate());
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (Globals().instance == nullptr)
        Globals().instance.reset(new KeyboardDelegate());
    return Globals().instance.get();
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return Globals().instance.get();
}

// Marks only an active keyboard. While the mark is set SystemHideKeyboard returns at once, so a
// keyboard that goes away during the rotation does not deactivate the input.
void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard != nullptr && keyboard->m_Active)
        keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    if (KeyboardDelegate* keyboard = Existing())
        keyboard->m_Rotating = false;
}

void KeyboardDelegate::Destroy()
{
    KeyboardGlobals& globals = Globals();
    globals.instance.reset();
    globals.hideInputRequested = false;
    globals.hideInputPending = false;
}

void KeyboardDelegate::SetMainView(osshim::View* view)
{
    Globals().mainView = view;
}

// Prepares a request without showing it: picks the editor, fills it and resets the outcome.
// m_Active is true from here on, so the engine sees an active keyboard before Show has run.
void KeyboardDelegate::SetKeyboardParams(const KeyboardParams& params)
{
    // The old input is closed while m_InputView and m_EditView still point to it; once they name
    // the new one, the old would keep its focus and its place in the main view. Hide also sets
    // m_Done, which is why that is cleared only at the end.
    if (m_Active)
        Hide();
    m_InitialText = osshim::Utf8ToUtf16(params.text != nullptr ? params.text : "");
    m_Multiline = params.multiline;
    m_KeyboardType = params.keyboardType;
    // URL and e-mail address keyboards start in lower case.
    const long capitalization = m_KeyboardType == 3 || m_KeyboardType == 7 ? 0 : 2;
    osshim::TextEditor& editor = m_Multiline ? m_TextView : m_TextField;
    editor.SetText(m_InitialText);
    editor.keyboardType = static_cast<long>(params.keyboardType);
    editor.autocorrectionType = static_cast<long>(params.autocorrectionType);
    editor.secureTextEntry = params.secure;
    editor.keyboardAppearance = static_cast<long>(params.keyboardAppearance);
    editor.autocapitalizationType = capitalization;
    if (!m_Multiline)
        m_TextField.placeholder = params.placeholder != nullptr ? params.placeholder : "";
    // In multi-line mode both pointers name the text view; in one-line mode m_EditView is the
    // toolbar around the field. SystemHideKeyboard tells the modes apart by this.
    m_InputView = &editor;
    m_EditView = m_Multiline ? static_cast<osshim::View*>(&m_TextView) : &m_FieldToolbar;
    // Depends on m_KeyboardType, so it has to follow the assignment above.
    ShouldHideInput(Globals().hideInputRequested);
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
}

void KeyboardDelegate::Show()
{
    if (m_EditView == nullptr || m_InputView == nullptr)
        return;
    // Stays hidden until the keyboard's frame is known. PositionInput ends in UpdateInputHidden,
    // which reveals the view unless the input is to be hidden.
    m_EditView->hidden = true;
    if (osshim::View* main = Globals().mainView)
        main->AddSubview(m_EditView);
    m_InputView->BecomeFirstResponder();
}

// Does not touch m_Active: the notification that the keyboard will hide clears it through
// SystemHideKeyboard. If giving up the focus posts the end-of-editing notification, this method is
// entered again through TextInputDone, and repeating its steps changes nothing.
void KeyboardDelegate::Hide()
{
    if (m_InputView != nullptr)
        m_InputView->ResignFirstResponder();
    if (m_EditView != nullptr)
    {
        m_EditView->RemoveFromSuperview();
        m_EditView->hidden = true;
    }
    m_Done = true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    // TextInputDone never clears this flag, so a cancel stands even when the end of editing calls
    // that method during Hide.
    m_Canceled = true;
    Hide();
}

bool KeyboardDelegate::ShouldReturn(osshim::TextEditor&)
{
    Hide();
    return true;
}

bool KeyboardDelegate::ShouldBeginEditing(osshim::TextEditor& editor)
{
    editor.inputAccessoryView = &m_ViewToolbar;
    return true;
}

// Judges the new piece alone, not the text around it. A deletion has an empty replacement and
// passes.
bool KeyboardDelegate::ShouldChangeText(osshim::TextEditor&, size_t, size_t, const std::u16string& replacement)
{
    return !ContainsEmoji(replacement);
}

void KeyboardDelegate::SetText(const char* utf8)
{
    osshim::TextEditor& editor = m_Multiline ? m_TextView : m_TextField;
    std::u16string text = osshim::Utf8ToUtf16(utf8 != nullptr ? utf8 : "");
    const SystemVersionFlags& flags = GetSystemVersionFlags();
    if (flags.systemAtLeast70 && !flags.systemAtLeast80)
    {
        // These systems keep stale marked text unless the whole document is replaced first.
        editor.SetSelection(0, editor.GetText().size());
        editor.InsertText(text);
    }
    // Runs on every system, so the final text does not depend on what became of the insertion
    // above. The move has to come last, since InsertText still reads the text.
    editor.SetText(std::move(text));
}

// A cancel answers the request's text, though the editor still holds what was typed. That text was
// kept as UTF-16, so malformed UTF-8 comes back with replacement characters.
std::string KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return osshim::Utf16ToUtf8(m_InitialText);
    return osshim::Utf16ToUtf8((m_Multiline ? m_TextView : m_TextField).GetText());
}

// Counts in UTF-16 units, not bytes. Both pointers must be valid.
void KeyboardDelegate::QuerySelection(int* start, int* length) const
{
    const osshim::TextEditor& editor = m_Multiline ? m_TextView : m_TextField;
    *start = static_cast<int>(editor.GetSelectionStart());
    *length = static_cast<int>(editor.GetSelectionLength());
}

double KeyboardDelegate::MainViewHeight() const
{
    const osshim::View* main = Globals().mainView;
    return main != nullptr ? main->bounds.height : osshim::GetMainScreen().bounds.height;
}

// A notification without a frame, or one that comes before the first request, is ignored.
void KeyboardDelegate::KeyboardDidShow(const osshim::Notification& notification)
{
    if (notification.userInfo == nullptr || m_InputView == nullptr)
        return;
    const osshim::Rect frame = EndFrameOf(notification, Globals().mainView);
    PositionInput(frame, frame.x, frame.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const osshim::Notification& notification)
{
    m_Active = true;
    if (notification.userInfo == nullptr)
        return;
    const osshim::Rect frame = EndFrameOf(notification, Globals().mainView);
    // A top edge at or below the view's bottom means the keyboard has left the view: in a view 568
    // high, y 568 hides the input and y 352 places it.
    if (frame.y >= MainViewHeight())
        SystemHideKeyboard();
    else
        PositionInput(frame, frame.x, frame.y);
}

// Sets the input directly on the keyboard's top edge, y. With y 352 and width 320 the strip starts
// at 312 and its field is 166 wide; a text view 100 high starts at 252.
void KeyboardDelegate::PositionInput(const osshim::Rect& keyboard, double x, double y)
{
    if (m_Multiline)
    {
        const double height = GetScreenDPI() > 300.0f ? 75.0 : 100.0;
        m_TextView.frame = {0.0, y - height, keyboard.width, height};
    }
    else
    {
        m_FieldToolbar.frame = {0.0, y - kToolbarHeight, keyboard.width, kToolbarHeight};
        m_TextField.frame.width = keyboard.width - kButtonsWidth;
        LayOutButtons();
    }
    const osshim::View& toolbar = m_Multiline ? m_ViewToolbar : m_FieldToolbar;
    m_ToolbarTouchView.origin = Vector2f(static_cast<float>(toolbar.frame.x), static_cast<float>(toolbar.frame.y));
    m_ToolbarTouchView.size =
        Vector2f(static_cast<float>(toolbar.frame.width), static_cast<float>(toolbar.frame.height));
    m_Area = {x, y, keyboard.width, keyboard.height};
    UpdateInputHidden();
}

// Works from the strip's width, so the strip's frame has to be set first. At width 320 Done spans
// 166 to 243 and Cancel 243 to 320, in the strip's own coordinates.
void KeyboardDelegate::LayOutButtons()
{
    const double width = m_FieldToolbar.frame.width;
    m_DoneButton.frame = {width - kButtonsWidth, 0.0, kButtonsWidth / 2.0, kToolbarHeight};
    m_CancelButton.frame = {width - kButtonsWidth / 2.0, 0.0, kButtonsWidth / 2.0, kToolbarHeight};
    m_DoneButton.bounds = {0.0, 0.0, m_DoneButton.frame.width, m_DoneButton.frame.height};
    m_CancelButton.bounds = {0.0, 0.0, m_CancelButton.frame.width, m_CancelButton.frame.height};
}

bool KeyboardDelegate::PressStrip(double x, double y, bool released)
{
    const osshim::Rect& strip = m_FieldToolbar.frame;
    const bool shown =
        m_Active && m_EditView == &m_FieldToolbar && !m_FieldToolbar.hidden && m_FieldToolbar.GetSuperview() != nullptr;
    if (!shown || x < strip.x || y < strip.y || x >= strip.x + strip.width || y >= strip.y + strip.height)
        return false;
    if (!released)
        return true;
    // Button frames are relative to the strip. With the strip at (0, 312) and 320 wide, a release
    // at (200, 330) is x 34, y 18 within Done, which is 77 wide, so the input ends as done.
    const auto inside = [&](const osshim::View& button)
    {
        const double bx = x - strip.x - button.frame.x;
        const double by = y - strip.y - button.frame.y;
        return bx >= 0.0 && by >= 0.0 && bx < button.frame.width && by < button.frame.height;
    };
    if (inside(m_DoneButton))
        TextInputDone();
    else if (inside(m_CancelButton))
        TextInputCancel();
    // A release on the field hits neither button but still belongs to the strip.
    return true;
}

void KeyboardDelegate::SystemHideKeyboard()
{
    if (m_Rotating)
        return;
    // Stays true only for a multi-line editor that still has the focus, because there both
    // pointers name the same object. In one-line mode they differ, so the keyboard becomes
    // inactive.
    m_Active = m_EditView != nullptr && m_EditView == m_InputView && m_InputView->IsFirstResponder();
    if (m_EditView != nullptr)
        m_EditView->hidden = true;
    m_Area = osshim::Rect();
}

// Only records the decision; UpdateInputHidden applies it to the views.
void KeyboardDelegate::ShouldHideInput(bool hide)
{
    // Only keyboards with a return key can do without the strip's buttons.
    const bool hasReturnKey =
        m_KeyboardType == 0 || m_KeyboardType == 1 || m_KeyboardType == 2 || m_KeyboardType == 3 || m_KeyboardType == 7;
    m_InputHidden = hide && hasReturnKey;
}

// Takes over a request made since the last call, then applies the result to the views. Writing
// false here is also what reveals an input that Show had hidden.
void KeyboardDelegate::UpdateInputHidden()
{
    KeyboardGlobals& globals = Globals();
    if (globals.hideInputPending)
    {
        ShouldHideInput(globals.hideInputRequested);
        globals.hideInputPending = false;
    }
    m_TextField.returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    if (m_EditView != nullptr)
        m_EditView->hidden = m_InputHidden;
    if (m_InputView != nullptr)
        m_InputView->hidden = m_InputHidden;
}

void SetKeyboardParams(int keyboardType, int autocorrection, int multiline, int secure, int alert, const char* text,
                       const char* placeholder)
{
    KeyboardParams params;
    params.text = text;
    params.placeholder = placeholder;
    params.keyboardType = keyboardType;
    params.autocorrectionType = autocorrection != 0 ? 0 : 1; // engine flag on: the platform's default
    params.keyboardAppearance = alert != 0 ? 1 : 0;
    params.multiline = multiline != 0;
    params.secure = secure != 0;
    KeyboardDelegate::Instance()->SetKeyboardParams(params);
}

// Showing and hiding never create the keyboard; before the first request they do nothing.
void ShowKeyboard()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Show();
}

void HideKeyboard()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

void SetKeyboardText(const char* utf8)
{
    KeyboardDelegate::Instance()->SetText(utf8);
}

// Like SetKeyboardText, and unlike the state queries below, this creates the keyboard when there
// is none, after which IsKeyboardCreated answers true.
std::string GetKeyboardText()
{
    return KeyboardDelegate::Instance()->GetText();
}

bool IsKeyboardActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsActive();
}

bool IsKeyboardDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsDone();
}

bool WasKeyboardCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->WasCanceled();
}

// The request is stored outside the delegate, so it can wait for a keyboard. An active one applies
// it at once; otherwise SetKeyboardParams reads it for the next input.
void SetKeyboardInputHidden(bool hidden)
{
    KeyboardGlobals& globals = Globals();
    globals.hideInputRequested = hidden;
    globals.hideInputPending = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->IsActive())
        keyboard->UpdateInputHidden();
}

bool IsKeyboardCreated()
{
    return KeyboardDelegate::Existing() != nullptr;
}

// Without a keyboard both answers are 0. The pointers are written in either case and must be
// valid.
void GetKeyboardSelection(int* start, int* length)
{
    *start = 0;
    *length = 0;
    if (const KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->QuerySelection(start, length);
}

// ShowKeyboard is registered twice: in the table, and as the handler through which a show put off
// to a later frame arrives.
void ConnectKeyboardToEngine()
{
    ShellKeyboardFunctions functions;
    functions.setParams = &SetKeyboardParams;
    functions.show = &ShowKeyboard;
    functions.hide = &HideKeyboard;
    functions.setText = &SetKeyboardText;
    functions.getText = &GetKeyboardText;
    functions.isActive = &IsKeyboardActive;
    functions.isDone = &IsKeyboardDone;
    functions.wasCanceled = &WasKeyboardCanceled;
    functions.setInputHidden = &SetKeyboardInputHidden;
    functions.isCreated = &IsKeyboardCreated;
    functions.getSelection = &GetKeyboardSelection;
    SetShellKeyboardFunctions(functions);
    SetShowKeyboardHandler(&ShowKeyboard);
}
