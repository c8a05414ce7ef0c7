/*
 * Turns each kind of value into a string and passes it through SetText, the one place that touches
 * the label and the one that skips a missing label.
 */
#include "Game/UI/Foundation/TextSink.h"

#include <charconv>
#include <string>

#include "Packages/WidgetKit/KitLabel.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void TextSink::SetText(scriptrt::String* text)
{
    // A null text clears the label.
    if (VantoEngine::IsAlive(label))
        label->set_text(text != nullptr ? text : scriptrt::StringNew(""));
}

void TextSink::SetFloat(float value)
{
    char digits[32];
    // to_chars writes no terminating zero, so the string is cut at written.ptr; its output ignores
    // the locale.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), value);
    SetText(scriptrt::StringNew(std::string(digits, written.ptr).c_str()));
}

void TextSink::SetInt(int32_t value)
{
    SetText(scriptrt::StringNew(std::to_string(value).c_str()));
}

SCRIPTRT_CLASS(TextSink, "Game.dll", "Game", "TextSink", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &TextSink::label);
    c.AddMethod<&TextSink::SetText>("SetText");
    c.AddMethod<&TextSink::SetFloat>("SetFloat");
    c.AddMethod<&TextSink::SetInt>("SetInt");
}
} // namespace Game
