#include "Tools/Serialize/AudioMixerWriter.h"

#include "Runtime/Core/Utilities/CRC32.h"
#include "Tools/Serialize/SerializeStream.h"

namespace
{
void Guid(SerializeStream& stream, const MixerGUIDRecord& guid)
{
    for (uint32_t word : guid)
        stream.Word(word);
}

void Words(SerializeStream& stream, const std::vector<uint32_t>& words)
{
    stream.Int(int32_t(words.size()));
    for (uint32_t word : words)
        stream.Word(word);
}

void NameBuffer(SerializeStream& stream, const std::vector<std::string>& names)
{
    std::string buffer;
    for (const std::string& name : names)
        buffer.append(name).push_back('\0');
    stream.Bytes(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size());
}
} // namespace

uint32_t MixerNameHash(const std::string& name)
{
    return CRC32(name.data(), name.size());
}

void WriteAudioMixerConstant(const AudioMixerConstantRecord& constant, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Int(int32_t(constant.groups.size()));
    for (const MixerGroupRecord& group : constant.groups)
    {
        stream.Int(group.parent);
        stream.Word(group.volumeIndex);
        stream.Word(group.pitchIndex);
        stream.Byte(group.mute ? 1 : 0);
        stream.Byte(group.solo ? 1 : 0);
        stream.Byte(group.bypassEffects ? 1 : 0);
        stream.Align();
    }
    std::vector<MixerGUIDRecord> groupGUIDs;
    for (const MixerGroupRecord& group : constant.groups)
        groupGUIDs.push_back(group.guid);
    if (constant.groupGUIDs)
        groupGUIDs = *constant.groupGUIDs;
    stream.Int(int32_t(groupGUIDs.size()));
    for (const MixerGUIDRecord& guid : groupGUIDs)
        Guid(stream, guid);

    stream.Int(int32_t(constant.effects.size()));
    for (const MixerEffectRecord& effect : constant.effects)
    {
        stream.Int(effect.type);
        stream.Word(effect.group);
        stream.Word(effect.sendTarget);
        stream.Word(effect.wetMixLevelIndex);
        stream.Word(effect.previousEffect);
        stream.Byte(effect.bypass ? 1 : 0);
        stream.Align();
        Words(stream, effect.parameterIndices);
    }
    stream.Int(int32_t(constant.effects.size()));
    for (const MixerEffectRecord& effect : constant.effects)
        Guid(stream, effect.guid);

    stream.Word(constant.numSideChainBuffers);

    stream.Int(int32_t(constant.snapshots.size()));
    for (const MixerSnapshotRecord& snapshot : constant.snapshots)
    {
        stream.Word(MixerNameHash(snapshot.name));
        stream.Int(int32_t(snapshot.values.size()));
        for (float value : snapshot.values)
            stream.Float(value);
        Words(stream, snapshot.transitionTypes);
        Words(stream, snapshot.transitionIndices);
    }
    stream.Int(int32_t(constant.snapshots.size()));
    for (const MixerSnapshotRecord& snapshot : constant.snapshots)
        Guid(stream, snapshot.guid);

    std::vector<std::string> names;
    for (const MixerGroupRecord& group : constant.groups)
        names.push_back(group.name);
    NameBuffer(stream, names);
    names.clear();
    for (const MixerSnapshotRecord& snapshot : constant.snapshots)
        names.push_back(snapshot.name);
    NameBuffer(stream, names);
    NameBuffer(stream, constant.pluginEffectNames);

    std::vector<uint32_t> hashes, indices;
    for (const MixerExposedRecord& exposed : constant.exposed)
    {
        hashes.push_back(MixerNameHash(exposed.name));
        indices.push_back(exposed.parameterIndex);
    }
    Words(stream, hashes);
    Words(stream, indices);
}

void WriteAudioMixer(const AudioMixerRecord& mixer, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(mixer.name);
    stream.Reference(mixer.outputGroup);
    stream.Reference(mixer.masterGroup);
    stream.Int(int32_t(mixer.snapshots.size()));
    for (const SerializedReference& snapshot : mixer.snapshots)
        stream.Reference(snapshot);
    stream.Reference(mixer.startSnapshot);
    stream.Float(mixer.suspendThreshold);
    stream.Byte(mixer.enableSuspend ? 1 : 0);
    stream.Align();
    stream.Int(mixer.updateMode);
    stream.Align();
    WriteAudioMixerConstant(mixer.constant, bigEndian, out);
    stream.Align();
}

void WriteAudioMixerGroup(const AudioMixerGroupRecord& group, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(group.name);
    stream.Reference(group.audioMixer);
    Guid(stream, group.groupID);
    stream.Int(int32_t(group.children.size()));
    for (const SerializedReference& child : group.children)
        stream.Reference(child);
}

void WriteAudioMixerSnapshot(const AudioMixerSnapshotRecord& snapshot, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(snapshot.name);
    stream.Reference(snapshot.audioMixer);
    Guid(stream, snapshot.snapshotID);
}
