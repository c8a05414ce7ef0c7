#pragma once

// Downloaders that write the response body to a file: RestFileDownloader for any client, and
// WebFileDownloader, which brings its own client and remembers the file name (as the caller named it,
// relative to the service folder) and the entity tag of one download of the service handler's queue.

#include <cstdint>

#include "Runtime/Analytics/RestClient.h"
#include "Runtime/Files/FileAccessor.h"

namespace VantoEngine::Analytics
{
class RestFileDownloader : public RestDownloader
{
public:
    RestFileDownloader() = default;
    ~RestFileDownloader() override { Close(); }

    // Makes the missing folders and an empty file at the path; a second path closes the first file and
    // counts its bytes from 0. False when either step fails.
    virtual bool SetFilePath(const EngineString& path);
    // The file is opened for writing from empty on the first bytes; 0 once opening failed.
    size_t OnData(const uint8_t* data, size_t length) override;
    void OnSuccess() override;
    void OnFailure() override;

    uint64_t GetBytesWritten() const { return m_BytesWritten; }

private:
    void Close();

    bool m_Prepared = false;
    bool m_Opened = false;
    bool m_OpenFailed = false;
    EngineString m_FilePath;
    FileAccessor m_File;
    uint64_t m_BytesWritten = 0;
};

class WebFileDownloader final : public RestFileDownloader
{
public:
    explicit WebFileDownloader(IRestTransport& transport) : m_Client(transport) {}

    RestClient& GetClient() { return m_Client; }
    const EngineString& GetFileName() const { return m_FileName; }
    void SetFileName(const EngineString& name) { m_FileName = name; }
    const EngineString& GetEntityTag() const { return m_EntityTag; }
    void SetEntityTag(const EngineString& tag) { m_EntityTag = tag; }
    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }

private:
    RestClient m_Client;
    EngineString m_EntityTag;
    bool m_Changed = false;
    EngineString m_FileName;
};
} // namespace VantoEngine::Analytics
