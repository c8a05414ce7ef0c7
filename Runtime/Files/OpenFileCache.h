#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Files/File.h"

// Files kept open between reads so that reading one archive block by block does not
// reopen it every time. Only the reader thread touches it, so it has no lock.
class OpenFileCache
{
public:
    static constexpr int kSlotCount = 5;

    OpenFileCache() = default;
    OpenFileCache(const OpenFileCache&) = delete;
    OpenFileCache& operator=(const OpenFileCache&) = delete;

    // The open file for the path, reusing the least recently used slot when it is not
    // cached yet; null, after an error naming the path, when it cannot be opened.
    [[nodiscard]] File* OpenForRead(const EngineString& path);
    // Closing a path that is not cached does nothing.
    void CloseFile(const EngineString& path);
    void CloseAll();

private:
    struct Slot
    {
        File file;
        EngineString path;
        uint32_t lastUse = 0;
    };

    static void Clear(Slot& slot);

    Slot m_Slots[kSlotCount];
    uint32_t m_UseCounter = 0; // advanced at every lookup
};
