/*
 * Handles the reference count, write mark and tag edits of a material's shared block. The count
 * settles races between threads: an acquire raises a positive count by one, a write swaps a count
 * of 1 for the negative mark, and whichever swap lands first makes the other fail. The tag methods
 * depend on the array staying sorted, since they find their place by binary search.
 */
#include "Runtime/Shaders/SharedMaterialData.h"

#include <algorithm>

SharedMaterialData::SharedMaterialData() : ThreadSharedObject(kMemMaterialData) {}

SharedMaterialData::SharedMaterialData(const SharedMaterialData& other)
    : ThreadSharedObject(kMemMaterialData), shader(other.shader), properties(kMemMaterialData, other.properties),
      keywords(other.keywords), programValuesHash(other.programValuesHash), stateKey(other.stateKey),
      flags(static_cast<uint8_t>(other.flags.load(std::memory_order_acquire) & (kPropertiesValid | kStateDirty))),
      ownerInstanceID(other.ownerInstanceID), tagMap(other.tagMap)
{
}

SharedMaterialData* SharedMaterialData::TryAcquire()
{
    int32_t count = GetRefCount();
    for (;;)
    {
        if (count <= 0)
            return nullptr;
        const uint8_t bits = flags.load(std::memory_order_acquire);
        if ((bits & (kPropertiesValid | kStateDirty)) != kPropertiesValid)
            return nullptr;
        // A failed swap reloads `count`, so the next round tests the new value.
        if (CompareExchangeRefCount(count, count + 1))
            break;
    }
    // The owner may have written in place between the test and the swap (the count back at the same
    // value); with our reference counted it no longer can, so a second look at the bits is final.
    if ((flags.load(std::memory_order_acquire) & (kPropertiesValid | kStateDirty)) != kPropertiesValid)
    {
        // Gives back the reference just taken, so a refused caller owes nothing.
        Release();
        return nullptr;
    }
    return this;
}

bool SharedMaterialData::BeginExclusiveWrite()
{
    int32_t expected = 1;
    if (CompareExchangeRefCount(expected, kWriteMark))
        return true;
    // The failed swap left the count it met in `expected`; a 2, say, means another holder and
    // gives false.
    return expected == kWriteMark;
}

void SharedMaterialData::EndExclusiveWrite()
{
    // Swapping rather than storing leaves an unmarked count as it is.
    int32_t expected = kWriteMark;
    CompareExchangeRefCount(expected, 1);
}

const MaterialTagPair* SharedMaterialData::FindTag(int32_t tag) const
{
    const MaterialTagPair* found = std::lower_bound(
        tagMap.begin(), tagMap.end(), tag, [](const MaterialTagPair& pair, int32_t key) { return pair.tag < key; });
    // The search may stop at the next larger tag: with tags 3 and 8, looking for 5 lands on 8.
    return found != tagMap.end() && found->tag == tag ? found : nullptr;
}

void SharedMaterialData::EraseTag(int32_t tag)
{
    const MaterialTagPair* found = FindTag(tag);
    if (found == nullptr)
        return;
    const size_t index = static_cast<size_t>(found - tagMap.begin());
    std::copy(tagMap.begin() + index + 1, tagMap.end(), tagMap.begin() + index);
    tagMap.resize_uninitialized(tagMap.size() - 1);
}

// The returned reference points into the array, so use it before the next insertion or erasure.
int32_t& SharedMaterialData::GetOrInsertTag(int32_t tag)
{
    MaterialTagPair* found = std::lower_bound(tagMap.begin(), tagMap.end(), tag,
                                              [](const MaterialTagPair& pair, int32_t key) { return pair.tag < key; });
    if (found != tagMap.end() && found->tag == tag)
        return found->value;
    // Kept as an index because the reserve below may move the storage and leave `found` dangling.
    const size_t index = static_cast<size_t>(found - tagMap.begin());
    const size_t needed = tagMap.size() + 1;
    if (needed > tagMap.capacity())
        tagMap.reserve(std::max(tagMap.capacity() * 2, needed));
    tagMap.resize_uninitialized(needed);
    // Copies from the back so no entry is overwritten before it has moved.
    std::copy_backward(tagMap.begin() + index, tagMap.end() - 1, tagMap.end());
    tagMap[index] = {tag, 0};
    return tagMap[index].value;
}
