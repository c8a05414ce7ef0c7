/*
 * Hands each message to a process-wide function pointer kept in an atomic, so installing and
 * reporting may run on different threads; null selects stderr.
 */
#include "Shims/OS/Report.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<osshim::ReportFunction> s_ReportFunction{nullptr};
}

void osshim::SetReportFunction(ReportFunction function)
{
    s_ReportFunction.store(function, std::memory_order_release);
}

void osshim::Report(const char* message)
{
    if (const ReportFunction function = s_ReportFunction.load(std::memory_order_acquire))
        function(message);
    else
        std::fprintf(stderr, "%s\n", message);
}
