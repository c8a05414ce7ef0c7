#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The platform's default notification centre: observers (known by identity) register a handler
// for a name, optionally for one sender; a post reaches the matching handlers in registration
// order. Main thread only.
namespace osshim
{
struct Notification
{
    std::string name;
    const void* object = nullptr;   // the sender
    const void* userInfo = nullptr; // borrowed for the delivery; its type is the notification's
};

class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification&)>;

    // A null sender observes the name from any sender.
    void AddObserver(const void* observer, std::string_view name, Handler handler, const void* sender = nullptr);
    void RemoveObserver(const void* observer, std::string_view name);
    void RemoveObserver(const void* observer);
    // A post reaches the observations that existed when it began and still exist when their turn
    // comes: one added during the post waits for the next post, one removed during it (its observer
    // may be freed right after) is not called any more.
    void Post(std::string_view name, const void* object = nullptr);
    void Post(const Notification& notification);
    size_t CountObservations(const void* observer) const;
    void RemoveAllObservers() { m_Entries.clear(); }

private:
    struct Entry
    {
        uint64_t serial; // registration order; the entries stay sorted by it
        const void* observer;
        std::string name;
        const void* sender;
        Handler handler;
    };
    const Entry* FindEntry(uint64_t serial) const;

    std::vector<Entry> m_Entries;
    uint64_t m_NextSerial = 0;
};

NotificationCenter& GetDefaultNotificationCenter();
} // namespace osshim
