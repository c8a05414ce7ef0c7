#pragma once

#include <atomic>

#include "Runtime/Networking/WebRequest/IOSWebRequest.h"
#include "Runtime/Networking/WebRequest/ResponseHeaders.h"
#include "Runtime/Networking/WebRequest/WWW.h"

class WWWAssetBundleStream;
class iPhoneWWWUploadHandler;
class iPhoneWWWDownloadBuffer;

// The device's web request: a GET, or a POST when it has a body, over one platform connection.
// The download buffer grows on the connection thread; the main thread reads single values while
// it runs and the bytes once it is complete.
class iPhoneWWW final : public WWW
{
public:
    iPhoneWWW(const char* url, const uint8_t* body, int32_t bodyLength, const WebHeaderMap& headers, bool cached,
              uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override;
    size_t GetPartialSize() override { return GetSize(); }
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override { m_Request.Abort(); }
    float GetProgress() override;
    float GetUploadProgress() override;
    EngineString GetError() override { return m_Request.GetError(); }
    const char* GetUrl() override { return m_Url.c_str(); }
    EngineString GetResponseHeaders() override;
    bool IsContentComplete() override;
    void BlockUntilDone() override { m_Request.Wait(); }
    int32_t GetType() override { return kTypePlatform; }
    bool IsTransferDone() override;
    int32_t GetAssetBundle() override;
    void SetPriority(int32_t priority) override;

    int64_t GetStatusCode() const;
    int32_t GetErrorCode() const { return m_Request.GetErrorCode(); }
    // The bundle stream of a download that carries an archive; null otherwise or before its first bytes.
    WWWAssetBundleStream* GetAssetBundleStream() const { return m_BundleStream.load(std::memory_order_acquire); }
    size_t GetExpectedLength() const;

private:
    friend class iPhoneWWWUploadHandler;
    friend class iPhoneWWWDownloadBuffer;

    ~iPhoneWWW() override;

    iPhoneWWWUploadHandler* m_UploadHandler = nullptr;
    iPhoneWWWDownloadBuffer* m_DownloadBuffer = nullptr;
    StatusHelper m_Status;
    EngineString m_Url;
    WebHeaderMap m_Headers;
    IOSWebRequest m_Request;
    double m_StartTime;
    std::atomic<double> m_ETA{0.0};
    std::atomic<float> m_UploadProgress{0.0f};
    std::atomic<bool> m_DownloadStarted{false};
    std::atomic<WWWAssetBundleStream*> m_BundleStream{nullptr}; // one reference, the request's
};
