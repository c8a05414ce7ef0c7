/*
 * Checks the reader of serialized files by writing small files into a temporary folder, opening
 * them and comparing what comes back. Many tests let SerializedFileWriter produce a valid file and
 * then alter single fields; others lay the bytes out by hand, so that the format is pinned down
 * without the writer. The stored objects are samples whose field values follow from a seed, so an
 * expected object is rebuilt from its seed instead of being kept. The class identifier in a file
 * need not match the sample class, because the caller hands ReadObject the object to fill. A log
 * capture has to exist before the call whose messages it counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/AllocatorTotals.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
// A registered class that no remapping touches, so an entry stored under it keeps its identifier
// and resolves to TypeOf::TextAsset. The data stored under it is still that of a sample object.
constexpr int32_t kTextAssetClassID = 49;
// Logged when a stored type tree exceeds the limits on children or depth. The plain header checks
// fail without any message, so this text tells the two kinds of refusal apart.
constexpr char kHeaderInvalid[] = "Fatal error while reading file. Header is invalid!";

// The running layout of a class as the tests see it. Layout 2 adds a field in the middle and layout 3 one at
// the end, as newer builds of the class would.
template <int Layout> class Sample : public Object
{
public:
    // The value array allocates under the label the object was created with.
    explicit Sample(MemLabelIdentifier label) : Object(label), m_Values(label) {}

    // One record per layout, all under the name "Sample". Mismatch messages name the class entry
    // of the file instead, for example 'TextAsset'.
    static const TypeRecord s_Type;
    const TypeRecord* GetType() const override { return &s_Type; }

    // The one description of the stored layout. Writing, plain reading, swapped reading, checked
    // reading and tree generation all run through it, so the order of the calls is the format;
    // moving a line changes the files and the trees together.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Kept so that a test can see which flags ReadObject gave the transfer.
        m_Flags = transfer.GetFlags();
        transfer.Transfer(m_Int, "m_Int");
        // A field in the middle shifts all that follows by 4 bytes. A plain stream reader would
        // misplace m_Float and the rest, so older data can be read into this layout only by
        // matching fields against the stored tree.
        if constexpr (Layout == 2)
            transfer.Transfer(m_Added, "m_Added");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Flag, "m_Flag");
        // The flag takes one byte: after m_Int (4), m_Float (4) and m_Flag (1) the position is 9,
        // and the name has to start at 12. Version 3 trees cannot express this step, which is why
        // the round trip compares fewer fields there.
        transfer.Align();
        transfer.TransferString(m_Name, "m_Name");
        // The name's length varies with the seed, so the array after it needs its own alignment.
        transfer.Align();
        transfer.TransferSTLStyleArray(m_Values, "m_Values");
        transfer.Transfer(m_Long, "m_Long");
        // At the end the extra field shifts nothing. Every earlier field still reads correctly
        // from older data and just the total length differs, by the 4 bytes of the float.
        if constexpr (Layout == 3)
            transfer.Transfer(m_Added, "m_Added");
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    void TransferRead(StreamReader& transfer) override { Transfer(transfer); }
    void TransferSwappedRead(SwappedStreamReader& transfer) override { Transfer(transfer); }
    void TransferSafeRead(TypeTreeSafeReader& transfer) override { Transfer(transfer); }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        // The fields need an enclosing root node, which is what m_SampleTree.Root() later stands
        // on when trees are compared.
        transfer.BeginTransfer("Base", "Sample", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    // Counts instead of clearing. A read through the checked reader is expected to reset the
    // object once, a plain stream read not at all.
    void Reset() override { ++m_ResetCount; }

    // Derives every field from the seed, so equal seeds give equal objects. Seed 2 gives m_Int
    // 1002, m_Added 0.5, m_Float 3.0, m_Flag 0, the name "object xx", the values -7, -5, -3, -1
    // and m_Long 2 * 2^40 + 3.
    void Fill(int seed)
    {
        m_Int = 1000 + seed;
        // Quarters and halves of small integers are exact in a float, so the tests may compare
        // with plain equality.
        m_Added = 0.25f * seed;
        m_Float = 1.5f * seed;
        m_Flag = static_cast<uint8_t>(seed % 2);
        m_Name = ("object " + std::string(static_cast<size_t>(seed), 'x')).c_str(); // lengths that need alignment
        m_Values.clear();
        // The length depends on the seed too, so objects in one file differ in size and a wrong
        // start or size shows up in the fields.
        for (int i = 0; i < seed + 2; ++i)
            m_Values.push_back(i * seed - 7);
        // Sets bits in both 32-bit halves for a non-zero seed, so a reader that swaps or keeps
        // just one half is noticed.
        m_Long = (int64_t(seed) << 40) + 3;
    }

    int32_t m_Int = 0;
    // Starts at a value that Fill does not give for a seed of 0 or more, so a test can tell a
    // field left alone from one that was read.
    float m_Added = -1.0f;
    float m_Float = 0.0f;
    // A byte rather than a bool: the damaged-file test feeds arbitrary stored bytes into every field.
    uint8_t m_Flag = 0;
    EngineString m_Name;
    // Has no default label of its own; the constructor passes one.
    dynamic_array<int32_t> m_Values;
    int64_t m_Long = 0;
    uint32_t m_Flags = 0;
    int m_ResetCount = 0;
};
template <int Layout> const TypeRecord Sample<Layout>::s_Type = MakeTestTypeRecord("Sample", sizeof(Sample<Layout>));

using SampleObject = Sample<1>;
using NewerSampleObject = Sample<2>;
using ExtendedSampleObject = Sample<3>;

// Takes two types so that objects of different layouts can be compared. m_Added is left out
// because not every layout stores it.
template <typename A, typename B> void ExpectSameFields(const A& expected, const B& actual)
{
    EXPECT_EQ(expected.m_Int, actual.m_Int);
    EXPECT_EQ(expected.m_Float, actual.m_Float);
    EXPECT_EQ(expected.m_Flag, actual.m_Flag);
    EXPECT_EQ(expected.m_Name, actual.m_Name);
    // Fatal because the loop below indexes both arrays by the first one's size. It leaves this
    // helper but not the calling test, and m_Long is then not compared.
    ASSERT_EQ(expected.m_Values.size(), actual.m_Values.size());
    for (size_t i = 0; i < expected.m_Values.size(); ++i)
        EXPECT_EQ(expected.m_Values[i], actual.m_Values[i]);
    EXPECT_EQ(expected.m_Long, actual.m_Long);
}

// Lets a unique_ptr own the test objects, which are created directly with VANTO_NEW and must be
// given back through the engine's own call instead of delete.
struct DeleteObject
{
    void operator()(Object* object) const { DeleteUnregisteredObject(object); }
};
template <typename T> using ObjectPtr = std::unique_ptr<T, DeleteObject>;
// A seed of 0 leaves the member defaults in place, which gives a blank object to read into. It is
// therefore not the same as Fill(0), which would set m_Int to 1000 and add two array values.
template <typename T> ObjectPtr<T> MakeObject(int seed = 0)
{
    ObjectPtr<T> object(VANTO_NEW(T, kMemTest)(kMemTest));
    if (seed != 0)
        object->Fill(seed);
    return object;
}

// The destructor of SerializedFile is private. The file starts with a count of 1, so this one
// Release destroys it.
struct ReleaseFile
{
    void operator()(SerializedFile* file) const { file->Release(); }
};
using FilePtr = std::unique_ptr<SerializedFile, ReleaseFile>;

// Carries the file along with the result even when the open failed, so that a test can still ask a
// refused file for its target platform.
struct Opened
{
    int result;
    FilePtr file;
};

// Opens without resource images. The defaults describe a file that starts at byte 0 and may use
// everything up to its end; the offset and size are for a file embedded in a larger one.
Opened Open(const std::string& path, uint32_t options = 0, size_t offset = 0, int64_t size = -1)
{
    // The label has to be kMemSerialization, the one the reader's contract names for the
    // allocation that Release gives back.
    FilePtr file(VANTO_NEW(SerializedFile, kMemSerialization)(kMemSerialization));
    const int result = file->InitializeRead(path.c_str(), nullptr, 7168, options, offset, size);
    return {result, std::move(file)};
}

// Truncates, so one name can be reused for case after case without bytes of a longer predecessor
// remaining. The stream closes on return, so the bytes are written out before the next Open.
void WriteBytes(const std::string& path, const dynamic_array<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// For the four 32-bit header fields, which are big-endian whatever the byte-order byte says about
// the rest. The array must already hold at + 4 bytes. The value 0x00FFFFFF becomes 00 FF FF FF.
void PutBigEndian32(dynamic_array<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<uint8_t>(value);
}

// Copies the value as the host holds it, which is little-endian on a little-endian host. It
// patches metadata fields, so it belongs to files written with bigEndian false.
void PutLittleEndian32(dynamic_array<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

// Builds metadata byte by byte, for layouts the tests pin down independently of the writer.
class ByteBuilder
{
public:
    // Appends exactly sizeof(T) bytes without padding. Callers therefore spell out the type:
    // Put<int16_t>(49) adds 2 bytes, where a deduced int would add 4 and shift everything after
    // it.
    template <typename T> ByteBuilder& Put(T value)
    {
        // The old size is taken before growing, and the address after it, since growing may move
        // the storage.
        const size_t at = m_Bytes.size();
        m_Bytes.resize_uninitialized(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
        return *this;
    }
    // Includes the terminating zero, so "user" takes 5 bytes and an empty text takes 1.
    ByteBuilder& Text(const char* text)
    {
        const size_t length = std::strlen(text) + 1;
        const size_t at = m_Bytes.size();
        m_Bytes.resize_uninitialized(at + length);
        std::memcpy(m_Bytes.data() + at, text, length);
        return *this;
    }
    ByteBuilder& Fill(size_t count, uint8_t value)
    {
        for (size_t i = 0; i < count; ++i)
            m_Bytes.push_back(value);
        return *this;
    }
    // Counts from the start of the metadata, not of the file. The outer remainder turns a full 4
    // into 0: at size 38 two bytes are added, at size 40 none.
    ByteBuilder& AlignTo4() { return Fill((4 - m_Bytes.size() % 4) % 4, 0); }
    size_t Size() const { return m_Bytes.size(); }
    // Gives the storage itself, not a copy, so the builder has to outlive its use.
    dynamic_array<uint8_t>& Bytes() { return m_Bytes; }

private:
    dynamic_array<uint8_t> m_Bytes{kMemTest};
};

// A header for metadata-first files (9 and above) followed by the metadata and data.
dynamic_array<uint8_t> MetadataFirstFile(int version, ByteBuilder& metadata, const dynamic_array<uint8_t>& data)
{
    dynamic_array<uint8_t> file(kMemTest);
    // The data follows the metadata directly, without alignment between them: 20 header bytes,
    // then the metadata, then the data.
    const size_t dataOffset = 20 + metadata.Size();
    // The zero fill also sets byte 16, the byte-order byte, to little-endian, which is why the
    // builder may write host-order values on a little-endian host.
    file.resize_initialized(dataOffset + data.size(), 0);
    std::memcpy(file.data() + 20, metadata.Bytes().data(), metadata.Size());
    // An empty array may have no storage, and memcpy must not be given a null pointer even for 0
    // bytes.
    if (!data.empty())
        std::memcpy(file.data() + dataOffset, data.data(), data.size());
    // The header holds, in this order, metadata size, file size, format version and data offset.
    // HeaderChecksDecideTheResult alters the same fields at 0, 4, 8 and 12.
    PutBigEndian32(file, 0, static_cast<uint32_t>(metadata.Size()));
    PutBigEndian32(file, 4, static_cast<uint32_t>(file.size()));
    PutBigEndian32(file, 8, static_cast<uint32_t>(version));
    PutBigEndian32(file, 12, static_cast<uint32_t>(dataOffset));
    return file;
}

// Gives each test its own folder and two stored layouts, the basic one and the one with a field
// added in the middle. GoogleTest builds a new fixture for every test, so files of the same name
// in different tests belong to different fixtures.
class SerializedFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the tests look up registered classes such as TypeOf::TextAsset, and
        // those look-ups need the registry to be filled.
        EnsureAllTypesInitialized();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder.
        ASSERT_TRUE(m_Folder.Create("serializedfile"));
        ObjectPtr<SampleObject> sample = MakeObject<SampleObject>(1);
        // One tree serves objects of every seed, because it describes the fields and not their
        // values or array lengths.
        GenerateTypeTree(*sample, m_SampleTree, 0);
        ObjectPtr<NewerSampleObject> newer = MakeObject<NewerSampleObject>(1);
        GenerateTypeTree(*newer, m_NewerTree, 0);
    }

    std::string PathOf(const std::string& name) const { return m_Folder.GetPath() + "/" + name; }

    // Describes a class entry that claims classID but stores the sample layout unless another tree
    // is given. It points at the tree without copying it, so a tree passed in has to stay alive as
    // long as the description is used.
    SerializedFileWriter::Type SampleType(int32_t classID, const TypeTree* tree = nullptr) const
    {
        SerializedFileWriter::Type type;
        type.classID = classID;
        type.tree = tree != nullptr ? tree : &m_SampleTree;
        type.oldTypeHash[0] = 0x1234;
        return type;
    }

    // Three sample objects under path identifiers 1, 2 and 5.
    std::string WriteSampleFile(const std::string& name, int version, bool bigEndian, bool typeTrees = true,
                                int32_t classID = kTextAssetClassID)
    {
        SerializedFileWriter writer(version, bigEndian);
        writer.SetHasTypeTrees(typeTrees);
        // The class identifier is free to choose, so the same sample bytes can be stored as a
        // builtin class or as a scripted behaviour (114).
        const uint32_t type = writer.AddType(SampleType(classID));
        for (int64_t pathID : {1, 2, 5})
        {
            // The path identifier doubles as the seed, so a test that reads object 5 compares it
            // with MakeObject(5). Identifiers 3 and 4 are left out as a gap for negative look-ups.
            ObjectPtr<SampleObject> object = MakeObject<SampleObject>(static_cast<int>(pathID));
            writer.AddObject(pathID, type, *object);
        }
        const std::string path = PathOf(name);
        // Not the fatal form, which cannot be used in a function that returns a value.
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        return path;
    }

    dynamic_array<uint8_t> ReadFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        dynamic_array<uint8_t> result(kMemTest);
        result.assign(reinterpret_cast<const uint8_t*>(bytes.data()),
                      reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
        return result;
    }

    // Declared before the trees; SetUp creates the folder on disk, and PathOf is meaningful only
    // after that.
    TemporaryFolder m_Folder;
    TypeTree m_SampleTree{kMemTest};
    TypeTree m_NewerTree{kMemTest};
};

// One parameter of the round-trip test: a format version together with a byte order.
struct FormatCase
{
    int version;
    bool bigEndian;
};

// Joins the fixture with a parameter, so the round trip has the same folder and trees as the other
// tests.
class SerializedFileFormatTest : public SerializedFileTest, public testing::WithParamInterface<FormatCase>
{
};

// GoogleTest wants unique names of letters, digits and underscores. Version 17 in big-endian order
// becomes "Version17BigEndian".
std::string FormatCaseName(const testing::TestParamInfo<FormatCase>& info)
{
    return "Version" + std::to_string(info.param.version) + (info.param.bigEndian ? "BigEndian" : "LittleEndian");
}

std::vector<FormatCase> AllFormats()
{
    std::vector<FormatCase> cases;
    // Starts at 2 because version 1 is refused as invalid, and runs up to the reader's own limit,
    // so raising that limit adds cases by itself. With a limit of 17 that makes 16 versions in 2
    // byte orders, 32 cases.
    for (int version = 2; version <= SerializedFile::kMaxSupportedFormatVersion; ++version)
        for (bool bigEndian : {false, true})
            cases.push_back({version, bigEndian});
    return cases;
}
} // namespace

// Every format version the reader accepts, in both byte orders: the objects read back as written, and a
// big-endian file reads the same objects and type trees as its little-endian twin.
TEST_P(SerializedFileFormatTest, ObjectsAndTablesRoundTrip)
{
    const FormatCase format = GetParam();
    SerializedFileWriter writer(format.version, format.bigEndian);
    const uint32_t type = writer.AddType(SampleType(kTextAssetClassID));
    for (int64_t pathID : {1, 2, 5})
    {
        ObjectPtr<SampleObject> object = MakeObject<SampleObject>(static_cast<int>(pathID));
        writer.AddObject(pathID, type, *object);
    }
    const uint32_t guid[4] = {1, 2, 3, 4};
    writer.AddExternalReference("sharedassets0.assets", guid, 3);
    const std::string path = PathOf("roundtrip");
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));

    // Starts before the open, so messages from reading the metadata count as well as those from
    // reading objects.
    LogCapture log;
    Opened opened = Open(path);
    ASSERT_EQ(0, opened.result);
    SerializedFile& file = *opened.file;
    // The file's order is compared with the host's, so this equality holds on a little-endian
    // host.
    EXPECT_EQ(format.bigEndian, file.ShouldSwapEndian());
    EXPECT_TRUE(file.HasTypeTrees());
    EXPECT_EQ(5, file.GetHighestPathID());
    EXPECT_TRUE(file.HasObject(2));
    // Identifier 3 lies inside the range 1 to 5 but in its gap, so comparing against the highest
    // identifier alone would not be enough.
    EXPECT_FALSE(file.HasObject(3));
    EXPECT_EQ(&TypeOf::TextAsset, file.GetTypeOfObject(5));
    ASSERT_EQ(1u, file.GetExternalReferences().size());
    EXPECT_EQ("sharedassets0.assets", file.GetExternalReferences()[0].pathName);
    // For versions below 5 just the path name of an external reference is compared, not its type
    // and guid.
    if (format.version >= 5)
    {
        EXPECT_EQ(3, file.GetExternalReferences()[0].type);
        EXPECT_EQ(0, std::memcmp(guid, file.GetExternalReferences()[0].guid, sizeof(guid)));
    }
    ASSERT_EQ(1u, file.GetTypes().size());
    ASSERT_NE(nullptr, file.GetTypes()[0].m_OldType);
    // The tree of a version 3 file comes back without its meta flags and so cannot equal the one
    // it was written from.
    if (format.version != 3)
    {
        EXPECT_TRUE(IsTypeTreeEqual(m_SampleTree.Root(), file.GetTypes()[0].m_OldType->Root()));
    }

    for (int64_t pathID : {1, 2, 5})
    {
        ObjectPtr<SampleObject> expected = MakeObject<SampleObject>(static_cast<int>(pathID));
        ObjectPtr<SampleObject> actual = MakeObject<SampleObject>();
        const TypeTree* stored = nullptr;
        bool usedTypeTree = true;
        file.ReadObject(pathID, SerializedFile::kReadOnMainThread, true, &stored, &usedTypeTree, *actual);
        // The value identifies the object in the messages of the expectations below, since the
        // loop runs the same checks three times.
        SCOPED_TRACE(pathID);
        if (format.version == 3)
        {
            // Version 3 trees carry no meta flags, so the checked reader cannot know of the alignment after
            // m_Flag: only the fields before it are placed as written.
            EXPECT_TRUE(usedTypeTree);
            // These three fields take 9 bytes with no alignment before or between them, so they
            // sit where the tree without flags places them.
            EXPECT_EQ(expected->m_Int, actual->m_Int);
            EXPECT_EQ(expected->m_Float, actual->m_Float);
            EXPECT_EQ(expected->m_Flag, actual->m_Flag);
        }
        else
            ExpectSameFields(*expected, *actual);
        // Compares addresses: the caller gets the tree of the class entry itself, which belongs to
        // the file and must not be used after the file is released.
        EXPECT_EQ(file.GetTypes()[0].m_OldType, stored);
        // The read was asked to make the object persistent;
        // ReadingAnIdentifierNotStoredDoesNothing shows that a failed look-up does not.
        EXPECT_TRUE(actual->IsPersistent());
    }
    if (format.version != 3)
    {
        // GoogleTest evaluates the streamed part only when the expectation fails, so the first
        // message is not touched while the list is empty.
        EXPECT_EQ(0u, log.Count()) << log.Messages()[0].text;
    }
}

// The name function turns each case into a readable test name, so one version and byte order can
// be run alone.
INSTANTIATE_TEST_SUITE_P(AllVersions, SerializedFileFormatTest, testing::ValuesIn(AllFormats()), FormatCaseName);

TEST_F(SerializedFileTest, BigEndianFileIsTheByteSwappedTwin)
{
    const dynamic_array<uint8_t> little = ReadFile(WriteSampleFile("little", 17, false));
    const dynamic_array<uint8_t> big = ReadFile(WriteSampleFile("big", 17, true));
    ASSERT_EQ(little.size(), big.size());
    // Byte 16 of the header names the byte order, 0 for little-endian and 1 for big-endian.
    EXPECT_EQ(0, little[16]);
    EXPECT_EQ(1, big[16]);
    // Compares what follows the 20 header bytes. Equal sizes with different content show that the
    // flag changes the body and not just the order byte.
    EXPECT_NE(0, std::memcmp(little.data() + 20, big.data() + 20, little.size() - 20));
}

namespace
{
// One altered header field and the result the open must give. The version picks the base file, 17
// or else 8, not the number written into the header.
struct HeaderCase
{
    const char* name;
    int version;
    size_t field; // header byte offset of the altered 32-bit field, or SIZE_MAX for none
    uint32_t value;
    // The return value of InitializeRead: 0 opened, 1 newer than this build reads, -1 any other
    // failure.
    int expected;
};
} // namespace

// Header checks, each applied to an otherwise valid file.
TEST_F(SerializedFileTest, HeaderChecksDecideTheResult)
{
    // The first row rewrites the version with its own value, as a control that patching alone
    // breaks nothing. 0x00FFFFFF is about 16.7 million, far beyond these small files without being
    // the all-ones value, so it tests the range comparison and not a check for one special number.
    const HeaderCase cases[] = {
        {"version 17 reads", 17, 8, 17, 0},
        {"version 18 is newer", 17, 8, 18, 1},
        {"version above 18 is newer", 17, 8, 0x7FFFFFFF, 1},
        {"version 1 is invalid", 17, 8, 1, -1},
        {"metadata size all ones", 17, 0, 0xFFFFFFFF, -1},
        {"metadata past the file", 17, 0, 0x00FFFFFF, -1},
        {"data offset past the file", 17, 12, 0x00FFFFFF, -1},
        {"file size 0", 17, 4, 0, -1},
        {"file size all ones", 17, 4, 0xFFFFFFFF, -1},
        {"file size past the available bytes", 17, 4, 0x00FFFFFF, -1},
        {"old metadata size 0", 8, 0, 0, -1},
        {"old metadata larger than the file", 8, 0, 0x00FFFFFF, -1},
        {"old file size past the available bytes", 8, 4, 0x00FFFFFF, -1},
    };
    // The base files are written once, and each case patches a new copy, so alterations do not add
    // up. Version 8 is needed beside 17 because old files keep their metadata at the end.
    const std::string path17 = WriteSampleFile("header17", 17, false);
    const std::string path8 = WriteSampleFile("header8", 8, false);
    for (const HeaderCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        dynamic_array<uint8_t> bytes = ReadFile(test.version == 17 ? path17 : path8);
        PutBigEndian32(bytes, test.field, test.value);
        const std::string path = PathOf("altered");
        WriteBytes(path, bytes);
        LogCapture log;
        EXPECT_EQ(test.expected, Open(path).result);
        // A refused header is reported through the result alone; logging here would add messages
        // that callers do not expect.
        EXPECT_EQ(0u, log.Count());
    }
}

TEST_F(SerializedFileTest, ByteOrderByteMustBeZeroOrOne)
{
    dynamic_array<uint8_t> bytes = ReadFile(WriteSampleFile("order", 17, false));
    // Any value besides 0 and 1 is an error, not a synonym for big-endian.
    bytes[16] = 2;
    WriteBytes(PathOf("order2"), bytes);
    EXPECT_EQ(-1, Open(PathOf("order2")).result);
}

TEST_F(SerializedFileTest, FewerThanTwentyBytesFail)
{
    dynamic_array<uint8_t> bytes = ReadFile(WriteSampleFile("short", 17, false));
    // One byte short of the 20-byte header, the largest size that cannot hold one.
    bytes.resize_uninitialized(19);
    WriteBytes(PathOf("short19"), bytes);
    EXPECT_EQ(-1, Open(PathOf("short19")).result);
    // A file that does not exist gives the same result as one that is too short.
    EXPECT_EQ(-1, Open(PathOf("missing")).result);
}

// A serialized file inside a larger file: the open gives its start and the bytes it may use.
TEST_F(SerializedFileTest, FileAtAnOffsetInsideALargerFile)
{
    // Positions inside the embedded file count from its own start, so the reader has to add 64 to
    // each. If it did not, it would read the 0xAB filler as a header.
    const dynamic_array<uint8_t> inner = ReadFile(WriteSampleFile("inner", 17, false));
    dynamic_array<uint8_t> outer(kMemTest);
    outer.resize_initialized(64, 0xAB);
    for (uint8_t byte : inner)
        outer.push_back(byte);
    // Bytes behind the embedded file make its end differ from the end of the file on disk.
    outer.resize_initialized(outer.size() + 32, 0xCD);
    const std::string path = PathOf("outer");
    WriteBytes(path, outer);

    Opened opened = Open(path, 0, 64, static_cast<int64_t>(inner.size()));
    ASSERT_EQ(0, opened.result);
    ObjectPtr<SampleObject> actual = MakeObject<SampleObject>();
    // Both out-parameters may be null when the caller does not want the tree or the kind of
    // reader.
    opened.file->ReadObject(2, SerializedFile::kReadOnMainThread, false, nullptr, nullptr, *actual);
    ExpectSameFields(*MakeObject<SampleObject>(2), *actual);

    // The outer file still holds the missing byte, so the refusal comes from the size argument:
    // the header states one byte more than the caller allows.
    EXPECT_EQ(-1, Open(path, 0, 64, static_cast<int64_t>(inner.size()) - 1).result);
}

namespace
{
// A version 8 file of exactly 1000 bytes whose last 100 bytes are the metadata: the byte-order byte at 900,
// the metadata proper at 901 to 999; one object of `objectSize` bytes starting at 880.
dynamic_array<uint8_t> OldFileWithMetadataAtTheEnd(uint32_t objectSize)
{
    // Composes the metadata by hand because a test needs to know exact positions: the object's end
    // has to meet the metadata's start at byte 900.
    ByteBuilder metadata;
    metadata.Text(kEngineVersionText).Put<int32_t>(9).Put<uint32_t>(1);
    // Class entry 49 with a recursive tree of only its root.
    metadata.Put<int32_t>(kTextAssetClassID).Text("TextAsset").Text("Base");
    metadata.Put<int32_t>(-1).Put<int32_t>(0).Put<int32_t>(0).Put<int32_t>(1).Put<uint32_t>(0x8000).Put<uint32_t>(0);
    metadata.Put<uint32_t>(0);
    // One object: identifier 7 in 32 bits, its start at 880, then the size that the caller varies.
    metadata.Put<uint32_t>(1).Put<int32_t>(7).Put<uint32_t>(880).Put<uint32_t>(objectSize);
    // The class is stored twice, in 32 and in 16 bits, followed by another 16-bit field. The
    // widths matter, since the reader walks these fields without separators.
    metadata.Put<int32_t>(kTextAssetClassID).Put<int16_t>(kTextAssetClassID).Put<int16_t>(0);
    metadata.Put<uint32_t>(0);
    metadata.Text("user");
    // The text and fields have to fit into 99 bytes, because the fill below subtracts the size
    // from 99 without a sign; the length of the engine version text counts towards it.
    EXPECT_LE(metadata.Size(), 99u);
    metadata.Fill(99 - metadata.Size(), 0);

    dynamic_array<uint8_t> file(kMemTest);
    // A non-zero filler outside header and metadata, so bytes read from a wrong place do not pass
    // as zeros.
    file.resize_initialized(1000, 0x5A);
    // The metadata size of 100 includes the byte-order byte. The reader finds the metadata by
    // going back from the end: 1000 - 100 = 900.
    PutBigEndian32(file, 0, 100);
    PutBigEndian32(file, 4, 1000);
    PutBigEndian32(file, 8, 8);
    PutBigEndian32(file, 12, 0);
    file[900] = 0;
    // Starts one byte after the order byte and ends exactly at the file's end: 901 + 99 = 1000.
    std::memcpy(file.data() + 901, metadata.Bytes().data(), 99);
    return file;
}
} // namespace

TEST_F(SerializedFileTest, OldVersionKeepsItsMetadataAtTheEnd)
{
    // The object's last byte is 899, directly before the order byte at 900: 880 + 20 = 900.
    WriteBytes(PathOf("v8"), OldFileWithMetadataAtTheEnd(20));
    Opened opened = Open(PathOf("v8"));
    ASSERT_EQ(0, opened.result);
    ASSERT_EQ(1u, opened.file->GetObjects().size());
    const SerializedObjectEntry& object = opened.file->GetObjects()[0];
    EXPECT_EQ(7, object.pathID);
    EXPECT_EQ(880u, object.byteStart) << "the data offset of an old file counts as 0";
    EXPECT_EQ(20u, object.byteSize);

    // One byte more gives 880 + 21 = 901, which overlaps the metadata although it is still well
    // inside the file.
    WriteBytes(PathOf("v8past"), OldFileWithMetadataAtTheEnd(21));
    EXPECT_EQ(-1, Open(PathOf("v8past")).result) << "object data must end before the metadata";
}

namespace
{
// Version 15 pads an object entry to a multiple of 4 from the metadata start before its 64-bit identifier;
// version 13 stores a 32-bit identifier unpadded. Here the object entry begins at metadata position 38.
dynamic_array<uint8_t> PaddingFile(int version, int64_t pathID)
{
    // Positions add up as 5 (text) + 4 + 1 = 10, + 4 + 4 + 16 = 34, + 4 for the object count = 38.
    // Version 13 has another 4-byte field in the entry, which makes 42. Neither is a multiple of
    // 4, so padding makes a difference in both.
    ByteBuilder metadata;
    // Without type trees the version text is checked once there are objects. The text behind the
    // line break is compared with kSerializedFileBuildRevision, so "ab\n2" is accepted whatever
    // the engine version is.
    metadata.Text("ab\n2").Put<int32_t>(9).Put<uint8_t>(0);
    metadata.Put<uint32_t>(1).Put<int32_t>(kTextAssetClassID).Fill(16, 0);
    if (version <= 13)
        metadata.Put<uint32_t>(0);
    metadata.Put<uint32_t>(1);
    if (version >= 14)
    {
        EXPECT_EQ(38u, metadata.Size());
        // Goes from 38 to 40. The padding is 0xEE and not 0, so a reader that does not skip it
        // gets a wrong identifier instead of one that happens to look plausible.
        metadata.Fill(2, 0xEE).Put<int64_t>(pathID);
    }
    else
    {
        EXPECT_EQ(42u, metadata.Size());
        // Stays at 42. A reader that padded here would start at 44 and take half of the identifier
        // together with half of the next field.
        metadata.Put<int32_t>(static_cast<int32_t>(pathID));
    }
    // Start 0 and size 4 match the 4 data bytes added at the end.
    metadata.Put<uint32_t>(0).Put<uint32_t>(4).Put<int32_t>(kTextAssetClassID).Put<int16_t>(kTextAssetClassID);
    metadata.Put<int16_t>(-1);
    // Version 15 stores one more byte per object than version 13; leaving it out would shift the
    // counts that follow.
    if (version == 15)
        metadata.Put<uint8_t>(0);
    metadata.Put<uint32_t>(0).Put<uint32_t>(0).Text("");
    dynamic_array<uint8_t> data(kMemTest);
    data.resize_initialized(4, 0);
    return MetadataFirstFile(version, metadata, data);
}
} // namespace

TEST_F(SerializedFileTest, ObjectIdentifierPaddingFollowsTheVersion)
{
    // An identifier that needs more than 32 bits shows that the whole 64-bit field is read.
    WriteBytes(PathOf("v15"), PaddingFile(15, 0x1122334455LL));
    Opened v15 = Open(PathOf("v15"));
    ASSERT_EQ(0, v15.result);
    EXPECT_TRUE(v15.file->HasObject(0x1122334455LL));

    // Without sign extension the stored -9 would become 4294967287, and the look-up would miss it.
    WriteBytes(PathOf("v13"), PaddingFile(13, -9));
    Opened v13 = Open(PathOf("v13"));
    ASSERT_EQ(0, v13.result);
    EXPECT_TRUE(v13.file->HasObject(-9)) << "32-bit identifiers are sign-extended";
}

namespace
{
// A stored class identifier, the one the reader must report for it, and the registered record of
// the latter; null where the new identifier has no registered class.
struct RemapCase
{
    int32_t stored;
    int32_t expected;
    const TypeRecord* record;
};
} // namespace

TEST_F(SerializedFileTest, DeprecatedClassesAreRemapped)
{
    // The last row is a class that is not deprecated, to show that the remapping leaves others
    // alone. The row before it is remapped although the result is not registered, so the two steps
    // do not depend on each other.
    const RemapCase cases[] = {
        {241, 240, &TypeOf::AudioMixer},
        {243, 273, &TypeOf::AudioMixerGroup},
        {245, 272, &TypeOf::AudioMixerSnapshot},
        {1012, 1011, nullptr},
        {kTextAssetClassID, kTextAssetClassID, &TypeOf::TextAsset},
    };
    // The two versions differ in how an object names its class entry: by stored identifier in 15,
    // by index from 16 on. The remapping has to work after either.
    for (int version : {15, 17})
    {
        for (const RemapCase& test : cases)
        {
            SCOPED_TRACE(testing::Message() << "version " << version << " class " << test.stored);
            SerializedFileWriter writer(version, false);
            const uint32_t type = writer.AddType(SampleType(test.stored));
            ObjectPtr<SampleObject> object = MakeObject<SampleObject>(3);
            writer.AddObject(4, type, *object);
            writer.AddObject(6, type, *object);
            ASSERT_TRUE(writer.WriteToFile(PathOf("remap").c_str()));

            Opened opened = Open(PathOf("remap"));
            ASSERT_EQ(0, opened.result);
            int32_t classID = 0;
            LocalSerializedObjectIdentifier script;
            // Starts as a different label than the one expected, so the check below proves that
            // the call wrote it.
            MemLabelIdentifier label = kMemDefault;
            ASSERT_TRUE(opened.file->GetObjectInfo(4, classID, script, label));
            EXPECT_EQ(test.expected, classID);
            EXPECT_EQ(test.record, opened.file->GetTypeOfObject(6));
            EXPECT_EQ(kMemBaseObject, label);
            EXPECT_EQ((LocalSerializedObjectIdentifier{-1, 0}), script);
            // Both objects share one derived entry, which keeps the stored tree for checked reading.
            const size_t expectedTypes = test.stored == test.expected ? 1u : 2u;
            // The original entry stays in the list beside the derived one, which makes 2. Deriving
            // one for each object would give 3.
            EXPECT_EQ(expectedTypes, opened.file->GetTypes().size());
            ObjectPtr<SampleObject> actual = MakeObject<SampleObject>();
            const TypeTree* stored = nullptr;
            opened.file->ReadObject(6, SerializedFile::kReadOnMainThread, false, &stored, nullptr, *actual);
            // A remapped object still needs the tree it was stored with, since its bytes are in
            // the old class's layout.
            EXPECT_NE(nullptr, stored);
            ExpectSameFields(*object, *actual);
        }
    }
}

namespace
{
// The external file a script reference points to, the script's identifier in it, and the class the
// behaviour must end up with.
struct TerrainCase
{
    const char* path;
    uint32_t guid[4];
    int64_t scriptPathID;
    int32_t expected;
};
} // namespace

// A scripted behaviour whose script is local identifier 12000 of the built-in default resources reads as
// a Terrain.
TEST_F(SerializedFileTest, BuiltinTerrainScriptBecomesTerrain)
{
    // Either the path or the guid identifies the built-in file: row 1 matches by path alone, row 2
    // by guid alone. Row 3 matches both but names another script. Row 4 differs in letter case and
    // has a foreign guid, so it stays 114: the path is compared exactly.
    const TerrainCase cases[] = {
        {"library/vanto default resources", {9, 9, 9, 9}, 12000, 218},
        {"elsewhere", {0, 0, 14, 0}, 12000, 218},
        {"library/vanto default resources", {0, 0, 14, 0}, 12001, 114},
        {"Library/Vanto Default Resources", {9, 9, 9, 9}, 12000, 114},
    };
    for (const TerrainCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.path << " " << test.scriptPathID);
        SerializedFileWriter writer(17, false);
        SerializedFileWriter::Type scripted = SampleType(114);
        scripted.scriptIndex = 0;
        const uint32_t type = writer.AddType(scripted);
        // File index 1 is the first external reference, the one added in the next statement; 0
        // would mean the file itself.
        writer.AddScriptReference(1, test.scriptPathID);
        writer.AddExternalReference(test.path, test.guid, 0);
        ObjectPtr<SampleObject> object = MakeObject<SampleObject>(2);
        writer.AddObject(10, type, *object);
        ASSERT_TRUE(writer.WriteToFile(PathOf("terrain").c_str()));

        Opened opened = Open(PathOf("terrain"));
        ASSERT_EQ(0, opened.result);
        int32_t classID = 0;
        LocalSerializedObjectIdentifier script;
        MemLabelIdentifier label = kMemDefault;
        ASSERT_TRUE(opened.file->GetObjectInfo(10, classID, script, label));
        EXPECT_EQ(test.expected, classID);
        // Once the object is a Terrain it no longer has a script, so the entry reports {-1, 0}.
        // The others keep the stored reference.
        const LocalSerializedObjectIdentifier expectedScript =
            test.expected == 218 ? LocalSerializedObjectIdentifier{-1, 0}
                                 : LocalSerializedObjectIdentifier{1, test.scriptPathID};
        EXPECT_EQ(expectedScript, script);
    }
}

// Version 10 files do not store a behaviour's script index: it is read from the object's own m_Script
// through the class entry's stored tree.
TEST_F(SerializedFileTest, OldBehaviourScriptIsExtractedFromItsData)
{
    // Describes just the fields up to m_Script. The reader has to compute that field's position
    // from the tree, and so has to respect sizes and alignment on the way.
    TypeTree behaviour(kMemTest);
    behaviour.Init();
    behaviour.SetString(behaviour.GetNodes()[0].m_TypeStrOffset, "NovaBehaviour");
    behaviour.SetString(behaviour.GetNodes()[0].m_NameStrOffset, "Base");
    struct Field
    {
        const char* name;
        int32_t size;
        uint32_t flags;
    };
    // The sizes put m_Script at byte 12: 8 for the first field, 1 for the second, and the
    // alignment that its flag asks for moves 9 up to 12.
    for (const Field& field : {Field{"m_GameObject", 8, 0}, Field{"m_Enabled", 1, 0x4000}, Field{"m_Script", 8, 0}})
    {
        const TypeTreeIterator child = behaviour.AddChild(behaviour.Root());
        // Looked up anew for each child and only after AddChild, since adding a node may move the
        // node array and leave an older reference dangling.
        TypeTreeNode& node = behaviour.GetNodes()[child.GetPosition()];
        behaviour.SetString(node.m_TypeStrOffset, "PPtr<Object>");
        behaviour.SetString(node.m_NameStrOffset, field.name);
        node.m_ByteSize = field.size;
        node.m_MetaFlag = field.flags;
    }

    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        // Version 10 has no script index to read, so the table checked below is built by the
        // reader while opening.
        SerializedFileWriter writer(10, bigEndian);
        SerializedFileWriter::Type scripted;
        scripted.classID = 114;
        scripted.tree = &behaviour;
        const uint32_t type = writer.AddType(scripted);
        const uint32_t guid[4] = {};
        writer.AddExternalReference("library/vanto default resources", guid, 0);
        // m_GameObject (8), m_Enabled (1) aligned to 4, then m_Script {file 1, path 12000 or 33}.
        for (int32_t scriptPathID : {33, 12000, 33})
        {
            uint32_t data[5] = {0, 0, 1, 1, static_cast<uint32_t>(scriptPathID)};
            // These bytes go into the file as given, so the test brings them into file order
            // itself. Swapping whole words moves the m_Enabled byte within its word, which does
            // not matter here because the test looks at m_Script alone.
            if (bigEndian)
                for (uint32_t& word : data)
                    word = SwapBytes(word);
            // The count before adding keeps the identifiers distinct: 33 + 0 = 33, 12000 + 1 =
            // 12001 and 33 + 2 = 35. The look-ups below use these three.
            writer.AddObject(scriptPathID + static_cast<int64_t>(writer.GetObjectCount()), type, data, sizeof(data));
        }
        ASSERT_TRUE(writer.WriteToFile(PathOf("v10").c_str()));

        Opened opened = Open(PathOf("v10"));
        ASSERT_EQ(0, opened.result);
        ASSERT_EQ(2u, opened.file->GetScriptTable().size()) << "equal references share one script entry";
        EXPECT_EQ((LocalSerializedObjectIdentifier{1, 33}), opened.file->GetScriptTable()[0]);
        int32_t classID = 0;
        LocalSerializedObjectIdentifier script;
        MemLabelIdentifier label = kMemDefault;
        ASSERT_TRUE(opened.file->GetObjectInfo(33, classID, script, label));
        EXPECT_EQ(114, classID);
        EXPECT_EQ((LocalSerializedObjectIdentifier{1, 33}), script);
        ASSERT_TRUE(opened.file->GetObjectInfo(12001, classID, script, label));
        // The script was extracted before the terrain rule was applied, so old files get the same
        // treatment as those that store the index.
        EXPECT_EQ(218, classID);
        ASSERT_TRUE(opened.file->GetObjectInfo(35, classID, script, label));
        EXPECT_EQ(114, classID);
    }
}

TEST_F(SerializedFileTest, ScriptExtractionFailureFailsTheOpen)
{
    // A tree with a single child under the root, which is first no script field at all and then
    // one that the data is too short for.
    TypeTree noScript(kMemTest);
    noScript.Init();
    const TypeTreeIterator child = noScript.AddChild(noScript.Root());
    noScript.SetString(noScript.GetNodes()[child.GetPosition()].m_NameStrOffset, "m_GameObject");
    noScript.GetNodes()[child.GetPosition()].m_ByteSize = 8;

    // The order matters: the pass with 4 bytes renames the shared tree's child for good, so the
    // pass without an m_Script field has to come first.
    for (uint32_t objectSize : {16u, 4u})
    {
        SerializedFileWriter writer(9, false);
        SerializedFileWriter::Type scripted;
        scripted.classID = 114;
        scripted.tree = &noScript;
        if (objectSize == 4u)
        {
            // m_Script present but past the object's 4 stored bytes.
            noScript.SetString(noScript.GetNodes()[child.GetPosition()].m_NameStrOffset, "m_Script");
            noScript.GetNodes()[child.GetPosition()].m_ByteSize = 0;
        }
        const uint32_t type = writer.AddType(scripted);
        const uint8_t data[16] = {};
        writer.AddObject(1, type, data, objectSize);
        ASSERT_TRUE(writer.WriteToFile(PathOf("noscript").c_str()));
        LogCapture log;
        EXPECT_EQ(-1, Open(PathOf("noscript")).result);
        // Exactly one message per failed open; the result alone would not tell this failure from a
        // damaged header.
        EXPECT_EQ(1u, log.CountOf("Script extraction failure"));
    }
}

TEST_F(SerializedFileTest, RecursiveTreeLimits)
{
    // Version 11 stores trees in the recursive form. A node at level 50 is the 51st level counting the root.
    struct LimitCase
    {
        // Direct children of the root. The chain that makes up the depth hangs below the first of
        // them.
        int children;
        int depth; // level of the deepest node
        int expected;
    };
    // Each limit is tested on both sides: 5000 children pass and 5001 fail, level 49 passes and
    // level 50 fails.
    for (const LimitCase& test :
         {LimitCase{5000, 1, 0}, LimitCase{5001, 1, -1}, LimitCase{1, 49, 0}, LimitCase{1, 50, -1}})
    {
        SCOPED_TRACE(testing::Message() << test.children << " children, depth " << test.depth);
        TypeTree tree(kMemTest);
        tree.Init();
        for (int i = 0; i < test.children; ++i)
            tree.AddChild(tree.Root());
        // Already at level 1, so a depth of 1 adds nothing. For a depth of 49 the loop adds 48
        // nodes, each below the last.
        TypeTreeIterator deepest = tree.Root().FirstChild();
        for (int level = 2; level <= test.depth; ++level)
            deepest = tree.AddChild(deepest);
        for (TypeTreeNode& node : tree.GetNodes())
            node.m_ByteSize = 0;

        SerializedFileWriter writer(11, false);
        SerializedFileWriter::Type type;
        type.classID = kTextAssetClassID;
        type.tree = &tree;
        // No object is needed: the trees are read and checked while the file is opened, not at the
        // first read.
        writer.AddType(type);
        ASSERT_TRUE(writer.WriteToFile(PathOf("limits").c_str()));
        LogCapture log;
        EXPECT_EQ(test.expected, Open(PathOf("limits")).result);
        // A tree over the limit is reported with the header message, exactly once even though the
        // reading is recursive.
        EXPECT_EQ(test.expected == 0 ? 0u : 1u, log.CountOf(kHeaderInvalid));
    }
}

TEST_F(SerializedFileTest, WrongTargetPlatformIsReported)
{
    SerializedFileWriter writer(17, false);
    writer.SetTargetPlatform(13);
    writer.AddType(SampleType(kTextAssetClassID));
    ASSERT_TRUE(writer.WriteToFile(PathOf("platform").c_str()));
    LogCapture log;
    Opened opened = Open(PathOf("platform"));
    EXPECT_EQ(-1, opened.result);
    // The platform is kept although the open failed, so a caller can tell the user which target
    // the file was built for.
    EXPECT_EQ(13, opened.file->GetTargetPlatform());
    EXPECT_EQ(1u, log.CountOf("The file can not be loaded because it was created for another build target that is "
                              "not compatible with this platform.\nPlease make sure to build AssetBundles using the "
                              "build target platform that it is used by.\nFile's Build target is: 13\n"));
}

// Without type trees the objects can only be read when the file was written by this engine version.
TEST_F(SerializedFileTest, VersionTextOfFilesWithoutTypeTrees)
{
    // A stored version text, the open's options, the number of objects and whether the file may be
    // opened.
    struct VersionCase
    {
        const char* version;
        uint32_t options;
        int objects;
        bool accepted;
    };
    // A text with a line break is judged by what follows it: "5.0.0f1\n2" matches the revision "2"
    // and "5.0.0f1\n3" does not. Without one the whole text has to equal the engine's. The last
    // two rows show when a foreign text is accepted: in a built-in resource file, and in a file
    // with no objects to misread.
    const VersionCase cases[] = {
        {kEngineVersionText, 0, 1, true},
        {"5.0.0f1", 0, 1, false},
        {"5.0.0f1\n2", 0, 1, true},
        {"5.0.0f1\n3", 0, 1, false},
        {"5.0.0f1", TransferFlags::BuiltinResourceFile, 1, true},
        {"5.0.0f1", 0, 0, true},
    };
    for (const VersionCase& test : cases)
    {
        SCOPED_TRACE(test.version);
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(test.version);
        const uint32_t type = writer.AddType(SampleType(kTextAssetClassID));
        ObjectPtr<SampleObject> object = MakeObject<SampleObject>(4);
        // Runs at most once in these cases, so the fixed identifier 1 is not repeated.
        for (int i = 0; i < test.objects; ++i)
            writer.AddObject(1, type, *object);
        const std::string path = PathOf("versiontext");
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));

        LogCapture log;
        Opened opened = Open(path, test.options);
        EXPECT_EQ(test.accepted ? 0 : -1, opened.result);
        // Contains the stored text unchanged, including its line break where it has one.
        const std::string message = "Invalid serialized file version. File: \"" + path +
                                    "\". Expected version: " + kEngineVersionText +
                                    ". Actual version: " + test.version + ".";
        EXPECT_EQ(test.accepted ? 0u : 1u, log.CountOf(message));
        if (test.accepted && test.objects != 0)
        {
            ObjectPtr<SampleObject> actual = MakeObject<SampleObject>();
            opened.file->ReadObject(1, SerializedFile::kReadOnMainThread, true, nullptr, nullptr, *actual);
            ExpectSameFields(*object, *actual);
            // Objects from a built-in resource file come back with all six low hide flag bits set
            // (63), others with none.
            const uint32_t expectedHideFlags = test.options != 0 ? 63u : 0u;
            EXPECT_EQ(expectedHideFlags, actual->GetHideFlags());
        }
    }
}

namespace
{
// A change to the stored range of one object, and the open's result. The changes are 64-bit so
// that they can be negative or reach the 32-bit limit.
struct RangeCase
{
    const char* name;
    int64_t startDelta; // added to the stored byte start
    int64_t sizeDelta;  // added to the stored byte size
    int expected;
};
} // namespace

// An object's range is checked against the end of the data without 32-bit wrap-around.
TEST_F(SerializedFileTest, ObjectRangeChecks)
{
    SerializedFileWriter writer(17, false);
    const uint32_t type = writer.AddType(SampleType(kTextAssetClassID));
    ObjectPtr<SampleObject> object = MakeObject<SampleObject>(2);
    writer.AddObject(1, type, *object);
    // Tells where the writer put things, so the test can patch a record without computing its
    // position.
    SerializedFileWriter::Layout layout;
    dynamic_array<uint8_t> valid(kMemTest);
    writer.Write(valid, &layout);
    // The record starts with the object's start and size, 4 bytes each; from version 16 on the
    // index of the class entry follows at 8.
    const size_t record = layout.objectRecords[0];
    uint32_t byteStart = 0;
    uint32_t byteSize = 0;
    std::memcpy(&byteStart, valid.data() + record, 4);
    std::memcpy(&byteSize, valid.data() + record + 4, 4);
    // The stored start counts from the data offset, so this is what lies between the object's end
    // and the end of the file. It is the largest amount the size may grow by.
    const int64_t room = static_cast<int64_t>(valid.size() - layout.dataOffset - byteStart - byteSize);
    {
        // Row 3 moves the start one byte past the data and sets the size to 0: even an empty
        // object must not start there. Row 4 makes the size 0xFFFFFFFF, where start + size in 32
        // bits would be start - 1 and look valid. Row 5 puts the start at 0xFFFFFFF7, which wraps
        // as soon as the data offset is added in 32 bits.
        const RangeCase cases[] = {
            {"exactly to the end", 0, room, 0},
            {"one byte past the end", 0, room + 1, -1},
            {"start past the end", room + byteSize + 1, -static_cast<int64_t>(byteSize), -1},
            {"size wraps 32 bits", 0, int64_t(0xFFFFFFFF) - byteSize, -1},
            {"start wraps 32 bits", int64_t(0xFFFFFFFF) - byteStart - 8, 0, -1},
        };
        for (const RangeCase& test : cases)
        {
            SCOPED_TRACE(test.name);
            // A new copy each time, so a case does not inherit the previous one's range.
            dynamic_array<uint8_t> bytes = valid;
            PutLittleEndian32(bytes, record, static_cast<uint32_t>(byteStart + test.startDelta));
            PutLittleEndian32(bytes, record + 4, static_cast<uint32_t>(byteSize + test.sizeDelta));
            WriteBytes(PathOf("range"), bytes);
            EXPECT_EQ(test.expected, Open(PathOf("range")).result);
        }
    }
}

// Every count in the metadata is checked against the bytes left before anything is sized by it.
TEST_F(SerializedFileTest, HugeCountsFailWithoutAllocating)
{
    // Names the count to blow up, in the order in which the metadata stores them.
    enum Count
    {
        kTypes,
        kObjects,
        kScripts,
        kExternals,
        kCountKinds
    };
    for (int huge = 0; huge < kCountKinds; ++huge)
    {
        SCOPED_TRACE(huge);
        ByteBuilder metadata;
        metadata.Text(kEngineVersionText).Put<int32_t>(9).Put<uint8_t>(0);
        // One count is huge and the others 0, so the parser gets as far as the count under test.
        // The 0x10000000 scripts times 16 bytes for an entry in memory make 2^32, which a 32-bit
        // product would turn into 0.
        metadata.Put<uint32_t>(huge == kTypes ? 0xFFFFFFFFu : 0u);
        metadata.Put<uint32_t>(huge == kObjects ? 0x7FFFFFFFu : 0u);
        metadata.Put<uint32_t>(huge == kScripts ? 0x10000000u : 0u);
        metadata.Put<uint32_t>(huge == kExternals ? 0xFFFFFFF0u : 0u);
        metadata.Text("");
        WriteBytes(PathOf("counts"), MetadataFirstFile(17, metadata, dynamic_array<uint8_t>(kMemTest)));
        EXPECT_EQ(-1, Open(PathOf("counts")).result);
    }
}

TEST_F(SerializedFileTest, UnresolvableClassReferencesFail)
{
    // From 16 an object names its class entry by index.
    SerializedFileWriter writer(17, false);
    const uint32_t type = writer.AddType(SampleType(kTextAssetClassID));
    ObjectPtr<SampleObject> object = MakeObject<SampleObject>(2);
    writer.AddObject(1, type, *object);
    SerializedFileWriter::Layout layout;
    dynamic_array<uint8_t> bytes(kMemTest);
    writer.Write(bytes, &layout);
    // The file has one class entry, so the valid index is 0 and 1 is the first one out of range.
    PutLittleEndian32(bytes, layout.objectRecords[0] + 8, 1);
    WriteBytes(PathOf("typeindex"), bytes);
    EXPECT_EQ(-1, Open(PathOf("typeindex")).result);

    // Before 16 an object names it by stored identifier, which cannot resolve when there are no entries.
    for (uint32_t typeCount : {1u, 0u})
    {
        ByteBuilder metadata;
        metadata.Text(kEngineVersionText).Put<int32_t>(9).Put<uint8_t>(0).Put<uint32_t>(typeCount);
        if (typeCount == 1)
            metadata.Put<int32_t>(kTextAssetClassID).Fill(16, 0);
        // Pads to 4 before the 64-bit identifier, as version 15 requires. The object has start 0
        // and size 0, which fits the empty data.
        metadata.Put<uint32_t>(1).AlignTo4().Put<int64_t>(1).Put<uint32_t>(0).Put<uint32_t>(0);
        metadata.Put<int32_t>(kTextAssetClassID).Put<int16_t>(kTextAssetClassID).Put<int16_t>(-1).Put<uint8_t>(0);
        metadata.Put<uint32_t>(0).Put<uint32_t>(0).Text("");
        WriteBytes(PathOf("notypes"), MetadataFirstFile(15, metadata, dynamic_array<uint8_t>(kMemTest)));
        EXPECT_EQ(typeCount == 1 ? 0 : -1, Open(PathOf("notypes")).result);
    }
}

// Up to 16 the objects carry the stripped flag and script index of their class entry: the first object sets
// them, another script index derives an entry, another stripped flag is an invalid file.
TEST_F(SerializedFileTest, ObjectsOfOneClassEntryMustAgree)
{
    SerializedFileWriter writer(16, false);
    const uint32_t type = writer.AddType(SampleType(114));
    // File index 0 points into the file itself, so the two scripts are told apart by their
    // identifiers 70 and 71.
    writer.AddScriptReference(0, 70);
    writer.AddScriptReference(0, 71);
    ObjectPtr<SampleObject> object = MakeObject<SampleObject>(2);
    // AddObject returns the new entry, and the test overrides the script index it would take from
    // its class.
    writer.AddObject(1, type, *object).scriptIndex = 0;
    writer.AddObject(2, type, *object).scriptIndex = 1;
    writer.AddObject(3, type, *object).scriptIndex = 1;
    ASSERT_TRUE(writer.WriteToFile(PathOf("agree").c_str()));
    Opened opened = Open(PathOf("agree"));
    ASSERT_EQ(0, opened.result);
    // Object 1 gives the stored entry index 0. Object 2 disagrees and gets a derived entry, and
    // object 3 finds that one again, so there are 2 entries and not 3.
    EXPECT_EQ(2u, opened.file->GetTypes().size());
    int32_t classID = 0;
    LocalSerializedObjectIdentifier script;
    MemLabelIdentifier label = kMemDefault;
    ASSERT_TRUE(opened.file->GetObjectInfo(3, classID, script, label));
    EXPECT_EQ(114, classID);
    EXPECT_EQ((LocalSerializedObjectIdentifier{0, 71}), script);
    // Asks for the record through the same call, which must agree with a separate GetTypeOfObject.
    const TypeRecord* typeRecord = nullptr;
    ASSERT_TRUE(opened.file->GetObjectInfo(1, classID, script, label, &typeRecord));
    EXPECT_EQ((LocalSerializedObjectIdentifier{0, 70}), script);
    EXPECT_EQ(opened.file->GetTypeOfObject(1), typeRecord);
    EXPECT_NE(nullptr, typeRecord);

    // The writer keeps its earlier objects, so this second file differs from the accepted one by a
    // single object whose stripped flag contradicts the entry.
    writer.AddObject(4, type, *object).stripped = true;
    ASSERT_TRUE(writer.WriteToFile(PathOf("disagree").c_str()));
    LogCapture log;
    EXPECT_EQ(-1, Open(PathOf("disagree")).result);
    EXPECT_EQ(1u, log.CountOf("Invalid serialized file. File: \"" + PathOf("disagree") + "\""));
}

// Before 16 a script class entry is stored under a negative identifier and takes its class from its objects.
TEST_F(SerializedFileTest, ScriptClassEntryTakesItsObjectsClass)
{
    SerializedFileWriter writer(12, false);
    // A negative identifier says no more than that this is a script class; the real class is known
    // once the first object names it.
    SerializedFileWriter::Type scriptType = SampleType(-3);
    const uint32_t type = writer.AddType(scriptType);
    ObjectPtr<SampleObject> object = MakeObject<SampleObject>(5);
    // The first object settles the entry's class as TextAsset. The second names class 1 and gets
    // an entry derived from it, so one stored entry serves two classes.
    writer.AddObject(1, type, *object).classID = kTextAssetClassID;
    writer.AddObject(2, type, *object).classID = 1;
    ASSERT_TRUE(writer.WriteToFile(PathOf("scriptclass").c_str()));
    Opened opened = Open(PathOf("scriptclass"));
    ASSERT_EQ(0, opened.result);
    EXPECT_EQ(&TypeOf::TextAsset, opened.file->GetTypeOfObject(1));
    EXPECT_EQ(&TypeOf::GameObject, opened.file->GetTypeOfObject(2));
    // Holds for the derived entry as well, which has to inherit the mark from its source.
    for (const SerializedType& entry : opened.file->GetTypes())
        EXPECT_FALSE(entry.m_EqualityCanBeTested);
}

TEST_F(SerializedFileTest, ReadObjectChoosesTheTransferKind)
{
    struct KindCase
    {
        bool bigEndian;
        bool newerLayout;
        SerializedFile::ReadMode mode;
        uint32_t options;
        uint32_t expectedFlags;
    };
    // The flags build up from 0x101: a big-endian file adds 0x200, a threaded read 0x800000 and
    // the built-in option 0x1000000. The fourth row combines two: 0x101 + 0x200 + 0x800000 =
    // 0x800301. A newer layout adds no flag of its own.
    const KindCase cases[] = {
        {false, false, SerializedFile::kReadOnMainThread, 0, 0x101},
        {true, false, SerializedFile::kReadOnMainThread, 0, 0x301},
        {false, false, SerializedFile::kReadThreaded, 0, 0x800101},
        {true, true, SerializedFile::kReadThreaded, 0, 0x800301},
        {false, true, SerializedFile::kReadOnMainThread, TransferFlags::BuiltinResourceFile, 0x1000101},
    };
    for (const KindCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.bigEndian << test.newerLayout << test.mode);
        const std::string path = WriteSampleFile("kind", 17, test.bigEndian);
        Opened opened = Open(path, test.options);
        ASSERT_EQ(0, opened.result);
        // The file keeps the caller's options and adds 0x100, which then shows up in the flags of
        // every read.
        EXPECT_EQ(test.options | 0x100u, opened.file->GetOptions());
        LogCapture log;
        const TypeTree* stored = nullptr;
        // Starts as the opposite of what is expected, so the check below fails if the call does
        // not write it.
        bool usedTypeTree = !test.newerLayout;
        if (test.newerLayout)
        {
            ObjectPtr<NewerSampleObject> actual = MakeObject<NewerSampleObject>();
            opened.file->ReadObject(5, test.mode, false, &stored, &usedTypeTree, *actual);
            // The file was written without m_Added in the middle, so equal fields show that they
            // were matched against the stored tree and not read in sequence.
            ExpectSameFields(*MakeObject<SampleObject>(5), *actual);
            EXPECT_EQ(-1.0f, actual->m_Added) << "a field the file lacks keeps its value";
            EXPECT_EQ(1, actual->m_ResetCount);
            EXPECT_EQ(test.expectedFlags, actual->m_Flags);
        }
        else
        {
            ObjectPtr<SampleObject> actual = MakeObject<SampleObject>();
            opened.file->ReadObject(5, test.mode, false, &stored, &usedTypeTree, *actual);
            ExpectSameFields(*MakeObject<SampleObject>(5), *actual);
            EXPECT_EQ(0, actual->m_ResetCount);
            EXPECT_EQ(test.expectedFlags, actual->m_Flags);
        }
        EXPECT_EQ(test.newerLayout, usedTypeTree);
        EXPECT_EQ(opened.file->GetTypes()[0].m_OldType, stored);
        // The comparison of the stored and the running layout is remembered in the class entry: 0
        // for equal, 1 for different. It decides which reader is used.
        EXPECT_EQ(test.newerLayout ? 1 : 0, opened.file->GetTypes()[0].m_Equals);
        EXPECT_EQ(0u, log.Count());
    }
}

TEST_F(SerializedFileTest, ReadingAnIdentifierNotStoredDoesNothing)
{
    Opened opened = Open(WriteSampleFile("absent", 17, false));
    ASSERT_EQ(0, opened.result);
    // Filled with seed 9, so any field the call touched would differ from the object compared at
    // the end.
    ObjectPtr<SampleObject> actual = MakeObject<SampleObject>(9);
    // Preset to a known address to show that the out-parameter is left alone, not set to null.
    const TypeTree* stored = &m_SampleTree;
    opened.file->ReadObject(3, SerializedFile::kReadOnMainThread, true, &stored, nullptr, *actual);
    EXPECT_EQ(&m_SampleTree, stored);
    // The call asked for a persistent object, but without stored bytes the mark must not be set.
    EXPECT_FALSE(actual->IsPersistent());
    ExpectSameFields(*MakeObject<SampleObject>(9), *actual);
}

namespace
{
// Plays the part of the scripting unit and gives the same name for any object.
bool NameScript(Object&, EngineString& name)
{
    name = "Game.PanelManager";
    return true;
}
} // namespace

TEST_F(SerializedFileTest, LayoutMismatchesAreReported)
{
    // Stored without type trees by the older layout, read by one with a field more at the end: the stream reads
    // 4 bytes more.
    for (bool bigEndian : {false, true})
    {
        for (int32_t classID : {kTextAssetClassID, 114})
        {
            SCOPED_TRACE(testing::Message() << bigEndian << " " << classID);
            // Without trees there is nothing to compare layouts with, so the object is read as a
            // plain stream and an error shows up just in the number of bytes consumed.
            const std::string path = WriteSampleFile("mismatch", 17, bigEndian, false, classID);
            Opened opened = Open(path);
            ASSERT_EQ(0, opened.result);
            ObjectPtr<ExtendedSampleObject> actual = MakeObject<ExtendedSampleObject>();
            // A non-zero identifier, so that the 0 expected in the log entry below is meaningful.
            actual->SetInstanceID(42);
            // Entry 1 of the table is the object with identifier 2, the one read below.
            const size_t stored = opened.file->GetObjects()[1].byteSize;
            LogCapture log;
            opened.file->ReadObject(2, SerializedFile::kReadOnMainThread, false, nullptr, nullptr, *actual);
            const std::string sizes =
                "(Read " + std::to_string(stored + 4) + " bytes but expected " + std::to_string(stored) + " bytes)";
            const std::string expected =
                classID == 114 ? "A script behaviour (script unknown or not yet loaded) has a different serialization "
                                 "layout when loading. " +
                                     sizes +
                                     "\nDid you #ifdef VANTO_EDITOR a section of your serialized properties in any of "
                                     "your scripts?"
                               : "Mismatched serialization in the builtin class 'TextAsset'. " + sizes;
            EXPECT_EQ(1u, log.CountOf(expected));
            // Reported as a file error, without the object's instance identifier.
            bool found = false;
            // Comparing the text alone would miss a report tied to the object, so the instance
            // identifier is checked on the same message.
            for (const LogCapture::Message& message : log.Messages())
                found = found || (message.text == expected && message.instanceID == 0);
            EXPECT_TRUE(found);
        }
    }

    // The look-up is static and so shared by all files of the process. It is set back to null
    // right after the read, because a later test would otherwise get a script name in its
    // messages.
    SerializedFile::SetScriptClassNameLookup(&NameScript);
    const std::string path = WriteSampleFile("named", 17, false, false, 114);
    Opened opened = Open(path);
    ASSERT_EQ(0, opened.result);
    ObjectPtr<ExtendedSampleObject> actual = MakeObject<ExtendedSampleObject>();
    LogCapture log;
    opened.file->ReadObject(1, SerializedFile::kReadOnMainThread, false, nullptr, nullptr, *actual);
    SerializedFile::SetScriptClassNameLookup(nullptr);
    const uint32_t stored = opened.file->GetObjects()[0].byteSize;
    EXPECT_EQ(1u, log.CountOf("A script behaviour (probably Game.PanelManager?) has a different serialization layout "
                              "when loading. (Read " +
                              std::to_string(stored + 4) + " bytes but expected " + std::to_string(stored) +
                              " bytes)\nDid you #ifdef VANTO_EDITOR a section of your serialized properties in any of "
                              "your scripts?"));
}

// The checked reader reads only the fields the class asks for: longer stored data is no error.
TEST_F(SerializedFileTest, CheckedReadOfLongerStoredDataIsNoError)
{
    SerializedFileWriter writer(17, false);
    // The tree has to be the newer one, matching the bytes stored below; with the sample tree the
    // checked reader would place the fields after m_Int wrongly.
    const uint32_t type = writer.AddType(SampleType(114, &m_NewerTree));
    ObjectPtr<NewerSampleObject> object = MakeObject<NewerSampleObject>(6);
    writer.AddObject(1, type, *object);
    ASSERT_TRUE(writer.WriteToFile(PathOf("longer").c_str()));
    Opened opened = Open(PathOf("longer"));
    ASSERT_EQ(0, opened.result);
    LogCapture log;
    ObjectPtr<SampleObject> actual = MakeObject<SampleObject>();
    bool usedTypeTree = false;
    opened.file->ReadObject(1, SerializedFile::kReadOnMainThread, false, nullptr, &usedTypeTree, *actual);
    // The stored layout has one field more than the running one, so they differ and the checked
    // reader is chosen, even though every wanted field exists.
    EXPECT_TRUE(usedTypeTree);
    ExpectSameFields(*object, *actual);
    EXPECT_EQ(0u, log.Count());
}

// The checked reader reports only a read past the stored bytes: here the stored tree places m_Long beyond the
// object's truncated data.
TEST_F(SerializedFileTest, CheckedReadPastTheStoredBytesIsReported)
{
    SerializedFileWriter writer(17, false);
    const uint32_t type = writer.AddType(SampleType(kTextAssetClassID));
    ObjectPtr<SampleObject> object = MakeObject<SampleObject>(3);
    dynamic_array<uint8_t> data(kMemTest);
    WriteObjectToVector(*object, data, 0);
    // Cuts off the last 8 bytes, which are exactly m_Long. The range itself is valid, so the open
    // succeeds and the problem appears during the read.
    writer.AddObject(1, type, data.data(), data.size() - 8);
    // A complete second object, so the file holds more data than the truncated one.
    writer.AddObject(2, type, data.data(), data.size());
    ASSERT_TRUE(writer.WriteToFile(PathOf("overrun").c_str()));
    Opened opened = Open(PathOf("overrun"));
    ASSERT_EQ(0, opened.result);

    LogCapture log;
    // The newer layout forces the checked reader; with an equal layout the plain stream reader
    // would be used and its own length check would report.
    ObjectPtr<NewerSampleObject> actual = MakeObject<NewerSampleObject>();
    opened.file->ReadObject(1, SerializedFile::kReadOnMainThread, false, nullptr, nullptr, *actual);
    EXPECT_EQ(object->m_Name, actual->m_Name) << "fields inside the stored bytes are read";
    // The number of bytes read is left open: the test fixes the text before and after it and asks
    // only that it exceeds what is stored.
    const std::string prefix = "Mismatched serialization in the builtin class 'TextAsset'. (Read ";
    const std::string suffix = " bytes but expected " + std::to_string(data.size() - 8) + " bytes)";
    size_t reports = 0;
    for (const LogCapture::Message& message : log.Messages())
    {
        // A search that may match just at position 0 is a test for the beginning of the text, and
        // the comparison after it tests the end.
        if (message.text.rfind(prefix, 0) == 0 && message.text.size() > suffix.size() &&
            message.text.compare(message.text.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            ++reports;
            // The conversion stops at the first character that is not a digit, so the rest of the
            // message does no harm.
            EXPECT_GT(std::stoul(message.text.substr(prefix.size())), data.size() - 8);
        }
    }
    EXPECT_EQ(1u, reports);
}

namespace
{
// Having a factory is what makes a class producible for the list below. ListProducibleObjects
// needs it to be registered, not called.
Object* ProduceSample(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(SampleObject, label)(label);
}

// Has static storage because the registry keeps using the record after the test has returned.
TypeRecord s_ProducibleType;
} // namespace

TEST_F(SerializedFileTest, ListsProducibleObjectsInTableOrder)
{
    constexpr int32_t kProducibleClassID = 30001;
    // The registry outlives the test, so a repeated run in the same process finds the class
    // already there and must not register it again.
    if (GetTypeRegistry().FindTypeByPersistentID(kProducibleClassID) == nullptr)
    {
        TypeRegistrationDesc desc = {};
        desc.init = {nullptr,
                     &ProduceSample,
                     "ProducibleSample",
                     "",
                     kProducibleClassID,
                     sizeof(SampleObject),
                     kRuntimeTypeIndexUnset,
                     0,
                     false,
                     false,
                     false,
                     0,
                     false};
        desc.type = &s_ProducibleType;
        GetTypeRegistry().RegisterType(desc);
    }
    SerializedFileWriter writer(17, false);
    const uint32_t producible = writer.AddType(SampleType(kProducibleClassID));
    // An identifier with no registered class. Its object can be stored and found, but it has no
    // record and is left out of the list.
    const uint32_t unknown = writer.AddType(SampleType(29999));
    ObjectPtr<SampleObject> object = MakeObject<SampleObject>(1);
    // Includes a negative identifier, and places the unknown object between producible ones, so
    // the list has to skip an entry and keep the order of the rest.
    for (int64_t pathID : {-4, 3, 8, 20})
        writer.AddObject(pathID, pathID == 8 ? unknown : producible, *object);
    ASSERT_TRUE(writer.WriteToFile(PathOf("producible").c_str()));
    Opened opened = Open(PathOf("producible"));
    ASSERT_EQ(0, opened.result);
    dynamic_array<int64_t> pathIDs(kMemTest);
    opened.file->ListProducibleObjects(pathIDs);
    ASSERT_EQ(3u, pathIDs.size());
    EXPECT_EQ(-4, pathIDs[0]);
    EXPECT_EQ(3, pathIDs[1]);
    EXPECT_EQ(20, pathIDs[2]);
    EXPECT_EQ(nullptr, opened.file->GetTypeOfObject(8));
    EXPECT_EQ(20, opened.file->GetHighestPathID());
}

// Lookups take the entry as far from the first as its identifier when it is there, and search otherwise:
// gaps, identifiers outside the table and a repeated identifier (its first entry counts, also where the
// distance lands on its second) find what the search finds.
TEST_F(SerializedFileTest, ObjectsAreFoundWhereverTheirIdentifiersLie)
{
    SerializedFileWriter writer(17, false);
    const uint32_t text = writer.AddType(SampleType(kTextAssetClassID));
    const uint32_t gameObject = writer.AddType(SampleType(1));
    ObjectPtr<SampleObject> object = MakeObject<SampleObject>(1);
    // The table is 1, 3, 3, 4, 9. For identifier 3 the distance from the first is 2, which lands
    // on the second 3, a TextAsset; the first one, a GameObject, has to win. Identifier 4 lies at
    // distance 3 and is hit directly, while 9 at distance 8 is outside the 5 entries and must be
    // searched for.
    const std::pair<int64_t, uint32_t> stored[] = {{1, text}, {3, gameObject}, {3, text}, {4, gameObject}, {9, text}};
    for (const auto& [pathID, type] : stored)
        writer.AddObject(pathID, type, *object);
    ASSERT_TRUE(writer.WriteToFile(PathOf("lookups").c_str()));
    Opened opened = Open(PathOf("lookups"));
    ASSERT_EQ(0, opened.result);

    // Identifier 2 lands on an entry that holds 3 and must not be taken for it. The two extremes
    // test the distance itself: INT64_MIN minus 1 does not fit a signed 64-bit number.
    const std::pair<int64_t, const TypeRecord*> cases[] = {{1, &TypeOf::TextAsset},
                                                           {3, &TypeOf::GameObject},
                                                           {4, &TypeOf::GameObject},
                                                           {9, &TypeOf::TextAsset},
                                                           {0, nullptr},
                                                           {2, nullptr},
                                                           {5, nullptr},
                                                           {-4, nullptr},
                                                           {10, nullptr},
                                                           {INT64_MIN, nullptr},
                                                           {INT64_MAX, nullptr}};
    for (const auto& [pathID, type] : cases)
        EXPECT_EQ(type, opened.file->GetTypeOfObject(pathID)) << pathID;

    // A file without objects has no first entry to measure from.
    SerializedFileWriter emptyWriter(17, false);
    ASSERT_TRUE(emptyWriter.WriteToFile(PathOf("no-objects").c_str()));
    Opened empty = Open(PathOf("no-objects"));
    ASSERT_EQ(0, empty.result);
    for (int64_t pathID : {int64_t(0), int64_t(1), INT64_MIN})
        EXPECT_EQ(nullptr, empty.file->GetTypeOfObject(pathID)) << pathID;
}

TEST_F(SerializedFileTest, AddedExternalReferencesAreNumberedAfterTheStoredOnes)
{
    SerializedFileWriter writer(17, false);
    // Passed for both references, so they differ by path and type alone.
    const uint32_t guid[4] = {5, 6, 7, 8};
    writer.AddExternalReference("first", guid, 1);
    ASSERT_TRUE(writer.WriteToFile(PathOf("externals").c_str()));
    Opened opened = Open(PathOf("externals"));
    ASSERT_EQ(0, opened.result);
    // The file has external references but no objects, which is the empty table that yields 0.
    EXPECT_EQ(0, opened.file->GetHighestPathID());
    opened.file->AddExternalReference("second", guid, 2);
    // The stored reference keeps index 0, file number 1, and the added one becomes number 2, so
    // numbers already held by objects stay valid.
    ASSERT_EQ(2u, opened.file->GetExternalReferences().size());
    EXPECT_EQ("second", opened.file->GetExternalReferences()[1].pathName);
    EXPECT_EQ(2, opened.file->GetExternalReferences()[1].type);
}

// Random byte flips and truncations of valid files of several layouts: opening and reading every object
// never crashes and never needs memory out of proportion to the file.
TEST_F(SerializedFileTest, DamagedFilesNeverCrashOrOverAllocate)
{
    // The layouts cover metadata at the start and at the end, both byte orders, recursive trees
    // and a file without trees, since each takes another path through the parser.
    std::vector<std::string> sources = {
        WriteSampleFile("fuzz17", 17, false),
        WriteSampleFile("fuzz17be", 17, true),
        WriteSampleFile("fuzz15", 15, false),
        WriteSampleFile("fuzz11", 11, true),
        WriteSampleFile("fuzz9", 9, false),
        WriteSampleFile("fuzz8", 8, false),
        WriteSampleFile("fuzz17nt", 17, false, false),
    };
    WriteBytes(PathOf("fuzz8old"), OldFileWithMetadataAtTheEnd(20));
    sources.push_back(PathOf("fuzz8old"));

    // A fixed seed, and mt19937 yields the same sequence everywhere, so a failing source and
    // iteration can be repeated.
    std::mt19937 random(20261216);
    const std::string path = PathOf("damaged");
    constexpr int kIterationsPerSource = 200;
    LogCapture log;
    for (const std::string& source : sources)
    {
        const dynamic_array<uint8_t> valid = ReadFile(source);
        for (int iteration = 0; iteration < kIterationsPerSource; ++iteration)
        {
            dynamic_array<uint8_t> bytes = valid;
            // One to six flips, each of a single bit. Few changes leave most of the structure
            // intact, so the damage gets past the first header checks more often.
            const int flips = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < flips; ++i)
            {
                // Mostly the header and metadata, where the structure lives.
                const size_t span = random() % 4 != 0 ? std::min<size_t>(bytes.size(), 400) : bytes.size();
                bytes[random() % span] ^= static_cast<uint8_t>(1u << (random() % 8));
            }
            // One file in five is also cut, to any length from 0 to one byte less than before.
            if (random() % 5 == 0)
                bytes.resize_uninitialized(random() % bytes.size());
            WriteBytes(path, bytes);

            const size_t allocatedBefore = SumOverAllocators(&BaseAllocator::GetAllocatedMemorySize);
            // The peak does not go down again, so it is read before the open to tell a new high
            // from an old one.
            const size_t peakBefore = SumOverAllocators(&BaseAllocator::GetPeakAllocatedMemorySize);
            {
                // The scope releases the file before the next round, so its memory is not counted
                // in that round's starting amount.
                Opened opened = Open(path);
                if (opened.result == 0)
                {
                    // Takes the identifiers from the table as read, because the damage may have
                    // changed them. A repeated one just reads the same object again.
                    for (const SerializedObjectEntry& entry : opened.file->GetObjects())
                    {
                        ObjectPtr<SampleObject> actual = MakeObject<SampleObject>();
                        opened.file->ReadObject(entry.pathID, SerializedFile::kReadOnMainThread, false, nullptr,
                                                nullptr, *actual);
                    }
                }
            }
            const size_t peakAfter = SumOverAllocators(&BaseAllocator::GetPeakAllocatedMemorySize);
            // Allows 64 bytes for each file byte plus 1 MiB: a 1000-byte file may add 1,112,576
            // bytes to what was allocated before.
            const size_t allowed = allocatedBefore + 64 * bytes.size() + (1u << 20);
            // An earlier, higher peak is accepted, since it says nothing about this round. Fatal,
            // so the first excess ends the test with its source and iteration.
            ASSERT_LE(peakAfter, std::max(peakBefore, allowed)) << source << " iteration " << iteration;
        }
    }
}

// A header whose metadata ends where its strings start: the reader must not scan the empty rest.
TEST_F(SerializedFileTest, MetadataThatEndsBeforeItsStringsIsRefusedSafely)
{
    const uint8_t bytes[] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x90, 0x00,
        0x00, 0x00, 0x00, 0x35, 0x2e, 0x76, 0x2e, 0x31, 0x66, 0x31, 0x00, 0x09, 0x00, 0x00, 0x00, 0x01, 0x01,
        0x00, 0x00, 0x00, 0x95, 0x23, 0x00, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0f, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4e, 0x65, 0x74, 0x77, 0x6f, 0x72, 0x6b, 0x6e, 0x4d,
        0x61, 0x61, 0x67, 0x65, 0x72, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x81,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    dynamic_array<uint8_t> data(kMemTempAlloc);
    data.assign(bytes, bytes + sizeof(bytes));
    WriteBytes(PathOf("emptystrings"), data);
    LogCapture log;
    // No particular result is demanded, just that the open returns. Reading beyond the metadata
    // would show as a crash or under a memory checker.
    Opened opened = Open(PathOf("emptystrings"));
    // Marks the result as deliberately unused; the file stays open until the end of the scope.
    static_cast<void>(opened);
}
