#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/EngineString.h"

// The shell's on-screen keyboard as the engine reaches it: the shell registers its entry points
// once at launch; until then every query answers as if no keyboard existed.
struct ShellKeyboardFunctions
{
    void (*setParams)(int keyboardType, int autocorrection, int multiline, int secure, int alert, const char* text,
                      const char* placeholder) = nullptr;
    void (*show)() = nullptr;
    void (*hide)() = nullptr;
    void (*setText)(const char* utf8) = nullptr;
    std::string (*getText)() = nullptr;
    bool (*isActive)() = nullptr;
    bool (*isDone)() = nullptr;
    bool (*wasCanceled)() = nullptr;
    void (*setInputHidden)(bool hidden) = nullptr;
    bool (*isCreated)() = nullptr;
    void (*getSelection)(int* start, int* length) = nullptr;
};
void SetShellKeyboardFunctions(const ShellKeyboardFunctions& functions);

// The native object behind the scripting API's on-screen keyboard. There is one shell keyboard, so
// every object speaks to the same one. Main thread only.
class KeyboardOnScreen
{
public:
    // Hands the settings to the shell's keyboard; it is shown at the next frame.
    KeyboardOnScreen(const char* text, int32_t keyboardType, bool autocorrection, bool multiline, bool secure,
                     bool alert, const char* placeholder);
    ~KeyboardOnScreen() = default;

    EngineString GetText() const;
    void SetText(const char* utf8);
    // True shows the keyboard at once, false hides it.
    void SetActive(bool active);
    static void Hide();
    bool IsActive() const;
    bool IsDone() const;
    bool WasCanceled() const;
    static void SetInputHidden(bool hidden);
    static bool CanGetSelection();
    static void GetSelection(int32_t* start, int32_t* length);

    int32_t GetKeyboardType() const { return m_KeyboardType; }
    const EngineString& GetPlaceholder() const { return m_Placeholder; }

private:
    int32_t m_KeyboardType;
    EngineString m_Placeholder;
    uint8_t m_Autocorrection;
    uint8_t m_Multiline;
    uint8_t m_Secure;
    uint8_t m_Alert;
};
