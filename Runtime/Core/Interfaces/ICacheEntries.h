#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

// The download cache as modules below it see it when they keep entries of their own there: entry folders in the
// current cache, room for new files, and the cache's index. Published by the caching manager's module; any
// thread may call it.
class ICacheEntries
{
public:
    virtual ~ICacheEntries() = default;
    // The folder of the entry `name` in the current cache (the cache's folder is made); empty when it cannot be.
    virtual EngineString GetEntryFolder(const EngineString& name) = 0;
    // Evicts entries not in use until `bytes` more fit; false when they do not.
    virtual bool MakeRoom(uint64_t bytes) = 0;
    // Counts a file of `bytes` in the cache's used bytes and index.
    virtual void AddEntryFile(const EngineString& path, uint64_t bytes) = 0;
    // The entry was used at `time` (seconds).
    virtual void TouchEntry(const EngineString& folder, int64_t time) = 0;
};
