#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class LinkNode;
class LinkOwner;

// One end of a two-way link. It names either another node, with the index of the matching
// link in that node's array, or a holder (`otherIndex` -1), whose single back-reference is
// the matching end.
struct Link
{
    LinkNode* otherNode;
    LinkOwner* otherOwner;
    int32_t otherIndex;
};

// A node of the two-way link graph of the animation bindings: every link it holds has its
// partner in the other node (or holder), so either side can drop the link in constant time
// and both stay consistent. Not thread-safe; nodes unlink everything when destroyed.
class LinkNode
{
public:
    explicit LinkNode(MemLabelIdentifier label) : m_Links(label) {}
    ~LinkNode() { UnlinkAll(); }
    LinkNode(const LinkNode&) = delete;
    LinkNode& operator=(const LinkNode&) = delete;

    // Appends a link to `b` in `a` and the matching link to `a` in `b`; the nodes differ.
    static void LinkBoth(LinkNode& a, LinkNode& b);

    // Removes this side of link `index` only: the last link moves into its place and its
    // partner (or holder) learns the new index. The caller drops the other side.
    void UnlinkAt(int index);
    // Removes every link on both sides (a holder is left detached) and releases the array.
    void UnlinkAll();

    int GetLinkCount() const { return static_cast<int>(m_Links.size()); }
    const Link& GetLink(int index) const { return m_Links[index]; }

protected:
    friend class LinkOwner;
    dynamic_array<Link> m_Links;
};

// The holder side: one back-reference to the list that holds it.
class LinkOwner
{
public:
    LinkOwner() = default;
    ~LinkOwner() { Detach(); }
    LinkOwner(const LinkOwner&) = delete;
    LinkOwner& operator=(const LinkOwner&) = delete;

    // Removes this holder from its list, if any, and clears the back-reference.
    void Detach();

    LinkNode* GetList() const { return m_List; }
    int GetIndex() const { return m_Index; }

private:
    friend class LinkNode;
    friend class LinkList;
    LinkNode* m_List = nullptr;
    int m_Index = -1;
};

// A list of holders: every link names a holder, which points back at its position.
class LinkList : public LinkNode
{
public:
    explicit LinkList(MemLabelIdentifier label) : LinkNode(label) {}

    // Moves `holder` to the end of this list, detaching it from the list it was in.
    void Add(LinkOwner& holder);

    int GetCount() const { return GetLinkCount(); }
    LinkOwner* GetOwner(int index) const { return m_Links[index].otherOwner; }
};
