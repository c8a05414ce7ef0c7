#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class Shader;

// Materials have no label of their own; their blocks count with the shaders'.
constexpr MemLabelIdentifier kMemMaterialData = kMemShader;

// An override tag of a material: both names as shader tag identifiers.
struct MaterialTagPair
{
    int32_t tag;
    int32_t value;
};

// What drawing reads of one material: the resolved shader, the live sheet, the keyword bits, the two
// cached hashes and the validity flags. Reference counted so draw work keeps a consistent snapshot; the
// owning material never writes a block another holder references (it copies first).
//
// Workers take references with TryAcquire only. The owner makes the block private for a change with
// BeginExclusiveWrite, which, like TryAcquire, is one compare-and-swap on the count: a count of exactly 1
// is swapped for the write mark, which TryAcquire refuses, until EndExclusiveWrite.
class SharedMaterialData final : public ThreadSharedObject
{
public:
    enum Flags : uint8_t
    {
        kPropertiesValid = 1 << 0,
        kStateDirty = 1 << 1,
    };
    // The count while the owner writes: negative, so no acquire can mistake it for a live count.
    static constexpr int32_t kWriteMark = INT32_MIN + 1;

    SharedMaterialData();
    // Takes over everything but the count (its own 1) and the flag bits other than the two above.
    explicit SharedMaterialData(const SharedMaterialData& other);
    SharedMaterialData& operator=(const SharedMaterialData&) = delete;

    bool IsPropertiesValid() const { return (flags.load(std::memory_order_acquire) & kPropertiesValid) != 0; }
    bool IsStateDirty() const { return (flags.load(std::memory_order_acquire) & kStateDirty) != 0; }
    bool IsBuilt() const { return shader != nullptr && IsPropertiesValid(); }
    void SetFlag(Flags flag, bool on)
    {
        if (on)
            flags.fetch_or(flag, std::memory_order_acq_rel);
        else
            flags.fetch_and(static_cast<uint8_t>(~flag), std::memory_order_acq_rel);
    }

    // One more reference when the block is built and clean, else null with the count untouched. Any thread.
    SharedMaterialData* TryAcquire();
    // Owner only: true when the count was 1 and the block is now marked for writing (or already was).
    bool BeginExclusiveWrite();
    void EndExclusiveWrite();
    bool IsMarkedForWrite() const { return GetRefCount() == kWriteMark; }

    // Override tags, sorted by tag identifier.
    const MaterialTagPair* FindTag(int32_t tag) const;
    void EraseTag(int32_t tag);
    int32_t& GetOrInsertTag(int32_t tag);
    void ClearTags() { tagMap.resize_uninitialized(0); }

    Shader* shader = nullptr;
    ShaderPropertySheet properties{kMemMaterialData};
    ShaderKeywordSet keywords;
    uint32_t programValuesHash = 0;
    uint32_t stateKey = 0;
    std::atomic<uint8_t> flags{0};
    int32_t ownerInstanceID = 0;
    dynamic_array<MaterialTagPair> tagMap{kMemMaterialData};

private:
    ~SharedMaterialData() override = default;
};
