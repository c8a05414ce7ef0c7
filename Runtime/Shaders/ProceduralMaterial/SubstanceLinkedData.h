#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"

class ISubstanceKit;
class SubstanceSystem;
struct ProceduralMaterialData;

// A block of 32-byte aligned kMemSubstance bytes.
struct SubstanceBytes
{
    uint8_t* data = nullptr;
    size_t size = 0;
};

// What linking needs of a package: its assembly and the linked bytes stored per prototype. The pushed state is
// valid during one linking pass only.
struct SubstancePackageData final : public ThreadSharedObject
{
    SubstancePackageData() : ThreadSharedObject(kMemSubstance) {}
    ~SubstancePackageData() override;

    std::vector<uint8_t> assembly;
    std::map<EngineString, SubstanceBytes> storedLinkedData;
    bool assemblyPushed = false;
    std::set<EngineString> pushedPrototypes;
};

// The linked bytes of one linking pass and the kit's engine handle over them, shared by the materials linked
// together.
struct SubstanceLinkedData
{
    uint8_t* bytes = nullptr;
    size_t size = 0;
    void* engineHandle = nullptr;
    std::atomic<int32_t> referenceCount{1};
    std::atomic<int32_t> inFlightCount{0};
    bool bytesNotOwned = false;
    int32_t growthStep = 0;
    int32_t releaseLevel = 4;
};

void AddLinkedDataReference(SubstanceLinkedData& linked);
// Drops one reference; the last one releases the engine handle and the bytes.
void ReleaseLinkedData(SubstanceLinkedData* linked);
uint8_t* AllocateSubstanceBytes(size_t size);
void FreeSubstanceBytes(uint8_t* bytes);

// Links every context of the list into one block of linked bytes with one engine handle (worker thread).
// Contexts that fail get the failed flag; the others end up bound to the new linked data.
void PackSubstances(SubstanceSystem& system, ISubstanceKit& kit, const std::vector<ProceduralMaterialData*>& list);
// Shuffles each output into the format its texture needs; the kit's error code.
int ShuffleOutputs(ISubstanceKit& kit, void* linkerHandle, ProceduralMaterialData& context);
bool SaveLinkedDataInPackage(SubstancePackageData& package, const EngineString& prototype, const void* bytes,
                             size_t size);
