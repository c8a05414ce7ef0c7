// Sends the platform stand-in's failure reports to the engine's log as errors.
#include "Runtime/Core/Log/LogAssert.h"
#include "Shims/OS/Report.h"

namespace
{
void ReportToLog(const char* message)
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, 0, 0, 0);
}

const bool s_Installed = []
{
    osshim::SetReportFunction(&ReportToLog);
    return true;
}();
} // namespace
