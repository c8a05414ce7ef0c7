#include <gtest/gtest.h>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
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

struct DeleteTransferredObject
{
    void operator()(Object* object) const { DeleteUnregisteredObject(object); }
};
using SampledPtr = std::unique_ptr<Sampled, DeleteTransferredObject>;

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

// The reader stops at the end of the data, so a read cut short is the corrupted-file error alone.
TEST(TransferUtility, ReadingTruncatedDataReportsTheCorruptionAndReadsZeros)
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

// Data cut inside the padding after the name: aligning moves the reader past the end, so it ends beyond the
// data and both errors are reported.
TEST(TransferUtility, ReadingDataCutInsideThePaddingReportsBothErrors)
{
    SampledPtr source = MakeSampled();
    source->m_Name = "abc";
    source->m_Extra = 7;
    dynamic_array<uint8_t> data(kMemDefault);
    WriteObjectToVector(*source, data, 0);
    data.resize_uninitialized(4 + 4 + 3);

    LogCapture log;
    SampledPtr copy = MakeSampled();
    copy->m_Extra = 5;
    ReadObjectFromVector(*copy, data, 0);
    EXPECT_EQ("abc", copy->m_Name);
    EXPECT_EQ(0u, copy->m_Extra);
    EXPECT_EQ(1u, log.CountOf("The file 'MemoryStream' is corrupted! Remove it and launch vanto again!\n"
                              "[Position out of bounds!]"));
    EXPECT_EQ(1u, log.CountOf("Error while reading serialized data."));
    EXPECT_EQ(2u, log.Count());
}

namespace
{
// A class whose stored layout varies per object, as a scripted behaviour's does with its script.
class Scripted : public EditorExtension
{
public:
    explicit Scripted(MemLabelIdentifier label) : EditorExtension(label) {}

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        if (m_HasExtra)
            transfer.Transfer(m_Extra, "m_Extra");
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    void TransferRead(StreamReader& transfer) override { Transfer(transfer); }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "Scripted", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    bool NeedsTypeTreeCheck(const Object&) const override { return true; }
    void CheckConsistency() override { m_Calls += "check;"; }
    void AwakeFromLoad(int32_t mode) override { m_Calls += "awake " + std::to_string(mode) + ";"; }

    bool m_HasExtra = false;
    int32_t m_Count = 0;
    int32_t m_Extra = 0;
    std::string m_Calls;
};

using ScriptedPtr = std::unique_ptr<Scripted, DeleteTransferredObject>;

ScriptedPtr MakeScripted(bool hasExtra, int32_t count)
{
    ScriptedPtr object(VANTO_NEW(Scripted, kMemDefault)(kMemDefault));
    object->m_HasExtra = hasExtra;
    object->m_Count = count;
    return object;
}
} // namespace

TEST(TransferUtility, CopySerializedCopiesFieldsThenChecksAndWakes)
{
    ScriptedPtr source = MakeScripted(true, 3);
    source->m_Extra = 9;
    ScriptedPtr destination = MakeScripted(true, 0);
    LogCapture log;
    CopySerialized(*source, *destination);
    EXPECT_EQ(3, destination->m_Count);
    EXPECT_EQ(9, destination->m_Extra);
    EXPECT_EQ("check;awake 0;", destination->m_Calls);
    EXPECT_EQ(0u, log.Count());
}

TEST(TransferUtility, CopySerializedRefusesOtherClassesAndOtherLayouts)
{
    const char* const kMismatch = "Source and Destination Types do not match";
    ScriptedPtr source = MakeScripted(true, 3);
    SampledPtr otherClass = MakeSampled();
    ScriptedPtr otherLayout = MakeScripted(false, 0);
    LogCapture log;
    CopySerialized(*source, *otherClass);
    CopySerialized(*source, *otherLayout);
    EXPECT_EQ(2u, log.CountOf(kMismatch));
    EXPECT_EQ(0, otherClass->m_Count);
    EXPECT_EQ(0, otherLayout->m_Count);
    EXPECT_EQ("", otherLayout->m_Calls);
}
