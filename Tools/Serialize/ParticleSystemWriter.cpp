#include "Tools/Serialize/ParticleSystemWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Tools/Serialize/SerializeStream.h"

void WriteParticleSystem(const ParticleSystemRecord& record, dynamic_array<uint8_t>& out)
{
    auto* system =
        static_cast<ParticleSystem*>(Object::Produce(&TypeOf::ParticleSystem, 0, kMemTempAlloc, kCreateObjectDefault));
    ParticleSystemSettings& settings = system->GetSettings();
    settings.lengthInSec = record.lengthInSec;
    settings.looping = record.looping;
    settings.prewarm = record.prewarm;
    settings.playOnAwake = record.playOnAwake;
    settings.moveWithTransform = record.worldSpace ? kParticleWorldSpace : kParticleLocalSpace;
    InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.SetConstant(record.startLifetime);
    initial.startSpeed.SetConstant(record.startSpeed);
    initial.startSize.SetConstant(record.startSize);
    initial.startColor.maxColor =
        ColorRGBA32(ColorRGBAf(record.startColor[0], record.startColor[1], record.startColor[2], record.startColor[3]));
    initial.gravityModifier.SetConstant(record.gravityModifier);
    initial.maxNumParticles = record.maxParticles;
    EmissionModule& emission = system->GetEmissionModule();
    emission.rateOverTime.SetConstant(record.rateOverTime);
    emission.burstCountInUse = static_cast<int32_t>(std::min<size_t>(record.bursts.size(), EmissionModule::kMaxBursts));
    for (int32_t i = 0; i < emission.burstCountInUse; ++i)
    {
        emission.burstTime[i] = record.bursts[size_t(i)].time;
        emission.burstCount[i] = emission.burstCountMax[i] = record.bursts[size_t(i)].count;
    }
    ShapeModule& shape = system->GetShapeModule();
    shape.type = record.shapeType;
    shape.radius = record.shapeRadius;
    shape.placementMode = record.shapePlacement;
    // The component writes a reference as an instance identifier; a marker no object has stands for the mesh
    // and is replaced by the stored reference below.
    constexpr int32_t kMeshMarker = 0x5EED3E54;
    const bool hasMesh = record.shapeMesh.fileID != 0 || record.shapeMesh.pathID != 0;
    if (hasMesh)
        shape.mesh = PPtr<Mesh>(kMeshMarker);
    // Stored as the record gives it, without the reader's consistency limits, so that tests can write what a
    // damaged file holds; the component applies them when it reads.

    // The component's own stream form; the owner goes into the reference it starts with.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        system->TransferWrite(writer);
        static_cast<void>(writer.GetCachedWriter().CompleteWriting());
    }
    DestroyAndFreeObject(system);
    dynamic_array<uint8_t> owner(kMemTempAlloc);
    SerializeStream(false, owner).Reference(record.gameObject);
    std::memcpy(bytes.data(), owner.data(), owner.size());
    if (hasMesh)
    {
        // The marker as the reference's 4 + 8 bytes: file identifier, then a zero path identifier.
        uint8_t marker[12] = {};
        std::memcpy(marker, &kMeshMarker, sizeof(kMeshMarker));
        auto* at = std::search(bytes.begin(), bytes.end(), marker, marker + sizeof(marker));
        dynamic_array<uint8_t> mesh(kMemTempAlloc);
        SerializeStream(false, mesh).Reference(record.shapeMesh);
        if (at != bytes.end())
            std::memcpy(at, mesh.data(), mesh.size());
    }
    const size_t start = out.size();
    out.resize_uninitialized(start + bytes.size());
    std::memcpy(out.data() + start, bytes.data(), bytes.size());
}
