#pragma once

// The developer console's output: the last 100 lines written, oldest first. Main thread only (the
// console's commands run there; the listener thread never touches it).

#include <cstdint>
#include <deque>
#include <string>

namespace Game
{
class ConsoleLog
{
public:
    static constexpr size_t kMaximumLines = 100;

    // Appends a line; past the maximum the oldest is dropped.
    static void Write(const std::string& text);
    static const std::deque<std::string>& GetLines();
    // How many lines were ever written: a command's output is what it added since its start.
    static uint64_t GetWrittenCount();
    static void Clear();
};
} // namespace Game
