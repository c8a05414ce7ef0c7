#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Audio/sound/SoundHandle.h"
#include "Shims/AudioKit/Types.h"

class AudioClip;
class WWW;

// A download an audio clip reads as its bytes arrive. The partial data stays put while locked.
class IWWWStream
{
public:
    virtual ~IWWWStream() = default;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetPartialSize() = 0;
    // 0 to 1.
    virtual float GetProgress() = 0;
    virtual bool IsDone() = 0;
};

// The stream over a web request; holds a reference to it.
class WWWAudio final : public IWWWStream
{
public:
    explicit WWWAudio(WWW& www);
    ~WWWAudio() override;
    WWWAudio(const WWWAudio&) = delete;
    WWWAudio& operator=(const WWWAudio&) = delete;

    void LockPartialData() override;
    void UnlockPartialData() override;
    const uint8_t* GetPartialData() override;
    size_t GetPartialSize() override;
    float GetProgress() override;
    bool IsDone() override;

private:
    WWW& m_WWW;
};

// What a clip made over a download keeps besides its asset fields.
struct AudioClipDownload
{
    int32_t audioType = 0;
    int32_t soundFormat = 0;
    IWWWStream* source = nullptr; // owned by the clip
    bool streamedSource = false;
    bool stream = false;
    bool compressed = false;

    // The kit mode of the download's sound.
    unsigned GetMode() const;
    // Makes the sound over the stream through the sound manager; empty when the kit refuses it.
    SoundHandle CreateSound(AudioClip& clip);
};

// The kit's file callbacks over a stream passed in place of the file name. Each locks the stream's
// partial data around its work; the open guesses the whole size from the bytes arrived and the
// progress. Exposed for the fuzz target, which feeds the kit through them.
namespace AudioClipStreamFile
{
void Fill(audiokit::CreateSoundExInfo& info);
audiokit::Result Open(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
audiokit::Result Close(void* handle, void* userData);
audiokit::Result Read(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
audiokit::Result Seek(void* handle, unsigned position, void* userData);
} // namespace AudioClipStreamFile
