#pragma once

#include <cstdint>

#include "Runtime/Objects/ImmediateDestructionOffInCallbacks.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TypeRegistry.h"

// Scoped states the physics module holds while it calls out or moves transforms itself; each gives back
// what it found when it ends.

// Immediate destruction off while receivers of physics callbacks run.
using PhysicsCallbacksGuard = ImmediateDestructionOffInCallbacks;

// Keeps one class from hearing "OnTransformChanged" while it lives (the class's own bit, not its
// descendants'), so a component that moves its transform does not react to the move.
class ClassTransformChangesMuted
{
public:
    explicit ClassTransformChangesMuted(const TypeRecord& type)
        : m_ClassIndex(type.runtimeTypeIndex),
          m_WasSupported(GetMessageHandler().IsSupported(m_ClassIndex, kOnTransformChanged.messageID))
    {
        GetMessageHandler().SetSupported(m_ClassIndex, kOnTransformChanged.messageID, false);
    }
    ~ClassTransformChangesMuted()
    {
        GetMessageHandler().SetSupported(m_ClassIndex, kOnTransformChanged.messageID, m_WasSupported);
    }
    ClassTransformChangesMuted(const ClassTransformChangesMuted&) = delete;
    ClassTransformChangesMuted& operator=(const ClassTransformChangesMuted&) = delete;

private:
    uint32_t m_ClassIndex;
    bool m_WasSupported;
};
