/*
 * Checks the link graph by its invariant: after changes, a helper walks the links and
 * back-references and expects each end to name the other. Fixed scenarios cover repeated links,
 * moving and detaching holders, and destruction of either side. A long pseudo-random run then
 * mixes linking and unlinking over eight nodes.
 */
#include "Runtime/Core/Containers/LinkList.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
// Every link has its partner pointing back at it; every holder's back-reference names the
// link that names it.
void ExpectConsistent(const std::vector<LinkNode*>& nodes, const std::vector<LinkOwner*>& owners)
{
    for (LinkNode* node : nodes)
    {
        for (int i = 0; i < node->GetLinkCount(); ++i)
        {
            const Link& link = node->GetLink(i);
            if (link.otherOwner != nullptr)
            {
                EXPECT_EQ(link.otherIndex, -1);
                EXPECT_EQ(link.otherOwner->GetList(), node);
                EXPECT_EQ(link.otherOwner->GetIndex(), i);
                continue;
            }
            // A fatal check, because the index is used to read the partner's array next. It leaves
            // only this helper, so a caller must ask HasFatalFailure() to stop.
            ASSERT_LT(link.otherIndex, link.otherNode->GetLinkCount());
            const Link& back = link.otherNode->GetLink(link.otherIndex);
            EXPECT_EQ(back.otherNode, node);
            EXPECT_EQ(back.otherIndex, i);
        }
    }
    for (LinkOwner* owner : owners)
    {
        if (owner->GetList() == nullptr)
        {
            EXPECT_EQ(owner->GetIndex(), -1);
            continue;
        }
        EXPECT_EQ(owner->GetList()->GetLink(owner->GetIndex()).otherOwner, owner);
    }
}

TEST(LinkNode, LinkBothAndUnlinkKeepBothSidesConsistent)
{
    LinkNode a(kMemTest), b(kMemTest), c(kMemTest);
    LinkNode::LinkBoth(a, b);
    LinkNode::LinkBoth(a, c);
    LinkNode::LinkBoth(b, c);
    LinkNode::LinkBoth(a, b); // a second link between the same pair
    EXPECT_EQ(a.GetLinkCount(), 3);
    ExpectConsistent({&a, &b, &c}, {});

    // Node a holds links to b, c and b. Dropping the first moves the last to index 0 and tells b,
    // so b's remaining link to a must be read again with its new index before it is dropped. Only
    // the link to c is left.
    b.UnlinkAll();
    EXPECT_EQ(b.GetLinkCount(), 0);
    EXPECT_EQ(a.GetLinkCount(), 1);
    EXPECT_EQ(a.GetLink(0).otherNode, &c);
    EXPECT_EQ(c.GetLinkCount(), 1);
    ExpectConsistent({&a, &b, &c}, {});
}

TEST(LinkList, AddMovesAHolderBetweenListsAndDetachClearsIt)
{
    LinkList first(kMemTest), second(kMemTest);
    LinkOwner x, y, z;
    first.Add(x);
    first.Add(y);
    first.Add(z);
    ExpectConsistent({&first, &second}, {&x, &y, &z});

    second.Add(x); // leaves the first list, whose last holder takes its place
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.GetOwner(0), &z);
    EXPECT_EQ(x.GetList(), &second);
    ExpectConsistent({&first, &second}, {&x, &y, &z});

    // Here y is the last of the two holders left, so no other link moves.
    y.Detach();
    y.Detach(); // detached twice: nothing happens
    EXPECT_EQ(y.GetList(), nullptr);
    EXPECT_EQ(first.GetCount(), 1);
    ExpectConsistent({&first, &second}, {&x, &y, &z});

    first.UnlinkAll(); // the holder is left detached
    EXPECT_EQ(z.GetList(), nullptr);
    EXPECT_EQ(z.GetIndex(), -1);
}

TEST(LinkList, DestroyingEitherSideLeavesNoDanglingReference)
{
    LinkOwner holder;
    {
        LinkList list(kMemTest);
        list.Add(holder);
    }
    EXPECT_EQ(holder.GetList(), nullptr);

    LinkList list(kMemTest);
    {
        // The temporary holder sits at index 0 and the other at 1. Its destruction detaches it,
        // and the survivor moves to index 0.
        LinkOwner temporary;
        list.Add(temporary);
        list.Add(holder);
    }
    EXPECT_EQ(list.GetCount(), 1);
    ExpectConsistent({&list}, {&holder});

    LinkNode survivor(kMemTest);
    {
        LinkNode node(kMemTest);
        LinkNode::LinkBoth(survivor, node);
    }
    EXPECT_EQ(survivor.GetLinkCount(), 0);
}

TEST(LinkNode, RandomLinkingAndUnlinkingStaysConsistent)
{
    std::vector<std::unique_ptr<LinkNode>> nodes;
    for (int i = 0; i < 8; ++i)
        nodes.push_back(std::make_unique<LinkNode>(kMemTest));
    std::vector<LinkNode*> raw;
    for (auto& node : nodes)
        raw.push_back(node.get());

    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(28);
    for (int step = 0; step < 2000; ++step)
    {
        LinkNode& a = *nodes[rng() % nodes.size()];
        LinkNode& b = *nodes[rng() % nodes.size()];
        const unsigned action = rng() % 4;
        if (action < 2 && &a != &b)
        {
            LinkNode::LinkBoth(a, b);
        }
        else if (action == 2 && a.GetLinkCount() > 0)
        {
            // Drop one link from both sides, as a binding that forgets its partner does.
            const int index = static_cast<int>(rng() % static_cast<unsigned>(a.GetLinkCount()));
            // Copied, not referenced: UnlinkAt overwrites or removes this slot. The partner's
            // index in the copy stays valid, since the first call changes no positions in the
            // partner's array.
            const Link link = a.GetLink(index);
            a.UnlinkAt(index);
            link.otherNode->UnlinkAt(link.otherIndex);
        }
        else if (action == 3 && rng() % 8 == 0)
        {
            a.UnlinkAll();
        }
        ExpectConsistent(raw, {});
        if (HasFatalFailure())
            return;
    }
}
} // namespace
