#include "ScriptingAPI/Input/TouchScreenKeyboard.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;
using KeyboardArguments = TouchScreenKeyboard_InternalConstructorHelperArguments;

const Binding::InternalCall<void(TouchScreenKeyboard*, const KeyboardArguments*, String*, String*)>
    s_KeyboardConstruct("VantoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper("
                        "VantoEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,"
                        "System.String)");
const Binding::InternalCall<void(TouchScreenKeyboard*)> s_KeyboardDestroy("VantoEngine.TouchScreenKeyboard::Destroy()");
const Binding::InternalCall<String*(TouchScreenKeyboard*)>
    s_KeyboardText("VantoEngine.TouchScreenKeyboard::get_text()");
const Binding::InternalCall<void(TouchScreenKeyboard*, String*)>
    s_KeyboardSetText("VantoEngine.TouchScreenKeyboard::set_text(System.String)");
const Binding::InternalCall<void(bool)>
    s_KeyboardSetHideInput("VantoEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)");
const Binding::InternalCall<bool(TouchScreenKeyboard*)>
    s_KeyboardActive("VantoEngine.TouchScreenKeyboard::get_active()");
const Binding::InternalCall<void(TouchScreenKeyboard*, bool)>
    s_KeyboardSetActive("VantoEngine.TouchScreenKeyboard::set_active(System.Boolean)");
const Binding::InternalCall<bool(TouchScreenKeyboard*)> s_KeyboardDone("VantoEngine.TouchScreenKeyboard::get_done()");
const Binding::InternalCall<bool(TouchScreenKeyboard*)>
    s_KeyboardWasCanceled("VantoEngine.TouchScreenKeyboard::get_wasCanceled()");
// The selection belongs to the one keyboard the shell shows: these natives take no keyboard.
const Binding::InternalCall<bool()> s_KeyboardCanGetSelection("VantoEngine.TouchScreenKeyboard::get_canGetSelection()");
const Binding::InternalCall<void(int32_t*, int32_t*)>
    s_KeyboardGetSelection("VantoEngine.TouchScreenKeyboard::GetSelectionInternal(System.Int32&,System.Int32&)");

// Runs the base finaliser on the way out, also when the release raised.
struct KeyboardBaseFinalizer
{
    TouchScreenKeyboard* keyboard;
    ~KeyboardBaseFinalizer() { keyboard->ManagedObject::Finalize(); }
};
} // namespace

