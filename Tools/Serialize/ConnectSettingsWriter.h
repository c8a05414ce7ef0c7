#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"

// The project's cloud-service settings as tools describe them, with the defaults of new settings.
struct ConnectSettingsRecord
{
    bool enabled = false;
    bool testMode = false;
    std::string testEventUrl;
    std::string testConfigUrl;
    struct CrashReporting
    {
        std::string eventUrl;
        bool enabled = false;
    } crashReporting;
    struct Analytics
    {
        bool enabled = false;
        bool initializeOnStartup = true;
        bool testMode = false;
        std::string testEventUrl;
        std::string testConfigUrl;
    } analytics;
    struct Ads
    {
        bool enabled = false;
        bool initializeOnStartup = true;
        bool testMode = false;
        uint32_t enabledPlatforms = 0xFFFFFFFFu;
        std::string iosGameId;
        std::string androidGameId;
    } ads;
};

// Appends the settings' stored object data in the stream form VantoConnectSettings reads, big-endian
// when asked.
void WriteConnectSettings(const ConnectSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
