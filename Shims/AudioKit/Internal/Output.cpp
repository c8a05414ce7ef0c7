/*
 * Drives RenderBlock and carries its frames to an SDL device, to a WAV file or nowhere.
 * StartOutput settles the output and starts what it needs: the device's callback, or a mixer
 * thread that keeps real time, plus a thread that fills streams. In manual mode it starts neither,
 * and the caller renders. Rendering in the threads here happens under system.lock, while `quit`
 * and streamWake end their waits. StopOutput joins the threads before it completes the WAV file,
 * and FinishOutput gives SDL's audio back.
 */
#include <chrono>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "Shims/AudioKit/Internal/Kit.h"
#include "Shims/OS/Report.h"

namespace audiokit::detail
{
// The WAV writer's file: 32-bit float frames, sizes written in at close.
struct WavFile
{
    FILE* file = nullptr;
    uint64_t frames = 0;
    int channels = 0;
    int rate = 0;
};
} // namespace audiokit::detail

namespace
{
using namespace audiokit;
using namespace audiokit::detail;

// Writes the low byte first whatever the host's byte order: 0x0102 in two bytes goes out as 02,
// 01.
void PutWavWord(FILE* file, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(int((value >> (8 * i)) & 0xFF), file);
}

// Runs twice: with zero frames at the start to reserve the header's space, and at close with the
// real count. 480 stereo frames make 480 x 2 x 4 = 3840 data bytes and a RIFF size of 3876.
void WriteWavHeader(WavFile& wav)
{
    const uint64_t dataBytes = wav.frames * uint64_t(wav.channels) * 4;
    // The size fields have 32 bits. The cap leaves room for the 36 added below, so the RIFF size
    // cannot wrap.
    const uint32_t clamped = dataBytes > 0xFFFFFF00u ? 0xFFFFFF00u : uint32_t(dataBytes);
    std::fseek(wav.file, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, wav.file);
    PutWavWord(wav.file, 36 + clamped, 4);
    std::fwrite("WAVEfmt ", 1, 8, wav.file);
    PutWavWord(wav.file, 16, 4);
    PutWavWord(wav.file, 3, 2); // float samples
    PutWavWord(wav.file, uint32_t(wav.channels), 2);
    PutWavWord(wav.file, uint32_t(wav.rate), 4);
    PutWavWord(wav.file, uint32_t(wav.rate * wav.channels * 4), 4);
    PutWavWord(wav.file, uint32_t(wav.channels * 4), 2);
    PutWavWord(wav.file, 32, 2);
    std::fwrite("data", 1, 4, wav.file);
    PutWavWord(wav.file, clamped, 4);
    std::fseek(wav.file, 0, SEEK_END);
}

bool WindowShown()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Autodetection, once per system: the device when the player runs in a window and one is there,
// else the null output with one line saying so.
void ResolveOutput(SystemImpl& system)
{
    if (system.outputResolved)
        return;
    system.outputResolved = true;
    if (system.renderMode != RenderMode::kManual && WindowShown() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        if (SDL_GetNumAudioDevices(0) > 0)
        {
            system.output = kOutputDevice;
            // Records that this system holds SDL's audio subsystem, so FinishOutput quits it once.
            // Where no device is found, it is given back right here.
            system.sdlAudioStarted = true;
            return;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    system.output = kOutputNoSound;
    if (!system.reportedNullOutput)
    {
        system.reportedNullOutput = true;
        Report("Audio: no audio device is open (no window, or none found); sound goes to the null output.");
    }
}

void MixerThread(SystemImpl* system)
{
    using Clock = std::chrono::steady_clock;
    // The real time one block lasts: 256 frames at 48000 Hz are about 5.33 ms.
    const auto blockTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(system->bufferLength) / double(system->sampleRate)));
    auto next = Clock::now();
    KitVector<float, kMemoryDSPBuffer> block(size_t(system->bufferLength) * size_t(system->outputChannels));
    while (!system->quit.load())
    {
        {
            std::lock_guard guard(system->lock);
            RenderBlock(*system, block.data(), system->bufferLength);
            WriteOutputFrames(*system, block.data(), system->bufferLength);
        }
        // Counted from the previous deadline and not from now, so rendering time does not add up
        // to drift and a late block is caught up.
        next += blockTime;
        std::unique_lock wait(system->streamWakeLock);
        // Waits on the condition instead of sleeping, so StopOutput can wake the thread before the
        // deadline.
        system->streamWake.wait_until(wait, next, [&] { return system->quit.load(); });
    }
}

void StreamThread(SystemImpl* system)
{
    KitVector<std::shared_ptr<StreamState>> streams;
    while (!system->quit.load())
    {
        {
            std::lock_guard guard(system->lock);
            // The system lock covers just the copying of the pointers. Decoding happens after it
            // is released and does not hold up the mixer, and the shared pointers keep a stream
            // alive if its channel ends meanwhile.
            streams.clear();
            for (ChannelSlot* slot : system->slots)
                if (slot->state == ChannelSlot::State::kPlaying && slot->stream)
                    streams.push_back(slot->stream);
        }
        if (system->streamThreadHook && !streams.empty())
            system->streamThreadHook(*system);
        for (const std::shared_ptr<StreamState>& stream : streams)
            FillStream(*stream);
        std::unique_lock wait(system->streamWakeLock);
        system->streamWake.wait_for(wait, std::chrono::milliseconds(5), [&] { return system->quit.load(); });
    }
}

void DeviceCallback(void* userData, Uint8* stream, int length)
{
    SystemImpl& system = *static_cast<SystemImpl*>(userData);
    float* out = reinterpret_cast<float*>(stream);
    // SDL gives the length in bytes of all channels together: 4096 bytes of stereo floats are 512
    // frames.
    unsigned frames = unsigned(length) / unsigned(sizeof(float) * size_t(system.outputChannels));
    std::lock_guard guard(system.lock);
    while (frames > 0)
    {
        // One request may exceed the mixer's block, so it is rendered in pieces of at most
        // bufferLength, straight into SDL's buffer.
        const unsigned block = std::min(frames, system.bufferLength);
        RenderBlock(system, out, block);
        out += size_t(block) * size_t(system.outputChannels);
        frames -= block;
    }
}

bool OpenDevice(SystemImpl& system)
{
    SDL_AudioSpec want = {};
    want.freq = system.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(system.outputChannels);
    want.samples = Uint16(system.bufferLength);
    want.callback = &DeviceCallback;
    want.userdata = &system;
    SDL_AudioSpec have = {};
    const char* name = SDL_GetAudioDeviceName(system.driver, 0);
    // The final 0 allows no changes to the format, so SDL converts where the device differs and
    // the callback can rely on `want`.
    system.sdlDevice = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (system.sdlDevice == 0)
        return false;
    // SDL opens devices paused; the callback starts with this call.
    SDL_PauseAudioDevice(system.sdlDevice, 0);
    return true;
}
} // namespace

