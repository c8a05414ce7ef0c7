#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Runtime/Platform/TouchTable.h"
#include "Shims/OS/NotificationCenter.h"
#include "Shims/OS/TextInput.h"

// The engine's settings for one keyboard request, in platform values.
struct KeyboardParams
{
    const char* text = nullptr; // UTF-8; null is the empty text
    const char* placeholder = nullptr;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

// Whether a text holds an emoji; such a change is refused whole.
bool ContainsEmoji(std::u16string_view text);

// The shell's text input for the engine: a one-line field with Done and Cancel in a strip above the
// keyboard, or a multi-line view with the same buttons as its accessory; follows the keyboard as it
// moves and answers the engine's questions. One per process, main thread only.
class KeyboardDelegate final : private osshim::TextEditorDelegate
{
public:
    ~KeyboardDelegate() override;

    // Creates the instance at launch; reports a misuse when it exists already.
    static void Initialize();
    // The instance, made on first use.
    static KeyboardDelegate* Instance();
    // The instance or null.
    static KeyboardDelegate* Existing();
    static void StartReorientation();
    static void FinishReorientation();
    // Ends the instance and the pending hide-input request (tests, and shutdown).
    static void Destroy();
    // The application's main view, which the input is placed in; null falls back to the screen.
    static void SetMainView(osshim::View* view);

    void SetKeyboardParams(const KeyboardParams& params);
    void Show();
    void Hide();
    void SetText(const char* utf8);
    std::string GetText() const;
    void QuerySelection(int* start, int* length) const;
    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }
    bool IsInputHidden() const { return m_InputHidden; }
    bool IsRotating() const { return m_Rotating; }

    // The buttons of the input strip.
    void TextInputDone();
    void TextInputCancel();
    // A press or release of the pointer at a point of the main view (points, y down): true when the one-line
    // strip is shown there, so the press is the strip's and not the engine's. Releasing it on Done or Cancel
    // presses that button.
    bool PressStrip(double x, double y, bool released);
    void ShouldHideInput(bool hide);
    void UpdateInputHidden();

    osshim::TextEditor& GetTextField() { return m_TextField; }
    osshim::TextEditor& GetTextView() { return m_TextView; }
    osshim::View& GetFieldToolbar() { return m_FieldToolbar; }
    osshim::View& GetViewToolbar() { return m_ViewToolbar; }
    const osshim::View& GetDoneButton() const { return m_DoneButton; }
    const osshim::View& GetCancelButton() const { return m_CancelButton; }
    osshim::TextEditor* GetInputView() const { return m_InputView; }
    osshim::View* GetEditView() const { return m_EditView; }
    const osshim::Rect& GetArea() const { return m_Area; }
    const TouchView& GetToolbarTouchView() const { return m_ToolbarTouchView; }

private:
    KeyboardDelegate();

    bool ShouldChangeText(osshim::TextEditor& editor, size_t start, size_t length,
                          const std::u16string& replacement) override;
    bool ShouldReturn(osshim::TextEditor& editor) override;
    bool ShouldBeginEditing(osshim::TextEditor& editor) override;

    void KeyboardDidShow(const osshim::Notification& notification);
    void KeyboardDidChangeFrame(const osshim::Notification& notification);
    void PositionInput(const osshim::Rect& keyboard, double x, double y);
    void LayOutButtons();
    void SystemHideKeyboard();
    double MainViewHeight() const;

    osshim::TextEditor m_TextView;
    osshim::View m_ViewToolbar;
    osshim::TextEditor m_TextField;
    osshim::View m_FieldToolbar;
    // The field toolbar's Done and Cancel, right of the field.
    osshim::Label m_DoneButton;
    osshim::Label m_CancelButton;
    // The toolbars' area for the touch table: touches there never reach the engine.
    TouchView m_ToolbarTouchView;
    osshim::TextEditor* m_InputView = nullptr;
    osshim::View* m_EditView = nullptr;
    osshim::Rect m_Area;
    std::u16string m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
};

// The entry points the engine's keyboard glue calls.
void SetKeyboardParams(int keyboardType, int autocorrection, int multiline, int secure, int alert, const char* text,
                       const char* placeholder);
void ShowKeyboard();
void HideKeyboard();
void SetKeyboardText(const char* utf8);
std::string GetKeyboardText();
bool IsKeyboardActive();
bool IsKeyboardDone();
bool WasKeyboardCanceled();
void SetKeyboardInputHidden(bool hidden);
bool IsKeyboardCreated();
void GetKeyboardSelection(int* start, int* length);
// Hands these entry points to the engine's keyboard glue and its deferred show.
void ConnectKeyboardToEngine();
