#include "UILibrary/EventSystem/EventText.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI
{
namespace
{
// The parts one after another, appended to one string: GCC 12 at -O2 reports an overlap that cannot happen (-Wrestrict,
// -Wstringop-overflow) in the insert that "text" + std::string inlines.
std::string EventTextJoined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}
} // namespace

std::string EventTextOf(Object* object)
{
    if (!IsAlive(object))
        return "null";
    return scriptrt::StringToUTF8(object->get_name());
}

std::string EventTextOf(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

std::string EventTextOf(int32_t value)
{
    return std::to_string(value);
}

std::string EventTextOf(bool value)
{
    return value ? "True" : "False";
}

std::string EventTextOf(Vector2 value)
{
    return EventTextJoined({"(", EventTextOf(value.x), ", ", EventTextOf(value.y), ")"});
}

std::string EventTextOf(Vector3 value)
{
    return EventTextJoined({"(", EventTextOf(value.x), ", ", EventTextOf(value.y), ", ", EventTextOf(value.z), ")"});
}
} // namespace VantoEngine::UI
