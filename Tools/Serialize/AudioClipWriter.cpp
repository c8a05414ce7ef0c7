#include "Tools/Serialize/AudioClipWriter.h"

#include <cstring>

#include "Shims/AudioKit/SoundBank.h"
#include "Shims/AudioKit/Types.h"
#include "Tools/Serialize/AnimationCurveWriter.h"
#include "Tools/Serialize/SerializeStream.h"

namespace
{
void WriteLong(SerializeStream& stream, uint64_t value, bool bigEndian)
{
    const auto low = static_cast<uint32_t>(value);
    const auto high = static_cast<uint32_t>(value >> 32);
    stream.Word(bigEndian ? high : low);
    stream.Word(bigEndian ? low : high);
}

void SetSingleKey(AnimationCurve& curve, float value)
{
    const Keyframe key(0.0f, value);
    curve.Assign(&key, &key + 1);
}
} // namespace

void WriteAudioClip(const AudioClipRecord& clip, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(clip.name);
    stream.Int(clip.loadType);
    stream.Int(clip.channels);
    stream.Int(clip.frequency);
    stream.Int(clip.bitsPerSample);
    stream.Float(clip.length);
    stream.Byte(clip.isTrackerFormat ? 1 : 0);
    stream.Align();
    stream.Int(clip.subsoundIndex);
    stream.Byte(clip.preloadAudioData ? 1 : 0);
    stream.Byte(clip.loadInBackground ? 1 : 0);
    stream.Byte(clip.legacy3D ? 1 : 0);
    stream.Align();
    stream.String(clip.resourcePath);
    WriteLong(stream, clip.resourceOffset, bigEndian);
    WriteLong(stream, clip.resourceSize, bigEndian);
    stream.Int(clip.compressionFormat);
    stream.Align();
}

std::vector<uint8_t> WriteAudioClipResource(AudioClipRecord& clip, const std::vector<int16_t>& samples,
                                            int32_t channels, int32_t frequency)
{
    const uint32_t frames = channels > 0 ? uint32_t(samples.size() / size_t(channels)) : 0;
    std::vector<uint8_t> bytes(size_t(frames) * size_t(channels) * sizeof(int16_t));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    std::vector<uint8_t> bank = audiokit::WriteSoundBank(
        {{audiokit::kFormatPCM16, uint32_t(channels), uint32_t(frequency), frames, std::move(bytes)}});
    clip.channels = channels;
    clip.frequency = frequency;
    clip.bitsPerSample = 16;
    clip.length = frequency > 0 ? float(frames) / float(frequency) : 0.0f;
    clip.subsoundIndex = 0;
    clip.compressionFormat = 0;
    clip.resourceSize = bank.size();
    return bank;
}

AudioSourceRecord::AudioSourceRecord()
{
    const Keyframe rolloff[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    rolloffCurve.Assign(rolloff, rolloff + 2);
    SetSingleKey(spatialBlendCurve, 0.0f);
    SetSingleKey(spreadCurve, 0.0f);
    SetSingleKey(reverbZoneMixCurve, 1.0f);
}

void WriteAudioSource(const AudioSourceRecord& source, bool bigEndian, dynamic_array<uint8_t>& out)
{
    {
        SerializeStream stream(bigEndian, out);
        stream.Reference(source.gameObject);
        stream.Byte(source.enabled ? 1 : 0);
        stream.Align();
        stream.Reference(source.outputGroup);
        stream.Reference(source.clip);
        stream.Byte(source.playOnAwake ? 1 : 0);
        stream.Align();
        stream.Float(source.volume);
        stream.Float(source.pitch);
        stream.Byte(source.loop ? 1 : 0);
        stream.Byte(source.mute ? 1 : 0);
        stream.Byte(source.spatialize ? 1 : 0);
        stream.Byte(source.spatializePostEffects ? 1 : 0);
        stream.Align();
        stream.Int(source.priority);
        stream.Float(source.dopplerLevel);
        stream.Float(source.minDistance);
        stream.Float(source.maxDistance);
        stream.Float(source.stereoPan);
        stream.Int(source.rolloffMode);
        stream.Byte(source.bypassEffects ? 1 : 0);
        stream.Byte(source.bypassListenerEffects ? 1 : 0);
        stream.Byte(source.bypassReverbZones ? 1 : 0);
        stream.Align();
    }
    WriteAnimationCurve(source.rolloffCurve, bigEndian, out);
    WriteAnimationCurve(source.spatialBlendCurve, bigEndian, out);
    WriteAnimationCurve(source.spreadCurve, bigEndian, out);
    WriteAnimationCurve(source.reverbZoneMixCurve, bigEndian, out);
}