void audiokit::detail::Report(const char* message)
{
    osshim::Report(message);
}

int audiokit::detail::CountDevices(SystemImpl& system)
{
    ResolveOutput(system);
    if (system.output != kOutputDevice)
        return 1; // the null output or the file
    if (!system.sdlAudioStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return 0;
        system.sdlAudioStarted = true;
    }
    // SDL answers -1 when it cannot tell the count, which becomes 0 here.
    return std::max(0, SDL_GetNumAudioDevices(0));
}

// Goes by the output as it stands and does not resolve it, unlike CountDevices.
const char* audiokit::detail::DeviceName(SystemImpl& system, int index)
{
    if (system.output == kOutputWavWriter)
        return "WAV file";
    if (system.output != kOutputDevice)
        return "Null output";
    const char* name = SDL_GetAudioDeviceName(index, 0);
    return name ? name : "Audio device";
}

audiokit::Result audiokit::detail::StartOutput(SystemImpl& system, bool fallBackToNull)
{
    ResolveOutput(system);
    // Manual mode must not open a device, whose callback would render beside the caller.
    if (system.renderMode == RenderMode::kManual && system.output == kOutputDevice)
        system.output = kOutputNoSound;
    if (system.output == kOutputWavWriter)
    {
        FILE* file = system.wavPath[0] ? std::fopen(system.wavPath, "wb") : nullptr;
        if (!file)
            return kErrOutputInit;
        system.wav = New<WavFile>();
        if (!system.wav)
        {
            std::fclose(file);
            return kErrMemory;
        }
        *system.wav = {file, 0, system.outputChannels, system.sampleRate};
        WriteWavHeader(*system.wav);
    }
    // Has to be cleared before the threads start, or they would leave their loops at once after an
    // earlier stop.
    system.quit.store(false);
    if (system.renderMode == RenderMode::kManual)
        return kOk;
    if (system.output == kOutputDevice && !OpenDevice(system))
    {
        if (!fallBackToNull)
            return kErrOutputInit;
        // No device after all: the null output, said once.
        system.output = kOutputNoSound;
        Report("Audio: the audio device could not be opened; sound goes to the null output.");
    }
    if (system.output != kOutputDevice)
        system.mixerThread = std::thread(&MixerThread, &system);
    system.streamThread = std::thread(&StreamThread, &system);
    return kOk;
}

void audiokit::detail::StopOutput(SystemImpl& system)
{
    {
        // Set under the lock the threads wait with, so neither can check `quit`, miss the notify
        // and sleep on. The caller must not hold system.lock, since the threads need it to reach
        // their exit.
        std::lock_guard wake(system.streamWakeLock);
        system.quit.store(true);
    }
    system.streamWake.notify_all();
    if (system.mixerThread.joinable())
        system.mixerThread.join();
    if (system.streamThread.joinable())
        system.streamThread.join();
    if (system.sdlDevice != 0)
    {
        SDL_CloseAudioDevice(system.sdlDevice);
        system.sdlDevice = 0;
    }
    // Comes after the join, because the mixer thread writes to this file until it ends.
    if (system.wav)
    {
        WriteWavHeader(*system.wav);
        std::fclose(system.wav->file);
        Delete(system.wav);
        system.wav = nullptr;
    }
}

void audiokit::detail::FinishOutput(SystemImpl& system)
{
    if (system.sdlAudioStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        system.sdlAudioStarted = false;
    }
}

// Does nothing without a WAV file, so the mixer thread calls it for the null output too.
void audiokit::detail::WriteOutputFrames(SystemImpl& system, const float* frames, unsigned count)
{
    if (!system.wav)
        return;
    std::fwrite(frames, sizeof(float), size_t(count) * size_t(system.outputChannels), system.wav->file);
    system.wav->frames += count;
}
