/*
 * Sends a failed assertion to one replaceable handler, then aborts if that handler returns.
 */
#include "Runtime/Core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void DefaultAssertHandler(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", condition, file, line);
    std::fflush(stderr);
}

AssertHandler s_AssertHandler = DefaultAssertHandler;
} // namespace

AssertHandler SetAssertHandler(AssertHandler handler)
{
    AssertHandler previous = s_AssertHandler;
    // Null selects the default, so AssertFailed can call the pointer unchecked.
    s_AssertHandler = handler ? handler : DefaultAssertHandler;
    return previous;
}

void AssertFailed(const char* condition, const char* file, int line)
{
    s_AssertHandler(condition, file, line);
    // A handler that throws never gets here.
    std::abort();
}
