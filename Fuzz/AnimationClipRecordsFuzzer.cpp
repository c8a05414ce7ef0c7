// Reads the input's bytes as an animation clip's stored records (named curves, compressed rotation curves,
// the muscle clip with its blobs, the binding constant and the events) through the chosen reading kind,
// decodes the compressed curves as a compressed clip's read does, asks the bindings' curve ranges and
// writes everything back.
#include <cstddef>
#include <cstdint>

#include "Fuzz/AnimationClipRecords.h"
#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
template <typename Reader> void ReadClipRecordsStream(const dynamic_array<uint8_t>& bytes, FuzzClipRecords& records)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    records.Transfer(reader);
    reader.GetCachedReader().End();
}

void ReadClipRecordsChecked(const dynamic_array<uint8_t>& bytes, bool swapped, FuzzClipRecords& records)
{
    static TypeTree* s_Tree = []
    {
        auto* tree = new TypeTree(kMemTypeTree);
        tree->Init();
        FuzzClipRecords layout;
        TypeTreeGenerator generator(0, *tree, &layout, sizeof(layout));
        generator.BeginTransfer("Base", FuzzClipRecords::GetTypeString(), &layout, 0);
        layout.Transfer(generator);
        generator.EndTransfer();
        return tree;
    }();
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(swapped ? TransferFlags::SwapEndianness : 0, kMemSerialization, cache, 0, bytes.size(),
                              s_Tree->Root());
    if (reader.BeginTransfer("Base", FuzzClipRecords::GetTypeString(), nullptr, true) == TypeTreeSafeReader::kNotFound)
        return;
    records.Transfer(reader);
    reader.EndTransfer();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kClipRecordsInputHeaderSize)
        return 0;
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data + kClipRecordsInputHeaderSize, data + size);
    FuzzClipRecords records;
    switch (data[0] & 3)
    {
    case 0:
        ReadClipRecordsStream<StreamReader>(bytes, records);
        break;
    case 1:
        ReadClipRecordsStream<SwappedStreamReader>(bytes, records);
        break;
    default:
        ReadClipRecordsChecked(bytes, (data[0] & 1) != 0, records);
        break;
    }

    DecompressRotationCurves(records.compressedRotationCurves, records.rotationCurves, "Fuzzed", 0);
    for (const QuaternionCurve& curve : records.rotationCurves)
        curve.curve.EvaluateClamp(0.5f);
    for (size_t i = 0; i < records.bindings.genericBindings.size(); ++i)
        GetBindingCurveRange(records.bindings, i);
    BindingsAnimateHumanRig(records.bindings);

    dynamic_array<uint8_t> written(kMemSerialization);
    MemoryCacheWriter cache(written);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    records.Transfer(writer);
    (void)writer.GetCachedWriter().CompleteWriting();
    return 0;
}
