#pragma once

// Where the stand-in's failures go. The engine installs a function that forwards to its log;
// until then, and after a null is installed, messages go to the standard error stream.
namespace osshim
{
using ReportFunction = void (*)(const char* message);

void SetReportFunction(ReportFunction function);
void Report(const char* message);
} // namespace osshim
