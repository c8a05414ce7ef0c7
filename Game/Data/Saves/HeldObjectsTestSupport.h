#pragma once

// The managed objects the program really holds: those its static data and its uncollectable blocks (the
// handle table) reach through any chain of collected blocks.
//
// The collector keeps more than that. It scans the stacks conservatively, and a dead word in a frame, at a
// depth the same steps reach every time, keeps whatever it last pointed at; its own bookkeeping words do the
// same. Neither is a reference the game made, and neither can be told from one by what the collector keeps,
// so this walk starts from the roots the game's references live in and leaves those two out. It walks only
// what the last full collection marked, the way the collector scans it (every word of a block that may hold
// pointers, spare list capacity included).

#include <cstdint>
#include <string>
#include <vector>

namespace scriptrt
{
struct Class;
}

namespace heldobjectstestsupport
{
struct HeldObject
{
    uintptr_t address = 0;
    // From the root to the object, one line per block: "static data of <module>+<offset>", then each
    // block's class ("a native block" for storage that is no managed object) and size.
    std::string chain;
};

// After full collections (until one leaves no finaliser to run), the held objects of exactly `klass`.
std::vector<HeldObject> HeldObjectsOf(const scriptrt::Class* klass);
} // namespace heldobjectstestsupport
