#pragma once

// A 64-bit hash of a canonical walk over the model state: equal states give equal hashes on every
// run and machine. Each class that holds model state adds itself in a fixed order. Floats go in by
// bit pattern, every NaN as one pattern.

#include <cstdint>
#include <span>

namespace scriptrt
{
class String;
}

namespace Game
{
class StateHash
{
public:
    // The whole state.
    StateHash() = default;
    // Only what a saved game carries: a state and the same state saved and loaded back hash alike.
    // The owners skip, where they add themselves, the fields a save leaves out (each says why).
    static StateHash OfSavedState()
    {
        StateHash hash;
        hash.m_UnsavedState = false;
        return hash;
    }
    bool IncludesUnsavedState() const { return m_UnsavedState; }

    void AddInt(int64_t value);
    void AddFloat(float value);
    void AddBool(bool value) { AddInt(value ? 1 : 0); }
    // Null and the empty text differ.
    void AddText(const scriptrt::String* text);
    // A record's bytes and their count, so that records of different lengths never hash alike.
    void AddBytes(std::span<const uint8_t> bytes);
    // The engine's generator (VantoEngine::Random), the only one the game draws from.
    void AddGeneratorState();

    uint64_t Value() const { return m_Value; }

private:
    void AddWord(uint64_t word);

    uint64_t m_Value = 0x6A09E667F3BCC909ull;
    bool m_UnsavedState = true;
};
} // namespace Game
