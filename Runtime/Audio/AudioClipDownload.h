#pragma once

#include <cstdint>

#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Networking/WebRequest/WWWAudio.h"
#include "Shims/AudioKit/Types.h"

class AudioClip;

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
// partial data around its work; the open takes the stream's expected total size. Exposed for the fuzz target, which
// feeds the kit through them.
namespace AudioClipStreamFile
{
void Fill(audiokit::CreateSoundExInfo& info);
audiokit::Result Open(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
audiokit::Result Close(void* handle, void* userData);
audiokit::Result Read(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
audiokit::Result Seek(void* handle, unsigned position, void* userData);
} // namespace AudioClipStreamFile
