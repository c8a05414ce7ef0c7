#include "Game/Tween/TweenKeys.h"

#include <cstddef>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A static array is a root of the collector, so the strings live as long as the program.
scriptrt::String* s_TweenKeyStrings[static_cast<size_t>(TweenKey::Count)] = {};
} // namespace

scriptrt::String* TweenKeyString(TweenKey key)
{
    scriptrt::String*& text = s_TweenKeyStrings[static_cast<size_t>(key)];
    if (text == nullptr)
        text = scriptrt::StringNew(TweenKeyText(key));
    return text;
}
} // namespace Game
