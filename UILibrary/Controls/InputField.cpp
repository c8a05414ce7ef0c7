/*
 * Edits the text of an input field and registers the field's class, nested types and enums with
 * the script runtime. The state is one string, m_Text, and two indexes into its UTF-16 units, the
 * caret (the fixed end of a selection) and the selection end (the moving one); the two being equal
 * means no selection. OnSelectedUpdate drains the event queue into KeyPressed, which moves the
 * indexes, deletes, or passes a character through Append, where it is validated, to Insert, which
 * stores it and raises the value-changed event. Assignment through set_text applies the same
 * validation unit by unit. Edits store the new string before they move an index, because the
 * internal position setters clamp against the current m_Text.
 */
#include "UILibrary/Controls/InputField.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/Settings/SystemInfo.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Controls/InputFieldCharacters.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputModuleBase.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/LayoutSourceMembers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace Chars = InputFieldCharacters;
using scriptrt::String;

namespace
{
// The length is passed along, so the view needs no terminator and may be a slice of a longer text.
String* InputFieldString(std::u16string_view units)
{
    return scriptrt::StringNewUTF16(units.data(), units.size());
}

// Ordinal equality where none equals only none, as the text property compares.
bool InputFieldSameText(const String* a, const String* b)
{
    // Null and an empty string count as different, so assigning one over the other still runs the
    // whole assignment and raises the event.
    if (a == nullptr || b == nullptr)
        return a == b;
    return Chars::Units(a) == Chars::Units(b);
}

bool InputFieldHasUnit(std::u16string_view set, char16_t c)
{
    return set.find(c) != std::u16string_view::npos;
}

// Plain ASCII ranges, so an accented letter such as é is refused although Chars::IsLetter might
// accept it elsewhere.
bool InputFieldIsAsciiAlphanumeric(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The search resumes at the index of the erased match, not after it, because the next occurrence
// may have moved there: with a break to remove at 1 and 2, both are erased at index 1. The sought
// text must not be empty, as an empty match would be found again at the same index without end.
void InputFieldRemoveAll(std::u16string& text, std::u16string_view what)
{
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// The length comes from the array itself, so both word searches follow a change to the separator
// table.
constexpr std::u16string_view kInputFieldSeparators(Chars::kSeparators, std::size(Chars::kSeparators));
} // namespace

// Registered as the script constructor. The two events and the reusable event buffer are created
// before the base constructor runs, so code reached from it finds them set.
void InputField::Construct()
{
    m_OnEndEdit = NewCallbackEvent<SubmitEvent>();
    m_OnValueChanged = NewCallbackEvent<OnChangeEvent>();
    // One buffer serves the whole life of the field: OnSelectedUpdate has it refilled with each
    // popped event, so its contents hold only until the next pop.
    m_ProcessingEvent = Event::New();
    Selectable::Construct();
}

// ---- Positions ------------------------------------------------------------------------------------

InputSource* InputField::CurrentInputSource()
{
    // Walks from the event system to its active module to that module's input source, and gives
    // null as soon as a link is missing or destroyed. Callers must be ready for null.
    EventSystem* system = EventSystem::get_current();
    if (!IsAlive(system))
        return nullptr;
    InputModuleBase* module = system->get_activeModule();
    if (!IsAlive(module))
        return nullptr;
    InputSource* source = module->get_input();
    return IsAlive(source) ? source : nullptr;
}

String* InputField::CompositionString()
{
    InputSource* source = CurrentInputSource();
    // Without a live input source the composition is read from the global Input instead, so
    // positions stay meaningful with no event system in the scene.
    return source != nullptr ? source->get_compositionString() : Input::get_compositionString();
}

// Gives the caret as seen on screen, past the text still being composed: a stored caret of 3 with
// a composition of 2 units gives 5. The result can therefore lie beyond the end of m_Text, which
// is why the editing methods clamp or check it before they index.
int32_t InputField::GetCaretPosition()
{
    return m_CaretPosition + Chars::Length(CompositionString());
}

// Shifted by the same amount as the caret, so the distance between the two ends is unaffected by a
// composition.
int32_t InputField::GetSelectionPosition()
{
    return m_CaretSelectPosition + Chars::Length(CompositionString());
}

void InputField::ClampPosition(int32_t& index)
{
    // The upper bound is the length itself, not the last index, because a caret may stand after
    // the last unit.
    index = std::clamp(index, 0, Chars::Length(m_Text));
}

// Unlike the public setters, the internal ones also work while a composition is under way, since
// editing has to move the caret then too.
void InputField::SetCaretPositionInternal(int32_t value)
{
    m_CaretPosition = value;
    ClampPosition(m_CaretPosition);
}

void InputField::SetSelectionPositionInternal(int32_t value)
{
    m_CaretSelectPosition = value;
    ClampPosition(m_CaretSelectPosition);
}

void InputField::set_caretPosition(int32_t value)
{
    // Setting both ends to the same value drops any selection.
    set_selectionAnchorPosition(value);
    set_selectionFocusPosition(value);
}

void InputField::set_selectionAnchorPosition(int32_t value)
{
    // During a composition the assignment is ignored. The getters add the composition length to
    // the stored index, so a position read back by a script and assigned again would otherwise
    // creep forward.
    if (Chars::Length(CompositionString()) != 0)
        return;
    m_CaretPosition = value;
    ClampPosition(m_CaretPosition);
}

void InputField::set_selectionFocusPosition(int32_t value)
{
    if (Chars::Length(CompositionString()) != 0)
        return;
    m_CaretSelectPosition = value;
    ClampPosition(m_CaretSelectPosition);
}

// ---- Properties -----------------------------------------------------------------------------------

void InputField::set_textComponent(Text* value)
{
    PropertySetter::SetReferenceIfChanged(m_TextComponent, value);
}

void InputField::set_placeholder(Graphic* value)
{
    PropertySetter::SetReferenceIfChanged(m_Placeholder, value);
}

// The preset is applied on a change only, so assigning the current value again leaves the
// individual settings alone.
void InputField::set_contentType(ContentType value)
{
    if (PropertySetter::SetValueIfChanged(m_ContentType, value))
        ApplyContentType();
}

void InputField::set_lineType(LineType value)
{
    // Standard and Autocorrected leave the line type free, so they survive a change of it. The
    // other presets force a single line, and a different line type means the preset no longer
    // describes the field: a Pin field switched to MultiLineNewline becomes Custom.
    if (PropertySetter::SetValueIfChanged(m_LineType, value) && m_ContentType != ContentType::Standard &&
        m_ContentType != ContentType::Autocorrected)
        m_ContentType = ContentType::Custom;
}

void InputField::set_inputType(InputType value)
{
    // Input type, keyboard type and validation are part of each preset, Standard included, so
    // changing one by hand turns the content type into Custom. The field is written directly; the
    // other settings stay as they are.
    if (PropertySetter::SetValueIfChanged(m_InputType, value) && m_ContentType != ContentType::Custom)
        m_ContentType = ContentType::Custom;
}

void InputField::set_keyboardType(TouchScreenKeyboardType value)
{
    if (PropertySetter::SetValueIfChanged(m_KeyboardType, value) && m_ContentType != ContentType::Custom)
        m_ContentType = ContentType::Custom;
}

void InputField::set_characterValidation(CharacterValidation value)
{
    if (PropertySetter::SetValueIfChanged(m_CharacterValidation, value) && m_ContentType != ContentType::Custom)
        m_ContentType = ContentType::Custom;
}

void InputField::set_asteriskChar(char16_t value)
{
    if (PropertySetter::SetValueIfChanged(m_AsteriskChar, value))
        UpdateLabel();
}

// Zero stands for no limit, and negative values are folded into it: -5 is stored as 0.
void InputField::set_characterLimit(int32_t value)
{
    // The stored text keeps its length until the next assignment or edit.
    if (PropertySetter::SetValueIfChanged(m_CharacterLimit, std::max(0, value)))
        UpdateLabel();
}

void InputField::set_onEndEdit(SubmitEvent* value)
{
    PropertySetter::SetReferenceIfChanged(m_OnEndEdit, value);
}

void InputField::set_onValueChanged(OnChangeEvent* value)
{
    PropertySetter::SetReferenceIfChanged(m_OnValueChanged, value);
}

void InputField::set_onValidateInput(OnValidateInput* value)
{
    PropertySetter::SetReferenceIfChanged(m_OnValidateInput, value);
}

// Spreads a content type over the settings it implies. Three cases return early and keep the line
// type: Standard and Autocorrected after setting the rest, Custom without touching anything.
void InputField::ApplyContentType()
{
    // Writes the fields directly. Going through the setters would turn the content type into
    // Custom in the middle of applying it.
    const auto preset = [this](InputType input, int32_t keyboard, CharacterValidation validation)
    {
        m_InputType = input;
        m_KeyboardType = static_cast<TouchScreenKeyboardType>(keyboard);
        m_CharacterValidation = validation;
    };
    switch (m_ContentType)
    {
    case ContentType::Standard:
        preset(InputType::Standard, 0, CharacterValidation::None);
        return;
    case ContentType::Autocorrected:
        preset(InputType::AutoCorrect, 0, CharacterValidation::None);
        return;
    case ContentType::Custom:
        return;
    default:
        break;
    }
    // Reached by the remaining content types, which are all single-line. Here too set_lineType is
    // bypassed, because it would reset m_ContentType to Custom and the switch below would then
    // match no preset.
    m_LineType = LineType::SingleLine;
    switch (m_ContentType)
    {
    case ContentType::IntegerNumber:
        preset(InputType::Standard, 4, CharacterValidation::Integer);
        break;
    case ContentType::DecimalNumber:
        preset(InputType::Standard, 2, CharacterValidation::Decimal);
        break;
    case ContentType::Alphanumeric:
        preset(InputType::Standard, 1, CharacterValidation::Alphanumeric);
        break;
    case ContentType::Name:
        preset(InputType::Standard, 0, CharacterValidation::Name);
        break;
    case ContentType::EmailAddress:
        preset(InputType::Standard, 7, CharacterValidation::EmailAddress);
        break;
    case ContentType::Password:
        preset(InputType::Password, 0, CharacterValidation::None);
        break;
    case ContentType::Pin:
        // Combines the hidden display of a password with integer validation.
        preset(InputType::Password, 4, CharacterValidation::Integer);
        break;
    default:
        break;
    }
}

// ---- Validation -----------------------------------------------------------------------------------

char16_t InputField::Validate(String* text, int32_t pos, char16_t ch)
{
    return ValidateUnits(Chars::Units(text), pos, ch);
}

// The built-in character rules. The result is the character to insert, which may differ in case
// from the one given, or 0 to refuse it. The text is the one before insertion, and pos is the
// index where the character is to go.
char16_t InputField::ValidateUnits(std::u16string_view text, int32_t pos, char16_t ch)
{
    // A disabled component applies no built-in rule and lets the character through unchanged. A
    // script validator is not affected by this, as ValidateTyped calls it without coming here.
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
        return ch;
    const int32_t length = static_cast<int32_t>(text.size());
    switch (m_CharacterValidation)
    {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal:
    {
        if (pos == 0 && length > 0 && text[0] == u'-')
            return 0; // nothing goes before a leading minus
        if (ch >= u'0' && ch <= u'9')
            return ch;
        // A minus is also accepted when either end of the selection is at 0, because the selection
        // is replaced from the start. With "12" selected by SelectAll the caret is 2 and the
        // selection end 0: pos is 2, yet the minus passes and Insert leaves "-".
        if (ch == u'-' && (pos == 0 || GetCaretPosition() == 0 || GetSelectionPosition() == 0))
            return ch;
        if (ch == u'.' && m_CharacterValidation == CharacterValidation::Decimal &&
            text.find(Chars::kDecimalPoint) == std::u16string_view::npos)
            return ch;
        return 0;
    }
    case CharacterValidation::Alphanumeric:
        return InputFieldIsAsciiAlphanumeric(ch) ? ch : 0;
    case CharacterValidation::Name:
    {
        // When typing at the end, pos equals the length and is clamped to the last unit, which is
        // the one before the new character: for "Ann " pos is 4, and index 3 gives the space. An
        // empty text counts as preceded by a space, so a first letter is capitalised and a leading
        // space refused.
        const char16_t prev = length > 0 ? text[std::clamp(pos, 0, length - 1)] : u' ';
        const char16_t next = length > 0 ? text[std::clamp(pos + 1, 0, length - 1)] : u'\n';
        if (Chars::IsLetter(ch))
        {
            // Starts each word with a capital: b typed after "Ann " becomes B.
            if (Chars::IsLowerCase(ch) && prev == u' ')
                return scriptrt::CharToUpperInvariant(ch);
            // Inside a word capitals are lowered, so E after "Ann" becomes e. An apostrophe is
            // exempt: after "O'" both N and n stay as typed.
            if (Chars::IsUpperCase(ch) && prev != u' ' && prev != u'\'')
                return scriptrt::CharToLowerInvariant(ch);
            return ch;
        }
        // Refuses a space next to another space or an apostrophe, so words stay separated by a
        // single one.
        if (ch == u' ')
            return prev != u' ' && prev != u'\'' && next != u' ' && next != u'\'' ? ch : 0;
        // The search covers the whole text, so a name takes one apostrophe at most, and not
        // directly after a space.
        if (ch == u'\'')
            return prev != u' ' && prev != u'\'' && next != u'\'' &&
                           text.find(Chars::kApostrophe) == std::u16string_view::npos
                       ? ch
                       : 0;
        return 0;
    }
    case CharacterValidation::EmailAddress:
    {
        if (InputFieldIsAsciiAlphanumeric(ch))
            return ch;
        // A second @ does not return here; it falls through to the checks below.
        if (ch == u'@' && text.find(u'@') == std::u16string_view::npos)
            return ch;
        if (InputFieldHasUnit(Chars::kEmailSpecialCharacters, ch))
            return ch;
        // Keeps two dots from standing together. At the end of "a.b" both neighbours clamp to b
        // and the dot is accepted; at the end of "a." both clamp to the dot and it is refused.
        if (ch == u'.')
        {
            const char16_t prev = length > 0 ? text[std::clamp(pos, 0, length - 1)] : u' ';
            const bool nextIsDot = length > 0 && text[std::clamp(pos + 1, 0, length - 1)] == u'.';
            return prev != u'.' && !nextIsDot ? ch : 0;
        }
        return 0;
    }
    default:
        return 0; // a number outside the table accepts nothing
    }
}

// Tells set_text whether the units must be examined one at a time or can be stored as a block.
bool InputField::HasValidator()
{
    return m_OnValidateInput != nullptr || m_CharacterValidation != CharacterValidation::None;
}

// The single gate for typed, pasted and assigned characters. A script validator takes the place of
// the built-in rule: when one is set, m_CharacterValidation is not consulted at all. A result of 0
// means the character is dropped.
char16_t InputField::ValidateTyped(std::u16string_view text, int32_t pos, char16_t ch)
{
    if (m_OnValidateInput != nullptr)
    {
        // The delegate takes a managed string, so a new one is made for each character examined.
        // Its result comes back boxed and is read as a char16_t, which has to match the signature
        // registered for OnValidateInput.
        String* current = InputFieldString(text);
        return *static_cast<char16_t*>(
            scriptrt::ObjectUnbox(scriptrt::DelegateCall(m_OnValidateInput, current, pos, ch)));
    }
    if (m_CharacterValidation != CharacterValidation::None)
        return ValidateUnits(text, pos, ch);
    return ch;
}

// Decides whether a key's character can be shown. KeyPressed asks this before Append; pasted or
// assigned text does not pass through here.
bool InputField::IsValidChar(char16_t c)
{
    // 127 is the ASCII delete control character, which some key events carry along with the key.
    if (c == 127)
        return false;
    // Tab and line feed are layout rather than glyphs, so they pass without asking the font.
    if (c == u'\t' || c == u'\n')
        return true;
    // With no live text component there is no font to ask, and other characters are refused.
    if (!IsAlive(m_TextComponent))
        return false;
    Font* font = m_TextComponent->get_font();
    return IsAlive(font) && font->HasCharacter(c);
}

// ---- Text -----------------------------------------------------------------------------------------

void InputField::set_text(String* value)
{
    // The raw value is compared, not the filtered one. With "12" stored in an integer field,
    // assigning "1a2" filters down to "12" again but still raises the event.
    if (InputFieldSameText(m_Text, value))
        return;
    // Works on a native copy, since line breaks are cut out of it and the caller's string must not
    // change.
    std::u16string v(Chars::Units(value));
    // Breaks go before the limit is measured, so they take up none of it.
    if (m_LineType == LineType::SingleLine)
    {
        InputFieldRemoveAll(v, Chars::kFirstLineBreak);
        InputFieldRemoveAll(v, Chars::kSecondLineBreak);
    }
    const size_t examined =
        m_CharacterLimit > 0 ? Chars::CutLength(v, static_cast<size_t>(m_CharacterLimit)) : v.size();
    if (HasValidator())
    {
        // Moves both ends to the length of the incoming text before validation, because the
        // integer and decimal rules accept a minus whenever one end is at 0. With a caret left at
        // 0, "1-2" would keep its inner minus; with both ends at 3 it becomes "12". The values may
        // be too large for the filtered text and are cut back below.
        m_CaretPosition = m_CaretSelectPosition = static_cast<int32_t>(v.size());
        // The limit bounds the characters examined, not the characters kept.
        std::u16string stored;
        // With limit 3 and integer validation, "1a23" has "1a2" examined and "12" stored; the 3 is
        // not looked at.
        for (size_t i = 0; i < examined; ++i)
        {
            // Each unit is validated as if typed at the end of what has been kept so far, so
            // refused units have no influence on later ones.
            const char16_t c = ValidateTyped(stored, static_cast<int32_t>(stored.size()), v[i]);
            if (c != 0)
                stored.push_back(c);
        }
        m_Text = InputFieldString(stored);
    }
    else
        m_Text = InputFieldString(std::u16string_view(v).substr(0, examined));
    // Keeps an open on-screen keyboard in step with the filtered text rather than with the
    // assigned value.
    if (m_Keyboard != nullptr)
        m_Keyboard->set_text(m_Text);
    const int32_t length = m_Text->Length();
    // A caret beyond the new end collapses the selection there; otherwise just the selection end
    // is pulled in. With the text cut to 2 units, caret 1 and selection end 4 become 1 and 2.
    if (length < m_CaretPosition)
        m_CaretPosition = m_CaretSelectPosition = length;
    else if (length < m_CaretSelectPosition)
        m_CaretSelectPosition = length;
    SendOnValueChangedAndUpdateLabel();
}

// Takes a paste one unit at a time, so each passes validation and the limit by itself, and each
// one stored raises its own value-changed event. Does nothing where a touch keyboard is supported,
// as the text then comes from that keyboard.
void InputField::Append(String* input)
{
    if (m_ReadOnly || TouchScreenKeyboard::get_isSupported())
        return;
    // Copied first: the text may be the field's own.
    const std::u16string units(Chars::Units(input));
    // Control characters below the space are dropped, apart from tab and the two line break
    // characters.
    for (char16_t c : units)
        if (c >= u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            Append(c);
}

// Passes on the validator's result rather than the input, since a rule may change its case.
void InputField::Append(char16_t input)
{
    if (m_ReadOnly || TouchScreenKeyboard::get_isSupported())
        return;
    // Validated before a selection is replaced: against the text as it stands.
    const char16_t c = ValidateTyped(Chars::Units(m_Text), GetCaretPosition(), input);
    if (c != 0)
        Insert(c);
}

// Stores a character without validating it; Append does that beforehand. A selection is replaced,
// and the event is raised once for the replacement because Delete raises none.
void InputField::Insert(char16_t c)
{
    if (m_ReadOnly)
        return;
    Delete();
    // Read after Delete, which may have replaced m_Text.
    std::u16string text(Chars::Units(m_Text));
    const int32_t at = std::clamp(m_CaretPosition, 0, static_cast<int32_t>(text.size()));
    if (m_CharacterLimit > 0)
    {
        // At the limit a pair goes in whole or not at all: its first half needs room for the second, and
        // a second half whose first was refused is refused too.
        const int32_t room = m_CharacterLimit - static_cast<int32_t>(text.size());
        // With limit 5 and 4 units stored, a plain letter still fits, but the first half of a pair
        // is refused. Its second half then finds no first half before it and is refused as well,
        // although there is room for one unit.
        if (room <= 0 || (room == 1 && Chars::IsHighSurrogate(c)) ||
            (Chars::IsLowSurrogate(c) && (at == 0 || !Chars::IsHighSurrogate(text[static_cast<size_t>(at - 1)]))))
            return;
    }
    text.insert(text.begin() + at, c);
    m_Text = InputFieldString(text);
    // Computed once and given to both ends, so no selection remains: x typed into "ab" at 1 gives
    // "axb" and position 2. m_Text is already the longer string here; with the old one, a caret at
    // the end would be clamped back and stay in front of the new character.
    const int32_t after = GetCaretPosition() + 1;
    SetSelectionPositionInternal(after);
    SetCaretPositionInternal(after);
    // The label is not refreshed here. OnSelectedUpdate does that once after draining the queue,
    // however many characters arrived.
    SendOnValueChanged();
}

// Removes the selection and nothing else: no event and no label refresh, so callers raise the
// event themselves, once per edit.
void InputField::Delete()
{
    if (m_ReadOnly || !HasSelection())
        return;
    const int32_t length = Chars::Length(m_Text);
    // The getters include the composition length and can point past the text, and erase throws on
    // a start beyond the end.
    const int32_t a = std::clamp(GetCaretPosition(), 0, length);
    const int32_t b = std::clamp(GetSelectionPosition(), 0, length);
    std::u16string text(Chars::Units(m_Text));
    // The end already standing at the start of the removed range stays, and the other one joins
    // it. In "hello" with caret 1 and selection end 4, "ell" goes, "ho" remains and both ends are
    // 1.
    if (a < b)
    {
        text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
        m_Text = InputFieldString(text);
        SetSelectionPositionInternal(a);
    }
    else
    {
        text.erase(static_cast<size_t>(b), static_cast<size_t>(a - b));
        m_Text = InputFieldString(text);
        SetCaretPositionInternal(b);
    }
}

// Deletes the selection if there is one, otherwise the unit before the caret: "abc" at 2 becomes
// "ac" with the caret at 1.
void InputField::Backspace()
{
    if (m_ReadOnly)
        return;
    if (HasSelection())
        Delete();
    else
    {
        const int32_t p = GetCaretPosition();
        // At the start of the text nothing changes and no event is raised. The upper check catches
        // a caret that a composition has pushed past the text.
        if (p <= 0 || p > Chars::Length(m_Text))
            return;
        std::u16string text(Chars::Units(m_Text));
        text.erase(static_cast<size_t>(p - 1), 1);
        m_Text = InputFieldString(text);
        SetSelectionPositionInternal(p - 1);
        SetCaretPositionInternal(p - 1);
    }
    SendOnValueChangedAndUpdateLabel();
}

// The caret keeps its index, since the text behind the removed unit moves up to it.
void InputField::ForwardDelete()
{
    if (m_ReadOnly)
        return;
    if (HasSelection())
        Delete();
    else
    {
        const int32_t p = GetCaretPosition();
        // Nothing follows a caret at the end, so the method returns without an event.
        if (p < 0 || p >= Chars::Length(m_Text))
            return;
        std::u16string text(Chars::Units(m_Text));
        text.erase(static_cast<size_t>(p), 1);
        m_Text = InputFieldString(text);
    }
    SendOnValueChangedAndUpdateLabel();
}

String* InputField::GetSelectedString()
{
    if (!HasSelection())
        return scriptrt::StringNew("");
    const int32_t length = Chars::Length(m_Text);
    // The two ends may be in either order: after SelectAll on "abc" the caret is 3 and the
    // selection end 0, which gives 0 to 3. The clamp keeps substr from throwing on a start past
    // the end.
    const int32_t from = std::clamp(std::min(GetCaretPosition(), GetSelectionPosition()), 0, length);
    const int32_t to = std::clamp(std::max(GetCaretPosition(), GetSelectionPosition()), 0, length);
    return InputFieldString(Chars::Units(m_Text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void InputField::SendOnValueChanged()
{
    if (m_OnValueChanged != nullptr)
        m_OnValueChanged->Invoke(m_Text);
}

void InputField::SendOnEndEdit()
{
    if (m_OnEndEdit != nullptr)
        m_OnEndEdit->Invoke(m_Text);
}

// Listeners run first, so the label shows the text as they left it if one of them assigns a new
// value.
void InputField::SendOnValueChangedAndUpdateLabel()
{
    SendOnValueChanged();
    UpdateLabel();
}

// ---- Caret moves ----------------------------------------------------------------------------------

void InputField::SelectAll()
{
    SetCaretPositionInternal(Chars::Length(m_Text));
    SetSelectionPositionInternal(0);
}

// With shift just the selection end moves, which extends or shrinks the selection; without it both
// ends go to the start.
void InputField::MoveTextStart(bool shift)
{
    if (shift)
        SetSelectionPositionInternal(0);
    else
    {
        SetCaretPositionInternal(0);
        SetSelectionPositionInternal(GetCaretPosition());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift)
{
    const int32_t length = Chars::Length(m_Text);
    if (shift)
        SetSelectionPositionInternal(length);
    else
    {
        SetCaretPositionInternal(length);
        SetSelectionPositionInternal(GetCaretPosition());
    }
    UpdateLabel();
}

// Moves by one unit or one word. No bounds check is needed, as the setters clamp: a target of -1
// becomes 0.
void InputField::MoveLeft(bool shift, bool word)
{
    // Without shift, an existing selection collapses to its left edge and the caret moves no
    // further: ends 2 and 5 both become 2.
    if (HasSelection() && !shift)
    {
        const int32_t to = std::min(GetCaretPosition(), GetSelectionPosition());
        SetSelectionPositionInternal(to);
        SetCaretPositionInternal(to);
        return;
    }
    // Movement starts from the selection end, the moving one. With shift the caret is left in
    // place as the anchor.
    const int32_t target = word ? FindPrevWordBegin() : GetSelectionPosition() - 1;
    if (!shift)
        SetCaretPositionInternal(target);
    SetSelectionPositionInternal(target);
}

// Mirror of MoveLeft: a selection collapses to its right edge, and a target past the text is
// clamped to its length.
void InputField::MoveRight(bool shift, bool word)
{
    if (HasSelection() && !shift)
    {
        const int32_t to = std::max(GetCaretPosition(), GetSelectionPosition());
        SetSelectionPositionInternal(to);
        SetCaretPositionInternal(to);
        return;
    }
    const int32_t target = word ? FindNextWordBegin() : GetSelectionPosition() + 1;
    if (!shift)
        SetCaretPositionInternal(target);
    SetSelectionPositionInternal(target);
}

// Unlike MoveLeft, collapsing a selection does not end the move; it goes on from the collapsed
// edge to the line above.
void InputField::MoveUp(bool shift, bool goToFirst)
{
    if (HasSelection() && !shift)
    {
        const int32_t to = std::min(GetCaretPosition(), GetSelectionPosition());
        SetSelectionPositionInternal(to);
        SetCaretPositionInternal(to);
    }
    // A single-line field has no line above, so the caret goes to the start of the text; MoveDown
    // likewise goes to the end.
    const int32_t target = get_multiLine() ? LineUpCharacterPosition(GetSelectionPosition(), goToFirst) : 0;
    if (!shift)
        SetCaretPositionInternal(target);
    SetSelectionPositionInternal(target);
}

void InputField::MoveDown(bool shift, bool goToLast)
{
    if (HasSelection() && !shift)
    {
        const int32_t to = std::max(GetCaretPosition(), GetSelectionPosition());
        SetSelectionPositionInternal(to);
        SetCaretPositionInternal(to);
    }
    const int32_t target =
        get_multiLine() ? LineDownCharacterPosition(GetSelectionPosition(), goToLast) : Chars::Length(m_Text);
    if (!shift)
        SetCaretPositionInternal(target);
    SetSelectionPositionInternal(target);
}

// Gives the position after the next separator, or the text length if none follows.
int32_t InputField::FindNextWordBegin()
{
    const int32_t length = Chars::Length(m_Text);
    const int32_t s = GetSelectionPosition();
    if (s + 1 >= length)
        return length;
    // The search starts one past the selection end, so a separator right at it does not count.
    // With a separator at 3 and the selection end at 0, the scan from 1 finds 3 and gives 4.
    const size_t at = Chars::Units(m_Text).find_first_of(kInputFieldSeparators, static_cast<size_t>(s + 1));
    return at == std::u16string_view::npos ? length : static_cast<int32_t>(at) + 1;
}

// Gives the position after the previous separator, or 0 if there is none.
int32_t InputField::FindPrevWordBegin()
{
    const int32_t s = GetSelectionPosition();
    if (s < 2)
        return 0;
    const std::u16string_view text = Chars::Units(m_Text);
    // Starts two back, because the separator just before the current word would otherwise hold the
    // caret where it is. With a separator at 3, position 7 scans back from 5 and gives 4; position
    // 4 scans from 2 and gives 0. The bound covers a position that a composition has pushed past
    // the text, and an empty text is handled apart because size() - 1 would wrap around.
    const size_t from = std::min(static_cast<size_t>(s - 2), text.empty() ? 0 : text.size() - 1);
    const size_t at = text.empty() ? std::u16string_view::npos : text.find_last_of(kInputFieldSeparators, from);
    return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
}

// ---- Line navigation over a generation ------------------------------------------------------------

int32_t InputField::DetermineCharacterLine(int32_t charPos, TextGenerator* generator)
{
    scriptrt::List<UILineInfo>* lines = generator->get_lines();
    const int32_t count = generator->get_lineCount();
    for (int32_t i = 0; i < count - 1; ++i)
        if ((*lines)[i + 1].startCharIdx > charPos)
            return i;
    return std::max(0, count - 1);
}

int32_t InputField::GetLineStartPosition(TextGenerator* generator, int32_t line)
{
    const int32_t count = generator->get_lineCount();
    // Handled first because std::clamp with an upper bound of -1 is undefined.
    if (count == 0)
        return 0;
    return (*generator->get_lines())[std::clamp(line, 0, count - 1)].startCharIdx;
}

int32_t InputField::GetLineEndPosition(TextGenerator* generator, int32_t line)
{
    line = std::max(line, 0);
    if (line + 1 < generator->get_lineCount())
        return (*generator->get_lines())[line + 1].startCharIdx - 1;
    return generator->get_characterCountVisible();
}

// Created on first use and kept, so both line moves read their positions from the same generation.
TextGenerator* InputField::InputGenerator()
{
    if (m_InputTextCache == nullptr)
        m_InputTextCache = TextGenerator::New();
    return m_InputTextCache;
}

// Moves up a line while keeping the horizontal place: it takes the cursor x at originalPos and
// looks for the first character in the line above that is at least as far right.
int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar)
{
    TextGenerator* generator = InputGenerator();
    // A position the generator has no character for has no x to compare, and indexing with it
    // would run off the list.
    if (originalPos >= generator->get_characterCount())
        return 0;
    scriptrt::List<UICharInfo>* characters = generator->get_characters();
    scriptrt::List<UILineInfo>* lines = generator->get_lines();
    const float x = (*characters)[originalPos].cursorPos.x;
    const int32_t line = DetermineCharacterLine(originalPos, generator);
    // Already on the first line: go to the very start, or stay, as the caller asks.
    if (line <= 0)
        return goToFirstChar ? 0 : originalPos;
    // With line starts 0 and 6 this is 5, the last position of the upper line. The scan covers 0
    // to 4, and if that line is too short to reach x the caret goes to 5.
    const int32_t end = (*lines)[line].startCharIdx - 1;
    for (int32_t i = (*lines)[line - 1].startCharIdx; i < end; ++i)
        if ((*characters)[i].cursorPos.x >= x)
            return i;
    return end;
}

// Counterpart of LineUpCharacterPosition for the line below; from a position past the visible
// characters it goes to the end of the text.
int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar)
{
    TextGenerator* generator = InputGenerator();
    if (originalPos >= generator->get_characterCountVisible())
        return Chars::Length(m_Text);
    scriptrt::List<UICharInfo>* characters = generator->get_characters();
    scriptrt::List<UILineInfo>* lines = generator->get_lines();
    const float x = (*characters)[originalPos].cursorPos.x;
    const int32_t line = DetermineCharacterLine(originalPos, generator);
    // Already on the last line: go to the end of the text, or stay.
    if (line + 1 >= generator->get_lineCount())
        return goToLastChar ? Chars::Length(m_Text) : originalPos;
    // The lower line may be the last, so its end comes from GetLineEndPosition, which handles a
    // line without a successor.
    const int32_t end = GetLineEndPosition(generator, line + 1);
    for (int32_t i = (*lines)[line + 1].startCharIdx; i < end; ++i)
        if ((*characters)[i].cursorPos.x >= x)
            return i;
    return end;
}

// ---- Keys -----------------------------------------------------------------------------------------

InputField::EditState InputField::KeyPressed(Event* event)
{
    constexpr int32_t kShift = 1;
    constexpr int32_t kControl = 2;
    constexpr int32_t kAlt = 4;
    constexpr int32_t kCommand = 8;
    const int32_t modifiers = event->get_modifiers();
    // One operating system family uses the command key for shortcuts, the others control.
    const int32_t shortcutBit = SystemInfo::get_operatingSystemFamily() == 1 ? kCommand : kControl;
    const bool shortcut = (modifiers & shortcutBit) != 0;
    const bool shift = (modifiers & kShift) != 0;
    const bool alt = (modifiers & kAlt) != 0;
    // Alt rules a shortcut out because many keyboard layouts report control plus alt for keys that
    // type a character; such a key must reach the character handling below.
    const bool shortcutOnly = shortcut && !alt && !shift;
    // In password mode the selection itself is not handed to the clipboard, so copy and cut cannot
    // reveal hidden text. The clipboard is still overwritten.
    const auto copyToClipboard = [this]
    {
        GUIUtility::set_systemCopyBuffer(m_InputType == InputType::Password ? scriptrt::StringNew("")
                                                                            : GetSelectedString());
    };
    switch (event->get_keyCode())
    {
    case 8:
        Backspace();
        return EditState::Continue;
    case 127:
        ForwardDelete();
        return EditState::Continue;
    case 278:
        MoveTextStart(shift);
        return EditState::Continue;
    case 279:
        MoveTextEnd(shift);
        return EditState::Continue;
    case 97:
        if (shortcutOnly)
        {
            SelectAll();
            return EditState::Continue;
        }
        // Without the shortcut modifier the letter is ordinary input, so control goes on to the
        // typing code after the switch.
        break;
    case 99:
        if (shortcutOnly)
        {
            copyToClipboard();
            return EditState::Continue;
        }
        break;
    case 118:
        if (shortcutOnly)
        {
            // A paste goes through Append, so validation and the character limit hold for it as
            // for typing.
            Append(GUIUtility::get_systemCopyBuffer());
            return EditState::Continue;
        }
        break;
    case 120:
        if (shortcutOnly)
        {
            // Copied first, as the selection is gone after Delete. Delete raises no event, so it
            // is raised here.
            copyToClipboard();
            Delete();
            SendOnValueChangedAndUpdateLabel();
            return EditState::Continue;
        }
        break;
    case 276:
        // Holding the shortcut modifier moves by word instead of by unit.
        MoveLeft(shift, shortcut);
        return EditState::Continue;
    case 275:
        MoveRight(shift, shortcut);
        return EditState::Continue;
    case 273:
        MoveUp(shift, true);
        return EditState::Continue;
    case 274:
        MoveDown(shift, true);
        return EditState::Continue;
    case 13:
    case 271:
        // In the other line types this key ends the edit. A MultiLineNewline field goes on to the
        // code below, where the key's character is inserted as a line break.
        if (m_LineType != LineType::MultiLineNewline)
            return EditState::Finish;
        break;
    case 27:
        // Set before returning, so that DeactivateInputField, which OnSelectedUpdate calls next,
        // runs with the flag in place.
        m_WasCanceled = true;
        return EditState::Finish;
    default:
        break;
    }
    char16_t c = event->get_character();
    if (!get_multiLine())
    {
        // In a single-line field these characters are swallowed: the key counts as handled and
        // nothing is inserted.
        if (c == u'\t' || c == u'\r' || c == u'\n')
            return EditState::Continue;
        if (c == 3)
            c = u'\n';
    }
    else if (c == u'\r' || c == 3)
        c = u'\n';
    if (IsValidChar(c))
        Append(c);
    // A key event without a character changes no text, but the composition may have changed with
    // it, so the label is refreshed.
    if (c == 0 && Chars::Length(CompositionString()) > 0)
        UpdateLabel();
    return EditState::Continue;
}

// Called while the field is selected; drains the pending events as long as input is allowed. The
// label is refreshed once at the end instead of after each key.
void InputField::OnSelectedUpdate(EventDataBase* eventData)
{
    if (!m_AllowInput)
        return;
    bool consumed = false;
    // A listener of an edit's event may end the edit (disable or destroy the field): later keys are not its.
    while (m_AllowInput && Event::PopEvent(m_ProcessingEvent))
    {
        if (m_ProcessingEvent->get_rawType() == Event::kKeyDown)
        {
            consumed = true;
            if (KeyPressed(m_ProcessingEvent) == EditState::Finish)
            {
                // The edit ends here, and events still in the queue are left unread by this field.
                DeactivateInputField();
                UpdateLabel();
                consumed = false; // the label is up to date
                break;
            }
        }
        const int32_t type = m_ProcessingEvent->get_type();
        // Select-all arrives as a named command in a validate and an execute phase. Acting on both
        // does no harm, as selecting everything twice gives the same result. Other commands are
        // ignored.
        if ((type == Event::kValidateCommand || type == Event::kExecuteCommand) &&
            scriptrt::StringToUTF8(m_ProcessingEvent->get_commandName()) == Chars::kSelectAllCommand)
        {
            SelectAll();
            consumed = true;
        }
    }
    if (consumed)
        UpdateLabel();
    // The update is marked as used even when no key was consumed, provided the field was accepting
    // input on entry.
    RequireEventData(eventData)->Use();
}

// ---- Registration ---------------------------------------------------------------------------------

using InputFieldSubmitEvent = InputField::SubmitEvent;
using InputFieldOnChangeEvent = InputField::OnChangeEvent;
using InputFieldOnValidateInput = InputField::OnValidateInput;

// The namespace is left empty, and the type is attached to its owner by the Nested call in
// InputField's registration. The same goes for the two types below.
SCRIPTRT_CLASS(InputFieldSubmitEvent, kUIAssembly, "", "SubmitEvent", CallbackEvent<scriptrt::String*>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(InputFieldOnChangeEvent, kUIAssembly, "", "OnChangeEvent", CallbackEvent<scriptrt::String*>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(InputFieldOnValidateInput, kUIAssembly, "", "OnValidateInput", scriptrt::Delegate)
{
    c.Sealed();
    // ValidateTyped passes these arguments in this order and unboxes a char16_t, so the signature
    // and that call have to change together.
    scriptrt::DelegateSignature<char16_t(scriptrt::String*, int32_t, char16_t)>::Add(c);
}

namespace
{
// Named arrays are needed because a string literal cannot be a template argument, while an array
// with static storage can.
constexpr char kInputFieldFormerText[] = "text";
constexpr char kInputFieldFormerInputType[] = "inputType";
constexpr char kInputFieldFormerAsteriskChar[] = "asteriskChar";
constexpr char kInputFieldFormerKeyboardType[] = "keyboardType";
constexpr char kInputFieldFormerHideMobileInput[] = "hideMobileInput";
constexpr char kInputFieldFormerValidation[] = "validation";
constexpr char kInputFieldFormerCharacterLimit[] = "characterLimit";
constexpr char kInputFieldFormerOnValidateInput[] = "onValidateInput";
constexpr char kInputFieldFormerSelectionColor[] = "selectionColor";
constexpr char kInputFieldFormerValue[] = "mValue";

// A further former name beside the one MarkSerialized gave.
template <const char* FormerName> scriptrt::Field& AlsoFormerly(scriptrt::Field& field)
{
    // The name arrives as a template argument, so the lambda captures nothing and can build the
    // attribute whenever it is asked for.
    field.attributes.push_back({FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                    return FormerlySerializedAsAttribute::New(scriptrt::StringNew(FormerName));
                                }});
    // Returning the field lets calls be nested, as m_OnEndEdit does to collect three former names.
    return field;
}
constexpr char kInputFieldFormerEndEdit[] = "m_EndEdit";
constexpr char kInputFieldFormerOnSubmit[] = "m_OnSubmit";
constexpr char kInputFieldFormerSubmit[] = "onSubmit";
constexpr char kInputFieldFormerValueChange[] = "onValueChange";
constexpr char kInputFieldFormerMemberValueChange[] = "m_OnValueChange";
} // namespace

// Binds the C++ members to the names that scripts and saved data look up. Changing a serialized
// field's name cuts it off from existing data unless the old name is added as a former one.
SCRIPTRT_CLASS(InputField, kUIAssembly, kUINamespace, "InputField", Selectable)
{
    using Self = InputField;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // For runtime state such as caret, drag and blink data, which starts afresh and is not written
    // to saved data.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Nested(scriptrt::ClassFor<Self::ContentType>());
    c.Nested(scriptrt::ClassFor<Self::InputType>());
    c.Nested(scriptrt::ClassFor<Self::CharacterValidation>());
    c.Nested(scriptrt::ClassFor<Self::LineType>());
    c.Nested(scriptrt::ClassFor<Self::EditState>());
    c.Nested(InputFieldSubmitEvent::StaticClass());
    c.Nested(InputFieldOnChangeEvent::StaticClass());
    c.Nested(InputFieldOnValidateInput::StaticClass());
    c.Interface(ISelectedUpdateReceiver::StaticClass());
    c.Interface(ISubmitReceiver::StaticClass());
    c.Interface(IPointerClickReceiver::StaticClass());
    c.Interface(IBeginDragReceiver::StaticClass());
    c.Interface(IDragReceiver::StaticClass());
    c.Interface(IEndDragReceiver::StaticClass());
    c.Interface(IRebuildable::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Input Field"), 31); });
    c.AddField("m_Keyboard", &Self::m_Keyboard, kState);
    // The former name "text" belongs to the component reference, not to the string: m_Text was
    // saved as "mValue". Swapping the two would load old data into the wrong field.
    MarkSerialized<kInputFieldFormerText>(c.AddField("m_TextComponent", &Self::m_TextComponent, kFieldPrivate));
    MarkSerialized(c.AddField("m_Placeholder", &Self::m_Placeholder, kFieldPrivate));
    MarkSerialized(c.AddField("m_ContentType", &Self::m_ContentType, kFieldPrivate));
    MarkSerialized<kInputFieldFormerInputType>(c.AddField("m_InputType", &Self::m_InputType, kFieldPrivate));
    MarkSerialized<kInputFieldFormerAsteriskChar>(c.AddField("m_AsteriskChar", &Self::m_AsteriskChar, kFieldPrivate));
    MarkSerialized<kInputFieldFormerKeyboardType>(c.AddField("m_KeyboardType", &Self::m_KeyboardType, kFieldPrivate));
    MarkSerialized(c.AddField("m_LineType", &Self::m_LineType, kFieldPrivate));
    MarkSerialized<kInputFieldFormerHideMobileInput>(
        c.AddField("m_HideMobileInput", &Self::m_HideMobileInput, kFieldPrivate));
    MarkSerialized<kInputFieldFormerValidation>(
        c.AddField("m_CharacterValidation", &Self::m_CharacterValidation, kFieldPrivate));
    MarkSerialized<kInputFieldFormerCharacterLimit>(
        c.AddField("m_CharacterLimit", &Self::m_CharacterLimit, kFieldPrivate));
    // Data saved under any of the three earlier names is still read into this one event.
    AlsoFormerly<kInputFieldFormerSubmit>(AlsoFormerly<kInputFieldFormerOnSubmit>(
        MarkSerialized<kInputFieldFormerEndEdit>(c.AddField("m_OnEndEdit", &Self::m_OnEndEdit, kFieldPrivate))));
    AlsoFormerly<kInputFieldFormerMemberValueChange>(MarkSerialized<kInputFieldFormerValueChange>(
        c.AddField("m_OnValueChanged", &Self::m_OnValueChanged, kFieldPrivate)));
    MarkSerialized<kInputFieldFormerOnValidateInput>(
        c.AddField("m_OnValidateInput", &Self::m_OnValidateInput, kFieldPrivate));
    MarkSerialized(c.AddField("m_CaretColor", &Self::m_CaretColor, kFieldPrivate));
    MarkSerialized(c.AddField("m_CustomCaretColor", &Self::m_CustomCaretColor, kFieldPrivate));
    MarkSerialized<kInputFieldFormerSelectionColor>(
        c.AddField("m_SelectionColor", &Self::m_SelectionColor, kFieldPrivate));
    MarkSerialized<kInputFieldFormerValue>(c.AddField("m_Text", &Self::m_Text, kFieldPrivate));
    MarkSerialized(c.AddField("m_CaretBlinkRate", &Self::m_CaretBlinkRate, kFieldPrivate));
    MarkSerialized(c.AddField("m_CaretWidth", &Self::m_CaretWidth, kFieldPrivate));
    MarkSerialized(c.AddField("m_ReadOnly", &Self::m_ReadOnly, kFieldPrivate));
    c.AddField("m_CaretPosition", &Self::m_CaretPosition, kState);
    c.AddField("m_CaretSelectPosition", &Self::m_CaretSelectPosition, kState);
    c.AddField("m_CaretRect", &Self::m_CaretRect, kState);
    c.AddField("m_CursorVerts", &Self::m_CursorVerts, kState);
    c.AddField("m_InputTextCache", &Self::m_InputTextCache, kState);
    c.AddField("m_CaretRenderer", &Self::m_CaretRenderer, kState);
    c.AddField("m_PreventFontCallback", &Self::m_PreventFontCallback, kState);
    c.AddField("m_Mesh", &Self::m_Mesh, kState);
    c.AddField("m_AllowInput", &Self::m_AllowInput, kState);
    c.AddField("m_ShouldActivateNextUpdate", &Self::m_ShouldActivateNextUpdate, kState);
    c.AddField("m_UpdateDrag", &Self::m_UpdateDrag, kState);
    c.AddField("m_DragPositionOutOfBounds", &Self::m_DragPositionOutOfBounds, kState);
    c.AddField("m_CaretVisible", &Self::m_CaretVisible, kState);
    c.AddField("m_BlinkCoroutine", &Self::m_BlinkCoroutine, kState);
    c.AddField("m_BlinkStartTime", &Self::m_BlinkStartTime, kState);
    c.AddField("m_DrawStart", &Self::m_DrawStart, kState);
    c.AddField("m_DrawEnd", &Self::m_DrawEnd, kState);
    c.AddField("m_DragCoroutine", &Self::m_DragCoroutine, kState);
    c.AddField("m_OriginalText", &Self::m_OriginalText, kState);
    c.AddField("m_WasCanceled", &Self::m_WasCanceled, kState);
    c.AddField("m_HasDoneFocusTransition", &Self::m_HasDoneFocusTransition, kState);
    c.AddField("m_ProcessingEvent", &Self::m_ProcessingEvent, kState);
    c.AddField("m_GeometryListener", &Self::m_GeometryListener, kState);
    c.AddField("m_LabelListener", &Self::m_LabelListener, kState);

    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_textComponent>("get_textComponent");
    c.AddMethod<&Self::set_textComponent>("set_textComponent");
    c.AddMethod<&Self::get_placeholder>("get_placeholder");
    c.AddMethod<&Self::set_placeholder>("set_placeholder");
    c.AddMethod<&Self::get_text>("get_text");
    c.AddMethod<&Self::set_text>("set_text");
    c.AddMethod<&Self::get_contentType>("get_contentType");
    c.AddMethod<&Self::set_contentType>("set_contentType");
    c.AddMethod<&Self::get_lineType>("get_lineType");
    c.AddMethod<&Self::set_lineType>("set_lineType");
    c.AddMethod<&Self::get_inputType>("get_inputType");
    c.AddMethod<&Self::set_inputType>("set_inputType");
    c.AddMethod<&Self::get_keyboardType>("get_keyboardType");
    c.AddMethod<&Self::set_keyboardType>("set_keyboardType");
    c.AddMethod<&Self::get_characterValidation>("get_characterValidation");
    c.AddMethod<&Self::set_characterValidation>("set_characterValidation");
    c.AddMethod<&Self::get_asteriskChar>("get_asteriskChar");
    c.AddMethod<&Self::set_asteriskChar>("set_asteriskChar");
    c.AddMethod<&Self::get_characterLimit>("get_characterLimit");
    c.AddMethod<&Self::set_characterLimit>("set_characterLimit");
    c.AddMethod<&Self::get_readOnly>("get_readOnly");
    c.AddMethod<&Self::set_readOnly>("set_readOnly");
    c.AddMethod<&Self::get_shouldHideMobileInput>("get_shouldHideMobileInput");
    c.AddMethod<&Self::set_shouldHideMobileInput>("set_shouldHideMobileInput");
    c.AddMethod<&Self::get_onEndEdit>("get_onEndEdit");
    c.AddMethod<&Self::set_onEndEdit>("set_onEndEdit");
    c.AddMethod<&Self::get_onValueChanged>("get_onValueChanged");
    c.AddMethod<&Self::set_onValueChanged>("set_onValueChanged");
    // The obsolete names are bound to the same accessors as the current ones, so listeners added
    // through either end up on one event.
    MarkObsolete<kInputFieldOnValueChangeObsolete>(c.AddMethod<&Self::get_onValueChanged>("get_onValueChange"));
    MarkObsolete<kInputFieldOnValueChangeObsolete>(c.AddMethod<&Self::set_onValueChanged>("set_onValueChange"));
    c.AddMethod<&Self::get_onValidateInput>("get_onValidateInput");
    c.AddMethod<&Self::set_onValidateInput>("set_onValidateInput");
    c.AddMethod<&Self::get_caretColor>("get_caretColor");
    c.AddMethod<&Self::set_caretColor>("set_caretColor");
    c.AddMethod<&Self::get_customCaretColor>("get_customCaretColor");
    c.AddMethod<&Self::set_customCaretColor>("set_customCaretColor");
    c.AddMethod<&Self::get_selectionColor>("get_selectionColor");
    c.AddMethod<&Self::set_selectionColor>("set_selectionColor");
    c.AddMethod<&Self::get_caretBlinkRate>("get_caretBlinkRate");
    c.AddMethod<&Self::set_caretBlinkRate>("set_caretBlinkRate");
    c.AddMethod<&Self::get_caretWidth>("get_caretWidth");
    c.AddMethod<&Self::set_caretWidth>("set_caretWidth");
    c.AddMethod<&Self::get_multiLine>("get_multiLine");
    c.AddMethod<&Self::get_isFocused>("get_isFocused");
    c.AddMethod<&Self::get_wasCanceled>("get_wasCanceled");
    c.AddMethod<&Self::get_caretPosition>("get_caretPosition");
    c.AddMethod<&Self::set_caretPosition>("set_caretPosition");
    c.AddMethod<&Self::get_selectionAnchorPosition>("get_selectionAnchorPosition");
    c.AddMethod<&Self::set_selectionAnchorPosition>("set_selectionAnchorPosition");
    c.AddMethod<&Self::get_selectionFocusPosition>("get_selectionFocusPosition");
    c.AddMethod<&Self::set_selectionFocusPosition>("set_selectionFocusPosition");
    c.AddMethod<&Self::Validate>("Validate");
    c.AddMethod<&Self::IsValidChar>("IsValidChar");
    // Append is overloaded, so its address alone is ambiguous; the cast picks which version is
    // bound.
    c.AddMethod<static_cast<void (Self::*)(scriptrt::String*)>(&Self::Append)>("Append", kVirtual);
    c.AddMethod<static_cast<void (Self::*)(char16_t)>(&Self::Append)>("Append", kVirtual);
    c.AddMethod<&Self::Insert>("Insert");
    c.AddMethod<&Self::Delete>("Delete");
    c.AddMethod<&Self::Backspace>("Backspace");
    c.AddMethod<&Self::ForwardDelete>("ForwardDelete");
    c.AddMethod<&Self::GetSelectedString>("GetSelectedString");
    c.AddMethod<&Self::SelectAll>("SelectAll");
    c.AddMethod<&Self::MoveTextStart>("MoveTextStart");
    c.AddMethod<&Self::MoveTextEnd>("MoveTextEnd");
    c.AddMethod<&Self::MoveLeft>("MoveLeft");
    c.AddMethod<&Self::MoveRight>("MoveRight");
    c.AddMethod<&Self::MoveUp>("MoveUp");
    c.AddMethod<&Self::MoveDown>("MoveDown");
    c.AddMethod<&Self::FindNextWordBegin>("FindNextWordBegin");
    c.AddMethod<&Self::FindPrevWordBegin>("FindPrevWordBegin");
    c.AddMethod<&Self::DetermineCharacterLine>("DetermineCharacterLine");
    c.AddMethod<&Self::GetLineStartPosition>("GetLineStartPosition");
    c.AddMethod<&Self::GetLineEndPosition>("GetLineEndPosition");
    c.AddMethod<&Self::LineUpCharacterPosition>("LineUpCharacterPosition");
    c.AddMethod<&Self::LineDownCharacterPosition>("LineDownCharacterPosition");
    c.AddMethod<&Self::KeyPressed>("KeyPressed");
    c.AddMethod<&Self::ProcessEvent>("ProcessEvent");
    c.AddMethod<&Self::OnSelectedUpdate>("OnSelectedUpdate", kVirtual);
    c.AddMethod<&Self::OnFocus>("OnFocus");
    c.AddMethod<&Self::SendOnValueChanged>("SendOnValueChanged");
    c.AddMethod<&Self::SendOnEndEdit>("SendOnEndEdit");
    c.AddMethod<&Self::SendOnValueChangedAndUpdateLabel>("SendOnValueChangedAndUpdateLabel");
    c.AddMethod<&Self::ForceLabelUpdate>("ForceLabelUpdate");
    c.AddMethod<&Self::ActivateInputField>("ActivateInputField");
    c.AddMethod<&Self::DeactivateInputField>("DeactivateInputField");
    c.AddMethod<&Self::UpdateLabel>("UpdateLabel");
    c.AddMethod<&Self::LateUpdate>("LateUpdate", kVirtual);
    c.AddMethod<&Self::OnSubmit>("OnSubmit", kVirtual);
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", kVirtual);
    c.AddMethod<&Self::MarkGeometryAsDirty>("MarkGeometryAsDirty");
    c.AddMethod<&Self::IsSelectionVisible>("IsSelectionVisible");
    c.AddMethod<&Self::SetCaretVisible>("SetCaretVisible");
    c.AddMethod<&Self::SetCaretActive>("SetCaretActive");
    c.AddMethod<&Self::Rebuild>("Rebuild", kVirtual);
    c.AddMethod<&Self::LayoutRebuildComplete>("LayoutRebuildComplete", kVirtual);
    c.AddMethod<&Self::GraphicRebuildComplete>("GraphicRebuildComplete", kVirtual);
    c.AddMethod<&Self::UpdateGeometry>("UpdateGeometry");
    c.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kVirtual);
    c.AddMethod<&Self::OnDrag>("OnDrag", kVirtual);
    c.AddMethod<&Self::OnEndDrag>("OnEndDrag", kVirtual);
    MarkObsolete<kInputFieldScreenToLocalObsolete>(c.AddMethod<&Self::ScreenToLocal>("ScreenToLocal"));
    AddLayoutSourceMembers<Self>(c);
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::InputField::ContentType, InputFieldContentType, VantoEngine::UI::kUIAssembly, "",
              "ContentType")
{
    // Values follow from the position in the list, Standard being 0, Pin 8 and Custom 9.
    // m_ContentType is serialized, so inserting or reordering names would change the meaning of
    // saved values; the order also has to match the C++ enum.
    int32_t value = 0;
    for (const char* name : {"Standard", "Autocorrected", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name",
                             "EmailAddress", "Password", "Pin", "Custom"})
        c.EnumValue(name, value++);
}

SCRIPTRT_ENUM(VantoEngine::UI::InputField::InputType, InputFieldInputType, VantoEngine::UI::kUIAssembly, "",
              "InputType")
{
    // The numbers have to agree with the C++ enum, since m_InputType is a serialized field of that
    // type.
    c.EnumValue("Standard", 0);
    c.EnumValue("AutoCorrect", 1);
    c.EnumValue("Password", 2);
}

SCRIPTRT_ENUM(VantoEngine::UI::InputField::CharacterValidation, InputFieldCharacterValidation,
              VantoEngine::UI::kUIAssembly, "", "CharacterValidation")
{
    // While the field is enabled, ValidateUnits refuses every character for a value outside this
    // table, such as 6.
    c.EnumValue("None", 0);
    c.EnumValue("Integer", 1);
    c.EnumValue("Decimal", 2);
    c.EnumValue("Alphanumeric", 3);
    c.EnumValue("Name", 4);
    c.EnumValue("EmailAddress", 5);
}

SCRIPTRT_ENUM(VantoEngine::UI::InputField::LineType, InputFieldLineType, VantoEngine::UI::kUIAssembly, "", "LineType")
{
    // The two multi-line types differ in KeyPressed: the enter key ends the edit for
    // MultiLineSubmit, as for SingleLine, and inserts a break for MultiLineNewline.
    c.EnumValue("SingleLine", 0);
    c.EnumValue("MultiLineSubmit", 1);
    c.EnumValue("MultiLineNewline", 2);
}

SCRIPTRT_ENUM(VantoEngine::UI::InputField::EditState, InputFieldEditState, VantoEngine::UI::kUIAssembly, "",
              "EditState")
{
    // Result of KeyPressed: Continue goes on with the next event, Finish deactivates the field and
    // stops reading.
    c.EnumValue("Continue", 0);
    c.EnumValue("Finish", 1);
}
