#include "Game/Rules/Console/ConsoleLog.h"

namespace Game
{
namespace
{
std::deque<std::string>& ConsoleLogLines()
{
    static std::deque<std::string> lines;
    return lines;
}

uint64_t s_ConsoleLogWritten = 0;
} // namespace

void ConsoleLog::Write(const std::string& text)
{
    std::deque<std::string>& lines = ConsoleLogLines();
    lines.push_back(text);
    if (lines.size() > kMaximumLines)
        lines.pop_front();
    ++s_ConsoleLogWritten;
}

const std::deque<std::string>& ConsoleLog::GetLines()
{
    return ConsoleLogLines();
}

uint64_t ConsoleLog::GetWrittenCount()
{
    return s_ConsoleLogWritten;
}

void ConsoleLog::Clear()
{
    ConsoleLogLines().clear();
}
} // namespace Game
