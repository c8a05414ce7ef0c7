#pragma once

// VantoEngine.TouchScreenKeyboard: the handle of the device's on-screen keyboard. The shell owns the
// keyboard; this class builds the options its native constructor takes, fixes the defaults of Open,
// and answers whether the platform has such a keyboard at all.

#include <cstdint>

#include "ScriptingAPI/Math/IntRange.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// Keyboard layouts, numbered by the shell.
enum class TouchScreenKeyboardType : int32_t
{
};

// The options the native constructor reads by reference; each flag is 1 or 0.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    SCRIPTRT_MANAGED_CLASS(TouchScreenKeyboard_InternalConstructorHelperArguments)
    uint32_t keyboardType = 0;
    uint32_t autocorrection = 0;
    uint32_t multiline = 0;
    uint32_t secure = 0;
    uint32_t alert = 0;
};
static_assert(sizeof(TouchScreenKeyboard_InternalConstructorHelperArguments) == 20);

class TouchScreenKeyboard final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TouchScreenKeyboard)
public:
    static TouchScreenKeyboard* New(scriptrt::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                    bool multiline, bool secure, bool alert, scriptrt::String* textPlaceholder);
    void Construct(scriptrt::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                   bool secure, bool alert, scriptrt::String* textPlaceholder);
    // Closes the keyboard, then always runs the base finaliser.
    void Finalize() override;
    void Destroy();

    // True for the platforms that have an on-screen keyboard (numbers 8, 11, 23, 26, 30 and 31).
    static bool get_isSupported();

    static TouchScreenKeyboard* Open(scriptrt::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure, bool alert, scriptrt::String* textPlaceholder);
    static TouchScreenKeyboard* Open(scriptrt::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure);
    static TouchScreenKeyboard* Open(scriptrt::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline);

    scriptrt::String* get_text();
    void set_text(scriptrt::String* value);
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();
    bool get_canGetSelection();
    IntRange get_selection(); // read without asking canGetSelection

    void* m_NativeKeyboard = nullptr; // written by the native constructor
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::TouchScreenKeyboardType)
