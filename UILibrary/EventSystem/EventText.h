#pragma once

// The diagnostic text forms of the event system's data, modules and raycasters: labelled values, an
// engine object by its name and a dead or absent one as "null".

#include <cstdint>
#include <string>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class Object;
}

namespace VantoEngine::UI
{
std::string EventTextOf(Object* object);
std::string EventTextOf(float value);
std::string EventTextOf(int32_t value);
std::string EventTextOf(bool value);
std::string EventTextOf(Vector2 value);
std::string EventTextOf(Vector3 value);

inline void EventTextAppend(std::string& text, const char* label, const std::string& value)
{
    text += label;
    text += value;
}
} // namespace VantoEngine::UI