TouchScreenKeyboard* TouchScreenKeyboard::New(String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                              bool multiline, bool secure, bool alert, String* textPlaceholder)
{
    auto* keyboard = static_cast<TouchScreenKeyboard*>(scriptrt::ObjectNew(StaticClass()));
    if (keyboard == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a keyboard.");
    keyboard->Construct(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}

void TouchScreenKeyboard::Construct(String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                    bool multiline, bool secure, bool alert, String* textPlaceholder)
{
    KeyboardArguments arguments;
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    arguments.autocorrection = autocorrection ? 1u : 0u;
    arguments.multiline = multiline ? 1u : 0u;
    arguments.secure = secure ? 1u : 0u;
    arguments.alert = alert ? 1u : 0u;
    s_KeyboardConstruct(this, &arguments, text, textPlaceholder);
}

void TouchScreenKeyboard::Finalize()
{
    const KeyboardBaseFinalizer base{this};
    Destroy();
}

void TouchScreenKeyboard::Destroy()
{
    s_KeyboardDestroy(this);
}

bool TouchScreenKeyboard::get_isSupported()
{
    const int32_t platform = static_cast<int32_t>(Application::get_platform());
    switch (platform)
    {
    case 8:
    case 11:
    case 23:
    case 26:
    case 30:
    case 31:
        return true;
    default:
        return false;
    }
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline, bool secure, bool alert, String* textPlaceholder)
{
    return New(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline, bool secure)
{
    return Open(text, keyboardType, autocorrection, multiline, secure, false, scriptrt::StringNew(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline)
{
    return Open(text, keyboardType, autocorrection, multiline, false, false, scriptrt::StringNew(""));
}

String* TouchScreenKeyboard::get_text()
{
    return s_KeyboardText(this);
}

void TouchScreenKeyboard::set_text(String* value)
{
    s_KeyboardSetText(this, value);
}

void TouchScreenKeyboard::set_hideInput(bool value)
{
    s_KeyboardSetHideInput(value);
}

bool TouchScreenKeyboard::get_active()
{
    return s_KeyboardActive(this);
}

void TouchScreenKeyboard::set_active(bool value)
{
    s_KeyboardSetActive(this, value);
}

bool TouchScreenKeyboard::get_done()
{
    return s_KeyboardDone(this);
}

bool TouchScreenKeyboard::get_wasCanceled()
{
    return s_KeyboardWasCanceled(this);
}

bool TouchScreenKeyboard::get_canGetSelection()
{
    return s_KeyboardCanGetSelection();
}

IntRange TouchScreenKeyboard::get_selection()
{
    IntRange selection;
    s_KeyboardGetSelection(&selection.start, &selection.length);
    return selection;
}

SCRIPTRT_VALUE_TYPE(KeyboardArguments, "VantoEngine.dll", "VantoEngine",
                    "TouchScreenKeyboard_InternalConstructorHelperArguments")
{
    c.AddField("keyboardType", &KeyboardArguments::keyboardType);
    c.AddField("autocorrection", &KeyboardArguments::autocorrection);
    c.AddField("multiline", &KeyboardArguments::multiline);
    c.AddField("secure", &KeyboardArguments::secure);
    c.AddField("alert", &KeyboardArguments::alert);
}

SCRIPTRT_CLASS(TouchScreenKeyboard, "VantoEngine.dll", "VantoEngine", "TouchScreenKeyboard", scriptrt::ManagedObject)
{
    c.Sealed();
    c.Finalizer();
    c.AddField("m_NativeKeyboard", &TouchScreenKeyboard::m_NativeKeyboard, scriptrt::kFieldPrivate);
    c.AddMethod<&TouchScreenKeyboard::Construct>(".ctor");
    c.AddMethod<&TouchScreenKeyboard::Destroy>("Destroy", 0);
    c.AddMethod<&TouchScreenKeyboard::get_isSupported>("get_isSupported");
    c.AddMethod<static_cast<TouchScreenKeyboard* (*)(String*, TouchScreenKeyboardType, bool, bool, bool, bool,
                                                     String*)>(&TouchScreenKeyboard::Open)>("Open");
    c.AddMethod<static_cast<TouchScreenKeyboard* (*)(String*, TouchScreenKeyboardType, bool, bool, bool)>(
        &TouchScreenKeyboard::Open)>("Open");
    c.AddMethod<static_cast<TouchScreenKeyboard* (*)(String*, TouchScreenKeyboardType, bool, bool)>(
        &TouchScreenKeyboard::Open)>("Open");
    c.AddMethod<&TouchScreenKeyboard::get_text>("get_text");
    c.AddMethod<&TouchScreenKeyboard::set_text>("set_text");
    c.AddMethod<&TouchScreenKeyboard::set_hideInput>("set_hideInput");
    c.AddMethod<&TouchScreenKeyboard::get_active>("get_active");
    c.AddMethod<&TouchScreenKeyboard::set_active>("set_active");
    c.AddMethod<&TouchScreenKeyboard::get_done>("get_done");
    c.AddMethod<&TouchScreenKeyboard::get_wasCanceled>("get_wasCanceled");
    c.AddMethod<&TouchScreenKeyboard::get_canGetSelection>("get_canGetSelection");
    c.AddMethod<&TouchScreenKeyboard::get_selection>("get_selection");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::TouchScreenKeyboardType, TouchScreenKeyboardType, "VantoEngine.dll", "VantoEngine",
              "TouchScreenKeyboardType")
{
}
