#include "Shims/OS/NotificationCenter.h"

#include <algorithm>

namespace osshim
{
void NotificationCenter::AddObserver(const void* observer, std::string_view name, Handler handler, const void* sender)
{
    m_Entries.push_back({observer, std::string(name), sender, std::move(handler)});
}

void NotificationCenter::RemoveObserver(const void* observer, std::string_view name)
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [&](const Entry& e) { return e.observer == observer && e.name == name; }),
                    m_Entries.end());
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    m_Entries.erase(
        std::remove_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.observer == observer; }),
        m_Entries.end());
}

void NotificationCenter::Post(std::string_view name, const void* object)
{
    Post(Notification{std::string(name), object, nullptr});
}

void NotificationCenter::Post(const Notification& notification)
{
    const std::string& name = notification.name;
    const void* object = notification.object;
    // A copy, so that handlers may change the registrations.
    std::vector<Handler> handlers;
    for (const Entry& entry : m_Entries)
    {
        if (entry.name == name && (entry.sender == nullptr || entry.sender == object) && entry.handler)
            handlers.push_back(entry.handler);
    }
    for (const Handler& handler : handlers)
        handler(notification);
}

size_t NotificationCenter::CountObservations(const void* observer) const
{
    return static_cast<size_t>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.observer == observer; }));
}

NotificationCenter& GetDefaultNotificationCenter()
{
    static NotificationCenter* const center = new NotificationCenter; // outlives every static observer
    return *center;
}
} // namespace osshim
