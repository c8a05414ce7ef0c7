/*
 * Tests reading stored objects through a type tree that differs from the class being read. An
 * object is written to memory, natively or big-endian, together with its tree, then put between
 * junk bytes and read back by a TypeTreeSafeReader limited to the object's range. The sample
 * classes drive writing, tree generation and reading through one templated Transfer, so the field
 * names and order given there are what the tests vary. Other tests build a one-field tree by hand
 * to check single conversions, or damage the stored counts and sizes to check how reading fails.
 * The conversions live in a global registry, so the fixtures register them before each test and a
 * test that clears them must put them back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeConversion.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"

namespace
{
// Compared as a whole with what LogCapture collected, so the line break and the bracketed reason
// are part of the match.
const char* const kSafeReaderCorrupted =
    "The file 'MemoryStream' is corrupted! Remove it and launch vanto again!\n[Position out of bounds!]";
// Serves as the root's type name in the tree, as the name the reader asks for, and as the key
// under which renamed fields are registered. The three must agree for a renamed field to be found.
const char* const kClassName = "SafeReadSample";
// Junk around the object's bytes: reads must stay inside the stored range and count from its start.
constexpr size_t kLeadingJunk = 16;
// With a 28-byte object the file is 16 + 28 + 8 = 52 bytes long, and only bytes 16 to 43 belong to
// the object.
constexpr size_t kTrailingJunk = 8;

// Writes what StreamWriter writes, but big-endian: the data of a byte-swapped file.
class BigEndianWriter
{
public:
    // Holds a reference only, so the CachedWriter must outlive this object, and whoever created it
    // has to complete the writing.
    explicit BigEndianWriter(CachedWriter& writer) : m_Writer(writer) {}

    // Scalars are swapped whole; any other type recurses through its own Transfer until scalars
    // are reached. Names and flags are ignored because the stream holds values only, and the names
    // go into the type tree.
    template <typename T> void Transfer(T& data, const char*, uint32_t = 0)
    {
        if constexpr (kIsStreamScalar<T>)
            TransferBasic(data);
        else
            data.Transfer(*this);
    }
    // Reverses the bytes of the value, so 0x01020304 is stored as 01 02 03 04 on a little-endian
    // host.
    template <typename T> void TransferBasic(const T& data) { m_Writer.WriteValue(SwapBytes(data)); }
    void Align() { m_Writer.Align(); }
    void SetVersion(int) {}
    template <typename String> void TransferString(String& data, const char* = "", uint32_t = 0)
    {
        // Only the length is swapped; characters are single bytes and have no byte order. No
        // padding is added here, which is why the Transfer methods call Align themselves after a
        // string.
        TransferBasic(static_cast<uint32_t>(data.size()));
        m_Writer.Write(data.data(), data.size());
    }
    template <typename Container> void TransferSTLStyleArray(Container& data, const char* = "", uint32_t = 0)
    {
        // The element count comes first as 32 bits, and then each element goes through Transfer,
        // so structs inside an array are swapped field by field.
        TransferBasic(static_cast<uint32_t>(data.size()));
        for (auto& element : data)
            Transfer(element, "data");
    }
    // Writes just the byte count. The bytes follow in a separate TransferTypelessData call, which
    // must come directly after this one with the same count.
    void TransferTypeless(uint32_t& count, const char*, uint32_t = 0) { TransferBasic(count); }
    void TransferTypelessData(uint32_t count, const void* buffer)
    {
        // An empty blob is its count alone: neither data nor padding follows, and the buffer
        // pointer is not used.
        if (count == 0)
            return;
        m_Writer.Write(buffer, count);
        m_Writer.Align();
    }

private:
    CachedWriter& m_Writer;
};

// Takes the object by non-const reference because Transfer is one method for both directions and
// hands out its fields as references. The bytes hold the object alone, without junk or tree.
template <typename T> dynamic_array<uint8_t> WriteBytes(T& value, bool swap)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    MemoryCacheWriter cache(bytes);
    if (swap)
    {
        CachedWriter writer;
        writer.InitWrite(cache);
        BigEndianWriter transfer(writer);
        value.Transfer(transfer);
        // The writer is cached, so the bytes count as complete only once this has succeeded; it
        // has to run before the array is returned.
        EXPECT_TRUE(writer.CompleteWriting());
    }
    else
    {
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        value.Transfer(writer);
        EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    return bytes;
}

// The filler is 0xEE and not zero, so that a read straying outside the object shows up: the reader
// is expected to deliver zeros past the end of its range, and junk would give 0xEEEEEEEE for an
// int.
dynamic_array<uint8_t> Surround(const dynamic_array<uint8_t>& object)
{
    dynamic_array<uint8_t> file(kMemDefault);
    file.resize_initialized(kLeadingJunk, 0xEE);
    for (uint8_t byte : object)
        file.push_back(byte);
    for (size_t i = 0; i < kTrailingJunk; ++i)
        file.push_back(0xEE);
    return file;
}

// A class's type-tree generation opens the root itself; for reading, TypeTreeSafeReader::ReadObject does.
template <typename Self> void TransferRoot(Self& self, TypeTreeGenerator& transfer)
{
    transfer.BeginTransfer("Base", kClassName, &self, 0);
    // Runs while the root is open, so that the fields become its children in the tree.
    self.Transfer(transfer);
    transfer.EndTransfer();
}

// The root name is a parameter so that a test can ask for a name the tree does not have. The
// fields are transferred whatever BeginTransfer returns, and EndTransfer closes the root in either
// case.
template <typename Self> void TransferRoot(Self& self, TypeTreeSafeReader& transfer, const char* rootName = "Base")
{
    transfer.BeginTransfer(rootName, kClassName, nullptr, true);
    self.Transfer(transfer);
    transfer.EndTransfer();
}

// Each element is stored as 8 bytes, a 4-byte id and a 4-byte weight. GetTypeString gives the same
// name as in NewElement, so stored and requested elements agree on the type name although their
// fields differ.
struct OldElement
{
    int32_t id = 0;
    float weight = 0;
    static const char* GetTypeString() { return "Element"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.Transfer(weight, "weight");
    }
};

// Reordered, retyped and grown by a variable-size field.
struct NewElement
{
    // These defaults differ from what FillOld stores, so a test can tell a field that was read
    // from one that was left alone. The old element has no label, so that one must stay "unset".
    EngineString label = "unset";
    double weight = -1;
    int64_t id = -1;
    static const char* GetTypeString() { return "Element"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(label, "label");
        transfer.Align();
        transfer.Transfer(weight, "weight");
        transfer.Transfer(id, "id");
    }
};

// The stored size depends on the length of the name, so the position of element n cannot be
// computed by multiplying. It has to be found by walking over the elements before it.
struct SafeReaderNamed
{
    EngineString name;
    int32_t value = 0;
    static const char* GetTypeString() { return "SafeReaderNamed"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(name, "name");
        // Pads after the characters so that value starts aligned. Writer, tree and reader all pass
        // through this same call and so agree on the padding.
        transfer.Align();
        transfer.Transfer(value, "value");
    }
};

// All the records made here carry kClassName, so a tree stored from one test class can be read
// into another under the same class name.
TypeRecord MakeType(int32_t size)
{
    return TypeRecord{nullptr, nullptr, kClassName, "",    -1, size, kRuntimeTypeIndexUnset,
                      0,       false,   false,      false, 0,  false};
}

// The layout as it was stored. Compared with NewSample, two fields have other names here, several
// have other types, and m_Removed has no counterpart.
class OldSample : public Object
{
public:
    OldSample() : Object(kMemDefault) {}
    const TypeRecord* GetType() const override { return &s_Type; }
    // The override is virtual and cannot be a template, so it passes the generator on to the
    // templated Transfer by way of TransferRoot.
    void TransferTypeTree(TypeTreeGenerator& transfer) override { TransferRoot(*this, transfer); }

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_Lives, "m_Lives");
        transfer.TransferString(m_Title, "m_Title");
        transfer.Align();
        transfer.TransferSTLStyleArray(m_Removed, "m_Removed");
        transfer.Transfer(m_Big, "m_Big");
        transfer.TransferSTLStyleArray(m_Elements, "m_Elements");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.TransferSTLStyleArray(m_Values, "m_Values");
        transfer.TransferSTLStyleArray(m_Scores, "m_Scores");
        // TransferTypeless takes the count by reference, so the array's size needs a 32-bit
        // variable of its own.
        uint32_t count = static_cast<uint32_t>(m_Image.size());
        transfer.TransferTypeless(count, "m_Image");
        transfer.TransferTypelessData(count, m_Image.data());
        transfer.Transfer(m_Last, "m_Last");
    }

    // Only declared here; the definition follows the class because it needs sizeof of the complete
    // type.
    static TypeRecord s_Type;
    float m_Speed = 2.5f;
    int32_t m_Lives = 3;
    EngineString m_Title = "an old title, longer than the inline buffer";
    // Not read by NewSample. Its elements vary in size, so reaching m_Big means stepping over both
    // of them and not just over a fixed number of bytes.
    std::vector<SafeReaderNamed, stl_allocator<SafeReaderNamed>> m_Removed{{"one", 1}, {"two", 2}};
    // Too large for 32 bits, and NewSample asks for this field as an int.
    int64_t m_Big = 1234567890123ll;
    dynamic_array<OldElement> m_Elements{kMemDefault};
    bool m_Flag = true;
    dynamic_array<uint32_t> m_Values{kMemDefault};
    dynamic_array<int32_t> m_Scores{kMemDefault};
    dynamic_array<uint8_t> m_Image{kMemDefault};
    // Negative so that widening to 32 bits must carry the sign: the stored 0xFED4 has to become
    // -300, not 65236.
    int16_t m_Last = -300;
};
TypeRecord OldSample::s_Type = MakeType(sizeof(OldSample));

// The layout of the running class. It is read from trees made by OldSample, so each field
// exercises one difference: order, name, type, a new field, or an element type that has changed.
// It does not override TransferTypeTree, because in these tests it is never stored.
class NewSample : public Object
{
public:
    NewSample() : Object(kMemDefault) {}
    const TypeRecord* GetType() const override { return &s_Type; }
    void TransferSafeRead(TypeTreeSafeReader& transfer) override { Transfer(transfer); }

    // m_Values first: read out of the stored order.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(m_Values, "m_Values");
        transfer.Transfer(m_Added, "m_Added");
        transfer.Transfer(m_Velocity, "m_Velocity");
        transfer.Transfer(m_Lives, "m_Lives");
        transfer.TransferString(m_Caption, "m_Caption");
        transfer.Align();
        transfer.Transfer(m_Big, "m_Big");
        transfer.TransferSTLStyleArray(m_Elements, "m_Elements");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.TransferSTLStyleArray(m_Scores, "m_Scores");
        // The order matters: the count is read first, the array is sized by it, and only then are
        // the bytes copied into the array's memory.
        uint32_t count = 0;
        transfer.TransferTypeless(count, "m_Image");
        m_Image.resize_uninitialized(count);
        transfer.TransferTypelessData(count, m_Image.data());
        transfer.Transfer(m_Last, "m_Last");
    }

    static TypeRecord s_Type;
    dynamic_array<uint32_t> m_Values{kMemDefault};
    // The old layout has no such field, so a read must leave 77 in place.
    int32_t m_Added = 77;
    float m_Velocity = 0;
    // Stored as a 4-byte int and narrowed on reading; the stored 3 fits.
    uint8_t m_Lives = 0;
    EngineString m_Caption = "default caption";
    int32_t m_Big = 5; // no conversion from "SInt64"
    std::vector<NewElement, stl_allocator<NewElement>> m_Elements;
    bool m_Flag = false;
    dynamic_array<float> m_Scores{kMemDefault}; // elements converted one by one
    dynamic_array<uint8_t> m_Image{kMemDefault};
    int32_t m_Last = 0; // "SInt16" converts
};
TypeRecord NewSample::s_Type = MakeType(sizeof(NewSample));

void FillOld(OldSample& old)
{
    old.m_Elements.push_back({10, 0.5f});
    old.m_Elements.push_back({-20, 1.25f});
    old.m_Elements.push_back({30, -8.0f});
    // All four bytes differ, so a missed swap would show as 0x04030201.
    old.m_Values.push_back(0x01020304u);
    old.m_Values.push_back(7u);
    old.m_Values.push_back(0xFFFFFFFEu);
    // 1 << 24 is 16777216. These four values are all exactly representable as float, so the test
    // can compare the converted scores for equality.
    for (int32_t score : {-1, 0, 3, 1 << 24})
        old.m_Scores.push_back(score);
    // Five bytes, A0 to A4, are not a multiple of four, so m_Last behind them is found only if the
    // padding after the blob is taken into account.
    for (uint8_t i = 0; i < 5; ++i)
        old.m_Image.push_back(static_cast<uint8_t>(0xA0 + i));
}

// A stored tree, the stored object inside junk, and a reader over it.
struct StoredObject
{
    TypeTree tree{kMemDefault};
    dynamic_array<uint8_t> file{kMemDefault};
    size_t size = 0;
    // Kept here so that it lives as long as the stored data. Each MakeReader call replaces it and
    // destroys the previous one, so a reader from an earlier call must no longer be used by then.
    std::unique_ptr<MemoryCacheReader> cache;

    // Uses size as it stands at the time of the call. A test that shortens the range or alters the
    // tree or the bytes does so after Store and before this.
    std::unique_ptr<TypeTreeSafeReader> MakeReader(uint32_t flags)
    {
        cache = std::make_unique<MemoryCacheReader>(file);
        return std::make_unique<TypeTreeSafeReader>(flags, kMemDefault, *cache, kLeadingJunk, size, tree.Root());
    }
};

// Fills all that MakeReader needs. The size is taken before the junk is added, so it covers the
// object alone. The tree is the same for both byte orders; only the bytes differ.
template <typename T> void Store(StoredObject& stored, T& object, bool swap)
{
    GenerateTypeTree(object, stored.tree, 0);
    const dynamic_array<uint8_t> bytes = WriteBytes(object, swap);
    stored.size = bytes.size();
    stored.file = Surround(bytes);
}

// The persistence manager owns the built-in conversions; these tests run without one.
class SafeReaderTest : public testing::Test
{
protected:
    // Repeated before each test, so no test depends on another having registered the conversions.
    void SetUp() override { RegisterBasicTypeConversions(); }
};

class BasicTypeConversionTest : public SafeReaderTest
{
};

// The parameter says whether the data is stored byte-swapped. The same flag must go to Store and,
// by way of Flags, to the reader, or the two would disagree on the byte order.
class TypeTreeSafeReaderTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { RegisterBasicTypeConversions(); }
    bool Swapped() const { return GetParam(); }
    uint32_t Flags() const { return Swapped() ? TransferFlags::SwapEndianness : 0; }
};

TEST_P(TypeTreeSafeReaderTest, ReadsAnOldLayoutIntoTheNewClass)
{
    // Goes into the global registrations, and nothing here takes it back, so a later test cannot
    // count on m_Velocity keeping its default. The other rename is put into perRead, which ends
    // with this test.
    RegisterAllowNameConversion(kClassName, "m_Speed", "m_Velocity");
    AllowNameConversionTable perRead(true);
    perRead.Add(kClassName, "m_Title", "m_Caption");

    OldSample old;
    FillOld(old);
    StoredObject stored;
    Store(stored, old, Swapped());

    LogCapture log;
    NewSample read;
    auto reader = stored.MakeReader(Flags());
    // Must be set before ReadObject. The table is declared ahead of the reader and so is destroyed
    // after it.
    reader->SetNameConversionTable(&perRead);
    EXPECT_TRUE(reader->ReadObject(read));
    // Neither the field missing from the data nor the one without a conversion is an error:
    // reading succeeds and logs nothing.
    EXPECT_EQ(0u, log.Count());

    ASSERT_EQ(3u, read.m_Values.size());
    EXPECT_EQ(0x01020304u, read.m_Values[0]);
    EXPECT_EQ(7u, read.m_Values[1]);
    EXPECT_EQ(0xFFFFFFFEu, read.m_Values[2]);
    EXPECT_EQ(77, read.m_Added);
    EXPECT_EQ(2.5f, read.m_Velocity);
    EXPECT_EQ(3, read.m_Lives);
    EXPECT_EQ(old.m_Title, read.m_Caption);
    // Stored as SInt64 and asked for as int, a pair with no converter, so the default stays
    // although the field is there.
    EXPECT_EQ(5, read.m_Big);
    ASSERT_EQ(3u, read.m_Elements.size());
    for (size_t i = 0; i < 3; ++i)
    {
        // The label comes from the element's default, while id and weight are found by name in
        // spite of their changed order and types.
        EXPECT_EQ("unset", read.m_Elements[i].label);
        EXPECT_EQ(old.m_Elements[i].id, read.m_Elements[i].id);
        EXPECT_EQ(double(old.m_Elements[i].weight), read.m_Elements[i].weight);
    }
    EXPECT_TRUE(read.m_Flag);
    ASSERT_EQ(4u, read.m_Scores.size());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(float(old.m_Scores[i]), read.m_Scores[i]);
    ASSERT_EQ(5u, read.m_Image.size());
    EXPECT_EQ(0, std::memcmp(old.m_Image.data(), read.m_Image.data(), 5));
    EXPECT_EQ(-300, read.m_Last);
}

TEST_P(TypeTreeSafeReaderTest, OldNameWithoutRegistrationKeepsTheDefault)
{
    // The same data as in the previous test, but the reader gets no table, so "m_Caption" matches
    // no stored field.
    OldSample old;
    FillOld(old);
    StoredObject stored;
    Store(stored, old, Swapped());

    NewSample read;
    EXPECT_TRUE(stored.MakeReader(Flags())->ReadObject(read));
    EXPECT_EQ("default caption", read.m_Caption);
    // The unmatched name does not disturb the other fields; m_Values is still read in full.
    EXPECT_EQ(3u, read.m_Values.size());
}

// Arrays of variable-size elements: each element is found at its own stored position, in order and out of it.
struct NamedList
{
    std::vector<SafeReaderNamed, stl_allocator<SafeReaderNamed>> items;
    int32_t after = 0;
    static const char* GetTypeString() { return "NamedList"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(items, "items");
        transfer.Transfer(after, "after");
    }
};

class NamedListObject : public Object
{
public:
    NamedListObject() : Object(kMemDefault) {}
    const TypeRecord* GetType() const override { return &s_Type; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override { TransferRoot(*this, transfer); }
    void TransferSafeRead(TypeTreeSafeReader& transfer) override { Transfer(transfer); }
    // Transfers the list as a named field, so the tree gets a "list" node with the list's fields
    // beneath it.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(list, "list"); }

    static TypeRecord s_Type;
    NamedList list;
};
TypeRecord NamedListObject::s_Type = MakeType(sizeof(NamedListObject));

TEST_P(TypeTreeSafeReaderTest, ArrayOfVariableSizeElementsRoundTrips)
{
    NamedListObject source;
    // Name lengths cycle from 0 to 6, so empty names occur and neighbouring elements differ in
    // length. Element 8, for example, is one 'i' with the value 24.
    for (int i = 0; i < 40; ++i)
        source.list.items.push_back({EngineString(static_cast<size_t>(i % 7), char('a' + i % 26)), i * 3});
    // Comes right only if the reader has passed the whole array, since it is stored directly
    // behind the last element.
    source.list.after = 99;
    StoredObject stored;
    Store(stored, source, Swapped());

    NamedListObject read;
    EXPECT_TRUE(stored.MakeReader(Flags())->ReadObject(read));
    ASSERT_EQ(40u, read.list.items.size());
    for (size_t i = 0; i < 40; ++i)
    {
        EXPECT_EQ(source.list.items[i].name, read.list.items[i].name);
        EXPECT_EQ(source.list.items[i].value, read.list.items[i].value);
    }
    EXPECT_EQ(99, read.list.after);
}

// The running layout knows a field the data lacks, asked for between the array and the field after it, or
// reads the field after the array first. Lookups then skip the whole array, by the end remembered while it
// was read where they can, and must land where skipping it element by element lands.
template <bool kAfterFirst> struct NamedListWithGap
{
    std::vector<SafeReaderNamed, stl_allocator<SafeReaderNamed>> items;
    // Absent from the stored NamedList, so its lookup searches the stored fields in vain, and the
    // fields read after it must still be found.
    int32_t missing = 5;
    int32_t after = 0;
    static const char* GetTypeString() { return "NamedList"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Decided at compile time: true reads the stored last field first, which forces a jump
        // over the array and then a return to it.
        if constexpr (kAfterFirst)
            transfer.Transfer(after, "after");
        transfer.TransferSTLStyleArray(items, "items");
        transfer.Transfer(missing, "missing");
        if constexpr (!kAfterFirst)
            transfer.Transfer(after, "after");
    }
};

template <bool kAfterFirst> class NamedListGapObject : public Object
{
public:
    NamedListGapObject() : Object(kMemDefault) {}
    // Uses the record of the class that is stored, so this template needs no static record of its
    // own.
    const TypeRecord* GetType() const override { return &NamedListObject::s_Type; }
    void TransferSafeRead(TypeTreeSafeReader& transfer) override { Transfer(transfer); }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(list, "list"); }

    NamedListWithGap<kAfterFirst> list;
};

template <bool kAfterFirst> void ExpectRereadsMatchTheStoredList(bool swapped)
{
    NamedListObject source;
    // Lengths run from 0 to 22, a wider spread than in the round-trip test, so an end worked out
    // from a wrong element size would miss the field behind the array.
    for (int i = 0; i < 40; ++i)
        source.list.items.push_back({EngineString(static_cast<size_t>(i % 23), char('a' + i % 26)), i * 3});
    source.list.after = 99;
    StoredObject stored;
    Store(stored, source, swapped);

    // The same reader kind reads into a fresh object, then again into one holding fewer or more elements.
    NamedListGapObject<kAfterFirst> read;
    // From the second round on the list holds 40 elements, and resize keeps what is there: 0
    // empties it, 3 leaves the first three, and 64 keeps all 40 and appends 24 stale ones. Reading
    // must bring each of these back to the stored 40.
    for (size_t held : {size_t(0), size_t(0), size_t(3), size_t(64)})
    {
        read.list.items.resize(held, SafeReaderNamed{"a stale name, longer than the inline buffer", -1});
        LogCapture log;
        // A new reader is made in each round, so nothing that a reader remembered about the array
        // carries over; only the object being read into is reused.
        EXPECT_TRUE(stored.MakeReader(swapped ? TransferFlags::SwapEndianness : 0)->ReadObject(read));
        EXPECT_EQ(0u, log.Count());
        ASSERT_EQ(40u, read.list.items.size());
        for (size_t i = 0; i < 40; ++i)
        {
            EXPECT_EQ(source.list.items[i].name, read.list.items[i].name) << i;
            EXPECT_EQ(source.list.items[i].value, read.list.items[i].value) << i;
        }
        EXPECT_EQ(5, read.list.missing);
        EXPECT_EQ(99, read.list.after);
    }
}

TEST_P(TypeTreeSafeReaderTest, FieldsAroundAVariableSizeArrayAreFoundInAnyOrderAndOnRereads)
{
    // Both orders of access run on the same kind of stored list: first the array and then the
    // field behind it, next the reverse.
    ExpectRereadsMatchTheStoredList<false>(Swapped());
    ExpectRereadsMatchTheStoredList<true>(Swapped());
}

// Elements kept from an earlier read start again from the default: a field the data lacks is the element's
// default, not what the element held before.
TEST_P(TypeTreeSafeReaderTest, RereadElementsStartFromTheirDefaults)
{
    OldSample old;
    FillOld(old);
    StoredObject stored;
    Store(stored, old, Swapped());

    NewSample read;
    // Fewer elements than stored, the same number, and more, so the array has to grow, stay or
    // shrink.
    for (size_t held : {size_t(2), size_t(3), size_t(9)})
    {
        // assign replaces all the elements, so each one starts with the stale label. As the data
        // has no label, "unset" can only come from resetting the element before it is read.
        read.m_Elements.assign(held, NewElement{"stale label", 4.0, 8});
        EXPECT_TRUE(stored.MakeReader(Flags())->ReadObject(read));
        ASSERT_EQ(3u, read.m_Elements.size());
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ("unset", read.m_Elements[i].label);
            EXPECT_EQ(old.m_Elements[i].id, read.m_Elements[i].id);
            EXPECT_EQ(double(old.m_Elements[i].weight), read.m_Elements[i].weight);
        }
    }
}

// Runs each TEST_P of this suite twice, once per byte order. The lambda gives the parameter a
// readable name, so a failure shows as Native or Swapped and not as an index.
INSTANTIATE_TEST_SUITE_P(ByteOrder, TypeTreeSafeReaderTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

// Three scalar fields read in the reverse of their stored order.
struct Triple
{
    int32_t a = 1;
    int32_t b = 2;
    int32_t c = 3;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Transfer(c, "c");
    }
};

class TripleObject : public Object
{
public:
    TripleObject() : Object(kMemDefault) {}
    const TypeRecord* GetType() const override { return &s_Type; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override { TransferRoot(*this, transfer); }
    // Calls Transfer on the value directly and not through the transfer object, so a, b and c lie
    // immediately under the root with no node for the struct.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { value.Transfer(transfer); }

    static TypeRecord s_Type;
    Triple value;
};
TypeRecord TripleObject::s_Type = MakeType(sizeof(TripleObject));

TEST_F(SafeReaderTest, FieldsReadInReverseOrderAreAllFound)
{
    TripleObject source;
    source.value = {10, 20, 30};
    StoredObject stored;
    Store(stored, source, false);

    auto reader = stored.MakeReader(0);
    // Opens the root by hand because this test calls the reader field by field. Fields are looked
    // up inside the node that is open, so this has to come first.
    EXPECT_EQ(TypeTreeSafeReader::kMatchesType, reader->BeginTransfer("Base", kClassName, nullptr, true));
    int32_t c = 0, b = 0, a = 0;
    reader->Transfer(c, "c");
    reader->Transfer(b, "b");
    reader->Transfer(a, "a");
    int32_t missing = -1;
    // Not in the tree, so the variable must keep its -1, even after lookups that have moved
    // backwards through the fields.
    reader->Transfer(missing, "d");
    reader->EndTransfer();
    EXPECT_EQ(30, c);
    EXPECT_EQ(20, b);
    EXPECT_EQ(10, a);
    EXPECT_EQ(-1, missing);
}

struct IntList
{
    dynamic_array<int32_t> values{kMemDefault};
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(values, "values");
    }
};

class IntListObject : public Object
{
public:
    IntListObject() : Object(kMemDefault) {}
    const TypeRecord* GetType() const override { return &s_Type; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override { TransferRoot(*this, transfer); }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { list.Transfer(transfer); }

    static TypeRecord s_Type;
    IntList list;
};
TypeRecord IntListObject::s_Type = MakeType(sizeof(IntListObject));

// The reader learns once per stored array whether its bytes can be copied as a run of the element type
// asked for; an array of ints copied as ints and then asked for as floats by the same reader must be
// converted element by element.
TEST_F(SafeReaderTest, AnArrayCopiedAsItsStoredTypeIsConvertedWhenAskedForAsAnother)
{
    IntListObject source;
    // These values are all exact as float, so both results can be compared for equality.
    for (int32_t value : {1, -2, 70000})
        source.list.values.push_back(value);
    StoredObject stored;
    Store(stored, source, false);

    auto reader = stored.MakeReader(0);
    ASSERT_EQ(TypeTreeSafeReader::kMatchesType, reader->BeginTransfer("Base", kClassName, nullptr, true));
    dynamic_array<int32_t> ints(kMemDefault);
    dynamic_array<float> floats(kMemDefault);
    // The order is the point: the ints come first, so whatever the reader noted for this array was
    // noted for int. If it reused that for floats, 1 would arrive as the bits 0x00000001 and not
    // as 1.0f.
    reader->TransferSTLStyleArray(ints, "values");
    reader->TransferSTLStyleArray(floats, "values");
    reader->EndTransfer();
    EXPECT_FALSE(reader->IsOutOfData());
    EXPECT_EQ((std::vector<int32_t>{1, -2, 70000}), std::vector<int32_t>(ints.begin(), ints.end()));
    EXPECT_EQ((std::vector<float>{1.0f, -2.0f, 70000.0f}), std::vector<float>(floats.begin(), floats.end()));
}

TEST_F(SafeReaderTest, WrongRootNameIsReportedAndReadingGoesOn)
{
    TripleObject source;
    source.value = {10, 20, 30};
    StoredObject stored;
    Store(stored, source, false);

    LogCapture log;
    auto reader = stored.MakeReader(0);
    Triple read;
    // The tree calls its root "Base". The mismatch is logged once, and the fields under the root
    // are still read.
    TransferRoot(read, *reader, "NotBase");
    EXPECT_EQ(1u, log.CountOf("name != m_OldBaseType.Name ()"));
    EXPECT_EQ(30, read.c);
}

TEST_F(SafeReaderTest, VersionsCompareTheStoredVersion)
{
    TripleObject source;
    StoredObject stored;
    Store(stored, source, false);
    // Patches the stored root, node 0, after Store and before a reader is made, so the data claims
    // version 3 whatever the class wrote.
    stored.tree.GetNodes()[0].m_Version = 3;

    auto reader = stored.MakeReader(0);
    ASSERT_EQ(TypeTreeSafeReader::kMatchesType, reader->BeginTransfer("Base", kClassName, nullptr, true));
    // Sets the version of the running code. Only IsCurrentVersion compares against it; the other
    // checks look at the stored 3 and would give the same answers after SetVersion(3).
    reader->SetVersion(4);
    EXPECT_FALSE(reader->IsCurrentVersion());
    EXPECT_TRUE(reader->IsVersion(3));
    EXPECT_TRUE(reader->IsVersionAtMost(3));
    EXPECT_FALSE(reader->IsVersionAtMost(2));
    reader->SetVersion(3);
    EXPECT_TRUE(reader->IsCurrentVersion());
    reader->EndTransfer();
}

TEST_F(SafeReaderTest, OldNamesFollowTheCurrentTypeName)
{
    TripleObject source;
    source.value = {10, 20, 30};
    StoredObject stored;
    Store(stored, source, false);
    AllowNameConversionTable perRead(true);
    // The old name "b" is listed for "ScriptClass" and not for the class name used to open the
    // root, so the entry takes effect only once the current type name has been changed.
    perRead.Add("ScriptClass", "b", "renamed");

    auto reader = stored.MakeReader(0);
    reader->SetNameConversionTable(&perRead);
    ASSERT_EQ(TypeTreeSafeReader::kMatchesType, reader->BeginTransfer("Base", kClassName, nullptr, true));
    int32_t value = 0;
    reader->Transfer(value, "renamed");
    // The lookup failed and left the initial 0; the same request succeeds below after the type
    // name is set.
    EXPECT_EQ(0, value);
    reader->SetCurrentTypeName("ScriptClass");
    reader->Transfer(value, "renamed");
    EXPECT_EQ(20, value);
    reader->EndTransfer();
}

// The stored form of a single field "value" of a given type, and a reader standing inside its root.
struct SingleField
{
    // Declared before the reader, so it is destroyed after it: the reader works on the tree and
    // the bytes held here.
    StoredObject stored;
    std::unique_ptr<TypeTreeSafeReader> reader;

    // The low bytes of bits become the stored value, least significant first, or most significant
    // first when swapped. The tree is built by hand, so a stored type needs no C++ counterpart.
    SingleField(const char* storedType, uint64_t bits, bool swap)
    {
        static const struct
        {
            const char* type;
            int32_t size;
        } kSizes[] = {{"bool", 1},  {"UInt8", 1},        {"SInt8", 1},  {"UInt16", 2}, {"SInt16", 2}, {"int", 4},
                      {"float", 4}, {"unsigned int", 4}, {"UInt64", 8}, {"SInt64", 8}, {"double", 8}, {"Vector3f", 12}};
        // Stays 0 for a type that is not in the table, which would store no bytes at all; a new
        // stored type must be added there first.
        int32_t size = 0;
        for (const auto& entry : kSizes)
            if (std::strcmp(entry.type, storedType) == 0)
                size = entry.size;

        TypeTree& tree = stored.tree;
        tree.Init();
        tree.SetString(tree.GetNodes()[0].m_NameStrOffset, "Base");
        tree.SetString(tree.GetNodes()[0].m_TypeStrOffset, "Holder");
        // Keeps the child's index and fetches the node anew for each change, so no reference is
        // held while the tree is being edited.
        const size_t child = tree.AddChild(tree.Root()).GetPosition();
        tree.SetString(tree.GetNodes()[child].m_NameStrOffset, "value");
        tree.SetString(tree.GetNodes()[child].m_TypeStrOffset, storedType);
        tree.GetNodes()[child].m_ByteSize = size;

        dynamic_array<uint8_t> bytes(kMemDefault);
        for (int32_t i = 0; i < size; ++i)
        {
            // For a 4-byte value the shifts are 0, 8, 16, 24, or 24, 16, 8, 0 when swapped. So
            // 0x12345678 is stored as 78 56 34 12 or as 12 34 56 78.
            const int32_t shift = 8 * (swap ? size - 1 - i : i);
            // Vector3f has 12 bytes but bits only 8, and shifting a 64-bit value by 64 or more is
            // undefined, so the bytes beyond are stored as zero.
            bytes.push_back(shift < 64 ? static_cast<uint8_t>(bits >> shift) : 0);
        }
        stored.size = bytes.size();
        stored.file = Surround(bytes);
        reader = stored.MakeReader(swap ? TransferFlags::SwapEndianness : 0);
        // Leaves the root open so that tests can ask for "value" straight away. EXPECT is used
        // because the ASSERT macros return from the function and cannot be used in a constructor.
        EXPECT_EQ(TypeTreeSafeReader::kMatchesType, reader->BeginTransfer("Base", "Holder", nullptr, true));
    }
};

// T may be at most 8 bytes. A smaller value fills the low bytes on a little-endian host and the
// rest stay zero: Bits(-7) is 0x00000000FFFFFFF9, without sign extension.
template <typename T> uint64_t Bits(T value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    return bits;
}

struct ConversionCase
{
    const char* stored;
    uint64_t storedBits;
    const char* requested;
    uint64_t expectedBits; // the requested type's bytes, zero-extended
};

// The rows pin down the C++ rules for such casts. Narrowing keeps the low bits (0x12345678 to
// 0x5678), signed sources extend their sign (SInt16 0x8000 to 0xFFFFFFFFFFFF8000) and unsigned
// ones do not. A bool is true for any non-zero value, tested before narrowing: UInt64 0x100000000
// gives 1 although its low 32 bits are zero.
const ConversionCase kConversions[] = {
    {"float", Bits(1.5f), "double", Bits(1.5)},
    {"double", Bits(0.1), "float", Bits(0.1f)},
    {"int", 3, "float", Bits(3.0f)},
    {"int", Bits(-7), "float", Bits(-7.0f)},
    {"int", 0x100, "float", Bits(256.0f)},
    {"UInt64", 0x100000005ull, "int", 5},
    {"UInt64", 0x100000000ull, "bool", 1},
    {"UInt64", ~0ull, "SInt64", ~0ull},
    {"int", Bits(-2), "SInt64", 0xFFFFFFFFFFFFFFFEull},
    {"int", 0x12345678, "UInt16", 0x5678},
    {"int", 3, "bool", 1},
    {"int", 0, "bool", 0},
    {"unsigned int", 0xFFFFFFFFu, "SInt64", 0xFFFFFFFFull},
    {"unsigned int", 0x80000001u, "int", 0x80000001u},
    {"UInt16", 0xFFFF, "int", 0xFFFF},
    {"SInt16", 0xFFFF, "int", 0xFFFFFFFFu},
    {"SInt16", 0x8000, "UInt64", 0xFFFFFFFFFFFF8000ull},
    {"UInt8", 200, "SInt8", 0xC8},
    {"UInt8", 255, "SInt8", 0xFF},
    {"UInt8", 200, "unsigned int", 200},
    {"SInt8", 0xFF, "UInt16", 0xFFFF},
    {"SInt8", 0xFF, "UInt64", ~0ull},
    {"SInt8", 0x80, "int", 0xFFFFFF80u},
    {"bool", 1, "int", 1},
    {"bool", 1, "UInt8", 1},
};

size_t ByteSizeOf(const char* type)
{
    if (std::strcmp(type, "bool") == 0 || std::strstr(type, "Int8") != nullptr)
        return 1;
    if (std::strstr(type, "Int16") != nullptr)
        return 2;
    if (std::strstr(type, "Int64") != nullptr || std::strcmp(type, "double") == 0)
        return 8;
    return 4;
}

TEST_F(BasicTypeConversionTest, StoredValueIsReadAndConverted)
{
    for (bool swap : {false, true})
    {
        for (const ConversionCase& c : kConversions)
        {
            SCOPED_TRACE(testing::Message() << c.stored << " -> " << c.requested << (swap ? " swapped" : ""));
            // A new field for each case, since a conversion consumes the stored value.
            SingleField field(c.stored, c.storedBits, swap);
            ConversionFunction converter = nullptr;
            // Finding the field and converting it are separate steps: BeginTransfer positions the
            // reader and hands back the function, which then reads the stored value itself. It
            // must therefore be called before EndTransfer.
            ASSERT_EQ(TypeTreeSafeReader::kNeedsConversion,
                      field.reader->BeginTransfer("value", c.requested, &converter, false));
            ASSERT_NE(nullptr, converter);
            // Filled with 0xCD so that a converter writing too few bytes leaves a visible
            // remainder. The alignment suits the largest results, which are 8 bytes wide.
            alignas(8) uint8_t result[8] = {0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD};
            EXPECT_TRUE(converter(result, *field.reader));
            field.reader->EndTransfer();
            uint64_t bits = 0;
            // Copies only the requested type's bytes into a zeroed value, which matches the
            // zero-extended form of expectedBits.
            std::memcpy(&bits, result, ByteSizeOf(c.requested));
            EXPECT_EQ(c.expectedBits, bits);
            EXPECT_FALSE(field.reader->IsOutOfData());
        }
    }
}

TEST_F(BasicTypeConversionTest, EveryBuiltInPairIsRegisteredAndNoOtherSource)
{
    const char* const integers[] = {"UInt64", "SInt64", "int",   "unsigned int", "UInt16",
                                    "SInt16", "UInt8",  "SInt8", "bool"};
    // Eight stored types times nine requested ones, including pairs of the same type such as "int"
    // to "int".
    for (const char* stored : {"UInt64", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "bool"})
        for (const char* requested : integers)
            EXPECT_NE(nullptr, FindConverter(stored, requested)) << stored << " -> " << requested;
    // SInt64 is a valid target but never a source, which is why an SInt64 field asked for as int
    // keeps its default in the tests above.
    for (const char* requested : integers)
        EXPECT_EQ(nullptr, FindConverter("SInt64", requested)) << requested;
    for (const char* stored : {"SInt16", "UInt16", "int", "unsigned int"})
        EXPECT_NE(nullptr, FindConverter(stored, "Type*")) << stored;
    EXPECT_NE(nullptr, FindConverter("float", "double"));
    EXPECT_NE(nullptr, FindConverter("double", "float"));
    EXPECT_NE(nullptr, FindConverter("int", "float"));
    // The registry is directional: int to float exists, float to int does not.
    EXPECT_EQ(nullptr, FindConverter("float", "int"));
    EXPECT_EQ(nullptr, FindConverter("Vector3f", "float"));

    // Clearing affects the whole process, so between this call and the registration below no
    // conversion can be looked up.
    ClearBasicTypeConversions();
    EXPECT_EQ(nullptr, FindConverter("int", "float"));
    // The persistence manager registered them at start-up; later tests rely on them.
    RegisterBasicTypeConversions();
}

TEST_F(BasicTypeConversionTest, ClassIdentifiersBecomeTypeRecords)
{
    // Must come before the lookup, which can only find types that have been initialized.
    EnsureAllTypesInitialized();
    const TypeRecord* transform = GetTypeRegistry().FindTypeByPersistentID(4);
    ASSERT_NE(nullptr, transform);
    // All bits set in the stored width means no type, for the unsigned widths as well: 0xFFFF in a
    // UInt16 counts just like -1 in an int.
    struct
    {
        const char* stored;
        uint64_t bits;
    } const nulls[] = {{"SInt16", 0xFFFF}, {"UInt16", 0xFFFF}, {"int", 0xFFFFFFFF}, {"unsigned int", 0xFFFFFFFF}};
    for (bool swap : {false, true})
    {
        for (const auto& c : nulls)
        {
            SCOPED_TRACE(c.stored);
            SingleField field(c.stored, c.bits, swap);
            ConversionFunction converter = nullptr;
            ASSERT_EQ(TypeTreeSafeReader::kNeedsConversion,
                      field.reader->BeginTransfer("value", "Type*", &converter, false));
            // Starts with a valid record, so the null expected afterwards must have been written
            // by the converter. The loop below starts from null for the same reason.
            const TypeRecord* type = transform;
            converter(&type, *field.reader);
            EXPECT_EQ(nullptr, type);
        }
        for (const char* stored : {"SInt16", "UInt16", "int", "unsigned int"})
        {
            SCOPED_TRACE(stored);
            SingleField field(stored, 4, swap);
            ConversionFunction converter = nullptr;
            field.reader->BeginTransfer("value", "Type*", &converter, false);
            const TypeRecord* type = nullptr;
            converter(&type, *field.reader);
            EXPECT_EQ(transform, type);
        }
        // An ID that no type has still yields a record carrying that ID, so the number is not
        // lost. The record is not entered in the registry, where the lookup goes on returning
        // null.
        SingleField unknown("int", 99999, swap);
        ConversionFunction converter = nullptr;
        unknown.reader->BeginTransfer("value", "Type*", &converter, false);
        const TypeRecord* type = nullptr;
        converter(&type, *unknown.reader);
        ASSERT_NE(nullptr, type);
        EXPECT_EQ(99999, type->persistentTypeID);
        EXPECT_EQ(nullptr, GetTypeRegistry().FindTypeByPersistentID(99999));
    }
}

TEST_F(BasicTypeConversionTest, FieldWithoutConversionKeepsItsValue)
{
    const struct
    {
        const char* stored;
        uint64_t bits;
    } cases[] = {{"SInt64", 42}, {"Vector3f", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        SingleField field(c.stored, c.bits, false);
        float value = 9.5f;
        int32_t count = -3;
        field.reader->Transfer(value, "value");
        field.reader->Transfer(count, "value");
        EXPECT_EQ(9.5f, value);
        EXPECT_EQ(-3, count);
        // The field was found by name, so it counts as read even though its value could not be
        // converted.
        EXPECT_TRUE(field.reader->DidReadLastProperty());
    }
}

TEST_F(SafeReaderTest, AnyNonZeroStoredBoolByteReadsAsTrue)
{
    // 0x3F and 0xFF are not valid as the byte of a C++ bool, so the reader has to normalize them
    // and not copy them as they are.
    for (uint64_t byte : {0x00, 0x01, 0x3F, 0xFF})
    {
        SingleField field("bool", byte, false);
        // Starts as the opposite of the expected result, so a read that did nothing would fail for
        // each byte.
        bool value = byte == 0;
        field.reader->Transfer(value, "value");
        EXPECT_EQ(byte != 0, value) << byte;
    }
}

// Stored counts larger than the rest of the object: nothing is sized by them.
struct Counted
{
    EngineString text = "keep";
    dynamic_array<uint32_t> numbers{kMemDefault};
    std::vector<SafeReaderNamed, stl_allocator<SafeReaderNamed>> named;
    dynamic_array<uint8_t> blob{kMemDefault};
    int32_t after = 0;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(text, "text");
        transfer.Align();
        transfer.TransferSTLStyleArray(numbers, "numbers");
        transfer.TransferSTLStyleArray(named, "named");
        // One method serves both directions. When writing, the count is the blob's size and the
        // resize below changes nothing; when reading, the count is replaced by the stored one and
        // the resize makes room for the data.
        uint32_t count = static_cast<uint32_t>(blob.size());
        transfer.TransferTypeless(count, "blob");
        blob.resize_uninitialized(count);
        transfer.TransferTypelessData(count, blob.data());
        transfer.Transfer(after, "after");
    }
};

class CountedObject : public Object
{
public:
    CountedObject() : Object(kMemDefault) {}
    const TypeRecord* GetType() const override { return &s_Type; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override { TransferRoot(*this, transfer); }
    void TransferSafeRead(TypeTreeSafeReader& transfer) override { Transfer(transfer); }
    // Puts the fields immediately under the root, so the text's count is at offset 0 of the
    // object.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { value.Transfer(transfer); }

    static TypeRecord s_Type;
    Counted value;
};
TypeRecord CountedObject::s_Type = MakeType(sizeof(CountedObject));

TEST_F(SafeReaderTest, HostileCountsAllocateNothingAndReportOnce)
{
    // Offsets of the stored counts: text "abcd" (4 + 4), numbers [1] (4 + 4), named [] (4), blob [] (4).
    const struct
    {
        size_t offset;
        const char* field;
    } counts[] = {{0, "text"}, {8, "numbers"}, {16, "named"}, {20, "blob"}};
    for (bool swap : {false, true})
    {
        for (const auto& hostile : counts)
        {
            SCOPED_TRACE(testing::Message() << hostile.field << (swap ? " swapped" : ""));
            CountedObject source;
            source.value.text = "abcd";
            source.value.numbers.push_back(1);
            source.value.after = 12;
            StoredObject stored;
            Store(stored, source, swap);
            // Guards the offsets above: 8 bytes of text, 8 of numbers, 4 each for named and blob,
            // and 4 for after. If the layout changes, this fails before the wrong bytes are
            // overwritten.
            ASSERT_EQ(28u, stored.size);
            // Makes the count 0x7FFFFFFF, or 2147483647, in either byte order: FF FF FF 7F
            // natively and 7F FF FF FF when swapped. It stays positive even when taken as a signed
            // 32-bit number.
            for (size_t i = 0; i < 4; ++i)
                stored.file[kLeadingJunk + hostile.offset + i] = i == (swap ? 0 : 3) ? 0x7F : 0xFF;

            LogCapture log;
            CountedObject read;
            // Removes the default "keep", so that the text starts out empty before its capacity is
            // checked.
            read.value.text.clear();
            EXPECT_FALSE(stored.MakeReader(swap ? TransferFlags::SwapEndianness : 0)->ReadObject(read));
            EXPECT_EQ(1u, log.CountOf(kSafeReaderCorrupted));
            // Fields after the damaged count are still asked for, yet the message must not be
            // repeated for them.
            EXPECT_EQ(1u, log.Count());
            // These limits cover all four cases. When a later count is the damaged one, text and
            // numbers are read normally and may hold their four characters and one element.
            EXPECT_LE(read.value.text.capacity(), 16u);
            EXPECT_LE(read.value.numbers.capacity(), 1u);
            EXPECT_EQ(0u, read.value.named.capacity());
            EXPECT_EQ(0u, read.value.blob.capacity());
        }
    }
}

TEST_F(SafeReaderTest, HostileCountOfASkippedFieldEndsInZeros)
{
    // The new class does not read "named", so its elements are skipped to reach "after".
    CountedObject source;
    source.value.named.push_back({"x", 1});
    source.value.after = 12;
    StoredObject stored;
    Store(stored, source, false);
    // After text "keep" (4 + 4) and the empty numbers (4).
    const size_t namedCount = kLeadingJunk + 12;
    // Gives 0xFFFFFFFF elements, far more than the few bytes left in the object could hold.
    std::memset(&stored.file[namedCount], 0xFF, 4);

    LogCapture log;
    auto reader = stored.MakeReader(0);
    ASSERT_EQ(TypeTreeSafeReader::kMatchesType, reader->BeginTransfer("Base", kClassName, nullptr, true));
    int32_t after = -1;
    reader->Transfer(after, "after");
    reader->EndTransfer();
    // The variable began at -1 and the stored value is 12, so 0 shows that the read took place
    // beyond the end of the range and delivered zeros.
    EXPECT_EQ(0, after);
    EXPECT_TRUE(reader->IsOutOfData());
    EXPECT_EQ(1u, log.CountOf(kSafeReaderCorrupted));
}

TEST_F(SafeReaderTest, TruncatedRangeReadsZerosAndFails)
{
    TripleObject source;
    source.value = {10, 20, 30};
    StoredObject stored;
    Store(stored, source, false);
    // Cuts off c by shortening the range only. Its bytes are still in the file, followed by the
    // junk, so getting 0 and not 30 shows that the reader goes by the size it was given.
    stored.size -= 4;

    LogCapture log;
    auto reader = stored.MakeReader(0);
    Triple read;
    TransferRoot(read, *reader);
    EXPECT_EQ(10, read.a);
    EXPECT_EQ(20, read.b);
    EXPECT_EQ(0, read.c);
    EXPECT_TRUE(reader->IsOutOfData());
    // The fields before the cut are intact; only the read that crosses the end is reported, and
    // once.
    EXPECT_EQ(1u, log.CountOf(kSafeReaderCorrupted));
}
} // namespace
