#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Files/FileSystemHandler.h"

// A path bound to the handler that serves it, with the handler's open file.
class FileSystemEntry
{
public:
    static constexpr intptr_t kNoOpenFile = -1;

    explicit FileSystemEntry(const char* path);
    ~FileSystemEntry();
    FileSystemEntry(const FileSystemEntry&) = delete;
    FileSystemEntry& operator=(const FileSystemEntry&) = delete;

    const char* GetPath() const { return m_Path.c_str(); }
    FileSystemHandler& GetHandler() const { return *m_Handler; }

    uint64_t GetFileLength() const { return m_Handler->Size(*this); }
    [[nodiscard]] bool SetFlags(uint32_t mask, uint32_t flags) const { return m_Handler->SetFlags(*this, mask, flags); }
    bool Exists() const { return m_Handler->Exists(*this); }
    bool IsLocked() const { return m_Handler->IsLocked(*this); }
    [[nodiscard]] bool Lock(FileLockMode mode) { return m_Handler->Lock(*this, mode); }

    // The handler's handle of the open file; kNoOpenFile when none. Only the handler uses it.
    intptr_t GetOpenFile() const { return m_OpenFile; }
    void SetOpenFile(intptr_t openFile) { m_OpenFile = openFile; }

private:
    intptr_t m_OpenFile = kNoOpenFile;
    EngineString m_Path;
    FileSystemHandler* m_Handler;
};
