#pragma once

// What the input field's tests share: a field over a DejaVu text on the event system's 800 x 600 screen,
// the platform answering with or without an on-screen keyboard, a scripted shell keyboard behind the
// engine's, key events queued as the window hands them to the GUI, and a record of the text events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "UILibrary/Controls/ControlTestSupport.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"

namespace inputfieldtests
{

// Records "changed:<text>" and "end:<text>" in the order the field's events carried them.
class TextEventProbe final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TextEventProbe)
public:
    void OnChanged(scriptrt::String* text);
    void OnEnded(scriptrt::String* text);
    static inline std::vector<std::string> s_Heard;
};

// The shell's keyboard as a script of its state: what the player typed, selected, and whether Done or
// Cancel was pressed. The engine's keyboard reaches it through the shell's entry points.
struct ShellKeyboardScript
{
    std::string text;
    int selectionStart = 0;
    int selectionLength = 0;
    bool created = false;
    bool active = false;
    bool done = false;
    bool canceled = false;
    int opened = 0;
    int secure = 0;
    int multiline = 0;
};
extern ShellKeyboardScript s_ShellKeyboard;

// The platform the engine reports for the scope: one with an on-screen keyboard or one without.
class PlatformScope
{
public:
    explicit PlatformScope(int32_t platform);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

    static constexpr int32_t kWithKeyboard = 8;
    static constexpr int32_t kWithoutKeyboard = 7;

private:
    void* m_Previous = nullptr;
};

class InputFieldEngineTest : public controltests::ControlEngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A field of the size centred at the point of the canvas, its text spanning it (pivot bottom-left),
    // in DejaVu Sans at 16, enabled after its text component is set, its events recorded.
    VantoEngine::UI::InputField*
    MakeField(const char* name, VantoEngine::Vector2 centre, VantoEngine::Vector2 size,
              VantoEngine::UI::InputField::LineType lineType = VantoEngine::UI::InputField::LineType::SingleLine);
    static std::string Utf8(scriptrt::String* text) { return scriptrt::StringToUTF8(text); }
    static scriptrt::String* Str(const char* utf8) { return scriptrt::StringNew(utf8); }
    // A key going down as the window hands it to the GUI queue.
    static void QueueKey(int32_t keyCode, char16_t character, int32_t modifiers = 0);
    // Every unit of the text as a typed key without a key code.
    static void QueueTyped(const char* ascii);
    // The field's frame as the player runs it: the event system's update (selected-update), the
    // coroutines and late update at `seconds`, and the canvas rebuild.
    void FieldFrame(VantoEngine::UI::InputField* field, double seconds = 0.05);
    // Focused without a keyboard: selected, activated at the next late update.
    void Focus(VantoEngine::UI::InputField* field);

    IIMGUI* m_PreviousIMGUI = nullptr;                           // the GUI runs as in the player: key events have types
    std::unique_ptr<eventsystemtests::EngineInputScope> m_Input; // the input source reads the engine's input
    TextRendering::FontTextureDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    std::vector<::Object*> m_FontObjects;
    VantoEngine::Font* m_Font = nullptr;
};
} // namespace inputfieldtests
