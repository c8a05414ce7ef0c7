#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Scripting/ScriptingObject.h"

class DirectorPlayer;
class Playable;
struct DirectorFrameData;

// One input or output slot of a playable: the weight, then the connected playable (null: empty).
// Animation code indexes these arrays directly, so the layout is fixed.
struct PlayableConnection
{
    float weight;
    Playable* playable;
};

// A pooled pair of connection arrays, recycled by size class: class c holds 4 << c entries per array.
// The stack link comes first so that a free record sits on its class's lock-free stack as it is.
struct PlayableConnections
{
    AtomicNode stackNode;
    dynamic_array<PlayableConnection> inputs{kMemDynamicArray};
    dynamic_array<PlayableConnection> outputs{kMemDynamicArray};
    int32_t sizeClass = 0;
};

// What a script handle points at. Nodes outlive their playables (they are recycled, never freed while
// the director runs); a destroyed playable's node gets a new version, so old handles stop matching.
struct PlayableHandleNode
{
    AtomicNode stackNode;
    uint32_t version;
    Playable* target;
};

// The value scripts hold. The null handle is (null, 10); version 0 is a handle never made.
struct PlayableHandle
{
    PlayableHandleNode* node = nullptr;
    int32_t version = 0;

    bool IsValid() const { return node != nullptr && node->version == static_cast<uint32_t>(version); }
    // The playable of a valid handle; null otherwise.
    Playable* Resolve() const { return IsValid() ? node->target : nullptr; }
};

// A spare node from the director's stack, else a new one at version 10 (label 83).
PlayableHandleNode* AllocatePlayableHandleNode();

// The visitor of TraversePlayables. The walk writes the job-safety and topology results into it.
struct PlayableTraversal
{
    using VisitFunction = void (*)(const DirectorFrameData* frameData, Playable* playable, Playable* parent, void* a,
                                   void* b, void* c);
    VisitFunction visit = nullptr;
    bool allJobSafe = true;
    uint64_t topologyHash = 0;
    // Descend into playing inputs whatever their weight (the prepare walk), so the hash covers them.
    bool visitPlayingInputs = false;
};

// Depth first, parent before inputs, inputs in index order; a node reached twice is visited twice.
// Visits a node whose accumulated weight is above 0. The root is walked with (parent null, weight 1).
void TraversePlayables(PlayableTraversal& traversal, const DirectorFrameData* frameData, Playable* playable,
                       Playable* parent, void* a, void* b, void* c, float weight);

// A node of a playable graph: weighted inputs, output ports, play state, duration and time, and an
// optional managed wrapper whose class may supply script callbacks. Main-thread editing; the prepare
// walk of an all-native tree may run on a job worker.
class Playable
{
public:
    enum Kind : int32_t
    {
        kKindAnimation = 0,
        // The plain playable scripts create; animation walks pass through it along input 0.
        kKindGeneric = 3,
    };
    enum RestrictionFlags : uint32_t
    {
        kRestrictInputs = 1u << 0,
        kRestrictWeights = 1u << 1,
        kRestrictDestroy = 1u << 2,
    };
    static constexpr int32_t kPlayStatePlaying = 1;

    explicit Playable(int32_t kind);
    // With a class and no object, an object of the class is made and held.
    Playable(ScriptingClass* managedClass, int32_t kind);
    // Binds an existing managed object (held by a handle) and looks its callbacks up.
    Playable(ScriptingObject* managedObject, int32_t kind);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    virtual bool CanRunInJob() const { return m_ScriptCallbacksIndex == 0; }
    virtual void PrepareFrame(const DirectorFrameData& frameData);
    virtual void SetDuration(double duration) { m_Duration = duration; }
    virtual double GetDuration() const { return m_Duration; }
    // Tells the script, then every input; a class with callbacks but without "OnSetTime" stops here.
    virtual void SetTime(double time);
    virtual double GetTime() const { return 0.0; }
    virtual void SetPlayState(int32_t state);
    virtual int32_t GetPlayState() const { return m_PlayState; }
    virtual void ForwardToInputs(void* a, void* b);
    virtual void ProcessFrame(uint32_t outputIndex, const DirectorFrameData& frameData, DirectorPlayer* player,
                              void* extra);
    virtual ScriptingClass* GetScriptingClass() const;
    virtual bool IsScriptingClassCompatible(const ScriptingClass* klass) const;
    // Calls the script's "OnDestroy" and lets the wrapper go.
    virtual void OnDestroy();
    // Index -1 appends (weight 1, growing the record first); other indices replace a slot's playable.
    [[nodiscard]] virtual bool SetInput(Playable* source, int32_t index);
    // Port -1 is port 0. A taken port or one that does not exist is reported and refused.
    [[nodiscard]] virtual bool SetOutput(Playable* target, int32_t port);

