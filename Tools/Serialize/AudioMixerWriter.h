#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// Mixers as tools describe them: the run-time constant by plain lists, and the mixer, group and
// snapshot assets around it.
using MixerGUIDRecord = std::array<uint32_t, 4>;
inline constexpr uint32_t kMixerRecordNoIndex = 0xFFFFFFFFu;

struct MixerGroupRecord
{
    std::string name;
    int32_t parent = -1;
    uint32_t volumeIndex = 0;
    uint32_t pitchIndex = 0;
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;
    MixerGUIDRecord guid = {};
};

struct MixerEffectRecord
{
    int32_t type = -1;
    uint32_t group = 0;
    uint32_t sendTarget = kMixerRecordNoIndex;
    uint32_t wetMixLevelIndex = kMixerRecordNoIndex;
    uint32_t previousEffect = kMixerRecordNoIndex;
    bool bypass = false;
    std::vector<uint32_t> parameterIndices;
    MixerGUIDRecord guid = {};
};

struct MixerSnapshotRecord
{
    std::string name;
    std::vector<float> values;
    // Parallel lists: a parameter index and its transition type.
    std::vector<uint32_t> transitionTypes;
    std::vector<uint32_t> transitionIndices;
    MixerGUIDRecord guid = {};
};

struct MixerExposedRecord
{
    std::string name;
    uint32_t parameterIndex = 0;
};

struct AudioMixerConstantRecord
{
    std::vector<MixerGroupRecord> groups;
    std::vector<MixerEffectRecord> effects;
    uint32_t numSideChainBuffers = 0;
    std::vector<MixerSnapshotRecord> snapshots;
    std::vector<std::string> pluginEffectNames;
    std::vector<MixerExposedRecord> exposed;
    // Stored in place of the groups' own identifiers when set (data whose two counts differ).
    std::optional<std::vector<MixerGUIDRecord>> groupGUIDs;
};

// The CRC-32 a stored name is kept as.
uint32_t MixerNameHash(const std::string& name);

// Appends the constant in the stream form AudioMixerConstant reads, big-endian when asked.
void WriteAudioMixerConstant(const AudioMixerConstantRecord& constant, bool bigEndian, dynamic_array<uint8_t>& out);

struct AudioMixerRecord
{
    EngineString name;
    SerializedReference outputGroup;
    SerializedReference masterGroup;
    std::vector<SerializedReference> snapshots;
    SerializedReference startSnapshot;
    float suspendThreshold = -80.0f;
    bool enableSuspend = true;
    int32_t updateMode = 0;
    AudioMixerConstantRecord constant;
};

struct AudioMixerGroupRecord
{
    EngineString name;
    SerializedReference audioMixer;
    MixerGUIDRecord groupID = {};
    std::vector<SerializedReference> children;
};

struct AudioMixerSnapshotRecord
{
    EngineString name;
    SerializedReference audioMixer;
    MixerGUIDRecord snapshotID = {};
};

// Append the assets' stored object data in the stream forms they read.
void WriteAudioMixer(const AudioMixerRecord& mixer, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteAudioMixerGroup(const AudioMixerGroupRecord& group, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteAudioMixerSnapshot(const AudioMixerSnapshotRecord& snapshot, bool bigEndian, dynamic_array<uint8_t>& out);
