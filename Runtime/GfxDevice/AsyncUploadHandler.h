#pragma once

#include "Runtime/GfxDevice/GfxDeviceForward.h"

class GfxDevice;

// The texture module's asynchronous upload as the devices see it. Real devices hand it their
// AsyncResourceUpload and SyncAsyncResourceUpload calls, with themselves, on the thread that executes
// device calls; the module publishes it while it runs. Without one, those calls do nothing.
class IAsyncUploadHandler
{
public:
    virtual ~IAsyncUploadHandler() = default;
    // Uploads ready textures for up to `timeSliceMs`, stopping after `stopTextureID` (0 never matches).
    virtual void AsyncResourceUpload(GfxDevice& device, int timeSliceMs, int bufferSizeMB, unsigned stopTextureID) = 0;
    // Returns once the command queued with `fence` is done.
    virtual void SyncAsyncResourceUpload(GfxDevice& device, unsigned textureID, AsyncUploadCommand* command, int fence,
                                         int bufferSizeMB) = 0;
};

// Read on the device thread, written at module start and shutdown.
IAsyncUploadHandler* GetAsyncUploadHandler();
void SetAsyncUploadHandler(IAsyncUploadHandler* handler);
