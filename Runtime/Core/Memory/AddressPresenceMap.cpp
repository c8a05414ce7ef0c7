#include "Runtime/Core/Memory/AddressPresenceMap.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

// A leaf counts its set bits, every other node its children, so a node whose count reaches
// zero has nothing beneath it and can be freed. Recording or clearing a block touches only
// its leaf unless a node comes or goes.
struct AddressPresenceMap::LeafNode
{
    // One word per 512 bytes of address space; only the low 32 bits (one per granule) are used.
    uint64_t words[16];
    size_t count;
};

struct AddressPresenceMap::Level3Node
{
    LeafNode* children[32];
    size_t count;
};

struct AddressPresenceMap::Level2Node
{
    Level3Node* children[128];
    size_t count;
};

struct AddressPresenceMap::RootNode
{
    Level2Node* children[128];
    size_t count;
};

namespace
{
struct TreePath
{
    uint32_t root;   // address bits 25 to 31
    uint32_t level2; // bits 18 to 24
    uint32_t level3; // bits 13 to 17
    uint32_t word;   // bits 9 to 12
    uint64_t bit;    // bits 4 to 8; bits 0 to 3 fall inside the granule
};

TreePath PathOf(uint32_t lowBits)
{
    return {(lowBits >> 25) & 127u, (lowBits >> 18) & 127u, (lowBits >> 13) & 31u, (lowBits >> 9) & 15u,
            uint64_t{1} << ((lowBits >> 4) & 31u)};
}

uint32_t HighBitsOf(uintptr_t address)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32);
}

template <typename Node> Node* CreateNode(size_t& nodeBytes)
{
    Node* node = static_cast<Node*>(LowLevelAllocator::Calloc(1, sizeof(Node)));
    if (node != nullptr)
        nodeBytes += sizeof(Node);
    return node;
}

template <typename Node> void FreeNode(Node*& node, size_t& nodeBytes)
{
    LowLevelAllocator::Free(node);
    node = nullptr;
    nodeBytes -= sizeof(Node);
}
} // namespace

AddressPresenceMap::~AddressPresenceMap()
{
    // The published node sizes are what the owner's bookkeeping figures count.
    static_assert(sizeof(RootNode) == kRootNodeBytes && sizeof(Level2Node) == kLevel2NodeBytes);
    static_assert(sizeof(Level3Node) == kLevel3NodeBytes && sizeof(LeafNode) == kLeafNodeBytes);

    for (Region& region : m_Regions)
    {
        if (region.root == nullptr)
            continue;
        for (Level2Node*& level2 : region.root->children)
        {
            if (level2 == nullptr)
                continue;
            for (Level3Node*& level3 : level2->children)
            {
                if (level3 == nullptr)
                    continue;
                for (LeafNode*& leaf : level3->children)
                {
                    if (leaf != nullptr)
                        FreeNode(leaf, m_NodeBytes);
                }
                FreeNode(level3, m_NodeBytes);
            }
            FreeNode(level2, m_NodeBytes);
        }
        FreeNode(region.root, m_NodeBytes);
    }
}

// An entry is in use while it has a root; only entries in use match, so a freed region's
// entry can be claimed by any other region, that of the addresses below 4 GiB included.
AddressPresenceMap::Region* AddressPresenceMap::FindRegion(uint32_t highBits)
{
    for (Region& region : m_Regions)
    {
        if (region.root != nullptr && region.highBits == highBits)
            return &region;
    }
    return nullptr;
}

const AddressPresenceMap::Region* AddressPresenceMap::FindRegion(uint32_t highBits) const
{
    return const_cast<AddressPresenceMap*>(this)->FindRegion(highBits);
}

