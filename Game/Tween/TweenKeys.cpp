/*
 * Maps each TweenKey to its lower-case text and to one shared managed string. The key's value
 * indexes both arrays, and a string is made from the text the first time it is asked for, then
 * reused.
 */
#include "Game/Tween/TweenKeys.h"

#include <cstddef>
#include <iterator>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The order must be that of TweenKey, since the position is the only link between a key and its
// text.
constexpr const char* kTweenKeyTexts[] = {
    "id",
    "target",
    "type",
    "method",
    "name",
    "time",
    "delay",
    "color_property",
    "loop",
    "ease",
    "space",
    "local",
    "real_time",
    "look_target",
    "path",
    "position",
    "rotation",
    "scale",
    "amount",
    "x",
    "y",
    "z",
    "speed",
    "from",
    "to",
    "on_update",
    "up",
    "axis",
    "face_direction",
    "look_ahead",
    "from_current",
    "volume",
    "pitch",
    "audio_source",
    "audio_clip",
    "color",
    "alpha",
    "r",
    "g",
    "b",
    "a",
    "is_child",
    "include_children",
    "on_start",
    "on_starttarget",
    "on_start_params",
    "on_updatetarget",
    "on_update_params",
    "on_complete",
    "on_completetarget",
    "on_complete_params",
};
// Catches a key without a text or the reverse, but not two texts in the wrong order.
static_assert(std::size(kTweenKeyTexts) == static_cast<size_t>(TweenKey::Count));

// A static array is a root of the collector, so the strings live as long as the program.
scriptrt::String* s_TweenKeyStrings[static_cast<size_t>(TweenKey::Count)] = {};
} // namespace

const char* TweenKeyText(TweenKey key)
{
    return kTweenKeyTexts[static_cast<size_t>(key)];
}

scriptrt::String* TweenKeyString(TweenKey key)
{
    // A reference to the slot, so that the assignment below fills the array and later calls find
    // the string there.
    scriptrt::String*& text = s_TweenKeyStrings[static_cast<size_t>(key)];
    if (text == nullptr)
        text = scriptrt::StringNew(TweenKeyText(key));
    return text;
}
} // namespace Game
