#include "Runtime/Platform/PluginMessages.h"

#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using PluginMessageList = std::vector<PluginMessage, stl_allocator<PluginMessage, kMemScriptManager>>;

struct PluginMessageQueue
{
    Mutex mutex;
    PluginMessageList messages;
};

// Made on first use and never destroyed: producers on other threads may still queue while the
// process ends.
PluginMessageQueue& GetPluginMessageQueue()
{
    static PluginMessageQueue* queue = new PluginMessageQueue();
    return *queue;
}

ScriptingObject* ConvertArgument(const PluginMessageArgument& argument, int depth)
{
    if (depth > kMaxPluginArgumentDepth)
        return nullptr;
    switch (argument.type)
    {
    case kPluginArgumentInt:
        return ScriptingValueBox(scriptrt::ClassFor<int32_t>(), &argument.intValue);
    case kPluginArgumentFloat:
        return ScriptingValueBox(scriptrt::ClassFor<float>(), &argument.floatValue);
    case kPluginArgumentText:
        return ScriptingStringNewLen(argument.text.data(), argument.text.size());
    case kPluginArgumentArray:
    {
        ScriptingArray* array = CreateScriptingArray(scriptrt::ClassFor<scriptrt::ManagedObject*>(), sizeof(void*),
                                                     argument.elements.size());
        for (size_t i = 0; i < argument.elements.size(); ++i)
            SetScriptingArrayElement(array, i, ConvertArgument(argument.elements[i], depth + 1));
        return reinterpret_cast<ScriptingObject*>(array);
    }
    default:
        return nullptr;
    }
}

void Deliver(const PluginMessage& message)
{
    Transform* target = FindGameObjectByPath(message.objectName.c_str());
    if (target == nullptr)
    {
        PrintfConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    ScriptingObject* argument = ConvertPluginMessageArgument(message.argument);
    if (!ScriptingSendMessage(target->GetGameObject(), message.methodName.c_str(), argument))
        PrintfConsole("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                      message.methodName.c_str());
}
} // namespace

void QueuePluginMessage(const char* objectName, const char* methodName, const char* message)
{
    PluginMessage queued;
    queued.objectName = objectName != nullptr ? objectName : "";
    queued.methodName = methodName != nullptr ? methodName : "";
    queued.argument.type = kPluginArgumentText;
    queued.argument.intValue = -1;
    queued.argument.floatValue = -1.0f;
    queued.argument.text = message != nullptr ? message : "";
    QueuePluginMessage(std::move(queued));
}

void QueuePluginMessage(PluginMessage message)
{
    PluginMessageQueue& queue = GetPluginMessageQueue();
    Mutex::AutoLock lock(queue.mutex);
    queue.messages.push_back(std::move(message));
}

void ProcessQueuedPluginMessages()
{
    PluginMessageQueue& queue = GetPluginMessageQueue();
    PluginMessageList pending;
    {
        Mutex::AutoLock lock(queue.mutex);
        pending.swap(queue.messages);
    }
    for (const PluginMessage& message : pending)
        Deliver(message);
}

size_t GetQueuedPluginMessageCount()
{
    PluginMessageQueue& queue = GetPluginMessageQueue();
    Mutex::AutoLock lock(queue.mutex);
    return queue.messages.size();
}

ScriptingObject* ConvertPluginMessageArgument(const PluginMessageArgument& argument)
{
    return ConvertArgument(argument, 1);
}
