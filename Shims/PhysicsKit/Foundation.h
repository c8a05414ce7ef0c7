#pragma once

#include <cstddef>
#include <cstdint>

// The kit's foundation: the one object every other kit object is made under. It carries the
// caller's allocator and error callback, through which all of the kit's memory and reports go,
// Bullet's included. The kit calls both from any thread, the simulation's worker among them.
namespace physkit
{
// The version word the factories check: 3.3.0.0.
inline constexpr uint32_t kVersion = 0x03030300;

// Error codes, one bit each so that an error level can mask them.
enum ErrorCode : uint32_t
{
    kNoError = 0,
    kDebugInfo = 1,
    kDebugWarning = 2,
    kInvalidParameter = 4,
    kInvalidOperation = 8,
    kOutOfMemory = 16,
    kInternalError = 32,
    kAbort = 64,
    kPerfWarning = 128,
    kMaskAll = 0xFFFFFFFF,
};

class AllocatorCallback
{
public:
    virtual ~AllocatorCallback() = default;
    // A block of `size` bytes aligned to 16, or null. `typeName`, `file` and `line` name the asker.
    virtual void* Allocate(size_t size, const char* typeName, const char* file, int line) = 0;
    virtual void Deallocate(void* block) = 0;
};

class ErrorCallback
{
public:
    virtual ~ErrorCallback() = default;
    virtual void ReportError(ErrorCode code, const char* message, const char* file, int line) = 0;
};

class Foundation
{
public:
    // Reports whose code is not in the mask are dropped; every code is reported at first.
    void SetErrorLevel(uint32_t mask);
    uint32_t GetErrorLevel() const;
    AllocatorCallback& GetAllocatorCallback() const;
    ErrorCallback& GetErrorCallback() const;
    // Refused (reported) while a physics or cooking object made under it still exists.
    void Release();

protected:
    Foundation() = default;
    ~Foundation() = default;
};

// The process has at most one foundation: a second one, or a wrong version word, is refused with
// a report to `errorCallback` and null.
[[nodiscard]] Foundation* CreateFoundation(uint32_t version, AllocatorCallback& allocator,
                                           ErrorCallback& errorCallback);
// The foundation of the process, or null.
Foundation* GetFoundation();
} // namespace physkit
