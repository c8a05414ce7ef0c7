/*
 * Checks on the test device that Unshare keeps a sole holder's record and gives a second holder a
 * new, empty buffer of the same kind. It also checks that each buffer is deleted with its last
 * reference.
 */
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"

namespace
{
using SharedGfxBufferTest = MeshDeviceTest;
} // namespace

TEST_F(SharedGfxBufferTest, UnsharingASharedRecordGivesANewEmptyBufferOfTheSameKind)
{
    for (bool index : {false, true})
    {
        SharedGfxBuffer* first = SharedGfxBuffer::Create(index);
        ASSERT_NE(nullptr, first);
        GfxBuffer* buffer = first->GetBuffer();
        EXPECT_EQ(index ? kGfxBufferIndex : kGfxBufferVertex, buffer->kind);
        const uint8_t bytes[4] = {1, 2, 3, 4};
        m_Device.UpdateBuffer(buffer, 0, 0, sizeof(bytes), bytes, false);
        // Alone: the record itself.
        EXPECT_EQ(first, first->Unshare());

        // Stands in for a second holder: the count is 2, so Unshare moves one reference and leaves
        // 1 on each record.
        first->AddRef();
        SharedGfxBuffer* other = first;
        SharedGfxBuffer* mine = first->Unshare();
        ASSERT_NE(nullptr, mine);
        EXPECT_NE(other, mine);
        EXPECT_EQ(1, other->GetRefCount());
        EXPECT_EQ(1, mine->GetRefCount());
        EXPECT_EQ(buffer->kind, mine->GetBuffer()->kind);
        EXPECT_TRUE(m_Device.contents.at(mine->GetBuffer()).empty()); // nothing copied
        EXPECT_EQ(4u, m_Device.contents.at(buffer).size());

        // Taken afresh in each pass, since the device's count runs on from the vertex pass into
        // the index pass.
        const int deletes = m_Device.deletes;
        other->Release();
        EXPECT_EQ(deletes + 1, m_Device.deletes);
        EXPECT_EQ(0u, m_Device.contents.count(buffer));
        mine->Release();
        EXPECT_EQ(deletes + 2, m_Device.deletes);
    }
}
