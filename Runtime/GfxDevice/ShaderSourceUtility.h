#pragma once

#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"

// Text operations the GLSL program code runs over shader sources and uniform names.

// endsWithIndex0 (when given) = the name is at least 4 characters and ends with "[0]"; returns that,
// or whether arraySize is above 1.
bool IsArrayUniformName(const char* name, int length, int arraySize, bool* endsWithIndex0);

// The bodies of every top-level "#ifdef <symbol>" block, concatenated: each from the white space after
// the symbol up to its matching "#endif" (nested conditionals stay in the body; an else directive means
// nothing here; an unterminated block is not taken). remainder (when given) receives the source without
// the taken blocks, each cut from its "#ifdef" through the character after its "#endif".
EngineString ExtractIfdefBlocks(std::string_view symbol, std::string_view source, EngineString* remainder);

// A copy with a-z turned into A-Z; all other bytes unchanged.
EngineString ToUpper(std::string_view text);
