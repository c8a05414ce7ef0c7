/*
 * Filters repeated reports by remembering the message, mode and instance identifier of those
 * already made in an ordered set. A new combination is inserted and passed on to ReportLogMessage,
 * while a known one ends there. When the set does not exist, the filter is skipped and clearing
 * does nothing.
 */
#include "Runtime/Core/Log/LogMessageStore.h"

#include <cstdint>
#include <set>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace
{
struct LogMessageKey
{
    EngineString message;
    int32_t mode;
    int32_t instanceID;
};

// Instance identifier, then mode, then the message's bytes as unsigned values (the shorter
// of two texts with an equal prefix first).
struct LogMessageKeyLess
{
    bool operator()(const LogMessageKey& a, const LogMessageKey& b) const
    {
        if (a.instanceID != b.instanceID)
            return a.instanceID < b.instanceID;
        if (a.mode != b.mode)
            return a.mode < b.mode;
        return a.message.compare(b.message) < 0;
    }
};

using LogMessageSet = std::set<LogMessageKey, LogMessageKeyLess, stl_allocator<LogMessageKey, kMemUtility, 16>>;

RuntimeStatic<LogMessageSet> s_LogMessages("Core", "LogMessages", kRuntimeStaticCreateAtInit, 0, kMemUtility, 16);
} // namespace

void ReportLogMessageOnce(const char* message, int mode, int instanceID)
{
    if (LogMessageSet* seen = s_LogMessages.Get())
    {
        // A single insert both looks up and records the key; second is false when an equal one was
        // already held.
        if (!seen->insert(LogMessageKey{EngineString(message), mode, instanceID}).second)
            return;
    }
    ReportLogMessage(message, 0, "", 0, mode, instanceID, 0, 0);
}

void ClearLogMessagesOnce()
{
    if (LogMessageSet* seen = s_LogMessages.Get())
        seen->clear();
}
