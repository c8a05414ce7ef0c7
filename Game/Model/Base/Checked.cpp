/*
 * Builds the messages of the checks and raises them as runtime exceptions, so the inline templates
 * hold only a comparison and a call. The functions are declared noreturn: RaiseCoreException must
 * not come back to them.
 */
#include "Game/Model/Base/Checked.h"

#include <cinttypes>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game::Checked
{
void RaiseAssertion(const char* condition, const char* file, int line)
{
    scriptrt::RaiseCoreException("InvalidOperationException", "Assertion failed: %s (%s:%d)", condition, file, line);
}

void RaiseIndexOutOfRange(int64_t index, size_t count)
{
    scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index %" PRId64 " is outside a list of %zu items.", index,
                                 count);
}

void RaiseNullReference(const char* what)
{
    scriptrt::RaiseCoreException("NullReferenceException", "%s is null.", what);
}

void RaiseArgument(const std::string& message)
{
    // Passing the message through %s keeps a percent sign in it from being read as a format.
    scriptrt::RaiseCoreException("ArgumentException", "%s", message.c_str());
}
} // namespace Game::Checked