AddressPresenceMap::RegisterResult AddressPresenceMap::Register(uintptr_t address)
{
    const uint32_t highBits = HighBitsOf(address);
    const uint32_t lowBits = static_cast<uint32_t>(address);
    Region* region = FindRegion(highBits);
    if (region == nullptr)
    {
        for (Region& candidate : m_Regions)
        {
            if (candidate.root == nullptr)
            {
                region = &candidate;
                break;
            }
        }
        if (region == nullptr)
            return RegisterResult::NoRegion;
        region->root = CreateNode<RootNode>(m_NodeBytes);
        if (region->root == nullptr)
            return RegisterResult::NoMemory;
        region->highBits = highBits;
    }

    const TreePath path = PathOf(lowBits);
    RootNode* root = region->root;
    Level2Node*& level2 = root->children[path.root];
    if (level2 == nullptr)
    {
        if ((level2 = CreateNode<Level2Node>(m_NodeBytes)) == nullptr)
        {
            ReleaseEmptyNodes(*region, lowBits);
            return RegisterResult::NoMemory;
        }
        ++root->count;
    }
    Level3Node*& level3 = level2->children[path.level2];
    if (level3 == nullptr)
    {
        if ((level3 = CreateNode<Level3Node>(m_NodeBytes)) == nullptr)
        {
            ReleaseEmptyNodes(*region, lowBits);
            return RegisterResult::NoMemory;
        }
        ++level2->count;
    }
    LeafNode*& leaf = level3->children[path.level3];
    if (leaf == nullptr)
    {
        if ((leaf = CreateNode<LeafNode>(m_NodeBytes)) == nullptr)
        {
            ReleaseEmptyNodes(*region, lowBits);
            return RegisterResult::NoMemory;
        }
        ++level3->count;
    }

    VANTO_ASSERT((leaf->words[path.word] & path.bit) == 0);
    leaf->words[path.word] |= path.bit;
    ++leaf->count;
    return RegisterResult::Recorded;
}

bool AddressPresenceMap::Unregister(uintptr_t address)
{
    const uint32_t lowBits = static_cast<uint32_t>(address);
    Region* region = FindRegion(HighBitsOf(address));
    if (region == nullptr)
        return false;
    const TreePath path = PathOf(lowBits);
    Level2Node* level2 = region->root->children[path.root];
    if (level2 == nullptr)
        return false;
    Level3Node* level3 = level2->children[path.level2];
    if (level3 == nullptr)
        return false;
    LeafNode* leaf = level3->children[path.level3];
    // A clear bit means the block was never recorded (its region had no entry then).
    if (leaf == nullptr || (leaf->words[path.word] & path.bit) == 0)
        return false;

    leaf->words[path.word] &= ~path.bit;
    if (--leaf->count == 0)
        ReleaseEmptyNodes(*region, lowBits);
    return true;
}

bool AddressPresenceMap::Contains(uintptr_t address) const
{
    const Region* region = FindRegion(HighBitsOf(address));
    if (region == nullptr)
        return false;
    const TreePath path = PathOf(static_cast<uint32_t>(address));
    const Level2Node* level2 = region->root->children[path.root];
    if (level2 == nullptr)
        return false;
    const Level3Node* level3 = level2->children[path.level2];
    if (level3 == nullptr)
        return false;
    const LeafNode* leaf = level3->children[path.level3];
    return leaf != nullptr && (leaf->words[path.word] & path.bit) != 0;
}

void AddressPresenceMap::ReleaseEmptyNodes(Region& region, uint32_t lowBits)
{
    const TreePath path = PathOf(lowBits);
    Level2Node*& level2 = region.root->children[path.root];
    if (level2 != nullptr)
    {
        Level3Node*& level3 = level2->children[path.level2];
        if (level3 != nullptr)
        {
            LeafNode*& leaf = level3->children[path.level3];
            if (leaf != nullptr && leaf->count == 0)
            {
                FreeNode(leaf, m_NodeBytes);
                --level3->count;
            }
            if (level3->count == 0)
            {
                FreeNode(level3, m_NodeBytes);
                --level2->count;
            }
        }
        if (level2->count == 0)
        {
            FreeNode(level2, m_NodeBytes);
            --region.root->count;
        }
    }
    if (region.root->count == 0)
        FreeNode(region.root, m_NodeBytes);
}
