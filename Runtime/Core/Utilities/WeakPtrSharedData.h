#pragma once

#include "Runtime/Core/Threads/ThreadSharedObject.h"

// The record that every weak pointer to one object shares. The kinds of weak pointer derive
// from it to add what they track; the record itself owns nothing, so destroying it releases
// nothing beyond its own block.
class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(MemLabelIdentifier label) : ThreadSharedObject(label) {}

protected:
    ~WeakPtrSharedData() override = default;
};
