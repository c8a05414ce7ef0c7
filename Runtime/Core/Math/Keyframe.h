#pragma once

#include <type_traits>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

// One key of a curve: its value at a time and the slopes of the segments entering and leaving it.
// An outSlope (or the next key's inSlope) of +infinity holds the key's value up to the next key.
template <typename T> struct KeyframeTpl
{
    float time = 0.0f;
    T value{};
    T inSlope{};
    T outSlope{};

    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kStreamedAsMemory = true;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    KeyframeTpl() = default;
    KeyframeTpl(float keyTime, const T& keyValue, const T& keyInSlope, const T& keyOutSlope)
        : time(keyTime), value(keyValue), inSlope(keyInSlope), outSlope(keyOutSlope)
    {
    }
    // Flat key: both slopes 0.
    KeyframeTpl(float keyTime, float keyValue) requires std::is_same_v<T, float>
        : time(keyTime), value(keyValue), inSlope(0.0f), outSlope(0.0f)
    {
    }
};

using Keyframe = KeyframeTpl<float>;
using KeyframeVector3f = KeyframeTpl<Vector3f>;
using KeyframeQuaternionf = KeyframeTpl<Quaternionf>;
