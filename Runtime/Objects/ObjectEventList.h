#pragma once

#include <atomic>
#include <cstdint>

class Object;

// Event kinds raised on an object's list; classes define further kinds of their own
// (renderers 0 and 1, animators 3).
enum ObjectEventKind : int32_t
{
    kObjectEventDestroy = 2,
};

using ObjectEventCallback = void (*)(void* userData, Object* object, int32_t eventKind);

// One registered callback; 32-byte blocks of the "EventManager" pool. The count is 1 while the
// node is registered and goes up by one for the duration of a walk, so a node removed during a
// walk is returned to the pool only when the walk lets go of it.
struct ObjectEventNode
{
    void* userData;
    ObjectEventNode* next;
    ObjectEventCallback callback;
    std::atomic<int32_t> refCount;
};

// Per-object callback lists, newest first. Adding and removing belong to the main thread.
namespace ObjectEventList
{
void AddEvent(ObjectEventNode*& head, ObjectEventCallback callback, void* userData);
// Unlinks the first node that matches both callback and user data; no match does nothing.
void RemoveEvent(ObjectEventNode*& head, ObjectEventCallback callback, void* userData);
bool HasEvent(const ObjectEventNode* head, ObjectEventCallback callback, void* userData);
// A callback may remove any node, itself included: removed nodes are skipped.
void InvokeEvents(Object* object, int32_t eventKind);
void InvokeEvents(ObjectEventNode* head, Object* object, int32_t eventKind);
// Drops one count; at 0 the node goes back to the pool.
void ReleaseNode(ObjectEventNode* node);
} // namespace ObjectEventList
