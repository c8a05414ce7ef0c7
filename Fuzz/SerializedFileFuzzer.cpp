// Opens the input as a serialized file, asks every table query, and reads every object whose class can be
// produced into a fresh object (checked, swapped or plain stream reading, as the file's layout decides).
// The same bytes are also read as one vertex-data block, as one mesh (plain or compressed) and as a compressed
// clip's rotation curves in both byte orders, the way a mesh's and a clip's stored data are read, and as a ribbon
// renderer's line parameters, whose ribbon is then built. Light probes read from the file are then searched.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

namespace
{
// Keeps the read of every vertex byte from being optimised away.
volatile uint8_t s_VertexDataSink;
// A read vertex block must lie inside its allocation: every stream's vertices and the 16 spare bytes.
template <typename Reader> void ReadVertexDataForFuzzing(const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    VertexData vertices;
    vertices.Transfer(reader);
    reader.GetCachedReader().End();
    vertices.SwapByteOrder();
    uint8_t sum = 0;
    if (const uint8_t* block = vertices.GetDataPtr())
    {
        for (uint32_t i = 0; i < vertices.GetDataSize() + 16; ++i)
            sum = static_cast<uint8_t>(sum + block[i]);
    }
    s_VertexDataSink = sum;
}

// A read mesh is walked the way its users walk it: bounds from its vertices, triangles from its sub-meshes,
// vertices deformed by its blend shapes.
template <typename Reader> void ReadMeshForFuzzing(const dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader cache(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    Object* object = Object::Produce(&TypeOf::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    Mesh& mesh = *static_cast<Mesh*>(object);
    if constexpr (std::is_same_v<Reader, StreamReader>)
        mesh.TransferRead(reader);
    else
        mesh.TransferSwappedRead(reader);
    reader.GetCachedReader().End();
    mesh.RecalculateBounds();
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles);
    // Stored blend shapes deform the vertices: every channel between its frames and past its last one.
    std::vector<float> weights(mesh.GetBlendShapeData().channels.size());
    for (const float weight : {75.0f, 1e6f})
    {
        std::fill(weights.begin(), weights.end(), weight);
        dynamic_array<uint8_t> deformed(kMemTempAlloc);
        mesh.ApplyBlendShapes(weights.data(), static_cast<uint32_t>(weights.size()), deformed);
    }
    DestroyAndFreeObject(object);
}

// A compressed clip's rotation curves are decoded after the read and sampled the way a played clip is.
template <typename Reader> void ReadRotationCurvesForFuzzing(const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    CompressedAnimationCurveList compressed;
    reader.TransferSTLStyleArray(compressed, "m_CompressedRotationCurves");
    reader.GetCachedReader().End();
    AnimationClipCurveList<QuaternionCurve> curves;
    DecompressRotationCurves(compressed, curves, "Fuzzed", 0);
    for (const QuaternionCurve& curve : curves)
    {
        for (const float time : {-1.0f, 0.25f, 1000.0f})
            curve.curve.EvaluateClamp(time);
    }
}

// Read line parameters, held to the limits their owner keeps, build a ribbon over a short polyline with a
// repeated point, and their gradient is evaluated across and beyond its range.
template <typename Reader> void ReadLineParametersForFuzzing(const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    LineParameters* parameters = VANTO_NEW(LineParameters, kMemSerialization)(kMemSerialization);
    parameters->Transfer(reader);
    reader.GetCachedReader().End();
    if (!(parameters->widthMultiplier > 0.0f))
        parameters->widthMultiplier = 0.0f;
    parameters->numCornerVertices = std::clamp(parameters->numCornerVertices, 0, 90);
    parameters->numCapVertices = std::clamp(parameters->numCapVertices, 0, 90);
    const Vector3f points[4] = {Vector3f(0, 0, -5), Vector3f(1, 2, -5), Vector3f(1, 2, -5), Vector3f(-3, 1, -9)};
    std::vector<LineRibbonVertex> vertices(
        LineRibbonVertexCount(4, parameters->numCornerVertices, parameters->numCapVertices));
    LineRibbonVertex* cursor = vertices.data();
    BuildLineRibbon(cursor, *parameters, Matrix4x4f::identity, Matrix4x4f::identity, points, 4);
    const float times[4] = {-1.0f, 0.0f, 0.5f, 2.0f};
    ColorRGBA32 colors[4];
    parameters->colorGradient.Evaluate4(times, colors);
    parameters->Release();
}

// Read probes are searched the way the render loops search them: from every cell as the hint, at points
// inside, on and far outside the probes' bounds, and at a position that is not a number.
void WalkLightProbesForFuzzing(const LightProbes& probes)
{
    const LightProbeData& data = probes.GetData();
    const Vector3f points[] = {Vector3f(0, 0, 0), Vector3f(0.25f, -0.5f, 0.75f), Vector3f(1e4f, -3e3f, 7e3f),
                               Vector3f(std::nanf(""), 0, 0)};
    const int32_t cells = static_cast<int32_t>(data.m_Tetrahedralization.m_Tetrahedra.size());
    for (int32_t hint = -1; hint <= cells && hint < 64; ++hint)
    {
        for (const Vector3f& point : points)
        {
            int32_t cell = hint;
            LightProbeWeights weights;
            float t = 0.0f;
            static_cast<void>(data.FindTetrahedronWeights(point, cell, weights, t));
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        dynamic_array<uint8_t> bytes(kMemSerialization);
        bytes.assign(data, data + size);
        ReadVertexDataForFuzzing<StreamReader>(bytes);
        ReadVertexDataForFuzzing<SwappedStreamReader>(bytes);
        // The first byte also chooses whether the vertices are read raw or from the compressed record.
        const uint32_t meshFlags = size != 0 && (data[0] & 1) != 0 ? TransferFlags::IgnoreGameObjectLink : 0;
        ReadMeshForFuzzing<StreamReader>(bytes, meshFlags);
        ReadMeshForFuzzing<SwappedStreamReader>(bytes, meshFlags);
        ReadRotationCurvesForFuzzing<StreamReader>(bytes);
        ReadRotationCurvesForFuzzing<SwappedStreamReader>(bytes);
        ReadLineParametersForFuzzing<StreamReader>(bytes);
        ReadLineParametersForFuzzing<SwappedStreamReader>(bytes);
    }
    static const std::string path = FuzzScratchPath("serialized");
    if (!WriteWholeFile(path, data, size))
        return 0;
    SerializedFile* file = VANTO_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
    if (file->InitializeRead(path.c_str(), nullptr, 7168, 0, 0, -1) == 0)
    {
        static_cast<void>(file->GetHighestPathID());
        dynamic_array<int64_t> producible(kMemSerialization);
        file->ListProducibleObjects(producible);
        for (const SerializedObjectEntry& entry : file->GetObjects())
        {
            int32_t classID = 0;
            LocalSerializedObjectIdentifier script;
            MemLabelIdentifier label = kMemBaseObject;
            static_cast<void>(file->GetObjectInfo(entry.pathID, classID, script, label));
            static_cast<void>(file->HasObject(entry.pathID));
        }
        for (int64_t pathID : producible)
        {
            Object* object = Object::Produce(file->GetTypeOfObject(pathID), 0, kMemBaseObject, kCreateObjectDefault);
            if (object == nullptr)
                continue;
            const TypeTree* storedTree = nullptr;
            bool usedTypeTree = false;
            file->ReadObject(pathID, SerializedFile::kReadOnMainThread, false, &storedTree, &usedTypeTree, *object);
            if (object->GetType() == &TypeOf::LightProbes)
                WalkLightProbesForFuzzing(static_cast<const LightProbes&>(*object));
            DestroyAndFreeObject(object);
        }
    }
    file->Release();
    return 0;
}
