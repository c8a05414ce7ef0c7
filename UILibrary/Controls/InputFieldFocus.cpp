// The input field's focus, its on-screen keyboard and the label: which part of the text is shown.

#include <algorithm>
#include <string>

#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/Graphics/Text.h"

namespace VantoEngine::UI
{
using scriptrt::String;

namespace
{
constexpr int32_t kInputFieldNoActivationPlatform = 31; // selection does not activate the field there
constexpr IMECompositionMode kInputFieldImeAuto = static_cast<IMECompositionMode>(0);
constexpr IMECompositionMode kInputFieldImeOn = static_cast<IMECompositionMode>(1);

int32_t InputFieldTextLength(const String* text)
{
    return text != nullptr ? text->Length() : 0;
}

// The view points into the String's own characters and owns nothing, so code that needs the text
// beyond the next change copies it into a std::u16string, as UpdateFromKeyboard does. Null reads
// as empty text.
std::u16string_view InputFieldTextUnits(const String* text)
{
    return text != nullptr ? std::u16string_view(text->Chars(), static_cast<size_t>(text->Length()))
                           : std::u16string_view();
}

void InputFieldMarkGeometry(InputField* field)
{
    field->MarkGeometryAsDirty();
}

void InputFieldUpdateLabel(InputField* field)
{
    field->UpdateLabel();
}

// Clears the label-update guard however the update ends.
struct InputFieldLabelGuard
{
    bool& guard;
    explicit InputFieldLabelGuard(bool& flag) : guard(flag) { guard = true; }
    ~InputFieldLabelGuard() { guard = false; }
    // A copy's destructor would clear the flag while the update that set it is still running.
    InputFieldLabelGuard(const InputFieldLabelGuard&) = delete;
    InputFieldLabelGuard& operator=(const InputFieldLabelGuard&) = delete;
};
} // namespace

// On the four listed platforms the stored setting decides. Anywhere else the answer is true,
// whatever set_shouldHideMobileInput stored.
bool InputField::get_shouldHideMobileInput()
{
    switch (static_cast<int32_t>(Application::get_platform()))
    {
    case 8:
    case 11:
    case 23:
    case 31:
        return m_HideMobileInput;
    default:
        return true;
    }
}

void InputField::set_shouldHideMobileInput(bool value)
{
    PropertySetter::SetValueIfChanged(m_HideMobileInput, value);
}

// ---- Activation -----------------------------------------------------------------------------------

void InputField::ActivateInputField()
{
    if (!IsAlive(m_TextComponent) || !IsAlive(m_TextComponent->get_font()) || !IsActive() || !CanInteract())
        return;
    // The field is already being edited but its keyboard went inactive, so the same keyboard is
    // shown again with the current text. LateUpdate then just clears the request, because
    // m_AllowInput is still true.
    if (m_AllowInput && m_Keyboard != nullptr && !m_Keyboard->get_active())
    {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text);
    }
    // Activation itself waits for LateUpdate, so several requests in one frame (a select and a
    // click, say) start a single edit.
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal()
{
    EventSystem* system = EventSystem::get_current();
    if (!IsAlive(system))
        return;
    // Should selecting the object lead back to OnSelect, the request flag is set once more. The
    // next LateUpdate finds m_AllowInput true and drops it without opening a second keyboard.
    if (!Object::op_Equality(system->get_selectedObject(), get_gameObject()))
        system->SetSelectedGameObject(get_gameObject());
    InputSource* source = CurrentInputSource();
    if (TouchScreenKeyboard::get_isSupported())
    {
        if (source != nullptr && source->get_touchSupported())
            TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        m_Keyboard = m_InputType == InputType::Password
                         ? TouchScreenKeyboard::Open(m_Text, m_KeyboardType, false, get_multiLine(), true)
                         : TouchScreenKeyboard::Open(m_Text, m_KeyboardType, m_InputType == InputType::AutoCorrect,
                                                     get_multiLine());
        MoveTextEnd(false);
    }
    else
    {
        // Without an input source there is no composition to switch on.
        if (source != nullptr)
            source->set_imeCompositionMode(kInputFieldImeOn);
        OnFocus();
    }
    // This has to precede UpdateLabel, which resets the drawn range to the whole text while
    // m_AllowInput is false.
    m_AllowInput = true;
    // DeactivateInputField puts this text back when the edit was cancelled. Clearing m_WasCanceled
    // beside it keeps an earlier cancel from undoing the new edit.
    m_OriginalText = m_Text;
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

void InputField::DeactivateInputField()
{
    // OnDeselect and OnDisable may both end the same edit; the second call stops here, so the
    // end-edit event is not sent twice.
    if (!m_AllowInput)
        return;
    m_HasDoneFocusTransition = false;
    // Cleared before any event goes out, so a listener that deactivates the field again returns at
    // the check above.
    m_AllowInput = false;
    if (IsAlive(m_Placeholder))
        m_Placeholder->set_enabled(InputFieldTextLength(m_Text) == 0);
    if (IsAlive(m_TextComponent) && CanInteract())
    {
        // The old text is restored before SendOnEndEdit, so listeners of that event see the
        // restored text and not the abandoned one.
        if (m_WasCanceled)
            set_text(m_OriginalText);
        if (m_Keyboard != nullptr)
        {
            m_Keyboard->set_active(false);
            m_Keyboard = nullptr;
        }
        m_CaretPosition = m_CaretSelectPosition = 0;
        SendOnEndEdit();
        if (InputSource* source = CurrentInputSource())
            source->set_imeCompositionMode(kInputFieldImeAuto);
    }
    // However the edit ends (a tap elsewhere, the keyboard done), the unfocused label shows the head.
    UpdateLabel();
    MarkGeometryAsDirty();
}

void InputField::OnSelect(EventDataBase* eventData)
{
    Selectable::OnSelect(eventData);
    // On the excluded platform a click or a submit still requests activation, through
    // OnPointerClick and OnSubmit.
    if (static_cast<int32_t>(Application::get_platform()) != kInputFieldNoActivationPlatform)
        ActivateInputField();
}

void InputField::OnDeselect(EventDataBase* eventData)
{
    // eventData may be null: LateUpdate and UpdateFromKeyboard pass null when the keyboard ends
    // the edit.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(EventDataBase*)
{
    if (IsActive() && CanInteract() && !m_AllowInput)
        m_ShouldActivateNextUpdate = true;
}

void InputField::OnPointerClick(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() == PointerButton::Left)
        ActivateInputField();
}

// The first Pressed passes through unchanged and sets m_HasDoneFocusTransition. Later states are
// replaced by Highlighted until DeactivateInputField ends an edit and clears the flag.
void InputField::ApplyStateTransition(InteractionState state, bool instant)
{
    // Once pressed, a field shows highlighted until it loses focus, however the pointer moves.
    if (m_HasDoneFocusTransition)
        state = InteractionState::Highlighted;
    else if (state == InteractionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::ApplyStateTransition(state, instant);
}

// ---- The frame ------------------------------------------------------------------------------------

void InputField::LateUpdate()
{
    // A new activation returns at once, so its keyboard is first polled in the next frame. If the
    // field was already being edited, the request is dropped and polling goes on below.
    if (m_ShouldActivateNextUpdate)
    {
        m_ShouldActivateNextUpdate = false;
        if (!m_AllowInput)
        {
            ActivateInputFieldInternal();
            return;
        }
    }
    if (!TouchScreenKeyboard::get_isSupported() || !m_AllowInput)
        return;
    AlignCaretRect();
    // An edit on a touch-keyboard platform cannot go on without its keyboard, so it ends here,
    // before the calls below use the pointer.
    if (m_Keyboard == nullptr)
    {
        OnDeselect(nullptr);
        return;
    }
    // The final text and the cancel flag are read before OnDeselect, because DeactivateInputField
    // lets go of the keyboard. With "ab" at the start and "abc" on a cancelled keyboard, "abc" is
    // assigned first and deactivation then restores "ab".
    if (m_Keyboard->get_done())
    {
        if (!m_ReadOnly)
            set_text(m_Keyboard->get_text());
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    // False means a line feed submitted the text and the edit is already over.
    if (!UpdateFromKeyboard())
        return;
    // Listeners told of the new text may have ended the edit and cleared m_Keyboard, hence the
    // second null check.
    if (m_Keyboard != nullptr && m_Keyboard->get_done())
    {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

bool InputField::UpdateFromKeyboard()
{
    const std::u16string typed(InputFieldTextUnits(m_Keyboard->get_text()));
    // With equal texts there is nothing to validate or announce; at most the caret or selection
    // moved.
    if (typed == InputFieldTextUnits(m_Text))
    {
        if (m_Keyboard->get_canGetSelection())
            CaretFromKeyboard();
        return true;
    }
    if (m_ReadOnly)
    {
        m_Keyboard->set_text(m_Text);
        return true;
    }
    std::u16string rebuilt;
    for (char16_t c : typed)
    {
        // Both units become a line feed before validation, so the submit check below has one
        // character to look for.
        if (c == u'\r' || c == 3)
            c = u'\n';
        // Each character is judged against the accepted text so far, not the raw keyboard text,
        // with the end of that text as its position. A result of 0 rejects the character.
        c = ValidateTyped(rebuilt, static_cast<int32_t>(rebuilt.size()), c);
        if (c == u'\n' && m_LineType == LineType::MultiLineSubmit)
        {
            // A line feed from the keyboard submits: the edit ends with the text before it.
            m_Text = scriptrt::StringNewUTF16(rebuilt.data(), rebuilt.size());
            m_Keyboard->set_text(m_Text);
            OnDeselect(nullptr);
            return false;
        }
        if (c != 0)
            rebuilt.push_back(c);
    }
    // A limit of 0 or less means no limit. The cut comes after validation, so rejected characters
    // use up no room: with a limit of 3, "a?bcd" with "?" rejected gives "abcd" and then "abc".
    if (m_CharacterLimit > 0 && rebuilt.size() > static_cast<size_t>(m_CharacterLimit))
        rebuilt.resize(static_cast<size_t>(m_CharacterLimit));
    m_Text = scriptrt::StringNewUTF16(rebuilt.data(), rebuilt.size());
    if (m_Keyboard->get_canGetSelection())
        CaretFromKeyboard();
    else
        m_CaretPosition = m_CaretSelectPosition = m_Text->Length();
    // Writes the corrected text back to the keyboard. Otherwise the next frame would find the two
    // texts different again and repeat the change event.
    if (rebuilt != typed)
        m_Keyboard->set_text(m_Text);
    SendOnValueChangedAndUpdateLabel();
    return true;
}

// The selection's start becomes m_CaretPosition and its end m_CaretSelectPosition. An unchanged
// selection costs no label update and leaves the blink phase alone.
void InputField::CaretFromKeyboard()
{
    const IntRange selection = m_Keyboard->get_selection();
    bool changed = false;
    if (GetCaretPosition() != selection.start)
    {
        m_CaretPosition = selection.start;
        changed = true;
    }
    if (GetSelectionPosition() != selection.get_end())
    {
        m_CaretSelectPosition = selection.get_end();
        changed = true;
    }
    if (changed)
    {
        m_BlinkStartTime = Time::get_unscaledTime();
        UpdateLabel();
    }
}

// ---- Label ----------------------------------------------------------------------------------------

void InputField::UpdateLabel()
{
    // OnEnable registers UpdateLabel as a listener on the text component's vertices. Setting the
    // text below can therefore call back into this method, and the guard flag stops that
    // recursion.
    if (!IsAlive(m_TextComponent) || !IsAlive(m_TextComponent->get_font()) || m_PreventFontCallback)
        return;
    const InputFieldLabelGuard guard(m_PreventFontCallback);
    const std::u16string_view stored = InputFieldTextUnits(m_Text);
    String* composition = CompositionString();
    std::u16string full(stored);
    // The composition goes into this local copy, not into m_Text. With "ab", the caret at 1 and
    // the composition "xy", the label works with "axyb". The clamp keeps a stale caret from
    // inserting past the end.
    if (InputFieldTextLength(composition) > 0)
        full.insert(static_cast<size_t>(std::clamp(m_CaretPosition, 0, static_cast<int32_t>(full.size()))),
                    composition->Chars(), static_cast<size_t>(composition->Length()));
    // One mask character stands for each UTF-16 unit, so caret and draw positions mean the same in
    // the masked text as in the real one.
    std::u16string shown = m_InputType == InputType::Password ? std::u16string(full.size(), m_AsteriskChar) : full;
    if (IsAlive(m_Placeholder))
        m_Placeholder->set_enabled(full.empty());
    if (!m_AllowInput)
    {
        m_DrawStart = 0;
        m_DrawEnd = static_cast<int32_t>(stored.size());
    }
    if (!full.empty())
    {
        const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
        TextGenerationSettings settings =
            m_TextComponent->GetGenerationSettings(Vector2{rect.get_width(), rect.get_height()});
        settings.generationFlagB = true; // generate out of bounds: the caret may stand past the extents
        // The whole text is laid out, not just the visible part, because choosing the draw range
        // needs the widths and lines of characters now scrolled out of view.
        InputGenerator()->PopulateWithErrors(scriptrt::StringNewUTF16(shown.data(), shown.size()), settings,
                                             get_gameObject());
        // The moving end of the selection is kept in view, not its anchor, so extending a
        // selection scrolls the text along.
        SetDrawRangeToContainCaretPosition(GetSelectionPosition());
        // The range may still stem from a longer text. Clamping keeps substr from throwing on a
        // start past the end and from getting a negative length.
        const int32_t from = std::clamp(m_DrawStart, 0, static_cast<int32_t>(shown.size()));
        const int32_t to = std::clamp(m_DrawEnd, from, static_cast<int32_t>(shown.size()));
        shown = shown.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        SetCaretVisible();
    }
    m_TextComponent->set_text(scriptrt::StringNewUTF16(shown.data(), shown.size()));
    MarkGeometryAsDirty();
}

// Moves the half-open range from m_DrawStart to m_DrawEnd as needed to hold the caret: by
// characters in a single-line field, by whole lines otherwise. It relies on InputGenerator having
// just laid out the current text, and leaves the range alone if there are no lines.
void InputField::SetDrawRangeToContainCaretPosition(int32_t caretPos)
{
    TextGenerator* generator = InputGenerator();
    const int32_t lineCount = generator->get_lineCount();
    if (lineCount <= 0)
        return;
    const Vector2 extents = generator->get_rectExtents().get_size();
    if (m_LineType == LineType::SingleLine)
    {
        scriptrt::List<UICharInfo>& characters = *generator->get_characters();
        const int32_t visible = generator->get_characterCountVisible();
        const int32_t known = characters.Count();
        const auto widthAt = [&](int32_t i) { return i >= 0 && i < known ? characters[i].charWidth : 0.0f; };
        if (m_DrawEnd > visible)
            m_DrawEnd = visible;
        float width = 0.0f;
        // The caret lies past the range, or at the end of an already scrolled one, so the range is
        // rebuilt leftwards from it. With a width of 50, characters 10 wide and the caret at 8,
        // characters 7 down to 3 fit and the range becomes 3 to 8.
        if (caretPos > m_DrawEnd || (caretPos == m_DrawEnd && m_DrawStart > 0))
        {
            m_DrawEnd = caretPos;
            for (m_DrawStart = caretPos - 1; m_DrawStart >= 0; --m_DrawStart)
            {
                if (width + widthAt(m_DrawStart) > extents.x)
                    break;
                width += widthAt(m_DrawStart);
            }
            // The loop stops on the first character that does not fit, or at -1, so the start is
            // one further right.
            ++m_DrawStart;
        }
        else
        {
            // Moving left past the start scrolls just far enough: from the range 3 to 8, a caret
            // at 2 gives 2 to 7 once the loop below has refilled the width.
            if (caretPos < m_DrawStart)
                m_DrawStart = caretPos;
            m_DrawEnd = m_DrawStart;
        }
        // Fills the room that is left. After the leftward walk, width already counts the
        // characters before the caret; in the other case it starts at 0.
        while (m_DrawEnd < visible)
        {
            width += widthAt(m_DrawEnd);
            if (width > extents.x)
                break;
            ++m_DrawEnd;
        }
        return;
    }
    scriptrt::List<UILineInfo>& lines = *generator->get_lines();
    const float height = extents.y;
    // Heights grow upwards, so a line's bottom is its top minus its height, and lower lines have
    // smaller values.
    const auto bottomOf = [&](int32_t line) { return lines[line].topY - static_cast<float>(lines[line].height); };
    const int32_t caretLine = DetermineCharacterLine(caretPos, generator);
    if (caretPos > m_DrawEnd)
    {
        m_DrawEnd = GetLineEndPosition(generator, caretLine);
        const float bottom = bottomOf(caretLine);
        int32_t startLine = caretLine;
        while (startLine > 0 && lines[startLine - 1].topY - bottom <= height)
            --startLine;
        m_DrawStart = GetLineStartPosition(generator, startLine);
        return;
    }
    // A caret above the range makes its own line the first one shown; the range then grows
    // downwards from there.
    if (caretPos < m_DrawStart)
        m_DrawStart = GetLineStartPosition(generator, caretLine);
    int32_t startLine = DetermineCharacterLine(m_DrawStart, generator);
    int32_t endLine = startLine;
    const float top = lines[startLine].topY;
    float bottom = bottomOf(endLine);
    while (endLine < lineCount - 1)
    {
        bottom = bottomOf(endLine + 1);
        if (top - bottom > height)
            break;
        ++endLine;
    }
    m_DrawEnd = GetLineEndPosition(generator, endLine);
    // Adds lines above when the text ended before the height was used up, for instance after lines
    // were deleted at the end. If the loop above broke off instead, bottom belongs to the line
    // that did not fit, so this loop stops at once.
    while (startLine > 0 && lines[startLine - 1].topY - bottom <= height)
        --startLine;
    m_DrawStart = GetLineStartPosition(generator, startLine);
}

// ---- Layout ---------------------------------------------------------------------------------------

float InputField::get_preferredWidth()
{
    if (!IsAlive(m_TextComponent))
        return 0.0f;
    // Measures m_Text, not the visible part, so scrolling does not change the preferred size. Zero
    // extents keep the current rectangle out of the result, and the division turns generator
    // pixels into layout units.
    const TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(Vector2{0.0f, 0.0f});
    return m_TextComponent->get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) /
           m_TextComponent->get_pixelsPerUnit();
}

float InputField::get_preferredHeight()
{
    if (!IsAlive(m_TextComponent))
        return 0.0f;
    // The current width is passed in because line wrapping decides the height.
    const float width = m_TextComponent->get_rectTransform()->get_rect().get_width();
    const TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(Vector2{width, 0.0f});
    return m_TextComponent->get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) /
           m_TextComponent->get_pixelsPerUnit();
}

// ---- Enable and disable ---------------------------------------------------------------------------

void InputField::OnEnable()
{
    Selectable::OnEnable();
    if (m_Text == nullptr)
        m_Text = scriptrt::StringNew("");
    m_DrawStart = 0;
    m_DrawEnd = m_Text->Length();
    if (IsAlive(m_CaretRenderer))
        SetCaretMaterial();
    if (IsAlive(m_TextComponent))
    {
        // The listeners are made once and kept, so OnDisable removes the same objects that were
        // added here, and enabling again reuses them.
        if (m_GeometryListener == nullptr)
        {
            m_GeometryListener = Graphic::Listener::FromFunction<&InputFieldMarkGeometry>(this);
            m_LabelListener = Graphic::Listener::FromFunction<&InputFieldUpdateLabel>(this);
        }
        m_TextComponent->AddVerticesDirtyListener(m_GeometryListener);
        m_TextComponent->AddVerticesDirtyListener(m_LabelListener);
        UpdateLabel();
    }
}

void InputField::OnDisable()
{
    m_BlinkCoroutine = nullptr;
    // Ends a running edit while the mesh and listeners still exist, and so sends its end-edit
    // event.
    DeactivateInputField();
    if (IsAlive(m_TextComponent) && m_GeometryListener != nullptr)
    {
        m_TextComponent->RemoveVerticesDirtyListener(m_GeometryListener);
        m_TextComponent->RemoveVerticesDirtyListener(m_LabelListener);
    }
    // This follows DeactivateInputField because that call marks the geometry dirty, which can
    // queue the field for a rebuild again.
    CanvasRebuildRegistry::DequeueFromRebuild(this);
    if (IsAlive(m_CaretRenderer))
        m_CaretRenderer->Clear();
    // The field destroys its caret mesh itself and then clears the pointer, so no destroyed object
    // is kept for the next enable.
    if (IsAlive(m_Mesh))
        Object::DestroyImmediate(m_Mesh);
    m_Mesh = nullptr;
    Selectable::OnDisable();
}
} // namespace VantoEngine::UI
