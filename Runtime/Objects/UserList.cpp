/*
 * Keeps two-way links between nodes: a link is one entry in each node's array, and each entry
 * holds the index of its twin. Removal fills the gap with the last entry, so link order is not
 * kept and the twin of the moved entry has to be told its new index.
 */
#include "Runtime/Objects/UserList.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"

void UserList::AddUser(UserList& other)
{
    VANTO_ASSERT(&other != this);
    const auto here = static_cast<uint32_t>(m_Links.size());
    const auto there = static_cast<uint32_t>(other.m_Links.size());
    m_Links.push_back(Link{&other, there});
    other.m_Links.push_back(Link{this, here});
}

void UserList::RemoveLinkAt(uint32_t index)
{
    const auto last = static_cast<uint32_t>(m_Links.size() - 1);
    if (index != last)
    {
        m_Links[index] = m_Links[last];
        const Link& moved = m_Links[index];
        // With three links, removing index 0 moves entry 2 there, and its twin's backIndex goes
        // from 2 to 0.
        moved.other->m_Links[moved.backIndex].backIndex = index;
    }
    m_Links.pop_back();
}

void UserList::Clear()
{
    while (!m_Links.empty())
    {
        // Read afresh each turn: removing a twin can renumber entries left here when two nodes
        // share several links.
        const Link link = m_Links.back();
        m_Links.pop_back();
        link.other->RemoveLinkAt(link.backIndex);
    }
}

void UserList::SendNotification(const MessageIdentifier& message)
{
    dynamic_array<int32_t> owners(kMemTempAlloc);
    owners.reserve(m_Links.size());
    for (const Link& link : m_Links)
        owners.push_back(link.other->m_Owner != nullptr ? link.other->m_Owner->GetInstanceID() : 0);
    MessageHandler& handler = GetMessageHandler();
    for (const int32_t instanceID : owners)
    {
        // Resolved one by one: an earlier receiver may have destroyed a later one.
        if (Object* owner = instanceID != 0 ? FindObjectInRegistry(instanceID) : nullptr)
            handler.SendMessageIfSupported(owner, owner->GetCachedTypeIndex(), message, MessageData());
    }
}
