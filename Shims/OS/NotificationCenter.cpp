#include "Shims/OS/NotificationCenter.h"

#include <algorithm>

namespace osshim
{
void NotificationCenter::AddObserver(const void* observer, std::string_view name, Handler handler, const void* sender)
{
    m_Entries.push_back({m_NextSerial++, observer, std::string(name), sender, std::move(handler)});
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
    // Handlers may add and remove observations, and free observers they removed: the post walks the
    // serials it started with and looks each one up again before calling it.
    std::vector<uint64_t> serials;
    for (const Entry& entry : m_Entries)
    {
        if (entry.name == notification.name && (entry.sender == nullptr || entry.sender == notification.object) &&
            entry.handler)
            serials.push_back(entry.serial);
    }
    for (uint64_t serial : serials)
    {
        const Entry* entry = FindEntry(serial);
        if (entry == nullptr)
            continue;
        // A copy: the handler may remove its own observation, which destroys the stored one.
        const Handler handler = entry->handler;
        handler(notification);
    }
}

const NotificationCenter::Entry* NotificationCenter::FindEntry(uint64_t serial) const
{
    const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), serial,
                                     [](const Entry& e, uint64_t s) { return e.serial < s; });
    return it != m_Entries.end() && it->serial == serial ? &*it : nullptr;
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
