// An audio clip's reading of a download: the kit opens the sound through the clip's stream file
// callbacks while the bytes arrive in steps. The first byte picks the audio type, the stream and
// compressed flags and the arrival step; each step tries to open the sound over what arrived so far
// (estimated whole size, reads stopping at the arrived bytes), and a sound that opens is played and
// mixed for two blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzz/AudioFuzzSystem.h"
#include "Fuzz/FuzzEngine.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipDownload.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/System.h"

namespace
{
class ArrivingBytes final : public IWWWStream
{
public:
    ArrivingBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    const uint8_t* GetPartialData() override { return m_Data; }
    size_t GetPartialSize() override { return arrived; }
    uint32_t GetExpectedTotalSize() override
    {
        return WWWAudio::ExpectedTotalSize(arrived, m_Size == 0 ? 1.0f : float(arrived) / float(m_Size));
    }
    bool IsDone() override { return arrived == m_Size; }

    size_t arrived = 0;

private:
    const uint8_t* m_Data;
    size_t m_Size;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    audiokit::System* system = AudioFuzzSystem();
    static const int32_t types[] = {kAudioTypeOGG, kAudioTypeWAV, kAudioTypeMPEG, kAudioTypeRaw};
    AudioClipDownload download;
    download.audioType = types[data[0] & 3];
    download.stream = (data[0] & 4) != 0;
    download.compressed = (data[0] & 8) != 0;
    ArrivingBytes bytes(data + 1, size - 1);
    const size_t step = std::max<size_t>(1, (size - 1) / (1 + (data[0] >> 4)));
    while (true)
    {
        bytes.arrived = std::min(size - 1, bytes.arrived + step);
        audiokit::CreateSoundExInfo info = {};
        info.size = sizeof(info);
        info.decodeBufferSize = 16384;
        info.suggestedSoundType = audiokit::SoundType(download.audioType);
        info.numChannels = 1 + (data[0] >> 7);
        info.defaultFrequency = 22050;
        AudioClipStreamFile::Fill(info);
        audiokit::Sound* sound = nullptr;
        const char* name = reinterpret_cast<const char*>(static_cast<IWWWStream*>(&bytes));
        if (system->createSound(name, download.GetMode(), &info, &sound) == audiokit::kOk)
        {
            audiokit::Channel* channel = nullptr;
            (void)system->playSound(-1, sound, false, &channel);
            (void)system->renderFrames(2048, nullptr);
            (void)system->update();
            (void)sound->release();
        }
        if (bytes.IsDone())
            break;
    }
    return 0;
}
