#pragma once

// The game's list: a std::vector whose storage lives on the collected heap, so that it may sit inside
// a managed object (which runs no destructor) and hold managed references (its storage is scanned).
// Index it through Checked::At.
//
// The collector scans a list's whole storage, its spare capacity too: a slot left behind by clear,
// erase or pop_back is zeroed as it goes, or the reference it held would keep its object (and all that
// object reaches, a whole ended game) alive for as long as the list lives.

#include <gc/gc_allocator.h>

#include <cstring>
#include <vector>

namespace Game
{
template <class T> struct GameListAllocator : gc_allocator<T>
{
    template <class U> struct rebind
    {
        using other = GameListAllocator<U>;
    };

    GameListAllocator() noexcept = default;
    template <class U> GameListAllocator(const GameListAllocator<U>&) noexcept {}

    template <class U> void destroy(U* slot)
    {
        slot->~U();
        std::memset(static_cast<void*>(slot), 0, sizeof(U));
    }
};

template <class T> using GameList = std::vector<T, GameListAllocator<T>>;
} // namespace Game
