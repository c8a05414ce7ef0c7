/*
 * Forwards keyboard requests to a single table of shell functions, which SetShellKeyboardFunctions
 * replaces as a whole. Each entry is checked before it is called, so a missing one turns a request
 * into nothing and a query into false, zero or an empty string. Text, activity and selection live
 * in the shell; an object keeps only its type, placeholder and flags.
 */
#include "Runtime/Platform/KeyboardOnScreen.h"

#include "Runtime/Platform/ScreenManager.h"

namespace
{
ShellKeyboardFunctions s_Shell;
}

void SetShellKeyboardFunctions(const ShellKeyboardFunctions& functions)
{
    s_Shell = functions;
}

KeyboardOnScreen::KeyboardOnScreen(const char* text, int32_t keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, const char* placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder != nullptr ? placeholder : ""),
      m_Autocorrection(autocorrection ? 1 : 0), m_Multiline(multiline ? 1 : 0), m_Secure(secure ? 1 : 0),
      m_Alert(alert ? 1 : 0)
{
    // The text is passed on exactly as received, whereas a null placeholder has already become an
    // empty string.
    if (s_Shell.setParams != nullptr)
        s_Shell.setParams(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text,
                          m_Placeholder.c_str());
    // Never inside the script's call: the frame shows it.
    MarkKeyboardShowPending();
}

EngineString KeyboardOnScreen::GetText() const
{
    if (s_Shell.getText == nullptr)
        return EngineString();
    const std::string text = s_Shell.getText();
    return EngineString(text.data(), text.size());
}

void KeyboardOnScreen::SetText(const char* utf8)
{
    if (s_Shell.setText != nullptr)
        s_Shell.setText(utf8);
}

void KeyboardOnScreen::SetActive(bool active)
{
    // Only the chosen entry is checked, so a shell with show but no hide ignores false and still
    // obeys true.
    void (*call)() = active ? s_Shell.show : s_Shell.hide;
    if (call != nullptr)
        call();
}

void KeyboardOnScreen::Hide()
{
    if (s_Shell.hide != nullptr)
        s_Shell.hide();
}

bool KeyboardOnScreen::IsActive() const
{
    return s_Shell.isActive != nullptr && s_Shell.isActive();
}

bool KeyboardOnScreen::IsDone() const
{
    return s_Shell.isDone != nullptr && s_Shell.isDone();
}

bool KeyboardOnScreen::WasCanceled() const
{
    return s_Shell.wasCanceled != nullptr && s_Shell.wasCanceled();
}

void KeyboardOnScreen::SetInputHidden(bool hidden)
{
    if (s_Shell.setInputHidden != nullptr)
        s_Shell.setInputHidden(hidden);
}

bool KeyboardOnScreen::CanGetSelection()
{
    return s_Shell.isCreated != nullptr && s_Shell.isCreated();
}

void KeyboardOnScreen::GetSelection(int32_t* start, int32_t* length)
{
    // Starting from zero means both outputs are written even without a shell; the caller must pass
    // two valid pointers.
    int s = 0;
    int l = 0;
    if (s_Shell.getSelection != nullptr)
        s_Shell.getSelection(&s, &l);
    *start = s;
    *length = l;
}
