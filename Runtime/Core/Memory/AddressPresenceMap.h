#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/SanitizerBuild.h"

// A sparse bitmap of live block addresses, one bit per 16-byte granule, for the general
// heap's ownership test. Up to kRegionCount distinct 4 GiB regions (keyed by the upper
// 32 bits of the address); within a region a four-level tree whose nodes are created on
// demand and freed as soon as no live block remains beneath them.
// Not thread-safe: the owner serialises every call.
class AddressPresenceMap
{
public:
#if defined(VANTO_SANITIZED_HEAP)
    // Sanitizer heaps give every size class its own distant range: some fifty regions.
    static constexpr int kRegionCount = 64;
#else
    static constexpr int kRegionCount = 5;
#endif
    static constexpr size_t kRootNodeBytes = 1032;
    static constexpr size_t kLevel2NodeBytes = 1032;
    static constexpr size_t kLevel3NodeBytes = 264;
    static constexpr size_t kLeafNodeBytes = 136;

    enum class RegisterResult
    {
        Recorded,
        // One distinct region more than the table holds.
        NoRegion,
        // A node could not be allocated.
        NoMemory,
    };

    AddressPresenceMap() = default;
    // Frees every node still in place.
    ~AddressPresenceMap();
    AddressPresenceMap(const AddressPresenceMap&) = delete;
    AddressPresenceMap& operator=(const AddressPresenceMap&) = delete;

    // The address must not already be recorded. When it cannot be recorded nothing changes.
    [[nodiscard]] RegisterResult Register(uintptr_t address);
    // An address that is not recorded (including one Register refused) changes nothing;
    // true when the address was recorded (and now is not).
    bool Unregister(uintptr_t address);
    // Never dereferences the address.
    bool Contains(uintptr_t address) const;

    // Bytes of the tree nodes currently allocated.
    size_t GetNodeBytes() const
    {
        return m_NodeBytes;
    }

private:
    struct RootNode;
    struct Level2Node;
    struct Level3Node;
    struct LeafNode;

    struct Region
    {
        uint32_t highBits;
        RootNode* root; // null: the entry is free
    };

    Region* FindRegion(uint32_t highBits);
    const Region* FindRegion(uint32_t highBits) const;
    void ReleaseEmptyNodes(Region& region, uint32_t lowBits);

    Region m_Regions[kRegionCount] = {};
    size_t m_NodeBytes = 0;
};
