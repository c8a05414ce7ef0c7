#pragma once

// The special-mode switch kept in the player's preferences: on exactly when its stored value is 1; a
// missing value is stored as 0 the first time it is read. While it is on, the relations action is
// offered toward unaligned nations only (a bloc leader is no target). Main thread only.

namespace Game
{
class SpecialMode
{
public:
    static bool IsOn();
};
} // namespace Game
