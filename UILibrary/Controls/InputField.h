#pragma once

// VantoEngine.UI.InputField: the editable text control. It keeps the edited text and two caret indices
// (anchor and focus, in UTF-16 units), validates what is typed by a content preset or a callback, and
// writes the visible part of the text into a Text component it drives, with an optional placeholder
// shown while the text is empty. Text arrives through the on-screen keyboard where the platform has
// one, else as GUI key events popped while the field is selected and focused. The caret and the
// selection are drawn into a mesh of their own on a hidden caret object beside the text; the caret
// blinks on unscaled time. Main thread only.
//
// InputField.cpp holds the edit model (setters, validation, editing, moves, keys), InputFieldFocus.cpp
// focus, the keyboard and the label, InputFieldCaret.cpp the caret, the selection and the pointer.

#include <cstdint>
#include <string_view>

#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/Input/TouchScreenKeyboard.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Core/Rebuildable.h"
#include "UILibrary/Graphics/Graphic.h"

namespace VantoEngine
{
class Mesh;
}

namespace VantoEngine::UI
{
class Text;
class InputSource;

class InputField : public Selectable
{
    SCRIPTRT_MANAGED_CLASS(InputField)
public:
    enum class ContentType : int32_t
    {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2,
    };
    enum class CharacterValidation : int32_t
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5,
    };
    enum class LineType : int32_t
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2,
    };
    enum class EditState : int32_t
    {
        Continue = 0,
        Finish = 1,
    };
    // The end-edit and value-changed events, both carrying the text.
    class SubmitEvent final : public CallbackEvent<scriptrt::String*>
    {
        SCRIPTRT_MANAGED_CLASS(SubmitEvent)
    };
    class OnChangeEvent final : public CallbackEvent<scriptrt::String*>
    {
        SCRIPTRT_MANAGED_CLASS(OnChangeEvent)
    };
    // (text, insertion index, typed character) -> the character to insert, or 0 for none.
    class OnValidateInput final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(OnValidateInput)
    };

    void Construct();

    Text* get_textComponent() { return m_TextComponent; }
    void set_textComponent(Text* value);
    Graphic* get_placeholder() { return m_Placeholder; }
    void set_placeholder(Graphic* value);
    scriptrt::String* get_text() { return m_Text; }
    void set_text(scriptrt::String* value);
    ContentType get_contentType() { return m_ContentType; }
    void set_contentType(ContentType value);
    LineType get_lineType() { return m_LineType; }
    void set_lineType(LineType value);
    InputType get_inputType() { return m_InputType; }
    void set_inputType(InputType value);
    TouchScreenKeyboardType get_keyboardType() { return m_KeyboardType; }
    void set_keyboardType(TouchScreenKeyboardType value);
    CharacterValidation get_characterValidation() { return m_CharacterValidation; }
    void set_characterValidation(CharacterValidation value);
    char16_t get_asteriskChar() { return m_AsteriskChar; }
    void set_asteriskChar(char16_t value);
    int32_t get_characterLimit() { return m_CharacterLimit; }
    void set_characterLimit(int32_t value);
    bool get_readOnly() { return m_ReadOnly; }
    void set_readOnly(bool value) { m_ReadOnly = value; }
    bool get_shouldHideMobileInput();
    void set_shouldHideMobileInput(bool value);
    SubmitEvent* get_onEndEdit() { return m_OnEndEdit; }
    void set_onEndEdit(SubmitEvent* value);
    OnChangeEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(OnChangeEvent* value);
    OnValidateInput* get_onValidateInput() { return m_OnValidateInput; }
    void set_onValidateInput(OnValidateInput* value);
    Color get_caretColor();
    void set_caretColor(Color value);
    bool get_customCaretColor() { return m_CustomCaretColor; }
    void set_customCaretColor(bool value);
    Color get_selectionColor() { return m_SelectionColor; }
    void set_selectionColor(Color value);
    float get_caretBlinkRate() { return m_CaretBlinkRate; }
    void set_caretBlinkRate(float value);
    int32_t get_caretWidth() { return m_CaretWidth; }
    void set_caretWidth(int32_t value);
    bool get_multiLine() { return m_LineType != LineType::SingleLine; }
    bool get_isFocused() { return m_AllowInput; }
    bool get_wasCanceled() { return m_WasCanceled; }

    // The public positions: caret = anchor side, selection focus = moving side, both in text units.
    int32_t get_caretPosition() { return GetSelectionPosition(); }
    void set_caretPosition(int32_t value);
    int32_t get_selectionAnchorPosition() { return GetCaretPosition(); }
    void set_selectionAnchorPosition(int32_t value);
    int32_t get_selectionFocusPosition() { return GetSelectionPosition(); }
    void set_selectionFocusPosition(int32_t value);

    // Edit model.
    char16_t Validate(scriptrt::String* text, int32_t pos, char16_t ch);
    bool IsValidChar(char16_t c);
    virtual void Append(scriptrt::String* input);
    virtual void Append(char16_t input);
    void Insert(char16_t c);
    void Delete();
    void Backspace();
    void ForwardDelete();
    scriptrt::String* GetSelectedString();
    void SelectAll();
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    void MoveLeft(bool shift, bool word);
    void MoveRight(bool shift, bool word);
    void MoveUp(bool shift, bool goToFirst);
    void MoveDown(bool shift, bool goToLast);
    int32_t FindNextWordBegin();
    int32_t FindPrevWordBegin();
    static int32_t DetermineCharacterLine(int32_t charPos, TextGenerator* generator);
    static int32_t GetLineStartPosition(TextGenerator* generator, int32_t line);
    static int32_t GetLineEndPosition(TextGenerator* generator, int32_t line);
    int32_t LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar);
    int32_t LineDownCharacterPosition(int32_t originalPos, bool goToLastChar);
    EditState KeyPressed(Event* event);
    void ProcessEvent(Event* event) { KeyPressed(event); }
    void OnSelectedUpdate(EventDataBase* eventData);
    void OnFocus() { SelectAll(); }
    void SendOnValueChanged();
    void SendOnEndEdit();
    void SendOnValueChangedAndUpdateLabel();
    void ForceLabelUpdate() { UpdateLabel(); }

    // Focus, keyboard and label.
    void ActivateInputField();
    void DeactivateInputField();
    void UpdateLabel();
    void LateUpdate();
    void OnSelect(EventDataBase* eventData) override;
    void OnDeselect(EventDataBase* eventData) override;
    void OnSubmit(EventDataBase* eventData);
    void OnPointerClick(PointerEventData* eventData);
    void ApplyStateTransition(InteractionState state, bool instant) override;

    // Caret, selection and pointer.
    void MarkGeometryAsDirty();
    bool IsSelectionVisible();
    void SetCaretVisible();
    void SetCaretActive();
    void Rebuild(CanvasUpdatePhase phase);
    void LayoutRebuildComplete() {}
    void GraphicRebuildComplete() {}
    void UpdateGeometry();
    void OnPointerDown(PointerEventData* eventData) override;
    void OnBeginDrag(PointerEventData* eventData);
    void OnDrag(PointerEventData* eventData);
    void OnEndDrag(PointerEventData* eventData);
    Vector2 ScreenToLocal(Vector2 screen);

    // ILayoutSource: the text's preferred size, unmasked.
    void ComputeHorizontalInput() {}
    void ComputeVerticalInput() {}
    float get_minWidth() { return 0.0f; }
    float get_preferredWidth();
    float get_flexibleWidth() { return -1.0f; }
    float get_minHeight() { return 0.0f; }
    float get_preferredHeight();
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_priority() { return 1; }

    void OnEnable() override;
    void OnDisable() override;

    // The caret object's name is the field's followed by this.
    static constexpr const char* kCaretObjectSuffix = " Input Caret";
    static constexpr int32_t kCaretHideFlags = 52;

    TouchScreenKeyboard* m_Keyboard = nullptr;
    Text* m_TextComponent = nullptr;
    Graphic* m_Placeholder = nullptr;
    ContentType m_ContentType = ContentType::Standard;
    InputType m_InputType = InputType::Standard;
    char16_t m_AsteriskChar = u'*';
    TouchScreenKeyboardType m_KeyboardType{};
    LineType m_LineType = LineType::SingleLine;
    bool m_HideMobileInput = false;
    CharacterValidation m_CharacterValidation = CharacterValidation::None;
    int32_t m_CharacterLimit = 0;
    SubmitEvent* m_OnEndEdit = nullptr;
    OnChangeEvent* m_OnValueChanged = nullptr;
    OnValidateInput* m_OnValidateInput = nullptr;
    Color m_CaretColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    bool m_CustomCaretColor = false;
    Color m_SelectionColor{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    scriptrt::String* m_Text = nullptr;
    float m_CaretBlinkRate = 0.85f;
    int32_t m_CaretWidth = 1;
    bool m_ReadOnly = false;
    int32_t m_CaretPosition = 0;       // the anchor index
    int32_t m_CaretSelectPosition = 0; // the focus index
    RectTransform* m_CaretRect = nullptr;
    scriptrt::TypedArray<UIVertex>* m_CursorVerts = nullptr;
    TextGenerator* m_InputTextCache = nullptr;
    CanvasRenderer* m_CaretRenderer = nullptr;
    bool m_PreventFontCallback = false; // the label update runs
    Mesh* m_Mesh = nullptr;
    bool m_AllowInput = false; // isFocused
    bool m_ShouldActivateNextUpdate = false;
    bool m_UpdateDrag = false;
    bool m_DragPositionOutOfBounds = false;
    bool m_CaretVisible = false;
    Coroutine* m_BlinkCoroutine = nullptr;
    float m_BlinkStartTime = 0.0f;
    int32_t m_DrawStart = 0;
    int32_t m_DrawEnd = 0;
    Coroutine* m_DragCoroutine = nullptr;
    scriptrt::String* m_OriginalText = nullptr;
    bool m_WasCanceled = false;
    bool m_HasDoneFocusTransition = false;
    Event* m_ProcessingEvent = nullptr;
    // The two vertices-dirty listeners given to the text component, made once so the same ones leave.
    Graphic::Listener* m_GeometryListener = nullptr;
    Graphic::Listener* m_LabelListener = nullptr;

    // The internal positions: the stored indices plus the composition length while composing.
    int32_t GetCaretPosition();
    int32_t GetSelectionPosition();
    void SetCaretPositionInternal(int32_t value);
    void SetSelectionPositionInternal(int32_t value);
    bool HasSelection() { return GetCaretPosition() != GetSelectionPosition(); }
    scriptrt::String* CompositionString();
    InputSource* CurrentInputSource();

private:
    void ApplyContentType();
    void ClampPosition(int32_t& index);
    char16_t ValidateUnits(std::u16string_view text, int32_t pos, char16_t ch);
    // onValidateInput when set, else Validate unless validation is None; the character unchanged then.
    char16_t ValidateTyped(std::u16string_view text, int32_t pos, char16_t ch);
    // The generator of the whole displayed text, made on first use.
    TextGenerator* InputGenerator();
    bool HasValidator();
    void ActivateInputFieldInternal();
    // False when the keyboard's text ended the edit.
    bool UpdateFromKeyboard();
    void CaretFromKeyboard();
    void SetDrawRangeToContainCaretPosition(int32_t caretPos);
    void AlignCaretRect();
    void GenerateCaret(VertexHelper* helper, Vector2 roundingOffset);
    void GenerateSelection(VertexHelper* helper, Vector2 roundingOffset);
    int32_t GetCharacterIndexFromPosition(Vector2 pos);
    int32_t GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator);
    bool MayDrag(PointerEventData* eventData);
    int32_t LocalIndexOf(PointerEventData* eventData);
    void CreateCaretObject();
    void SetCaretMaterial();
    static scriptrt::Enumerator CaretBlink(InputField* field);
    static scriptrt::Enumerator MouseDragOutsideRect(InputField* field, PointerEventData* eventData);
};

inline constexpr char kInputFieldOnValueChangeObsolete[] = "onValueChange has been renamed to onValueChanged";
inline constexpr char kInputFieldScreenToLocalObsolete[] =
    "This function is no longer used. Please use RectTransformUtility.ScreenPointToLocalPointInRectangle() instead.";
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::InputField::ContentType)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::InputField::InputType)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::InputField::CharacterValidation)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::InputField::LineType)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::InputField::EditState)
