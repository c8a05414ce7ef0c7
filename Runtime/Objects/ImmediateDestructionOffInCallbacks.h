#pragma once

#include <cstdint>

#include "Runtime/Objects/ObjectRegistry.h"

// Holds immediate destruction off while callbacks run (adding the callbacks' bit to whatever else holds it
// off), and gives back what it found when it ends.
class ImmediateDestructionOffInCallbacks
{
public:
    ImmediateDestructionOffInCallbacks()
        : m_Previous(SetDisableImmediateDestruction(GetDisableImmediateDestruction() |
                                                    kDisableImmediateDestructionInCallbacks))
    {
    }
    ~ImmediateDestructionOffInCallbacks() { SetDisableImmediateDestruction(m_Previous); }
    ImmediateDestructionOffInCallbacks(const ImmediateDestructionOffInCallbacks&) = delete;
    ImmediateDestructionOffInCallbacks& operator=(const ImmediateDestructionOffInCallbacks&) = delete;

private:
    int32_t m_Previous;
};
