#pragma once

// A virtual X screen of the test's own and the player's window on it, for tests of the real window.
// The test links X11.

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Testing/ProgramRun.h"

namespace virtualscreen
{
// A child process, ended and reaped when the object goes.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // Output goes to `log`; `display` set: the child's X display. `keepFd` stays open in the child.
    bool Start(const std::vector<std::string>& arguments, const std::string& log, const std::string& display,
               int keepFd = -1)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        m_Pid = fork();
        if (m_Pid == 0)
        {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
                _exit(126);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd)
                    close(fd);
            // On that X server, whatever video driver another test chose for this process.
            if (!display.empty())
            {
                setenv("DISPLAY", display.c_str(), 1);
                setenv("SDL_VIDEODRIVER", "x11", 1);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        return m_Pid > 0;
    }

    bool Running()
    {
        if (m_Pid <= 0)
            return false;
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) != m_Pid)
            return true;
        m_Pid = -1;
        m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }

    // The exit code once it has ended by itself (Running false); -1 otherwise.
    int GetExitCode() const { return m_ExitCode; }

    void Stop()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGTERM);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
    int m_ExitCode = -1;
};

inline constexpr const char* kServer = "/usr/bin/Xvfb";

// True when the tests' X server is installed.
inline bool ServerInstalled()
{
    return access(kServer, X_OK) == 0;
}

// Starts the server with one screen of `size` ("WxH"); its display name (":N"), empty when it did not start
// (its log in `log`).
inline std::string StartServer(ChildProcess& server, const std::string& size, const std::string& log)
{
    // The server writes its display number to the pipe once it accepts clients.
    int numberPipe[2];
    if (pipe(numberPipe) != 0)
        return {};
    if (!server.Start(
            {kServer, "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", size + "x24", "-nolisten", "tcp"},
            log, "", numberPipe[1]))
    {
        close(numberPipe[0]);
        close(numberPipe[1]);
        return {};
    }
    close(numberPipe[1]);
    std::string number;
    char c = 0;
    while (read(numberPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(numberPipe[0]);
    return number.empty() ? std::string() : ":" + number;
}

// The top-level window named `name`, or 0.
inline Window FindWindow(Display* display, const char* name)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr)
        {
            if (std::string(title) == name)
                found = children[i];
            XFree(title);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
} // namespace virtualscreen
