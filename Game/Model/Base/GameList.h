#pragma once

// The game's list: a std::vector whose storage lives on the collected heap, so that it may sit inside
// a managed object (which runs no destructor) and hold managed references (its storage is scanned).
// Index it through Checked::At.
//
// The collector scans a list's whole storage, its spare capacity too: a slot left behind by clear,
// erase or pop_back is zeroed as it goes, or the reference it held would keep its object (and all that
// object reaches, a whole ended game) alive for as long as the list lives.
//
// Storage a list lets go of is never handed back by hand: the collector takes it once nothing names
// it. A list whose holder the collector no longer saw freed storage the collector had already found
// unreachable and not yet swept, and the sweep then gave that block to a second owner.
//
// The game's other containers on the collected heap (maps, linked lists) take the same allocator.

#include <gc/gc_allocator.h>

#include <cstddef>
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

    void deallocate(T*, std::size_t) noexcept {}

    template <class U> void destroy(U* slot)
    {
        slot->~U();
        std::memset(static_cast<void*>(slot), 0, sizeof(U));
    }
};

template <class T> using GameList = std::vector<T, GameListAllocator<T>>;
} // namespace Game
