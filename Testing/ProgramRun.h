#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A program run as a user runs it, for tests of the player and the data tool.
struct ProgramRun
{
    int exitCode = -1; // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// The whole file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

namespace programrun
{
// Starts the program (arguments[0], a path) in `folder`, its output going to files there; -1 when it
// could not be started.
inline pid_t Start(const std::vector<std::string>& arguments, const std::string& folder)
{
    const std::string outPath = folder + "/stdout";
    const std::string errPath = folder + "/stderr";
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// What the program that ended with `status` left in `folder`.
inline ProgramRun Ended(bool waited, int status, const std::string& folder)
{
    ProgramRun result;
    if (waited && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = ReadWholeFile(folder + "/stdout");
    result.err = ReadWholeFile(folder + "/stderr");
    return result;
}

inline ProgramRun Finish(pid_t child, const std::string& folder)
{
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    return Ended(waited, status, folder);
}
} // namespace programrun

// Runs the program (arguments[0], a path) in `folder`, its output kept in files there.
inline ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& folder)
{
    return programrun::Finish(programrun::Start(arguments, folder), folder);
}

// Runs the program as RunProgram does, until its standard output holds `text` (or `seconds` have passed,
// a bound for a program that never prints it); then it is interrupted (SIGINT) and waited for. For a
// program that runs until interrupted: however loaded the machine, the test waits for what it needs, not
// for a number of frames.
inline ProgramRun RunProgramUntilOutput(const std::vector<std::string>& arguments, const std::string& folder,
                                        const std::string& text, int seconds)
{
    const pid_t child = programrun::Start(arguments, folder);
    if (child <= 0)
        return programrun::Finish(child, folder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline &&
           ReadWholeFile(folder + "/stdout").find(text) == std::string::npos)
    {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return programrun::Ended(true, status, folder); // ended on its own
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGINT);
    return programrun::Finish(child, folder);
}
