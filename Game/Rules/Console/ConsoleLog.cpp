/*
 * Keeps the console's lines in one static deque and copies each new line to the innermost live
 * Capture. Captures form a stack through m_Outer, so they must end in the reverse order of their
 * start.
 */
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

ConsoleLog::Capture* s_ConsoleLogCapture = nullptr;
} // namespace

void ConsoleLog::Write(const std::string& text)
{
    std::deque<std::string>& lines = ConsoleLogLines();
    lines.push_back(text);
    if (lines.size() > kMaximumLines)
        lines.pop_front();
    if (s_ConsoleLogCapture != nullptr)
        s_ConsoleLogCapture->m_Text += text + "\n";
}

const std::deque<std::string>& ConsoleLog::GetLines()
{
    return ConsoleLogLines();
}

ConsoleLog::Capture::Capture() : m_Outer(s_ConsoleLogCapture)
{
    s_ConsoleLogCapture = this;
}

ConsoleLog::Capture::~Capture()
{
    // Hands collecting back to the enclosing capture, or to none.
    s_ConsoleLogCapture = m_Outer;
}

void ConsoleLog::Clear()
{
    ConsoleLogLines().clear();
}
} // namespace Game
