#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Shims/AudioKit/Types.h"

// Effect definitions in the records native effect libraries use, turned into kit units whose callbacks
// forward to the definition's with a per-unit state. Libraries here are linked in, never loaded: the
// registry lists the definitions of the libraries registered with RegisterNativeEffectLibrary, the
// mixer's own first.
struct NativeEffectState;

using NativeEffectCallback = int (*)(NativeEffectState* state);
using NativeEffectProcessCallback = int (*)(NativeEffectState* state, float* inBuffer, float* outBuffer,
                                            unsigned length, int inChannels, int outChannels);
using NativeEffectSetPositionCallback = int (*)(NativeEffectState* state, unsigned position);
using NativeEffectSetFloatCallback = int (*)(NativeEffectState* state, int index, float value);
using NativeEffectGetFloatCallback = int (*)(NativeEffectState* state, int index, float* value, char* valueText);
using NativeEffectGetFloatBufferCallback = int (*)(NativeEffectState* state, const char* name, float* buffer,
                                                   int count);

enum NativeEffectFlags : uint32_t
{
    kNativeEffectSideChainTarget = 1,
    kNativeEffectSpatializer = 2,
};

struct NativeEffectParameter
{
    char name[16];
    char unit[16];
    const char* description;
    float min, max, defaultValue;
    float displayScale, displayExponent;
    uint32_t padding;
};
static_assert(sizeof(NativeEffectParameter) == 64);

struct NativeEffectDefinition
{
    uint32_t structSize;
    uint32_t parameterStructSize;
    uint8_t reserved[12];
    uint32_t parameterCount;
    uint64_t flags;
    char name[32];
    NativeEffectCallback create;
    NativeEffectCallback release;
    NativeEffectCallback reset;
    NativeEffectProcessCallback process;
    NativeEffectSetPositionCallback setPosition;
    NativeEffectParameter* parameters;
    NativeEffectSetFloatCallback setFloatParameter;
    NativeEffectGetFloatCallback getFloatParameter;
    NativeEffectGetFloatBufferCallback getFloatBuffer;
};
static_assert(sizeof(NativeEffectDefinition) == 136);
static_assert(offsetof(NativeEffectDefinition, name) == 32 && offsetof(NativeEffectDefinition, create) == 64);

// A spatializer effect's parameter block, written by the source that plays through it.
struct NativeSpatializerData
{
    float listenerMatrix[16];
    float sourceMatrix[16];
    float spatialBlend;
    float reserved;
    float spread;
    float stereoPan;
    int (*distanceAttenuation)(NativeEffectState* state, float distance, float attenuation, float* result);
};
static_assert(sizeof(NativeSpatializerData) == 152);

struct NativeEffectEntry;

inline constexpr uint32_t kNativeEffectHostVersion = 0x10300;
// State flag bit 3: the unit's side-chain buffer is cleared around each block.
inline constexpr uint32_t kNativeEffectStateSideChainTarget = 8;

// One per unit. The first 80 bytes are what the effect's callbacks read; the rest is the engine's.
struct NativeEffectState
{
    uint32_t structSize;
    uint32_t sampleRate;
    uint64_t currentTick;
    uint64_t previousTick;
    float* sideChainBuffer;
    void* effectData;
    uint32_t flags;
    uint32_t padding;
    const AudioHostState* hostState;
    NativeSpatializerData* spatializerData;
    uint32_t dspBufferSize;
    uint32_t hostVersion;
    uint64_t reservedTail;

    NativeEffectEntry* entry; // holds one reference
    audiokit::DSP* unit;
};
static_assert(offsetof(NativeEffectState, entry) == 80);

// The engine's record of one definition: the kit description whose callbacks are the adapters, a copy
// of the definition with its own parameter records, and a reference count.
struct NativeEffectEntry
{
    audiokit::DSPDescription description;
    NativeEffectDefinition definition;
    dynamic_array<audiokit::DSPParameterDescription> kitParameters{kMemAudio};
    dynamic_array<NativeEffectParameter> parameters{kMemAudio};
    int32_t referenceCount = 0;

    void Retain() { ++referenceCount; }
    // At 0 the entry frees its texts and itself.
    void Release();
};

// A reference to an entry; built-in kit types (type not 0) are made by type instead.
class NativeEffectHandle
{
public:
    NativeEffectHandle() = default;
    NativeEffectHandle(const NativeEffectHandle&) = delete;
    NativeEffectHandle& operator=(const NativeEffectHandle&) = delete;
    ~NativeEffectHandle() { Reset(); }

    void Create(const NativeEffectDefinition& definition);
    void Reset();
    // A new unit, or null. `spatializerData` (optional) receives a spatializer's parameter block.
    audiokit::DSP* CreateDSP(audiokit::System& system, void* effectData, float* sideChainBuffer,
                             NativeSpatializerData** spatializerData = nullptr) const;

    const NativeEffectDefinition* GetDefinition() const { return m_Entry != nullptr ? &m_Entry->definition : nullptr; }

    bool m_Provided = false;
    int32_t m_BuiltInType = 0;

private:
    NativeEffectEntry* m_Entry = nullptr;
};

// A linked-in library: fills `definitions` with its definition pointers and returns their count.
using NativeEffectLibrary = int (*)(NativeEffectDefinition*** definitions);
void RegisterNativeEffectLibrary(NativeEffectLibrary library);
void UnregisterNativeEffectLibrary(NativeEffectLibrary library);

// The manager's list of definitions, refreshed from the libraries; null and 0 while audio is disabled.
NativeEffectHandle** GetNativeEffectDefinitions(size_t* count);
// Gives back a list (the manager's clean-up).
void ReleaseNativeEffectDefinitions(dynamic_array<NativeEffectHandle*>& list);
