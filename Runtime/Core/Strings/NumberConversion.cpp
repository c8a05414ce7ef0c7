#include "Runtime/Core/Strings/NumberConversion.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr size_t kNumberBufferSize = 255;

template <typename T> EngineString NumberToString(const char* format, T value)
{
    char buffer[kNumberBufferSize];
    snprintf(buffer, sizeof(buffer), format, value);
    return EngineString(buffer);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

EngineString IntToString(int32_t value)
{
    return NumberToString("%i", value);
}

EngineString UIntToString(uint32_t value)
{
    return NumberToString("%u", value);
}

EngineString Int64ToString(int64_t value)
{
    return NumberToString("%lli", static_cast<long long>(value));
}

EngineString UInt64ToString(uint64_t value)
{
    return NumberToString("%llu", static_cast<unsigned long long>(value));
}

EngineString DoubleToString(double value)
{
    return NumberToString("%f", value);
}

int64_t StringToInt(const char* text)
{
    return static_cast<int64_t>(atol(text));
}

uint64_t StringToUInt64(const char* text)
{
    return static_cast<uint64_t>(strtoull(text, nullptr, 10));
}

float StringToFloat(const char* text, int32_t* outCount)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (IsDigit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        while (IsDigit(*p))
        {
            value += (*p++ - '0') * factor;
            factor *= 0.1;
        }
    }
    if (outCount != nullptr)
        *outCount = static_cast<int32_t>(p - text);
    return static_cast<float>(negative ? -value : value);
}
