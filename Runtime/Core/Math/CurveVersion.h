#pragma once

// A curve's version: it changes with every edit of the keys or wrap modes, so a reader may keep what a
// curve's evaluation answered and reuse it while the version is the same. Versions come from one
// process-wide count, so two curves share one only when one is a copy of the other, and a curve made
// where a freed one lived never takes the old version. 0 is no version: the curve's evaluation may then
// depend on what was evaluated before (a repeating wrap mode, keys sharing a time or out of time order,
// or an edit the caches have not yet followed), and nothing is to be kept.
//
// The version is the first member of every curve, so a holder of the curve's address alone (the
// scripting API's curve handle) reads it in place, without a call into the engine.

#include <cstdint>
#include <cstring>
#include <utility>

class CurveVersion
{
public:
    CurveVersion() = default;
    CurveVersion(const CurveVersion&) = default;
    CurveVersion& operator=(const CurveVersion&) = default;
    // A curve moved from has lost its keys: it is no longer what the version names.
    CurveVersion(CurveVersion&& other) noexcept : m_Value(std::exchange(other.m_Value, 0)) {}
    CurveVersion& operator=(CurveVersion&& other) noexcept
    {
        m_Value = std::exchange(other.m_Value, 0);
        return *this;
    }

    uint64_t Get() const { return m_Value; }
    // A version no curve had before.
    void Renew();
    void Clear() { m_Value = 0; }

    // The version of the curve at `curve` (the address of any of the engine's curve types).
    static uint64_t ReadAt(const void* curve)
    {
        uint64_t value;
        std::memcpy(&value, curve, sizeof(value));
        return value;
    }

private:
    uint64_t m_Value = 0;
};
