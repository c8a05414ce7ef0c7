#pragma once

// The developer console's output: the last 100 lines written, oldest first. Main thread only (the
// console's commands run there; the listener thread never touches it).

#include <cstddef>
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
    static void Clear();

    // Collects every line written while it lives, also those the log has already dropped: a command's
    // answer holds all of its output. The innermost of nested captures collects.
    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        // The lines collected, each followed by "\n".
        const std::string& GetText() const { return m_Text; }

    private:
        friend class ConsoleLog;
        std::string m_Text;
        Capture* m_Outer;
    };
};
} // namespace Game
