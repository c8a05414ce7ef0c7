/*
 * Maintains two-way links stored in arrays, where each end between nodes records the other's
 * position. Removal moves the last link into the gap, so a link's index may change at any
 * unlinking; the moved link's partner is told at once.
 */
#include "Runtime/Core/Containers/LinkList.h"

#include "Runtime/Core/Assert.h"

void LinkNode::LinkBoth(LinkNode& a, LinkNode& b)
{
    VANTO_ASSERT(&a != &b);
    // Both positions are taken before either append, when each size is the index its new link will
    // get.
    const int32_t indexInA = static_cast<int32_t>(a.m_Links.size());
    const int32_t indexInB = static_cast<int32_t>(b.m_Links.size());
    a.m_Links.push_back(Link{&b, nullptr, indexInB});
    b.m_Links.push_back(Link{&a, nullptr, indexInA});
}

void LinkNode::UnlinkAt(int index)
{
    VANTO_ASSERT(index >= 0 && static_cast<size_t>(index) < m_Links.size());
    const int last = static_cast<int>(m_Links.size()) - 1;
    if (index != last)
    {
        const Link moved = m_Links[last];
        m_Links[index] = moved;
        if (moved.otherOwner != nullptr)
            moved.otherOwner->m_Index = index;
        else
            moved.otherNode->m_Links[moved.otherIndex].otherIndex = index;
    }
    m_Links.pop_back();
}

void LinkNode::UnlinkAll()
{
    // A partner's UnlinkAt may renumber links of this node that still wait their turn, so
    // every link is read afresh.
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        const Link link = m_Links[i];
        if (link.otherOwner != nullptr)
        {
            link.otherOwner->m_List = nullptr;
            link.otherOwner->m_Index = -1;
        }
        else
        {
            link.otherNode->UnlinkAt(link.otherIndex);
        }
    }
    m_Links.clear_dealloc();
}

void LinkOwner::Detach()
{
    if (m_List == nullptr)
        return;
    m_List->UnlinkAt(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void LinkList::Add(LinkOwner& holder)
{
    // Must come first: the holder may already be in this list, and its removal lowers the size
    // used as the new index.
    holder.Detach();
    holder.m_List = this;
    holder.m_Index = static_cast<int>(m_Links.size());
    m_Links.push_back(Link{nullptr, &holder, -1});
}
