#include "Runtime/Files/FileSystem.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
RuntimeStatic<FileSystem> s_FileSystem("Files", "FileSystem", kRuntimeStaticCreateAtInit, 0, kMemResource);
} // namespace

FileSystem::FileSystem()
{
    m_CurrentDirectory[0] = '\0';
}

EngineString FileSystem::SetCurrentDirectory(const char* path)
{
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    EngineString previous(m_CurrentDirectory);
    const size_t length = std::strlen(path);
    if (length >= kCurrentDirectoryCapacity)
    {
        const EngineString message = Format("Current directory path is too long (%zu characters, at most %zu): %s",
                                            length, kCurrentDirectoryCapacity - 1, path);
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0, 0);
        return previous;
    }
    std::memcpy(m_CurrentDirectory, path, length + 1);
    return previous;
}

EngineString FileSystem::GetCurrentDirectory() const
{
    ReadWriteLock::AutoReadLock lock(m_Lock);
    return EngineString(m_CurrentDirectory);
}

EngineString FileSystem::ToAbsolute(const char* path) const
{
    ReadWriteLock::AutoReadLock lock(m_Lock);
    return m_LocalHandler.ToAbsolute(path, m_CurrentDirectory);
}

FileSystemHandler& FileSystem::GetHandler(const char*)
{
    return m_LocalHandler;
}

FileSystem& GetFileSystem()
{
    FileSystem* fileSystem = s_FileSystem.Get();
    VANTO_ASSERT(fileSystem != nullptr);
    return *fileSystem;
}
