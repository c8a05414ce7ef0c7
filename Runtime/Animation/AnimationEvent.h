#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferKindTraits.h"

class AnimationState;
struct AnimatorStateInfo;
struct AnimatorClipInfo;

// A function a clip calls at a time, with its arguments.
struct AnimationEvent
{
    float time = 0.0f;
    EngineString functionName;
    EngineString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    // Handed to the scripting-side event object.
    int32_t messageOptions = 0;
    // Set only on the copy the dispatch hands to a method; null in a clip's events, and never stored.
    AnimationState* stateSender = nullptr;
    const AnimatorStateInfo* stateInfo = nullptr;
    const AnimatorClipInfo* clipInfo = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.TransferString(functionName, "functionName");
        transfer.Align();
        transfer.TransferString(data, "data");
        transfer.Align();
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// A clip's events in ascending time, as the dispatch walks them (taken as stored, never sorted here).
using AnimationEventList = std::vector<AnimationEvent, stl_allocator<AnimationEvent, kMemAnimation, 16>>;

// The clip's "m_Events": a read leaves exactly the stored events, with no spare capacity.
template <typename TransferFunction>
void TransferAnimationEvents(TransferFunction& transfer, AnimationEventList& events)
{
    transfer.TransferSTLStyleArray(events, "m_Events", 1);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (events.capacity() != events.size())
            AnimationEventList(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()))
                .swap(events);
    }
}
