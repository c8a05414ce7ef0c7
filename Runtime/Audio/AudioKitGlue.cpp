/*
 * Connects the audio kit to the engine's allocator and file system through callbacks. Memory
 * callbacks turn the kit's memory type into an engine label; file callbacks pass a FileAccessor
 * around as the kit's opaque handle. That object is created on open and belongs to the kit's file
 * until close deletes it.
 */
#include "Runtime/Audio/AudioKitGlue.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Shims/AudioKit/System.h"

namespace
{
void* AudioKitAllocate(unsigned size, unsigned type, const char*)
{
    return GetMemoryManager().Allocate(size, 16, AudioKitMemoryLabel(type), 0, "AudioKit", 0);
}

// Derives the label from the type just as allocation and freeing do, so a block stays under one
// label as long as the kit passes the same type.
void* AudioKitReallocate(void* block, unsigned size, unsigned type, const char*)
{
    return GetMemoryManager().Reallocate(block, size, 16, AudioKitMemoryLabel(type), 0, "AudioKit", 0);
}

void AudioKitFree(void* block, unsigned type, const char*)
{
    GetMemoryManager().Deallocate(block, AudioKitMemoryLabel(type));
}

audiokit::Result AudioFileOpen(const char* name, int, unsigned* fileSize, void** handle, void**)
{
    FileAccessor* file = VANTO_NEW(FileAccessor, kMemAudio)();
    if (file == nullptr)
        return audiokit::kErrMemory;
    if (!file->Open(GetFileSystem().ToAbsolute(name).c_str(), kFileModeRead))
    {
        // The kit gets no handle for a failed open, so the accessor has to be deleted here.
        VantoDelete(file, kMemAudio);
        return audiokit::kErrFileNotFound;
    }
    *fileSize = unsigned(file->GetSize());
    *handle = file;
    return audiokit::kOk;
}

audiokit::Result AudioFileClose(void* handle, void*)
{
    FileAccessor* file = static_cast<FileAccessor*>(handle);
    const bool closed = file == nullptr || file->Close();
    // Deleted even when closing failed, since the handle is not used again.
    VantoDelete(file, kMemAudio);
    return closed ? audiokit::kOk : audiokit::kErrFileBad;
}

audiokit::Result AudioFileRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void*)
{
    if (handle == nullptr)
        return audiokit::kErrInvalidFileHandle;
    uint64_t read = 0;
    if (!static_cast<FileAccessor*>(handle)->Read(sizeBytes, buffer, &read))
        return audiokit::kErrFileBad;
    *bytesRead = unsigned(read);
    // A short read still delivers its bytes: with 1000 left and 4096 requested, bytesRead is 1000
    // and the result is end of file.
    return read < sizeBytes ? audiokit::kErrFileEOF : audiokit::kOk;
}

audiokit::Result AudioFileSeek(void* handle, unsigned position, void*)
{
    if (handle == nullptr)
        return audiokit::kErrInvalidFileHandle;
    return static_cast<FileAccessor*>(handle)->Seek(int64_t(position), 0) ? audiokit::kOk : audiokit::kErrFileBad;
}
} // namespace

int AudioKitMemoryLabel(unsigned kitMemoryType)
{
    static constexpr int kLabels[] = {kMemAudioKitStream, kMemAudioKitStream, kMemAudioKit, kMemAudioKitSample,
                                      kMemAudioKit,       kMemAudioKit,       kMemAudioKit, kMemAudioKitExtraDSP};
    // Types count from 1, so type 4 takes entry 3, the sample label; 0 and 9 fall back to the
    // general label.
    return kitMemoryType >= 1 && kitMemoryType <= 8 ? kLabels[kitMemoryType - 1] : kMemAudioKit;
}

void InstallAudioKitMemory()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the attempt, so a refused installation is not tried again.
    installed = true;
    // Refused when a system already exists (a test's own kit system): the kit then keeps the C library.
    (void)audiokit::Memory_Initialize(nullptr, 0, &AudioKitAllocate, &AudioKitReallocate, &AudioKitFree, 0xFFFFFFFFu);
}

audiokit::Result InstallAudioKitFileSystem(audiokit::System& system)
{
    return system.setFileSystem(&AudioFileOpen, &AudioFileClose, &AudioFileRead, &AudioFileSeek, nullptr, nullptr, -1);
}
