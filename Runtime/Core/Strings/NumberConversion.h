#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

EngineString IntToString(int32_t value);
EngineString UIntToString(uint32_t value);
EngineString Int64ToString(int64_t value);
EngineString UInt64ToString(uint64_t value);
// Six decimals, as "%f" prints them.
EngineString DoubleToString(double value);

// Leading white space, an optional sign and decimal digits, as atol reads them; 0 when none.
int64_t StringToInt(const char* text);
// Decimal, as strtoull reads it.
uint64_t StringToUInt64(const char* text);
// An optional sign, digits and an optional fraction after '.'; no exponent and no white
// space. Stops at the first other character; `outCount`, when given, receives the number
// of characters read.
float StringToFloat(const char* text, int32_t* outCount = nullptr);
