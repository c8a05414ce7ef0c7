/*
 * Gives tests a ready scene whose callbacks record what the kit does. KitWorld hands its
 * allocator, error and event recorders and its dispatcher to the kit, so it must outlive
 * everything created through it. A step is queued on the dispatcher, runs on a worker, and may
 * allocate or report errors there; events arrive later, on the thread that fetches. The recorders
 * called from workers therefore use an atomic or a mutex, while the event recorder uses neither.
 * Tests read the recorders between steps.
 */
#pragma once

// A kit world for tests: recording allocator and error callbacks, a small thread-pool dispatcher,
// and a scene with a default material, built and torn down in the right order.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Foundation.h"
#include "Shims/PhysicsKit/Material.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/SimulationEvents.h"
#include "Shims/PhysicsKit/Streams.h"
#include "Shims/PhysicsKit/Tasks.h"

namespace physkit::testing
{
// Remembers the constructing thread and notes whether another one ever allocates. The flag is only
// ever set, so it covers the allocator's whole life.
class RecordingAllocator final : public AllocatorCallback
{
public:
    void* Allocate(size_t size, const char*, const char*, int) override
    {
        Note();
        // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20
        // becomes 35 & ~15 = 32, and 16 stays 16.
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void Deallocate(void* block) override { std::free(block); }

    // Threads other than the one that made the allocator that allocated.
    bool AllocatedOffThread() const { return m_OffThread.load(); }

private:
    void Note()
    {
        if (std::this_thread::get_id() != m_Owner)
            m_OffThread.store(true);
    }
    std::thread::id m_Owner = std::this_thread::get_id();
    std::atomic<bool> m_OffThread{false};
};

// The mutex lets a worker report while the test thread takes entries.
class RecordingErrors final : public ErrorCallback
{
public:
    struct Entry
    {
        ErrorCode code;
        std::string message;
        bool offThread;
    };

    void ReportError(ErrorCode code, const char* message, const char*, int) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The text is copied into the entry, so the caller's message need not outlive the call.
        m_Entries.push_back({code, message, std::this_thread::get_id() != m_Owner});
    }
    std::vector<Entry> Take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<Entry> entries;
        // The swap leaves the list empty, so each Take returns only what was reported since the
        // last one.
        entries.swap(m_Entries);
        return entries;
    }

private:
    std::thread::id m_Owner = std::this_thread::get_id();
    std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
};

// Runs tasks on its own worker threads.
class ThreadDispatcher final : public CpuDispatcher
{
public:
    explicit ThreadDispatcher(uint32_t workers)
    {
        // The threads start in the constructor's body, when the mutex, condition variable and
        // queue they use already exist. At least one worker is needed, since tasks run nowhere
        // else.
        for (uint32_t index = 0; index < workers; ++index)
            m_Threads.emplace_back([this] { Work(); });
    }
    ~ThreadDispatcher() override
    {
        {
            // Set under the lock so that a worker between testing its condition and going to sleep
            // cannot miss the change and leave join waiting forever.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }
    void SubmitTask(BaseTask& task) override
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Queue.push_back(&task);
        }
        m_Wake.notify_one();
    }
    uint32_t GetWorkerCount() const override { return static_cast<uint32_t>(m_Threads.size()); }

private:
    void Work()
    {
        for (;;)
        {
            BaseTask* task;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
                // Checks the queue and not m_Stopping, so tasks still queued at shutdown are run
                // before the workers leave.
                if (m_Queue.empty())
                    return;
                task = m_Queue.front();
                m_Queue.pop_front();
            }
            // Runs with the mutex unlocked. Release may drop the last reference to a continuation
            // and so call SubmitTask on this same thread, which would deadlock if the lock were
            // still held. The task is not touched after Release, because its owner may then
            // destroy it.
            task->Run();
            task->Release();
        }
    }
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<BaseTask*> m_Queue;
    bool m_Stopping = false;
    std::vector<std::thread> m_Threads;
};

// Collects every event a fetch delivers.
class RecordingEvents final : public SimulationEventCallback
{
public:
    struct Contact
    {
        Shape* shapes[2];
        uint16_t events;
        uint16_t flags;
        std::vector<ContactPairPoint> points;
    };
    // These lists grow over all fetches until Clear, so a test interested in one step clears them
    // before it.
    std::vector<Contact> contacts;
    std::vector<TriggerPair> triggers;
    std::vector<ConstraintInfo> brokenConstraints;

    void OnConstraintBreak(ConstraintInfo* constraints, uint32_t count) override
    {
        brokenConstraints.insert(brokenConstraints.end(), constraints, constraints + count);
    }
    void OnWake(RigidActor**, uint32_t) override {}
    void OnSleep(RigidActor**, uint32_t) override {}
    void OnContact(const ContactPairHeader&, const ContactPair* pairs, uint32_t count) override
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            // The points live in the kit's storage only during the callback, so they are copied.
            // The vector gets its full size first, because ExtractContacts writes into existing
            // elements.
            Contact contact{{pairs[index].shapes[0], pairs[index].shapes[1]},
                            pairs[index].events,
                            pairs[index].flags,
                            std::vector<ContactPairPoint>(pairs[index].contactCount)};
            pairs[index].ExtractContacts(contact.points.data(), pairs[index].contactCount);
            contacts.push_back(contact);
        }
    }
    void OnTrigger(TriggerPair* pairs, uint32_t count) override
    {
        triggers.insert(triggers.end(), pairs, pairs + count);
    }
    void Clear()
    {
        contacts.clear();
        triggers.clear();
        brokenConstraints.clear();
    }
};

