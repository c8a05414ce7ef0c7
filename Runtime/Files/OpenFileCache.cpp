/*
 * Keeps a few files open by path and reuses the slot with the oldest stamp when a new path comes
 * in. The File returned belongs to its slot, so a later OpenForRead or a close can end its use.
 */
#include "Runtime/Files/OpenFileCache.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
constexpr int kOpenFailedLine = 54;
} // namespace

File* OpenFileCache::OpenForRead(const EngineString& path)
{
    // Advanced before the search, so the first stamp is 1, above the 0 of an empty slot.
    ++m_UseCounter;
    for (Slot& slot : m_Slots)
    {
        if (slot.file.IsOpen() && slot.path == path)
        {
            slot.lastUse = m_UseCounter;
            return &slot.file;
        }
    }

    // The first of equal stamps wins, so empty slots fill from the front.
    Slot* victim = &m_Slots[0];
    for (Slot& slot : m_Slots)
    {
        if (slot.lastUse < victim->lastUse)
            victim = &slot;
    }
    // Cleared before opening: if the open fails, the slot is left empty with stamp 0 and is taken
    // early next time.
    Clear(*victim);
    if (!victim->file.Open(path, kReadPermission, 0))
    {
        const EngineString message = Format("Could not open file %s for read", path.c_str());
        ReportLogMessage(message.c_str(), 0, "", kOpenFailedLine, kLogModeError, 0, 0, 0);
        return nullptr;
    }
    victim->path = path;
    victim->lastUse = m_UseCounter;
    return &victim->file;
}

void OpenFileCache::CloseFile(const EngineString& path)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.file.IsOpen() && slot.path == path)
            Clear(slot);
    }
}

void OpenFileCache::CloseAll()
{
    for (Slot& slot : m_Slots)
        Clear(slot);
}

void OpenFileCache::Clear(Slot& slot)
{
    if (slot.file.IsOpen())
        static_cast<void>(slot.file.Close());
    slot.path.clear();
    slot.lastUse = 0;
}
