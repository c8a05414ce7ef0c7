/*
 * Collects an event's typed parameters: the typed adders pack their value into a Parameter and
 * pass it with its byte size to Add, which alone refuses duplicate keys, appends, and keeps the
 * size estimate in step.
 */
#include "Runtime/Analytics/UserCustomEvent.h"

namespace VantoEngine::Analytics
{
// Scans in insertion order; the pointer aims into the vector, so a later successful add can
// invalidate it.
const UserCustomEvent::Parameter* UserCustomEvent::Find(std::string_view key) const
{
    for (const Parameter& parameter : m_Parameters)
        if (std::string_view(parameter.key.data(), parameter.key.size()) == key)
            return &parameter;
    return nullptr;
}

bool UserCustomEvent::Add(std::string_view key, Parameter parameter, size_t valueSize)
{
    if (Find(key) != nullptr)
        return false;
    parameter.key.assign(key.data(), key.size());
    m_Parameters.push_back(std::move(parameter));
    // AddInt32("year", 1936) adds 4 + 4 = 8. The event's own name is not counted.
    m_SizeEstimate += key.size() + valueSize;
    return true;
}

bool UserCustomEvent::AddInt32(std::string_view key, int32_t value)
{
    // The key stays empty here; Add fills it in after its duplicate check.
    return Add(key, Parameter{{}, ValueKind::Int32, value, 0.0, {}}, 4);
}

bool UserCustomEvent::AddUInt32(std::string_view key, uint32_t value)
{
    return Add(key, Parameter{{}, ValueKind::UInt32, value, 0.0, {}}, 4);
}

bool UserCustomEvent::AddInt64(std::string_view key, int64_t value)
{
    return Add(key, Parameter{{}, ValueKind::Int64, value, 0.0, {}}, 8);
}

bool UserCustomEvent::AddDouble(std::string_view key, double value)
{
    return Add(key, Parameter{{}, ValueKind::Double, 0, value, {}}, 8);
}

bool UserCustomEvent::AddBool(std::string_view key, bool value)
{
    return Add(key, Parameter{{}, ValueKind::Bool, value ? 1 : 0, 0.0, {}}, 1);
}

bool UserCustomEvent::AddString(std::string_view key, std::string_view value)
{
    return Add(key, Parameter{{}, ValueKind::String, 0, 0.0, EngineString(value.data(), value.size())}, value.size());
}
} // namespace VantoEngine::Analytics
