/*
 * Fills the caller's list from one replaceable source function, leaving it empty while none is
 * set.
 */
#include "Runtime/Platform/JoystickNames.h"

namespace
{
JoystickNamesSource s_Source = nullptr;
}

void SetJoystickNamesSource(JoystickNamesSource source)
{
    s_Source = source;
}

void GetJoystickNames(std::vector<EngineString>& names)
{
    names.clear();
    if (s_Source != nullptr)
        s_Source(names);
}
