#pragma once

#include <string>

#include "Runtime/Core/Threads/ThreadSharedObject.h"

// A recorded list of rendering commands that cameras and lights replay at fixed points of their rendering.
// Buffers enter the engine already recorded; until something records commands a buffer is known by its
// name alone. Shared by reference count: every list that holds it holds one reference.
class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    RenderingCommandBuffer(MemLabelIdentifier label, std::string name)
        : ThreadSharedObject(label), m_Name(std::move(name))
    {
    }

    // Quoted in every message about the buffer.
    const std::string& GetName() const { return m_Name; }

protected:
    ~RenderingCommandBuffer() override = default;

private:
    std::string m_Name;
};
