#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralTextureOutput.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceInput.h"

struct SubstanceLinkedData;
struct SubstancePackageData;

// `m_Flags` bits of a procedural material.
namespace ProceduralFlags
{
constexpr uint32_t kLegacyBakeAndKeep = 0x1; // old files: the loading behaviour in bit 0
constexpr uint32_t kAnimated = 0x4;
constexpr uint32_t kSharesClonedTextures = 0x8;
constexpr uint32_t kFixedAtLink = 0x20; // "$outputsize" and "$randomseed" are link-time constants
constexpr uint32_t kGenerationRequested = 0x40;
constexpr uint32_t kStoredLinkedData = 0x80;
constexpr uint32_t kReloaded = 0x200;
constexpr uint32_t kFailed = 0x800;
constexpr uint32_t kReadable = 0x1000;
constexpr uint32_t kCountedByLinkedData = 0x8000;
constexpr uint32_t kCacheWritten = 0x10000;
constexpr uint32_t kCacheStale = 0x20000;
constexpr uint32_t kFrozen = 0x40000;
constexpr uint32_t kRebuildAllOutputs = 0x80000;
} // namespace ProceduralFlags

// Loading behaviours.
namespace ProceduralLoading
{
constexpr int32_t kDoNothing = 0;
constexpr int32_t kGenerate = 1;
constexpr int32_t kBakeAndKeep = 2;
constexpr int32_t kBakeAndDiscard = 3;
constexpr int32_t kCache = 4;
constexpr int32_t kDoNothingAndCache = 5;
} // namespace ProceduralLoading

// One image input of a material: the texture it reads. The kit's decoded copy lives only during a computation.
struct SubstanceImageInput
{
    int32_t textureInstanceID = 0;
    std::vector<uint8_t> decoded;
    int32_t width = 0;
    int32_t height = 0;
};

// The part of a procedural material that a computation works on; the worker gets a copy, never the material.
struct ProceduralMaterialData
{
    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData& other);
    ProceduralMaterialData& operator=(const ProceduralMaterialData& other);
    ~ProceduralMaterialData();

    // Drops the references to the linked data and the package data.
    void ReleaseLinks();
    void SetLinkedData(SubstanceLinkedData* linked);
    void SetPackageData(SubstancePackageData* package);
    // The first input named `name`, or null.
    SubstanceInput* FindInput(const char* name);

    int32_t materialInstanceID = 0;
    SubstanceLinkedData* linkedData = nullptr;
    SubstancePackageData* packageData = nullptr;
    EngineString prototypeName;
    uint32_t flags = 0;
    std::vector<SubstanceInput> inputs;
    std::vector<SubstanceImageInput> imageInputs;
    std::vector<ProceduralTextureOutput> outputs;
    Hash128 hash;
    int32_t loadingBehavior = ProceduralLoading::kGenerate;
};
