// The audio kit's readers of sound bytes: its container, RIFF/WAVE and Ogg Vorbis. The first byte
// picks the load kind (sample, compressed sample or stream) and whether the container type is
// suggested; a sound that opens has each of its first sub-sounds played and mixed for two blocks,
// so that decoding, seeking and looping run over what the readers accepted.
#include <cstddef>
#include <cstdint>

#include "Fuzz/AudioFuzzSystem.h"
#include "Fuzz/FuzzEngine.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/System.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    audiokit::System* system = AudioFuzzSystem();
    static const unsigned kinds[] = {audiokit::kCreateSample, audiokit::kCreateCompressedSample,
                                     audiokit::kCreateStream};
    const unsigned mode =
        kinds[data[0] % 3] | audiokit::kOpenMemory | ((data[0] & 4) ? audiokit::kLoopNormal : audiokit::kLoopOff);
    audiokit::CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = unsigned(size - 1);
    info.suggestedSoundType = (data[0] & 8) ? audiokit::kSoundTypeBank : audiokit::kSoundTypeUnknown;
    audiokit::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data + 1), mode, &info, &sound) != audiokit::kOk)
        return 0;
    int count = 0;
    (void)sound->getNumSubSounds(&count);
    for (int i = 0; i < count && i < 4; ++i)
    {
        audiokit::Sound* sub = nullptr;
        audiokit::Channel* channel = nullptr;
        if (sound->getSubSound(i, &sub) != audiokit::kOk ||
            system->playSound(-1, sub, false, &channel) != audiokit::kOk)
            continue;
        unsigned length = 0;
        if (sub->getLength(&length, audiokit::kTimeUnitPCM) == audiokit::kOk && length > 2)
        {
            (void)sub->setLoopPoints(length / 3, audiokit::kTimeUnitPCM, length / 2, audiokit::kTimeUnitPCM);
            (void)channel->setPosition(length / 4, audiokit::kTimeUnitPCM);
        }
        (void)channel->setFrequency(float(11025 + data[0] * 100));
    }
    (void)system->renderFrames(2048, nullptr);
    (void)system->update();
    (void)sound->release();
    return 0;
}
