#pragma once

// Two small fixed tables of names with their indices, for code that picks one of two (or three) named
// choices by index.

#include <cstdint>

namespace Game
{
struct TwoNameTable
{
    static constexpr int32_t kFirst = 0;
    static constexpr int32_t kSecond = 1;
    static constexpr const char* kNames[2] = {"first", "second"};
};

struct ThreeNameTable
{
    static constexpr int32_t kFirst = 0;
    static constexpr int32_t kSecond = 1;
    static constexpr int32_t kThird = 2;
    static constexpr const char* kNames[3] = {"first", "second", "third"};
};
} // namespace Game
