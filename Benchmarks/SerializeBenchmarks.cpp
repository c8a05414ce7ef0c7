/*
 * Measures how fast objects are written to and read from memory caches, and how fast a file is
 * read through the cached reader, with memcpy and fread as references. An object's Transfer
 * template names its fields once, and the same function drives the writer, the reader, the type
 * tree generator and the tree-checked reader. Sources are prepared before the timed loops, and the
 * stream and file cases check success or length, skipping the benchmark on a mismatch. The
 * mixed-object cases share one set of stored bytes and the file cases share one temporary file,
 * both made on first use.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Benchmarks/TemporaryDataFile.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
// Reference buffers on the system allocator, touched before timing.
struct SystemBytes
{
    // A failed allocation leaves data null with size still set, so users must test data before
    // copying.
    explicit SystemBytes(size_t size) : data(static_cast<uint8_t*>(std::malloc(size))), size(size)
    {
        if (data != nullptr)
            std::memset(data, 0, size);
    }
    ~SystemBytes() { std::free(data); }
    SystemBytes(const SystemBytes&) = delete;
    SystemBytes& operator=(const SystemBytes&) = delete;

    uint8_t* data;
    size_t size;
};

// A few scalars and about 1 MB of scalar arrays, the shape of mesh or animation data.
struct ScalarHeavy
{
    int32_t id = 0;
    float scale = 0;
    uint32_t flags = 0;
    double time = 0;
    dynamic_array<float> values{kMemSerialization};
    dynamic_array<int32_t> indices{kMemSerialization};

    // The order of these calls is the stored layout. Writer and reader both run this function, so
    // a change here changes both sides together.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.Transfer(scale, "scale");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(time, "time");
        transfer.TransferSTLStyleArray(values);
        transfer.TransferSTLStyleArray(indices);
    }
};

ScalarHeavy MakeSource()
{
    // 196,608 floats and 65,536 integers, at four bytes each, give 786,432 + 262,144 = 1,048,576
    // bytes of array data.
    constexpr size_t kValueCount = 192 * 1024;
    constexpr size_t kIndexCount = 64 * 1024;
    ScalarHeavy object;
    object.id = 42;
    object.scale = 1.5f;
    object.flags = 0x5a5a5a5au;
    object.time = 12.25;
    // The new elements hold no defined values until the loop below has set each one, and the same
    // goes for the indices.
    object.values.resize_uninitialized(kValueCount);
    for (size_t i = 0; i < kValueCount; ++i)
        object.values[i] = static_cast<float>(i) * 0.5f;
    object.indices.resize_uninitialized(kIndexCount);
    for (size_t i = 0; i < kIndexCount; ++i)
        object.indices[i] = static_cast<int32_t>(i * 7);
    return object;
}

[[nodiscard]] bool WriteToArray(ScalarHeavy& object, dynamic_array<uint8_t>& bytes)
{
    // Empties the array first, so that a repeated write in the timed loop holds one object and
    // bytes.size() stays the length of a single write.
    bytes.clear();
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    object.Transfer(writer);
    // The bytes count as complete only once this has returned true; callers skip the benchmark
    // otherwise.
    return writer.GetCachedWriter().CompleteWriting();
}

void BM_StreamWriteMemoryCache(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    for (auto _ : state)
    {
        if (!WriteToArray(source, bytes))
        {
            state.SkipWithError("CompleteWriting failed");
            return;
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    // The size is read after the loop, when bytes holds the last write. It is the same for each
    // iteration because the source does not change.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_StreamWriteMemoryCache)->Unit(benchmark::kMicrosecond);

void BM_StreamWriteBlockMemoryCache(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    // Carries the length out of the loop, since the cache it comes from is destroyed at the end of
    // each iteration.
    size_t written = 0;
    for (auto _ : state)
    {
        // A new cache per iteration puts the making and freeing of its blocks into the timing,
        // whereas BM_StreamWriteMemoryCache keeps writing to one array.
        BlockMemoryCacheWriter cache(kMemSerialization);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        source.Transfer(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
        {
            state.SkipWithError("CompleteWriting failed");
            return;
        }
        written = cache.GetFileLength();
        benchmark::DoNotOptimize(cache.GetCacheBlocks());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
}
BENCHMARK(BM_StreamWriteBlockMemoryCache)->Unit(benchmark::kMicrosecond);

// Reads the object back from the cache; false (and the benchmark skipped) when the length
// read differs from the length written.
bool ReadBack(benchmark::State& state, CacheReaderBase& cache, size_t size, ScalarHeavy& destination)
{
    StreamReader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, size);
    destination.Transfer(reader);
    // Comparing the end position with the full size catches a Transfer that consumed too little or
    // too much, which would make the throughput figure meaningless.
    if (reader.GetCachedReader().End() != size)
    {
        state.SkipWithError("read a different length than written");
        return false;
    }
    // Makes the arrays' contents count as used, so the compiler cannot drop the stores that filled
    // them.
    benchmark::DoNotOptimize(destination.values.data());
    benchmark::DoNotOptimize(destination.indices.data());
    benchmark::ClobberMemory();
    return true;
}

void BM_StreamReadMemoryCache(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!WriteToArray(source, bytes))
    {
        state.SkipWithError("CompleteWriting failed");
        return;
    }
    // Lives across iterations, so from the second read on its arrays already have their final
    // lengths. The timing is mostly that of refilling an existing object.
    ScalarHeavy destination;
    for (auto _ : state)
    {
        MemoryCacheReader cache(bytes);
        if (!ReadBack(state, cache, bytes.size(), destination))
            return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_StreamReadMemoryCache)->Unit(benchmark::kMicrosecond);

void BM_StreamReadMemoryCacherReadBlocks(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    // Declared outside the inner block because the blocks it holds are read throughout the timed
    // loop, long after the writer is gone.
    BlockMemoryCacheWriter written(kMemSerialization);
    {
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(written);
        source.Transfer(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
        {
            state.SkipWithError("CompleteWriting failed");
            return;
        }
    }
    const size_t size = written.GetFileLength();
    ScalarHeavy destination;
    for (auto _ : state)
    {
        // The block size must be the one the writer used, because a position is turned into a
        // block and an offset with it.
        MemoryCacherReadBlocks cache(written.GetCacheBlocks(), size, BlockMemoryCacheWriter::kCacheSize);
        if (!ReadBack(state, cache, size, destination))
            return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_StreamReadMemoryCacherReadBlocks)->Unit(benchmark::kMicrosecond);

// The physical limit for the stream cases: one copy of the same number of bytes, on the system allocator.
void MemcpyBytes(benchmark::State& state, const dynamic_array<uint8_t>& bytes)
{
    SystemBytes source(bytes.size());
    SystemBytes destination(bytes.size());
    if (source.data == nullptr || destination.data == nullptr)
    {
        state.SkipWithError("out of memory");
        return;
    }
    // The serialized bytes are moved to a system buffer before timing, so that both ends of the
    // measured copy come from the same allocator.
    std::memcpy(source.data, bytes.data(), bytes.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data, source.data, source.size);
        benchmark::DoNotOptimize(destination.data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_MemcpyScalarHeavyBytes(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    // The write serves to obtain a buffer of exactly the length that the stream benchmarks
    // process; it is not timed.
    if (!WriteToArray(source, bytes))
    {
        state.SkipWithError("CompleteWriting failed");
        return;
    }
    MemcpyBytes(state, bytes);
}
BENCHMARK(BM_MemcpyScalarHeavyBytes)->Unit(benchmark::kMicrosecond);

// An element of variable size: a path longer than the inline string capacity, a small weight array and two
// scalars, the shape of bones, keys or named entries.
struct Bone
{
    EngineString path;
    dynamic_array<float> weights{kMemSerialization};
    int32_t parent = -1;
    bool enabled = true;

    static const char* GetTypeString() { return "Bone"; }
    // Align follows the two places where the length may be uneven. The path of bone 17 has 33
    // characters, and enabled is a single flag, so without padding the next field or the next bone
    // would start at an odd place.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(path, "path");
        transfer.Align();
        transfer.TransferSTLStyleArray(weights, "weights");
        transfer.Transfer(parent, "parent");
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

// About 0.4 MB of mixed data: scalars, a name, two scalar arrays and 1024 bones. Layout 2 adds a
// field at the end, so data stored by layout 1 needs the type-tree-checked reader.
template <int Layout> struct MixedObject
{
    int32_t id = 0;
    float scale = 1;
    double time = 0;
    EngineString name;
    dynamic_array<float> positions{kMemSerialization};
    dynamic_array<uint16_t> indices{kMemSerialization};
    std::vector<Bone, stl_allocator<Bone, kMemSerialization>> bones;
    // Takes part in Transfer for Layout 2 only. Bytes made by MakeMixedSource have no such field.
    int32_t added = 0;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.Transfer(scale, "scale");
        transfer.Transfer(time, "time");
        transfer.TransferString(name, "name");
        // The name has a free length and the 16-bit indices can end on a half word, so both are
        // followed by Align before wider data comes.
        transfer.Align();
        transfer.TransferSTLStyleArray(positions, "positions");
        transfer.TransferSTLStyleArray(indices, "indices");
        transfer.Align();
        transfer.TransferSTLStyleArray(bones, "bones");
        // Decided at compile time, so the Layout 1 instance has no trace of the field in its bytes
        // or in its generated type tree.
        if constexpr (Layout == 2)
            transfer.Transfer(added, "added");
    }
};

MixedObject<1> MakeMixedSource()
{
    MixedObject<1> object;
    object.id = 7;
    object.scale = 2.5f;
    object.time = 3.75;
    object.name = "Environment/Props/Crate (17)";
    for (int i = 0; i < 64 * 1024; ++i)
        object.positions.push_back(static_cast<float>(i) * 0.125f);
    // The product passes the 16-bit range from i = 21846 on, where 65538 is stored as 2. The cast
    // makes that wrap well defined, and the values serve only as filler.
    for (int i = 0; i < 32 * 1024; ++i)
        object.indices.push_back(static_cast<uint16_t>(i * 3));
    object.bones.resize(1024);
    for (size_t i = 0; i < object.bones.size(); ++i)
    {
        Bone& bone = object.bones[i];
        // The shortest of these paths, for bone 0, already has 32 characters.
        bone.path = ("Armature/Hips/Spine/Chest/Bone_" + std::to_string(i)).c_str();
        for (int w = 0; w < 8; ++w)
            bone.weights.push_back(static_cast<float>(w) * 0.125f);
        // Makes one long chain: bone 0 gets -1, bone 1 gets 0, and bone 1023 gets 1022.
        bone.parent = static_cast<int32_t>(i) - 1;
        // Bones 0, 3, 6 and so on are disabled, so the flag takes both values in the data.
        bone.enabled = (i % 3) != 0;
    }
    return object;
}

// The stored bytes of the mixed object and the stored type tree of its layout 1.
struct MixedData
{
    // Runs the same source through Transfer twice, first with a writer for the bytes and then with
    // a generator for the tree. Both must come from the same layout, or the tree would describe
    // other bytes than those stored.
    MixedData() : bytes(kMemSerialization), tree(kMemSerialization)
    {
        MixedObject<1> source = MakeMixedSource();
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        source.Transfer(writer);
        // A constructor cannot return the failure, so it is kept here, and the read benchmarks
        // test it before they start.
        written = writer.GetCachedWriter().CompleteWriting();
        tree.Init();
        // The generator is given the object's address and size, so source must stay alive until
        // EndTransfer.
        TypeTreeGenerator generator(0, tree, &source, sizeof(source));
        // Opens the root node that the fields are placed under; ReadMixedChecked begins with the
        // same two names.
        generator.BeginTransfer("Base", "MixedObject", &source, 0);
        source.Transfer(generator);
        generator.EndTransfer();
    }

    dynamic_array<uint8_t> bytes;
    TypeTree tree;
    bool written = false;
};

const MixedData& SharedMixedData()
{
    // Built by the first caller, ahead of its timed loop, and then reused unchanged through a
    // const reference.
    static MixedData data;
    return data;
}

[[nodiscard]] bool ReadMixed(const MixedData& data, MixedObject<1>& object)
{
    MemoryCacheReader cache(data.bytes);
    StreamReader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, data.bytes.size());
    object.Transfer(reader);
    // A plain read has no field names to check against, so the end position is the test that the
    // layouts agree.
    return reader.GetCachedReader().End() == data.bytes.size();
}

[[nodiscard]] bool ReadMixedChecked(const MixedData& data, MixedObject<2>& object)
{
    MemoryCacheReader cache(data.bytes);
    // The reader gets the root of the stored tree along with the bytes, which lets it match the
    // fields of Layout 2 against what Layout 1 wrote.
    TypeTreeSafeReader reader(0, kMemSerialization, cache, 0, data.bytes.size(), data.tree.Root());
    reader.BeginTransfer("Base", "MixedObject", nullptr, true);
    object.Transfer(reader);
    reader.EndTransfer();
    // Tests for running out of data instead of comparing the end position as ReadMixed does.
    return !reader.IsOutOfData();
}

// Reading the stored object again into the object that already holds it, as a reload or an undo does.
void BM_StreamReadMixedObjectAgain(benchmark::State& state)
{
    const MixedData& data = SharedMixedData();
    MixedObject<1> object;
    // Besides checking the data, this first read gives the strings, arrays and bones their sizes,
    // so the loop measures reading over filled containers.
    if (!data.written || !ReadMixed(data, object))
    {
        state.SkipWithError("the mixed object did not round-trip");
        return;
    }
    for (auto _ : state)
    {
        if (!ReadMixed(data, object))
        {
            state.SkipWithError("read a different length than written");
            return;
        }
        benchmark::DoNotOptimize(object.bones.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.bytes.size()));
}
BENCHMARK(BM_StreamReadMixedObjectAgain)->Unit(benchmark::kMicrosecond);

// The same bytes read through the stored type tree into layout 2, again into the same object.
void BM_TypeTreeCheckedReadMixedObject(benchmark::State& state)
{
    const MixedData& data = SharedMixedData();
    MixedObject<2> object;
    // The bone count is checked too, because staying within the stored range does not prove that
    // the bones were matched and read.
    if (!data.written || !ReadMixedChecked(data, object) || object.bones.size() != 1024)
    {
        state.SkipWithError("the mixed object did not round-trip");
        return;
    }
    for (auto _ : state)
    {
        if (!ReadMixedChecked(data, object))
        {
            state.SkipWithError("the checked read went out of the stored range");
            return;
        }
        benchmark::DoNotOptimize(object.bones.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.bytes.size()));
}
BENCHMARK(BM_TypeTreeCheckedReadMixedObject)->Unit(benchmark::kMicrosecond);

void BM_MemcpyMixedObjectBytes(benchmark::State& state)
{
    // Gives one reference for both mixed-object reads, as they report throughput over the same
    // number of bytes.
    MemcpyBytes(state, SharedMixedData().bytes);
}
BENCHMARK(BM_MemcpyMixedObjectBytes)->Unit(benchmark::kMicrosecond);

// 16 MiB, or 16,777,216 bytes.
constexpr size_t kFileSize = 16u << 20;

const std::string& SharedFilePath()
{
    // The file is made on the first call and belongs to a static, so the returned reference stays
    // valid for later benchmarks. Callers take an empty path as a failed write.
    static TemporaryDataFile file("serialize", kFileSize);
    return file.GetPath();
}

// Sequential read of the whole file in chunks of one cache block.
void BM_FileCacherReadSequential(benchmark::State& state)
{
    const std::string& path = SharedFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the temporary file");
        return;
    }
    // The benchmark argument sets both the cacher's block size and the size of each read, so one
    // read covers one block.
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> buffer(chunk);
    for (auto _ : state)
    {
        // Opened anew in each iteration, so the setup cost is timed here just as fopen is in
        // BM_FreadSequential.
        FileCacherRead cacher(path.c_str(), chunk);
        if (cacher.GetFileLength() != kFileSize)
        {
            state.SkipWithError("FileCacherRead saw the wrong file length");
            return;
        }
        CachedReader reader;
        reader.InitRead(cacher, 0, kFileSize);
        for (size_t position = 0; position < kFileSize; position += chunk)
        {
            // The minimum shortens the last read if the chunk does not divide the file. With 64
            // KiB chunks it changes nothing: the file is exactly 256 of them.
            reader.Read(buffer.data(), std::min(chunk, kFileSize - position));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        // Both tests are needed: the end position shows that the whole range was asked for, and
        // the flag shows whether the data was really there.
        if (reader.End() != kFileSize || reader.IsOutOfData())
        {
            state.SkipWithError("CachedReader did not read the whole file");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}
// BM_FreadSequential takes the same two chunk sizes, so results can be compared pair by pair.
BENCHMARK(BM_FileCacherReadSequential)
    ->Arg(FileCacherRead::kSerializedFileCacheSize)
    ->Arg(64 << 10)
    ->Unit(benchmark::kMillisecond);

void BM_FreadSequential(benchmark::State& state)
{
    const std::string& path = SharedFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the temporary file");
        return;
    }
    const size_t chunk = static_cast<size_t>(state.range(0));
    // Allocated before the loop, as in the cacher benchmark, so neither side times it.
    std::vector<uint8_t> buffer(chunk);
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            state.SkipWithError("could not open the temporary file");
            return;
        }
        size_t total = 0;
        for (;;)
        {
            // Zero means either end of file or an error. The loop stops on both, and the
            // comparison of total with kFileSize afterwards tells them apart.
            const size_t got = std::fread(buffer.data(), 1, chunk, file);
            if (got == 0)
                break;
            total += got;
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        // Closed before the length check, so the early return on a mismatch does not leave the
        // file open.
        std::fclose(file);
        if (total != kFileSize)
        {
            state.SkipWithError("fread did not read the whole file");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_FreadSequential)
    ->Arg(FileCacherRead::kSerializedFileCacheSize)
    ->Arg(64 << 10)
    ->Unit(benchmark::kMillisecond);
} // namespace
