#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"

namespace
{
std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0u, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}
} // namespace

void NetLogError(int32_t debugLevel, const char* format, ...)
{
    if (debugLevel < 0)
        return;
    va_list args;
    va_start(args, format);
    ErrorString(FormatV(format, args).c_str());
    va_end(args);
}

void NetLogErrorFor(int32_t debugLevel, int32_t instanceID, const char* format, ...)
{
    if (debugLevel < 0)
        return;
    va_list args;
    va_start(args, format);
    ErrorStringObject(FormatV(format, args).c_str(), instanceID);
    va_end(args);
}

void NetLogInfo(int32_t debugLevel, const char* format, ...)
{
    if (debugLevel < 1)
        return;
    va_list args;
    va_start(args, format);
    LogString(FormatV(format, args).c_str());
    va_end(args);
}

void NetLogFull(int32_t debugLevel, const char* format, ...)
{
    if (debugLevel < 2)
        return;
    va_list args;
    va_start(args, format);
    LogString(FormatV(format, args).c_str());
    va_end(args);
}

int32_t CurrentNetworkDebugLevel()
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}
