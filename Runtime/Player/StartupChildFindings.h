#pragma once

// What a start-up test's child process found wrong. Start-up runs once per process, so those tests
// fork a child that starts the player, checks, and reports through its exit code and stderr.

#include <cstdio>
#include <cstdlib>
#include <string>

class StartupChildFindings
{
public:
    void Check(bool condition, const std::string& what)
    {
        if (!condition)
            m_Text += what + "\n";
    }
    // Ends the child: exit code 0 when nothing was found wrong.
    [[noreturn]] void Finish()
    {
        std::fputs(m_Text.c_str(), stderr);
        std::fflush(nullptr);
        std::_Exit(m_Text.empty() ? 0 : 1);
    }

private:
    std::string m_Text;
};
