#pragma once

// A group of serialized events with one session header and one dispatch format, mirrored to a folder of
// its own in the service's archive folder so that undelivered events survive the process:
//   "<id>.<header checksum as 8 hex digits>/" holding "s" (the header), "g" (the format, when not empty),
//   "e" (one line per event: "(flags)text" or, for flags 0, the text alone) and, once delivered or
//   expired, the empty marker "d".
// A block has one owning thread at a time; nothing here logs or locks.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
class DataProducer;
struct QueuedEvent;

// The low 32 bits of the first word of the 128-bit content hash of the header's bytes (seeds 0x12345678).
uint32_t SessionHeaderChecksum(const EngineString& header);

class DataBlock
{
public:
    DataBlock() = default;
    ~DataBlock() { Reset(); }
    DataBlock(const DataBlock&) = delete;
    DataBlock& operator=(const DataBlock&) = delete;

    // Releases the events and clears everything but the root folder, the owner and the slot.
    void Reset();
    // Takes a reference on the event; the first event assigns the id.
    bool AddEvent(QueuedEvent* event);
    void RemoveFirstEvents(size_t count);

    bool Save();
    // Rewrites only "e"; false, writing nothing, when the events did not change.
    bool SaveEvents();
    // The buffer is the caller's read buffer: "e" is read through it a piece at a time, so a line may be
    // longer than the buffer.
    bool Load(const EngineString& folderName, char* buffer, size_t bufferSize);

    bool IsMarkedForDeletion(const EngineString& folderName) const;
    void MarkForDeletion(const EngineString& folderName) const;
    bool DeleteFolder(const EngineString& folderName);

    // One line of "e" without its line feed; false for an empty line.
    bool ParseQueuedEventLine(const std::string& line);
    // Every complete line of the bytes goes to ParseQueuedEventLine; the rest waits in carry.
    void SplitQueuedEventLines(const char* bytes, size_t length, std::string& carry);

    void AssignId();

    EngineString rootFolder;
    EngineString folderName;
    DataProducer* owner = nullptr;
    EngineString formatString;
    EngineString sessionHeader;
    std::vector<QueuedEvent*> events;
    bool inUse = false;
    bool dirty = false;
    bool headerDirty = false;
    bool heldByDispatcher = false;
    std::atomic<bool> timerArmed{false};
    std::atomic<bool> closeRequested{false};
    uint64_t id = 0;
    uint16_t slot = 0;
    uint32_t creationTime = 0;
    uint16_t sequenceNumber = 0;
    // What the last file-by-file deletion met.
    bool folderLocked = false;
    bool eventsDeleted = false;
    bool eventsLocked = false;
    bool headerDeleted = false;
    bool headerLocked = false;

private:
    EngineString PathOf(const char* file) const;
};
} // namespace VantoEngine::Analytics