// Bytes in memory, written and then read from the start.
class ByteStream final : public OutputStream, public InputStream
{
public:
    std::vector<uint8_t> bytes;
    // Must not exceed bytes.size(), or the unsigned subtraction in Read wraps round; whoever
    // shortens `bytes` must move this back too.
    size_t readPosition = 0;

    uint32_t Write(const void* source, uint32_t count) override
    {
        const auto* data = static_cast<const uint8_t*>(source);
        bytes.insert(bytes.end(), data, data + count);
        return count;
    }
    uint32_t Read(void* destination, uint32_t count) override
    {
        // Near the end only the rest is read: with 10 bytes, position 8 and a request for 4, it
        // copies 2 and returns 2, and the next call returns 0.
        const size_t available = std::min<size_t>(count, bytes.size() - readPosition);
        std::copy(bytes.begin() + readPosition, bytes.begin() + readPosition + available,
                  static_cast<uint8_t*>(destination));
        readPosition += available;
        return static_cast<uint32_t>(available);
    }
};

// Foundation, physics object, one scene over a dispatcher with `workers` threads, and a material.
class KitWorld
{
public:
    explicit KitWorld(uint32_t workers = 1, FilterShader shader = nullptr, const void* shaderData = nullptr,
                      uint32_t shaderDataSize = 0)
        : dispatcher(workers)
    {
        foundation = CreateFoundation(kVersion, allocator, errors);
        physics = CreatePhysics(kVersion, *foundation, TolerancesScale());
        RegisterHeightFields(*physics);
        SceneDesc desc(physics->GetTolerancesScale());
        desc.gravity = Vec3(0, -9.81f, 0);
        desc.cpuDispatcher = &dispatcher;
        desc.simulationEventCallback = &events;
        // A null shader keeps the default from SceneDesc.
        if (shader)
            desc.filterShader = shader;
        desc.filterShaderData = shaderData;
        desc.filterShaderDataSize = shaderDataSize;
        scene = physics->CreateScene(desc);
        material = physics->CreateMaterial(0.6f, 0.6f, 0.0f);
    }
    ~KitWorld()
    {
        // Releases in the reverse order of creation: actors before their scene, then the material,
        // the physics object and the foundation.
        for (RigidActor* actor : m_Actors)
            actor->Release();
        scene->Release();
        material->Release();
        physics->Release();
        foundation->Release();
    }

    RigidStatic* AddStatic(const Geometry& geometry, const Transform& pose,
                           ShapeFlags flags = kVisualization | kSceneQueryShape | kSimulationShape)
    {
        RigidStatic* actor = physics->CreateRigidStatic(pose);
        actor->CreateShape(geometry, *material, flags);
        scene->AddActor(*actor);
        m_Actors.push_back(actor);
        return actor;
    }
    RigidDynamic* AddDynamic(const Geometry& geometry, const Transform& pose,
                             ShapeFlags flags = kVisualization | kSceneQueryShape | kSimulationShape)
    {
        RigidDynamic* actor = physics->CreateRigidDynamic(pose);
        actor->CreateShape(geometry, *material, flags);
        // Comes after CreateShape because the inertia is worked out from the shapes; every body
        // made here has mass 1.
        RigidBodyExt::SetMassAndUpdateInertia(*actor, 1.0f);
        scene->AddActor(*actor);
        m_Actors.push_back(actor);
        return actor;
    }
    // The actor leaves the world's list; the caller releases it.
    void Forget(RigidActor* actor) { std::erase(m_Actors, actor); }

    void Step(float dt = 0.02f)
    {
        // The result is not checked, so a refused step shows only in `errors`. The fetch blocks
        // and delivers the events, so poses and recorded events are up to date on return.
        scene->Simulate(dt);
        scene->FetchResults(true);
    }
    Shape* FirstShape(RigidActor* actor) const
    {
        Shape* shape = nullptr;
        actor->GetShapes(&shape, 1);
        return shape;
    }

    // These four are declared first and the kit's objects are released in the destructor's body,
    // so the kit is gone before they are. Members are destroyed in reverse order: the dispatcher
    // joins its workers while the error recorder and allocator still exist.
    RecordingAllocator allocator;
    RecordingErrors errors;
    ThreadDispatcher dispatcher;
    RecordingEvents events;
    Foundation* foundation = nullptr;
    Physics* physics = nullptr;
    Scene* scene = nullptr;
    Material* material = nullptr;

private:
    std::vector<RigidActor*> m_Actors;
};
} // namespace physkit::testing
