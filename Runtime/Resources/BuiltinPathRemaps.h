#pragma once

#include "Runtime/Core/Containers/EngineString.h"

// Start-up: the built-in resource files resolve inside the data folder.
void InstallBuiltinPathRemaps(const EngineString& dataFolder);
