/*
 * Streams a response body to disk: SetFilePath prepares the path and resets the count, OnData
 * opens the file on the first chunk and writes each one after it, and OnSuccess or OnFailure
 * closes the file before the base class hears of the result. Until a SetFilePath has succeeded,
 * OnData takes nothing.
 */
#include "Runtime/Analytics/RestFileDownloader.h"

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"

namespace VantoEngine::Analytics
{
void RestFileDownloader::Close()
{
    if (m_Opened)
        static_cast<void>(m_File.Close());
    m_Opened = false;
}

bool RestFileDownloader::SetFilePath(const EngineString& path)
{
    if (m_Prepared)
        Close();
    m_OpenFailed = false;
    m_BytesWritten = 0;
    m_FilePath = path;
    const EngineString parent = DeleteLastPathNameComponent(path);
    // A path without a parent needs no folder, so an empty parent counts as success.
    const bool folders = parent.empty() || CreateDirectoryRecursive(parent);
    if (!folders || !EnsureFileExists(path))
        return false;
    m_Prepared = true;
    return true;
}

size_t RestFileDownloader::OnData(const uint8_t* data, size_t length)
{
    if (m_OpenFailed || !m_Prepared)
        return 0;
    if (!m_Opened)
    {
        // Downloaded files are left out of the device backup.
        static_cast<void>(SetFileFlags(m_FilePath, 10, 10));
        m_Opened = m_File.Open(GetFileSystem().ToAbsolute(m_FilePath.c_str()).c_str(), kFileModeWrite);
        if (!m_Opened)
        {
            // Remembered so that later chunks do not try the open again; SetFilePath clears it.
            m_OpenFailed = true;
            return 0;
        }
    }
    uint64_t written = 0;
    if (length != 0 && !m_File.Write(length, data, &written))
        return 0;
    m_BytesWritten += written;
    return static_cast<size_t>(written);
}

void RestFileDownloader::OnSuccess()
{
    Close();
    RestDownloader::OnSuccess();
}

void RestFileDownloader::OnFailure()
{
    Close();
    RestDownloader::OnFailure();
}
} // namespace VantoEngine::Analytics
