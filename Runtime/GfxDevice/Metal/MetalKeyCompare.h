#pragma once

#include <cstring>

// Orders plain key records by their bytes: keys are zero-filled before they are built, so padding never
// makes equal states differ.
struct MetalKeyBytesLess
{
    template <typename T> bool operator()(const T& a, const T& b) const { return std::memcmp(&a, &b, sizeof(T)) < 0; }
};
