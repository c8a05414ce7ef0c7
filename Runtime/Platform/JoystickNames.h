#pragma once

#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

// The names of the connected game controllers, from the shell's game-controller layer. Without a
// shell there are none.
using JoystickNamesSource = void (*)(std::vector<EngineString>& names);
void SetJoystickNamesSource(JoystickNamesSource source);
// Replaces the list's contents by the current names.
void GetJoystickNames(std::vector<EngineString>& names);
