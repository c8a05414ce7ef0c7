#pragma once

#include <cstddef>

#include "Runtime/Serialize/SerializeMathTypes.h"

namespace kinetra
{
// Four-lane vectors as the evaluation core keeps them; a float3's fourth lane carries no value and is
// not stored. Stored as their three or four floats.
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    bool operator==(const float4& other) const { return x == other.x && y == other.y && z == other.z && w == other.w; }

    static constexpr size_t kMinimumStoredBytes = 16;

    static const char* GetTypeString() { return "float4"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        SerializeMathDetail::MarkMathVector(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

struct alignas(16) float3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float unusedLane = 0.0f;

    bool operator==(const float3& other) const { return x == other.x && y == other.y && z == other.z; }

    static constexpr size_t kMinimumStoredBytes = 12;

    static const char* GetTypeString() { return "float3"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        SerializeMathDetail::MarkMathVector(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

// Translation, rotation quaternion (x, y, z, w) and scale; identity by default.
struct xform
{
    float3 t;
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float3 s{1.0f, 1.0f, 1.0f};

    bool operator==(const xform& other) const { return t == other.t && q == other.q && s == other.s; }

    static const char* GetTypeString() { return "xform"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};
} // namespace kinetra
