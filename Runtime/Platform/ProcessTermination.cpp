#include "Runtime/Platform/ProcessTermination.h"

#include <cstdlib>

void TerminateProcessNow()
{
    std::abort();
}
