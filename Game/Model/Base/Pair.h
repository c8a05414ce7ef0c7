#pragma once

// A holder of two values, first and second, for the game's small tables (an index with a weight, a
// nation with its score). Values and managed references both fit: it holds no destructor-owned storage.

namespace Game
{
template <class First, class Second> struct Pair
{
    First first{};
    Second second{};

    Pair() = default;
    Pair(First firstValue, Second secondValue) : first(firstValue), second(secondValue) {}

    bool operator==(const Pair&) const = default;
};
} // namespace Game
