#pragma once

// The game's option mask: bits a developer build or a test switches on. Bit 1 runs the event chains'
// daily step and takes the chain-event lists back from a save, and lists the actions of hidden modules
// in the screens' rows. Clear in a normal game.

#include <cstdint>

namespace Game
{
class DebugOptions
{
public:
    static constexpr int32_t kChainEvents = 1;
    static constexpr int32_t kShowHiddenModules = 1;

    // True when the mask has any of the bits.
    static bool HasFlag(int32_t bits) { return (s_Mask & bits) != 0; }
    static int32_t GetMask() { return s_Mask; }
    static void SetMask(int32_t mask) { s_Mask = mask; }

private:
    static inline int32_t s_Mask = 0;
};
} // namespace Game
