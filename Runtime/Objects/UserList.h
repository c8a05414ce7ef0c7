#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class MessageIdentifier;
class Object;

// One side of the dependency links between objects: an asset's users, or what an object depends on.
// Each link is kept on both nodes with the index of its twin, so either side unlinks in constant time
// and no link outlives the node of either owner (a node clears itself when it goes). Main thread only.
class UserList
{
public:
    explicit UserList(Object* owner) : m_Owner(owner) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // One more link each way; linking the same pair twice makes two links.
    void AddUser(UserList& other);
    // Removes every link from both sides.
    void Clear();
    void Reserve(size_t count) { m_Links.reserve(count); }
    size_t GetSize() const { return m_Links.size(); }
    Object* GetOwner() const { return m_Owner; }
    Object* GetLinkedOwner(size_t index) const { return m_Links[index].other->m_Owner; }
    // To every linked owner whose class handles the message, once per link. A receiver may change links:
    // the owners are gathered first.
    void SendNotification(const MessageIdentifier& message);

private:
    struct Link
    {
        UserList* other;
        uint32_t backIndex;
    };
    void RemoveLinkAt(uint32_t index);

    Object* m_Owner;
    dynamic_array<Link> m_Links{kMemDynamicArray};
};
