#pragma once

// The game's list: a std::vector whose storage lives on the collected heap, so that it may sit inside
// a managed object (which runs no destructor) and hold managed references (its storage is scanned).
// Index it through Checked::At.

#include <gc/gc_allocator.h>

#include <vector>

namespace Game
{
template <class T> using GameList = std::vector<T, gc_allocator<T>>;
} // namespace Game
