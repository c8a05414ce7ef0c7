#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Objects/NamedObject.h"

namespace kinetra
{
struct AvatarConstant;
}

// The rig an animator drives: its avatar constant blob, placed in the asset's own chain of blocks.
class Avatar final : public NamedObject
{
public:
    explicit Avatar(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Avatar"; }

    void Reset() override { ReleaseRuntimeData(); }
    void CleanupBeforeDestroy() override
    {
        ReleaseRuntimeData();
        NamedObject::CleanupBeforeDestroy();
    }

    // Null while the asset holds no rig.
    const kinetra::AvatarConstant* GetAvatarConstant() const { return m_Avatar; }
    // A rig with a human skeleton.
    bool IsHuman() const;
    uint32_t GetAvatarSize() const { return m_AvatarSize; }

    // Where a builder places the constant and every piece it refers to; freed as one with the asset's rig.
    kinetra::memory::Allocator& GetBlobAllocator() { return m_BlobAllocator; }
    // Takes a constant built in the blob allocator (`size` bytes of it) as the asset's rig; null empties it.
    void SetAvatarConstant(kinetra::AvatarConstant* avatar, uint32_t size);
    // Frees the blob; the asset holds no rig after.
    void ReleaseRuntimeData();

    VANTO_DECLARE_TRANSFERS;

private:
    kinetra::memory::ChainedAllocator m_BlobAllocator{4096};
    kinetra::AvatarConstant* m_Avatar = nullptr;
    uint32_t m_AvatarSize = 0;
};
