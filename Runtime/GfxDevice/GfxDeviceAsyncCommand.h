#pragma once

class GfxDevice;

// One asynchronous device command for ExecuteAsync: the device stores itself in the command, runs it
// through the caller's function, then tells the command it is done.
class GfxDeviceAsyncCommandArg
{
public:
    virtual ~GfxDeviceAsyncCommandArg() = default;
    virtual void OnComplete() {}

    GfxDevice* device = nullptr;
};
