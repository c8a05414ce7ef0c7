/*
 * Times opening a serialized file of many small objects and reading one large object through
 * different stream readers. A static BenchmarkFiles writes four files to a temporary folder when a
 * benchmark first asks for a path; the timed loops then only open or read them. The bulk files are
 * stored from BulkObject<1>, so the Layout given to ReadBulk decides whether the running layout
 * matches the stored one. Objects and files are held by unique_ptr with deleters that use the
 * engine's own release calls.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
constexpr int32_t kTextAssetClassID = 49;

// A small object of the shape a scene holds by the thousand: a few scalars and a short name.
class SmallObject : public Object
{
public:
    explicit SmallObject(MemLabelIdentifier label) : Object(label) {}
    static const TypeRecord s_Type;
    const TypeRecord* GetType() const override { return &s_Type; }

    // The same walk feeds the writer and the type tree generator, so the stored tree describes the
    // fields in the order they are written. Reordering fields or dropping an Align changes the
    // format of the many-object files.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Active, "m_Active");
        transfer.Align();
        transfer.TransferString(m_Name, "m_Name");
        transfer.Align();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "SmallObject", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }

    int32_t m_Layer = 3;
    float m_Scale = 1.5f;
    bool m_Active = true;
    EngineString m_Name = "GameObject (12)";
};
const TypeRecord SmallObject::s_Type = MakeTestTypeRecord("SmallObject", sizeof(SmallObject));

// About 0.5 MB: fixed-size arrays, which both readers take in runs, and strings, which the checked reader
// looks up element by element. Layout 2 adds a field at the end, which makes the stored layout differ.
template <int Layout> class BulkObject : public Object
{
public:
    explicit BulkObject(MemLabelIdentifier label) : Object(label), m_Positions(label), m_Indices(label) {}
    static const TypeRecord s_Type;
    const TypeRecord* GetType() const override { return &s_Type; }

    struct Entry
    {
        EngineString name;
        int32_t value = 0;
        static const char* GetTypeString() { return "Entry"; }
        template <typename TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.TransferString(name, "name");
            transfer.Align();
            transfer.Transfer(value, "value");
        }
    };

    // One walk serves writing, all three readers and the type tree. The plain and swapped readers
    // take values by position, so field order here is the stored format.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Version, "m_Version");
        transfer.TransferSTLStyleArray(m_Positions, "m_Positions");
        transfer.TransferSTLStyleArray(m_Indices, "m_Indices");
        transfer.TransferSTLStyleArray(m_Entries, "m_Entries");
        // Being last, the extra field leaves everything before it placed as in layout 1. The
        // member exists in both layouts, but layout 1 neither stores nor describes it.
        if constexpr (Layout == 2)
            transfer.Transfer(m_Added, "m_Added");
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    void TransferRead(StreamReader& transfer) override { Transfer(transfer); }
    void TransferSwappedRead(SwappedStreamReader& transfer) override { Transfer(transfer); }
    void TransferSafeRead(TypeTreeSafeReader& transfer) override { Transfer(transfer); }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "BulkObject", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }

    // Meant for a fresh object: a second call would double the two numeric arrays, while m_Entries
    // would stay at 2048. They come to 98,304 floats (393,216 bytes) and 24,576 integers (98,304
    // bytes), 491,520 bytes before the entries are counted.
    void Fill()
    {
        for (int i = 0; i < 96 * 1024; ++i)
            m_Positions.push_back(static_cast<float>(i) * 0.25f);
        for (int i = 0; i < 24 * 1024; ++i)
            m_Indices.push_back(i * 3);
        m_Entries.resize(2048);
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            // Name lengths vary from 7 characters ("entry 0") to 10 ("entry 2047"), so entries do
            // not all have the same string length.
            m_Entries[i].name = ("entry " + std::to_string(i)).c_str();
            m_Entries[i].value = static_cast<int32_t>(i);
        }
    }

    int32_t m_Version = 7;
    dynamic_array<float> m_Positions;
    dynamic_array<int32_t> m_Indices;
    std::vector<Entry, stl_allocator<Entry, kMemDefault>> m_Entries;
    int32_t m_Added = 0;
};
// Both layouts carry the same type name, but each instantiation has its own record with its own
// size.
template <int Layout>
const TypeRecord BulkObject<Layout>::s_Type = MakeTestTypeRecord("BulkObject", sizeof(BulkObject<Layout>));

struct DeleteObject
{
    void operator()(Object* object) const { DeleteUnregisteredObject(object); }
};

// Gives a file up through Release instead of delete. unique_ptr does not call its deleter for a
// null pointer, so no check is needed.
struct ReleaseFile
{
    void operator()(SerializedFile* file) const { file->Release(); }
};
using FilePtr = std::unique_ptr<SerializedFile, ReleaseFile>;

// Returns null when InitializeRead gives anything but 0; the early return still releases the file
// object, because FilePtr already owns it.
FilePtr OpenFile(const std::string& path)
{
    FilePtr file(VANTO_NEW(SerializedFile, kMemSerialization)(kMemSerialization));
    if (file->InitializeRead(path.c_str(), nullptr, FileCacherRead::kSerializedFileCacheSize, 0, 0, -1) != 0)
        return nullptr;
    return file;
}

// The benchmark files in a private temporary folder, written on first use and removed at exit.
class BenchmarkFiles
{
public:
    // Types are initialized before the first object is made. mkdtemp replaces the X characters in
    // place, so the folder name is taken from pattern only afterwards; if it fails, m_Folder stays
    // empty and nothing is written.
    BenchmarkFiles()
    {
        EnsureAllTypesInitialized();
        std::string pattern = std::filesystem::temp_directory_path().string() + "/vanto-bench-serializedfile-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_Folder = pattern;
        WriteManyObjects(true, m_Folder + "/many-typetrees");
        WriteManyObjects(false, m_Folder + "/many");
        WriteBulk(false, m_Folder + "/bulk");
        WriteBulk(true, m_Folder + "/bulk-bigendian");
    }
    ~BenchmarkFiles()
    {
        // With an error_code, remove_all reports file system errors there instead of throwing them
        // out of the destructor.
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }

    std::string ManyObjects(bool typeTrees) const { return m_Folder + (typeTrees ? "/many-typetrees" : "/many"); }
    std::string Bulk(bool bigEndian) const { return m_Folder + (bigEndian ? "/bulk-bigendian" : "/bulk"); }

private:
    // Stores one object 10,000 times under path IDs 1 to 10000, so the file has many object
    // entries but a single type. type.tree is a plain pointer, so the tree has to stay alive while
    // the writer uses it.
    static void WriteManyObjects(bool typeTrees, const std::string& path)
    {
        std::unique_ptr<SmallObject, DeleteObject> object(VANTO_NEW(SmallObject, kMemDefault)(kMemDefault));
        TypeTree tree(kMemDefault);
        GenerateTypeTree(*object, tree, 0);
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(typeTrees);
        SerializedFileWriter::Type type;
        type.classID = kTextAssetClassID;
        type.tree = &tree;
        const uint32_t typeIndex = writer.AddType(type);
        for (int64_t pathID = 1; pathID <= 10000; ++pathID)
            writer.AddObject(pathID, typeIndex, *object);
        (void)writer.WriteToFile(path.c_str());
    }

    // Stores layout 1 in either byte order. The single object gets path ID 1, the ID ReadBulk asks
    // for.
    static void WriteBulk(bool bigEndian, const std::string& path)
    {
        std::unique_ptr<BulkObject<1>, DeleteObject> object(VANTO_NEW(BulkObject<1>, kMemDefault)(kMemDefault));
        object->Fill();
        TypeTree tree(kMemDefault);
        GenerateTypeTree(*object, tree, 0);
        SerializedFileWriter writer(17, bigEndian);
        SerializedFileWriter::Type type;
        type.classID = kTextAssetClassID;
        type.tree = &tree;
        writer.AddObject(1, writer.AddType(type), *object);
        (void)writer.WriteToFile(path.c_str());
    }

    std::string m_Folder;
};

// The static is built on the first call, which the benchmarks make ahead of their timing loops, so
// writing the files is not measured. Its destructor removes the folder at exit.
const BenchmarkFiles& Files()
{
    static BenchmarkFiles s_Files;
    return s_Files;
}

// Header and metadata of a file of 10,000 objects: with one stored type tree, or without (version text checked).
void BM_SerializedFileOpen10000Objects(benchmark::State& state)
{
    const std::string path = Files().ManyObjects(state.range(0) != 0);
    for (auto _ : state)
    {
        // The file is released at the end of each pass, so the measured time covers closing as
        // well as opening.
        FilePtr file = OpenFile(path);
        if (file == nullptr)
        {
            state.SkipWithError("the file did not open");
            return;
        }
        benchmark::DoNotOptimize(file->GetHighestPathID());
    }
    // The factor has to match the object count in WriteManyObjects, or the reported items per
    // second are wrong.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_SerializedFileOpen10000Objects)->ArgName("typetrees")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same stored bytes read by the plain (or swapped) stream reader, whose layout equals the stored one, and
// by the type-tree-checked reader, chosen because the running layout has a field more.
template <int Layout> void ReadBulk(benchmark::State& state, bool bigEndian)
{
    FilePtr file = OpenFile(Files().Bulk(bigEndian));
    if (file == nullptr)
    {
        state.SkipWithError("the file did not open");
        return;
    }
    // This is the size in the file, which has no bytes for m_Added, so throughput is counted alike
    // for both layouts.
    const uint32_t size = file->GetObjects()[0].byteSize;
    std::unique_ptr<BulkObject<Layout>, DeleteObject> object(VANTO_NEW(BulkObject<Layout>, kMemDefault)(kMemDefault));
    bool usedTypeTree = false;
    for (auto _ : state)
    {
        file->ReadObject(1, SerializedFile::kReadOnMainThread, false, nullptr, &usedTypeTree, *object);
        benchmark::DoNotOptimize(object->m_Positions.data());
    }
    // Layout 1 must leave the flag false and layout 2 must end with it true. Testing after the
    // loop keeps the check out of the timing and sees the result of the last read.
    if (usedTypeTree != (Layout == 2))
        state.SkipWithError("the expected reader was not chosen");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

void BM_ReadObjectStreamReader(benchmark::State& state)
{
    ReadBulk<1>(state, false);
}
BENCHMARK(BM_ReadObjectStreamReader)->Unit(benchmark::kMicrosecond);

void BM_ReadObjectSwappedStreamReader(benchmark::State& state)
{
    ReadBulk<1>(state, true);
}
BENCHMARK(BM_ReadObjectSwappedStreamReader)->Unit(benchmark::kMicrosecond);

void BM_ReadObjectTypeTreeChecked(benchmark::State& state)
{
    ReadBulk<2>(state, false);
}
BENCHMARK(BM_ReadObjectTypeTreeChecked)->Unit(benchmark::kMicrosecond);

void BM_ReadObjectTypeTreeCheckedSwapped(benchmark::State& state)
{
    ReadBulk<2>(state, true);
}
BENCHMARK(BM_ReadObjectTypeTreeCheckedSwapped)->Unit(benchmark::kMicrosecond);
} // namespace
