/*
 * Checks where EngineString keeps its characters, inside the object or in a buffer from the
 * kMemString allocator, and that self-assignment keeps that buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// True when the character pointer falls within the string object's own bytes, meaning that no
// separate buffer is in use.
bool IsInObject(const EngineString& s)
{
    const char* self = reinterpret_cast<const char*>(&s);
    return s.data() >= self && s.data() < self + sizeof(EngineString);
}

TEST(EngineString, ShortTextsLiveInTheObject)
{
    // An empty string's capacity is the inline limit, which differs between standard libraries.
    const size_t inlineCapacity = EngineString().capacity();
    const EngineString fits(inlineCapacity, 'x');
    EXPECT_TRUE(IsInObject(fits));
}

TEST(EngineString, LongerTextsTakeAnAlignedBufferFromTheStringLabel)
{
    const size_t inlineCapacity = EngineString().capacity();
    const EngineString text(inlineCapacity + 1, 'x');
    ASSERT_FALSE(IsInObject(text));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(text.data()) % 16, 0u);
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(text.data());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner, GetMemoryManager().GetAllocator(kMemString));
    // The extra byte holds the terminator.
    EXPECT_EQ(owner->GetPtrSize(text.data()), text.capacity() + 1);
}

TEST(EngineString, SelfAssignmentKeepsTheText)
{
    EngineString text(40, 'y');
    const char* buffer = text.data();
    EngineString& alias = text;
    text = alias;
    EXPECT_EQ(text.data(), buffer);
    EXPECT_EQ(text, EngineString(40, 'y'));
}
} // namespace
