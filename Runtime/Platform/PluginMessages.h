#pragma once

// Text messages that native plug-ins send, from any thread, to a method of a named game object. The
// engine queues them and delivers them on the main thread once per frame.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Scripting/ScriptingObject.h"

class GameObject;

enum PluginMessageArgumentType : int32_t
{
    kPluginArgumentNone = 1, // and any value other than the ones below
    kPluginArgumentInt = 2,
    kPluginArgumentFloat = 3,
    kPluginArgumentText = 4,
    kPluginArgumentArray = 5,
};

// The value passed to the method. Elements are owned: copies are deep.
struct PluginMessageArgument
{
    int32_t type = kPluginArgumentNone;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    EngineString text;
    std::vector<PluginMessageArgument, stl_allocator<PluginMessageArgument, kMemScriptManager>> elements;
};

struct PluginMessage
{
    EngineString objectName; // name or path of the target game object
    EngineString methodName;
    PluginMessageArgument argument;
};

// Any thread. Copies the texts into a text message; a null text reads as empty.
void QueuePluginMessage(const char* objectName, const char* methodName, const char* message);
// Any thread; a message with an argument of any kind.
void QueuePluginMessage(PluginMessage message);
// Main thread, once per frame: delivers what was queued before the call, in queue order, then drops
// it. Messages queued meanwhile (by a receiver, or by another thread) wait for the next call, so a
// receiver that answers with another message cannot keep the pass going, and producers on other
// threads wait only for the swap.
void ProcessQueuedPluginMessages();
// Messages waiting for the next delivery.
size_t GetQueuedPluginMessageCount();

// Conversion nests at most this deep; deeper arguments convert to null.
inline constexpr int kMaxPluginArgumentDepth = 10;
// A boxed int or float, a string, an object array of the converted elements, or null. Main thread.
ScriptingObject* ConvertPluginMessageArgument(const PluginMessageArgument& argument);
