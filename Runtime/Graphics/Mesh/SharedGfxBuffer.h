#pragma once

#include "Runtime/Core/Threads/ThreadSharedObject.h"

class GfxBuffer;

// A device buffer shared by reference between its writer and the work that still reads it (a canvas's
// geometry, a mesh's rendering records, and the draws made from them). The last reference deletes the buffer.
class SharedGfxBuffer : public ThreadSharedObject
{
public:
    // A record holding one reference over a new vertex or index buffer of the current device; none when the
    // device makes no buffer.
    static SharedGfxBuffer* Create(bool index);

    GfxBuffer* GetBuffer() const { return m_Buffer; }
    // This record while it holds the only reference; otherwise the caller's reference moves to a new record
    // over a new empty buffer of the same kind, which the caller fills (nothing is copied), or to none when
    // the device makes no buffer.
    SharedGfxBuffer* Unshare();

protected:
    ~SharedGfxBuffer() override;

private:
    explicit SharedGfxBuffer(GfxBuffer* buffer);

    GfxBuffer* m_Buffer;
};
