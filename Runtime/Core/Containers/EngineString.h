#pragma once

#include <string>

#include "Runtime/Core/Containers/StlAllocator.h"

// The engine's string: the platform's standard string over the "String" label.
using EngineString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemString, 16>>;
