/*
 * Reads the "connect" object of a dispatched document into one long-lived ConfigValue.
 * OnConfigChanged gets the ConnectConfig back through userData and descends with ReadObject from
 * ConfigValue to SessionConfig to GroupingConfig, each level reading its own keys. Registration
 * stores the object's address, so a ConnectConfig must neither move nor be destroyed while
 * registered.
 */
#include "Runtime/Analytics/ConnectConfig.h"

#include "Runtime/Analytics/ConfigSectionListeners.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONRead.h"

namespace VantoEngine::Analytics
{
namespace
{
// A member that is present but not an object changes nothing below it.
template <typename Record> void ReadObject(JSONRead& reader, Record& record, const char* name)
{
    const JSONValue* node = reader.HasNode(name);
    if (node == nullptr || !node->IsObject())
        return;
    // Adapts a record's Read to the Transfer member that the reader calls for a nested object.
    struct Step
    {
        // A reference, so values land in the caller's record and fields without a key keep their
        // contents.
        Record& record;
        void Transfer(JSONRead& inner) { record.Read(inner); }
    } step{record};
    reader.Transfer(step, name);
}
} // namespace

void GroupingConfig::Read(JSONRead& reader)
{
    reader.Transfer(maxNumInQueue, "max_num_in_queue");
    reader.Transfer(maxNumInGroup, "max_num_in_group");
    reader.Transfer(minWaitNumInGroup, "min_wait_num_in_group");
    reader.Transfer(maxTimeoutInSec, "max_timeout_in_sec");
    reader.Transfer(archivedSessionExpiryTimeInSec, "archived_session_expiry_time_in_sec");
    reader.Transfer(maxContinuousRequest, "max_continuous_request");
    reader.Transfer(maxContinuousRequestTimeoutInSec, "max_continuous_request_timeout_in_sec");
}

void SessionConfig::SetDispatchRetry(const std::vector<int32_t>& delays)
{
    std::vector<int32_t> kept;
    // The bound is on input positions, so dropped entries use up places: with five zeros among the
    // first 20 entries, at most 15 delays are kept.
    for (size_t i = 0; i < delays.size() && i < kMaxRetryDelays; ++i)
    {
        if (delays[i] > 0)
            kept.push_back(delays[i]);
    }
    if (!kept.empty())
        dispatchRetryInSec = std::move(kept);
}

void SessionConfig::Read(JSONRead& reader)
{
    // Starting from 0 makes a missing key and an explicit 0 look alike, and both leave the current
    // timeout alone.
    int32_t resume = 0;
    reader.Transfer(resume, "resume_timeout_in_sec");
    if (resume != 0)
        resumeTimeoutInSec = resume;
    std::vector<int32_t> delays;
    const JSONValue* retry = reader.HasNode("dispatch_retry_in_sec");
    if (retry != nullptr && retry->IsArray())
        reader.Transfer(delays, "dispatch_retry_in_sec");
    // When the key is missing or not an array, the list is still empty here and the call changes
    // nothing.
    SetDispatchRetry(delays);
    ReadObject(reader, grouping, "grouping");
}

const ConnectEndpoints& GetBuiltInConnectEndpoints()
{
    static const ConnectEndpoints s_Endpoints;
    return s_Endpoints;
}

ConfigValue::ConfigValue()
{
    // Endpoints are copied once, at construction; Read does not touch them afterwards.
    const ConnectEndpoints& endpoints = GetBuiltInConnectEndpoints();
    eventsEndPoint = endpoints.events;
    newEventsEndPoint = endpoints.newEvents;
    configEndPoint = endpoints.configuration;
}

void ConfigValue::Read(JSONRead& reader)
{
    reader.Transfer(enabled, "enabled");
    // "events_end_point" and "events_new_end_point" are left unread: a document never chooses where
    // events go.
    reader.Transfer(protocolVersion, "protocol_version");
    reader.Transfer(appRunningEventTimeoutInSec, "app_running_event_timeout_in_sec");
    ReadObject(reader, session, "session");
}

void ConnectConfig::Register(ConfigSectionListeners& listeners)
{
    // Add accepts duplicates, so this flag is what keeps a second call from having each document
    // read twice.
    if (m_Registered)
        return;
    listeners.Add(kSectionName, &ConnectConfig::OnConfigChanged, this);
    m_Registered = true;
}

void ConnectConfig::Unregister(ConfigSectionListeners& listeners)
{
    // The flag does not record which listeners object was used, so pass the one given to Register.
    if (!m_Registered)
        return;
    listeners.Remove(kSectionName, &ConnectConfig::OnConfigChanged, this);
    m_Registered = false;
}

void ConnectConfig::OnConfigChanged(void* userData, JSONRead& document)
{
    if (!document.IsRootObject())
        return;
    ReadObject(document, static_cast<ConnectConfig*>(userData)->m_Value, kSectionName);
}
} // namespace VantoEngine::Analytics