    // The handle scripts get; the first call takes a node.
    PlayableHandle GetHandle();
    PlayableHandleNode* GetHandleNode() const { return m_HandleNode; }

    int32_t GetKind() const { return m_Kind; }
    int32_t GetInputCount() const { return static_cast<int32_t>(m_Connections->inputs.size()); }
    int32_t GetOutputCount() const { return static_cast<int32_t>(m_Connections->outputs.size()); }
    // Null for an index out of range.
    Playable* GetInput(int32_t index) const;
    Playable* GetOutput(int32_t index) const;
    const PlayableConnection* GetInputs() const { return m_Connections->inputs.data(); }
    const PlayableConnections& GetConnections() const { return *m_Connections; }
    // A negative weight and an index out of range change nothing (NaN is stored).
    void SetInputWeight(int32_t index, float weight);
    // -1 for an index out of range.
    float GetInputWeight(int32_t index) const;
    // Reports an index out of range; otherwise empties the slot (weight kept) and frees the input's output 0.
    void DisconnectInput(int32_t index);
    // Empties an output port without a report (the undo of a half-made connection).
    void ClearOutput(int32_t port);

    uint32_t GetRestrictionFlags() const { return m_RestrictionFlags; }
    void SetRestrictionFlags(uint32_t flags) { m_RestrictionFlags = flags; }
    ScriptingObject* GetManagedObject() const { return m_ManagedObject; }
    int16_t GetScriptCallbacksIndex() const { return m_ScriptCallbacksIndex; }
    // Set once, by the tree's destruction.
    bool IsDestructionStarted() const { return (m_InternalFlags & kDestructionStarted) != 0; }
    void MarkDestructionStarted() { m_InternalFlags |= kDestructionStarted; }

    // A managed object of the class holding this playable's handle, or null when the class does not fit.
    ScriptingObject* CastTo(ScriptingClass* klass);

protected:
    // The state alone, for playables whose inputs keep states of their own.
    void StorePlayState(int32_t state) { m_PlayState = state; }

    double m_Duration = 0.0;

private:
    enum InternalFlags : uint16_t
    {
        kDestructionStarted = 1u << 0,
    };
    void Initialize(ScriptingClass* klass, ScriptingObject* managedObject, int32_t kind);
    // The callback entry of this playable's class, or null when it has none.
    const struct ScriptPlayableCallbacks* GetCallbacks() const;
    // Calls entry `method` of the callbacks with the arguments; false when the class lacks that method.
    bool InvokeCallback(int method, struct ScriptingArguments& arguments) const;

    ScriptingObject* m_ManagedObject = nullptr;
    PlayableConnections* m_Connections = nullptr;
    int32_t m_PlayState = kPlayStatePlaying;
    int32_t m_Kind = kKindAnimation;
    PlayableHandleNode* m_HandleNode = nullptr;
    // 0 not looked up, n > 0 entry n-1 of the director's table, -1 none of the five methods.
    int16_t m_ScriptCallbacksIndex = 0;
    ScriptingGCHandle m_GCHandle = kScriptingGCHandleNone;
    uint32_t m_RestrictionFlags = 0;
    uint16_t m_InternalFlags = 0;
};

// Connects source's output port to target's input slot. A null target does nothing and succeeds; a null
// source empties the slot. A refused input undoes the output half silently.
[[nodiscard]] bool ConnectPlayables(Playable* source, Playable* target, int32_t sourcePort, int32_t targetInput);

// Writes the handle into a managed value (its first two fields) or hands it to the class's "SetHandle".
void SetManagedPlayableHandle(ScriptingObject* object, PlayableHandle handle);
