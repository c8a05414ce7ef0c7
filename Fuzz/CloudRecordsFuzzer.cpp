// The readers of the cloud layer's outside bytes: a configuration document read into the "connect"
// record and the remote settings, an archived block folder ("e" read through a small buffer, "s" and "g" beside it),
// the persistent values text, the older analytics "values" file searched for its user identifier, and a response's
// header text as the REST client parses it.
//
// Input: a mode byte (low three bits choose the reader, 5 to 7 read as 4; for the archive the next byte
// is the read buffer's size), then the bytes.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Analytics/ConfigSectionListeners.h"
#include "Runtime/Analytics/ConnectConfig.h"
#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/PersistentValues.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Analytics/RemoteSettingsStore.h"
#include "Runtime/Analytics/RestClient.h"

using namespace VantoEngine::Analytics;

namespace
{
void ReadConfiguration(const std::string& text)
{
    ConfigSectionListeners listeners;
    ConnectConfig config;
    config.Register(listeners);
    RemoteSettingsStore remote(nullptr);
    remote.Register(listeners);
    listeners.Dispatch(text.c_str());
    for (const auto& [key, setting] : remote.GetEntries())
        if (setting.kind < RemoteSetting::kInt || setting.kind > RemoteSetting::kString ||
            (setting.kind != RemoteSetting::kString && !setting.text.empty()))
            __builtin_trap();
    remote.Unregister(listeners);
    const ConfigValue& value = config.GetValue();
    // Delays stay positive and bounded, and a document never sets where events go.
    const std::vector<int32_t>& delays = value.session.dispatchRetryInSec;
    if (delays.empty() || delays.size() > SessionConfig::kMaxRetryDelays || !value.eventsEndPoint.empty() ||
        !value.newEventsEndPoint.empty())
        __builtin_trap();
    for (const int32_t delay : delays)
        if (delay <= 0)
            __builtin_trap();
    config.Unregister(listeners);
}

struct LoadedEvent
{
    std::string text;
    uint32_t flags;
    bool operator==(const LoadedEvent&) const = default;
};

std::vector<LoadedEvent> Events(const DataBlock& block)
{
    std::vector<LoadedEvent> events;
    for (const QueuedEvent* event : block.events)
        events.push_back({std::string(event->text.data(), event->text.size()), event->flags});
    return events;
}

void ReadArchivedBlock(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const size_t bufferSize = 1 + data[0];
    const std::string root = FuzzScratchPath("cloud_records_archive");
    ::mkdir(root.c_str(), 0700);
    const std::string folder = root + "/1700000000000.00000000";
    ::mkdir(folder.c_str(), 0700);
    if (!WriteWholeFile(folder + "/e", data + 1, size - 1) ||
        !WriteWholeFile(folder + "/s", reinterpret_cast<const uint8_t*>("{}"), 2))
        return;

    DataBlock block;
    block.rootFolder = root.c_str();
    std::vector<char> buffer(bufferSize);
    if (!block.Load(EngineString("1700000000000.00000000"), buffer.data(), buffer.size()))
        return;
    // Written back and read again, the events are the same, unless an event without flags has an empty
    // text or one that begins with a flag prefix: the line form cannot tell those from an empty line or a
    // flagged event (the client's events are JSON objects).
    const std::vector<LoadedEvent> loaded = Events(block);
    for (const LoadedEvent& event : loaded)
        if (event.flags == 0 && (event.text.empty() || event.text[0] == '('))
            return;
    block.dirty = true;
    if (!block.SaveEvents())
        return;
    DataBlock again;
    again.rootFolder = root.c_str();
    if (!again.Load(EngineString("1700000000000.00000000"), buffer.data(), buffer.size()) || Events(again) != loaded)
        __builtin_trap();
}

void ReadValues(const std::string& text)
{
    PersistentValues values;
    ReadPersistentValuesFromText(values, text.c_str());
    // What is written reads back to the same text.
    EngineString written;
    WritePersistentValuesToText(values, written);
    PersistentValues reread;
    if (!ReadPersistentValuesFromText(reread, written.c_str()))
        __builtin_trap();
    EngineString rewritten;
    WritePersistentValuesToText(reread, rewritten);
    if (written != rewritten)
        __builtin_trap();
}

void ReadLegacyValuesFile(const uint8_t* data, size_t size)
{
    const std::string root = FuzzScratchPath("cloud_records_legacy");
    for (const char* part : {"", "/Vanto", "/Vanto/p", "/Vanto/p/Analytics"})
        ::mkdir((root + part).c_str(), 0700);
    if (!WriteWholeFile(root + "/Vanto/p/Analytics/values", data, size))
        return;
    const EngineString id = ReadLegacyAnalyticsUserId(EngineString(root.c_str()), EngineString("p"));
    for (const char c : std::string(id.data(), id.size()))
        if (c == '"')
            __builtin_trap();
}
void ReadResponseHeaders(const std::string& text)
{
    RestHeaderMap headers;
    int32_t status = 0;
    ParseHttpResponseHeaders(EngineString(text.data(), text.size()), headers, status, nullptr);
    // Names are lower case and no line feed survives in a name or a value.
    for (const auto& [name, value] : headers)
    {
        for (const char c : name)
            if ((c >= 'A' && c <= 'Z') || c == '\n')
                __builtin_trap();
        if (value.find('\n') != EngineString::npos)
            __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] & 7)
    {
    case 0:
        ReadConfiguration(text);
        break;
    case 1:
        ReadArchivedBlock(data + 1, size - 1);
        break;
    case 2:
        ReadValues(text);
        break;
    case 3:
        ReadLegacyValuesFile(data + 1, size - 1);
        break;
    default:
        ReadResponseHeaders(text);
        break;
    }
    return 0;
}
