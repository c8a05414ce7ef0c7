#include "Tools/Serialize/AudioManagerWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteAudioManager(const AudioManagerRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Float(settings.volume);
    stream.Float(settings.rolloffScale);
    stream.Float(settings.dopplerFactor);
    stream.Int(settings.defaultSpeakerMode);
    stream.Int(settings.sampleRate);
    stream.Int(settings.dspBufferSize);
    stream.Int(settings.virtualVoiceCount);
    stream.Int(settings.realVoiceCount);
    stream.Bytes(reinterpret_cast<const uint8_t*>(settings.spatializerPlugin.data()),
                 settings.spatializerPlugin.size());
    stream.Byte(settings.disableAudio ? 1 : 0);
    stream.Byte(settings.virtualizeEffects ? 1 : 0);
    stream.Align();
}
