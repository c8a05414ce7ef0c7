#pragma once

// A compiled program of one shader stage set, made by the device's GPU-program factory with the
// graphics-device label; DestroyGpuProgram deletes it through its destructor.
class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
};
