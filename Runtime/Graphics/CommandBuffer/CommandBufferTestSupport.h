#pragma once

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

// A command buffer that counts its destruction, to see the lists give back exactly their references.
class CountedCommandBuffer final : public RenderingCommandBuffer
{
public:
    CountedCommandBuffer(const char* name, int* destroyed)
        : RenderingCommandBuffer(kMemTest, name), m_Destroyed(destroyed)
    {
    }

    static CountedCommandBuffer* Make(const char* name, int* destroyed)
    {
        return VANTO_NEW(CountedCommandBuffer, kMemTest)(name, destroyed);
    }

protected:
    ~CountedCommandBuffer() override { ++*m_Destroyed; }

private:
    int* m_Destroyed;
};
