// The natives of the scripting API's VantoEngine.TouchScreenKeyboard. The managed object holds its
// KeyboardOnScreen in its pointer field; a null object or a destroyed keyboard reads as no keyboard.
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Platform/KeyboardOnScreen.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// The managed construction arguments, in their field order.
struct KeyboardConstructionArgs
{
    // The native reads the managed struct through this type, so the order and width of the fields
    // must match it. The four flags arrive as integers in which any non-zero value means on.
    int32_t keyboardType;
    int32_t autocorrection;
    int32_t multiline;
    int32_t secure;
    int32_t alert;
};

KeyboardOnScreen* KeyboardOf(const ScriptingObject* self)
{
    return self != nullptr ? static_cast<KeyboardOnScreen*>(GetScriptingWrapperPointer(self)) : nullptr;
}

void TouchScreenKeyboard_InternalConstructorHelper(ScriptingObject* self, const KeyboardConstructionArgs* args,
                                                   ICallString text, ICallString placeholder)
{
    // Both strings are converted before the keyboard's memory is taken, so a failure here leaves
    // nothing to free. The locals also keep the c_str() pointers valid throughout the constructor.
    const auto textUtf8 = text.ToUTF8();
    const auto placeholderUtf8 = placeholder.ToUTF8();
    const KeyboardConstructionArgs values = *args;
    void* memory = NewWithLabel(sizeof(KeyboardOnScreen), kMemInput, alignof(KeyboardOnScreen), "", __LINE__);
    KeyboardOnScreen* keyboard = nullptr;
    try
    {
        keyboard = new (memory)
            KeyboardOnScreen(textUtf8.c_str(), values.keyboardType, values.autocorrection != 0, values.multiline != 0,
                             values.secure != 0, values.alert != 0, placeholderUtf8.c_str());
    }
    catch (...)
    {
        // Placement new does not release the storage when the constructor throws, so it is given
        // back here. No object was completed, so only the memory is freed and no destructor runs.
        DeleteWithLabel(memory, kMemInput);
        throw;
    }
    // The managed object owns the keyboard from here until Destroy. With no managed object nothing
    // could ever free it, so it is deleted at once, although the shell has already received its
    // settings.
    if (self != nullptr)
        SetScriptingWrapperPointer(self, keyboard);
    else
        VantoDelete(keyboard, kMemInput);
}

void Destroy(ScriptingObject* self)
{
    KeyboardOnScreen* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return;
    // Cleared before the delete, so a second Destroy finds null and returns. The keyboard's
    // destructor is defaulted, so destroying it does not hide the shell's keyboard.
    SetScriptingWrapperPointer(self, nullptr);
    VantoDelete(keyboard, kMemInput);
}

ScriptingString* get_text(ScriptingObject* self)
{
    const KeyboardOnScreen* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return ScriptingStringNewLen("", 0);
    const EngineString text = keyboard->GetText();
    return ScriptingStringNewLen(text.data(), text.size());
}

void set_text(ScriptingObject* self, ICallString text)
{
    // The converted string is a temporary that lives until the end of the full statement, long
    // enough for SetText to read it.
    if (KeyboardOnScreen* keyboard = KeyboardOf(self))
        keyboard->SetText(text.ToUTF8().c_str());
}

void set_hideInput(bool hidden)
{
    KeyboardOnScreen::SetInputHidden(hidden);
}

bool get_active(ScriptingObject* self)
{
    const KeyboardOnScreen* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->IsActive();
}

void set_active(ScriptingObject* self, bool active)
{
    if (KeyboardOnScreen* keyboard = KeyboardOf(self))
        keyboard->SetActive(active);
}

bool get_done(ScriptingObject* self)
{
    const KeyboardOnScreen* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->IsDone();
}

bool get_wasCanceled(ScriptingObject* self)
{
    const KeyboardOnScreen* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->WasCanceled();
}

bool get_canGetSelection()
{
    return KeyboardOnScreen::CanGetSelection();
}

void GetSelectionInternal(int32_t* start, int32_t* length)
{
    KeyboardOnScreen::GetSelection(start, length);
}

// The function's own name becomes its registered name, so renaming a native here breaks its
// binding. The cast also drops the signature, which means the compiler cannot notice a mismatch
// with the managed declaration.
#define VANTO_CALL(name)                                                                                               \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&name)                                                                  \
    }
const InternalCallEntry kTouchScreenKeyboardCalls[] = {
    VANTO_CALL(TouchScreenKeyboard_InternalConstructorHelper),
    VANTO_CALL(Destroy),
    VANTO_CALL(get_text),
    VANTO_CALL(set_text),
    VANTO_CALL(set_hideInput),
    VANTO_CALL(get_active),
    VANTO_CALL(set_active),
    VANTO_CALL(get_done),
    VANTO_CALL(get_wasCanceled),
    VANTO_CALL(get_canGetSelection),
    VANTO_CALL(GetSelectionInternal),
};
#undef VANTO_CALL
const InternalCallRegistrar s_TouchScreenKeyboardCalls("VantoEngine.TouchScreenKeyboard", kTouchScreenKeyboardCalls);
} // namespace
