#include <gtest/gtest.h>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Testing/LogCapture.h"

namespace
{
class Sampled : public Object
{
public:
    explicit Sampled(MemLabelIdentifier label) : Object(label) {}

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.TransferString(m_Name);
        transfer.Align();
        transfer.Transfer(m_Extra, "m_Extra");
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    void TransferRead(StreamReader& transfer) override { Transfer(transfer); }

    int32_t m_Count = 0;
    EngineString m_Name;
    // Left out of the written form when reading truncated data.
    uint64_t m_Extra = 0;
};

struct DeleteObject
{
    void operator()(Object* object) const { DeleteUnregisteredObject(object); }
};
using SampledPtr = std::unique_ptr<Sampled, DeleteObject>;

SampledPtr MakeSampled()
{
    return SampledPtr(VANTO_NEW(Sampled, kMemDefault)(kMemDefault));
}
} // namespace

TEST(TransferUtility, WriteThenReadCopiesFields)
{
    SampledPtr source = MakeSampled();
    source->m_Count = 42;
    source->m_Name = "m_Name value";
    source->m_Extra = 7;
    dynamic_array<uint8_t> data(kMemDefault);
    data.push_back(99);
    LogCapture log;
    WriteObjectToVector(*source, data, 0);
    EXPECT_EQ(4u + 4u + 12u + 8u, data.size());

    SampledPtr copy = MakeSampled();
    ReadObjectFromVector(*copy, data, 0);
    EXPECT_EQ(42, copy->m_Count);
    EXPECT_EQ("m_Name value", copy->m_Name);
    EXPECT_EQ(7u, copy->m_Extra);
    EXPECT_EQ(0u, log.Count());
}

TEST(TransferUtility, ReadingTruncatedDataReportsBothErrors)
{
    SampledPtr source = MakeSampled();
    source->m_Name = "abc";
    source->m_Extra = 7;
    dynamic_array<uint8_t> data(kMemDefault);
    WriteObjectToVector(*source, data, 0);
    data.resize_uninitialized(data.size() - 8);

    LogCapture log;
    SampledPtr copy = MakeSampled();
    copy->m_Extra = 5;
    ReadObjectFromVector(*copy, data, 0);
    EXPECT_EQ("abc", copy->m_Name);
    EXPECT_EQ(0u, copy->m_Extra);
    EXPECT_EQ(1u, log.CountOf("The file 'MemoryStream' is corrupted! Remove it and launch vanto again!\n"
                              "[Position out of bounds!]"));
    EXPECT_EQ(0u, log.CountOf("Error while reading serialized data."));
}
