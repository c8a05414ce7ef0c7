/*
 * Connects the process to the system log for crashes and console output. InitShellEnvironment
 * installs a terminate handler, which describes the current exception with its call stack, and
 * adds a console hook when standard output has no position. The terminate handler it replaces is
 * kept in a file-level variable so that it can still run after the logging.
 */
#include "Classes/ShellEnvironment.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <syslog.h>

#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Runtime/Core/Log/LogAssert.h"

namespace
{
std::terminate_handler s_PreviousTerminateHandler = nullptr;

constexpr char kRegisteredModulesMarker[] = "registered modules";

std::string DemangledName(const std::type_info* type)
{
    if (type == nullptr)
        return "unknown";
    int status = 0;
    // With no buffer passed in, the demangler allocates the result with malloc, hence the free
    // deleter. If it fails, the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                &std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type->name());
}

std::string CurrentCallStack()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    // The array and its strings are one malloc block, so freeing the array pointer releases
    // everything. A null result leaves the text empty.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string text;
    for (int i = 0; symbols != nullptr && i < count; ++i)
    {
        text += symbols.get()[i];
        text += '\n';
    }
    return text;
}

[[noreturn]] void LogUncaughtException()
{
    // Terminate can also be reached with no exception in flight; nothing is logged then, and
    // control goes straight to the previous handler.
    if (const std::exception_ptr exception = std::current_exception())
        syslog(LOG_USER | LOG_ERR, "%s", DescribeUncaughtException(exception, CurrentCallStack()).c_str());
    if (s_PreviousTerminateHandler != nullptr)
        s_PreviousTerminateHandler();
    std::abort();
}

// Copies each console line to the system log and lets it go on to standard output.
int LogToSystemConsole(void*, const char* format, va_list args)
{
    vsyslog(LOG_USER | LOG_NOTICE, format, args);
    return 1;
}
} // namespace

std::string DescribeUncaughtException(const std::exception_ptr& exception, const std::string& callStack)
{
    std::string name = "unknown";
    std::string reason = "unknown";
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& error)
    {
        name = DemangledName(&typeid(error));
        reason = error.what();
    }
    catch (...)
    {
        // An object that is not a std::exception has no what(), so only its type name is recovered
        // and the reason stays "unknown".
        name = DemangledName(abi::__cxa_current_exception_type());
    }
    return "Uncaught exception: " + name + ": " + reason + "\n" + callStack;
}

bool IsConsoleStreamUnseekable(FILE* stream)
{
    std::fputc('\n', stream);
    return std::ftell(stream) < 0;
}

void LogRegisteredModules()
{
    syslog(LOG_USER | LOG_INFO, "-> registered mono modules %p\n", static_cast<const void*>(kRegisteredModulesMarker));
}

void InitShellEnvironment()
{
    const std::terminate_handler previous = std::set_terminate(&LogUncaughtException);
    // On a second call the previous handler is this one; saving it would make LogUncaughtException
    // call itself endlessly.
    if (previous != &LogUncaughtException)
        s_PreviousTerminateHandler = previous;
    if (IsConsoleStreamUnseekable(stdout))
        SetConsoleLogHook(&LogToSystemConsole, nullptr);
}
