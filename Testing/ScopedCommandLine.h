#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/CommandLine.h"

// Parses the given words (after a program name) as the command line and puts the process's own back at
// the end of the scope.
class ScopedCommandLine
{
public:
    explicit ScopedCommandLine(std::vector<const char*> words)
    {
        for (const EngineString& argument : GetCommandLineArguments())
            m_Saved.emplace_back(argument.c_str());
        words.insert(words.begin(), "vanto");
        ParseCommandLine(static_cast<int>(words.size()), words.data());
    }
    ~ScopedCommandLine()
    {
        std::vector<const char*> words;
        for (const std::string& argument : m_Saved)
            words.push_back(argument.c_str());
        ParseCommandLine(static_cast<int>(words.size()), words.data());
    }
    ScopedCommandLine(const ScopedCommandLine&) = delete;
    ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;

private:
    std::vector<std::string> m_Saved;
};
