// Script code that destroys things from inside the callbacks that destruction, cloning and adding
// components run: whatever it destroys is freed once, and nothing freed is touched afterwards.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/BatchDelete.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/ObjectUtility/ObjectCloning.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Testing/LogCapture.h"

namespace
{
// Each value is raised from one override of CallbackDestroyer: AwakeFromLoad, RemoveFromManager,
// WillDestroyComponent and TransferRead, in this order.
enum class DestroyerEvent
{
    kAwake,
    kDisable,
    kDestroy,
    kDeserialize, // a clone reads its copied data, as a script's after-deserialize handler runs
};

// What the callback destroys, seen from the behaviour that runs it. The pairs are destroyed one
// after the other, the second by its identifier as a script's reference would find it (gone when
// the first destruction took it along).
enum class DestroyerTarget
{
    kItself,
    kItsGameObject,
    kItsParent,
    kASibling,
    kASiblingThenTheParent,
    kTheParentThenASibling,
    kANephewThenItsParent, // the sibling's child, then the sibling
    kASiblingThenItsChild,
    kItsGameObjectThenASibling,
};

// The script of every destroyer: armed for one event, it destroys its targets once.
struct DestroyerScript
{
    // Set by a test once its hierarchy exists and cleared by the first callback that fires, so a
    // test can also tell from it whether the callback ran at all.
    bool armed = false;
    DestroyerEvent event = DestroyerEvent::kAwake;
    DestroyerTarget target = DestroyerTarget::kItself;
    // Written when the callback fires and left in place, so that the test can look the targets up
    // afterwards. Zero means there is no such target.
    int32_t targetIDs[2] = {0, 0};
};
// One script shared by all destroyers, including clones and the second one on the same game
// object: whichever reaches the armed event first does the destroying.
DestroyerScript s_DestroyerScript;

// How often OnDestroy ran for each destroyer that awoke, by instance identifier. Kept on the main
// thread: the batch-deletion thread frees the objects later.
std::map<int32_t, int> s_DestroyerOnDestroyCalls;
// Logged by WillDestroyComponent and counted by the test through the same constant, so the two
// cannot drift apart.
const char* const kDestroyerToldAgain =
    "DestroyImmediate should not be called on the same game object when destroying a NovaBehaviour";

// Whether the target takes the destroyer itself along.
bool DestroyerTargetTakesItself(DestroyerTarget target)
{
    // True for the destroyer, its game object and its parent, since destroying either of the last
    // two takes the components below along. In a pair, one such member is enough.
    return target == DestroyerTarget::kItself || target == DestroyerTarget::kItsGameObject ||
           target == DestroyerTarget::kItsParent || target == DestroyerTarget::kASiblingThenTheParent ||
           target == DestroyerTarget::kTheParentThenASibling || target == DestroyerTarget::kItsGameObjectThenASibling;
}

GameObject* DestroyerParentOf(const GameObject& gameObject)
{
    const Transform* transform = gameObject.QueryTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// A behaviour standing in for a script: it poses as an audio source (a behaviour that a game object
// may hold several of) with a factory of its own, so that cloning and adding components make more.
class CallbackDestroyer : public Behaviour
{
public:
    explicit CallbackDestroyer(MemLabelIdentifier label) : Behaviour(label) {}
    // Queries and rules therefore treat it as an audio source, of which several may sit on one
    // game object.
    const TypeRecord* GetType() const override { return &TypeOf::AudioSource; }
    // Matches the factory signature of a type record; SetUp installs it for the audio source type.
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(CallbackDestroyer, label)(label);
    }

    void AwakeFromLoad(int32_t awakeMode) override
    {
        Behaviour::AwakeFromLoad(awakeMode);
        // Enters the destroyer with zero calls, so that one which is never told of its destruction
        // still shows up in the final check. An existing count is left as it is.
        s_DestroyerOnDestroyCalls.emplace(GetInstanceID(), 0);
        // Comes last, because the destruction it starts may free this object.
        Fire(DestroyerEvent::kAwake);
    }
    void TransferRead(StreamReader& transfer) override
    {
        Behaviour::TransferRead(transfer);
        // Runs before the clone has awoken, so its identifier is not in the call map yet. If it is
        // destroyed at this point, WillDestroyComponent creates the entry.
        Fire(DestroyerEvent::kDeserialize);
    }
    void WillDestroyComponent() override
    {
        Behaviour::WillDestroyComponent();
        // As a script does: told again while its own destruction runs (its handler destroyed its
        // game object or an ancestor), it refuses with an error instead of running OnDestroy twice.
        if (m_Destroying)
        {
            ErrorString(kDestroyerToldAgain);
            return;
        }
        // Must be set before Fire: when the handler destroys its own game object, this function is
        // entered again on the same object, and the flag is what sends that second call to the
        // error branch. Setting it afterwards would count OnDestroy twice.
        m_Destroying = true;
        ++s_DestroyerOnDestroyCalls[GetInstanceID()];
        // The count above is already taken here, as the object may not be usable once this
        // returns.
        Fire(DestroyerEvent::kDestroy);
    }

protected:
    void AddToManager() override {}
    // Stands for OnDisable: the behaviour leaves its manager when it is disabled, which also
    // happens on the way to its destruction.
    void RemoveFromManager() override { Fire(DestroyerEvent::kDisable); }

private:
    // The first child of the parent that is not this game object. For Hooked that is Sibling. For
    // a copy of Hooked placed under the same parent it is the original Hooked, which comes before
    // Sibling in the child list. Null when there is no parent.
    GameObject* FindSibling()
    {
        GameObject& gameObject = GetGameObject();
        GameObject* parent = DestroyerParentOf(gameObject);
        if (parent == nullptr)
            return nullptr;
        for (Transform* child : parent->QueryTransform()->GetChildren())
        {
            if (child->GetGameObjectPtr() != &gameObject)
                return child->GetGameObjectPtr();
        }
        return nullptr;
    }

    // Gives null for a missing game object as well, so the result of FindSibling can be passed in
    // unchecked.
    static GameObject* FirstChildOf(GameObject* gameObject)
    {
        if (gameObject == nullptr || gameObject->QueryTransform()->GetChildrenCount() == 0)
            return nullptr;
        return gameObject->QueryTransform()->GetChild(0).GetGameObjectPtr();
    }

    // Turns a missing target into 0, the value that Fire and the test read as no target.
    static int32_t IDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

    // Resolves both targets before anything is destroyed, while the hierarchy is still whole.
    // Cases with a single target leave the second identifier at the 0 it was reset to.
    void FindTargets(DestroyerTarget target, int32_t (&ids)[2])
    {
        GameObject& gameObject = GetGameObject();
        GameObject* parent = DestroyerParentOf(gameObject);
        GameObject* sibling = FindSibling();
        switch (target)
        {
        case DestroyerTarget::kItself:
            ids[0] = IDOf(this);
            return;
        case DestroyerTarget::kItsGameObject:
            ids[0] = IDOf(&gameObject);
            return;
        case DestroyerTarget::kItsParent:
            ids[0] = IDOf(parent);
            return;
        case DestroyerTarget::kASibling:
            ids[0] = IDOf(sibling);
            return;
        case DestroyerTarget::kASiblingThenTheParent:
            ids[0] = IDOf(sibling);
            ids[1] = IDOf(parent);
            return;
        case DestroyerTarget::kTheParentThenASibling:
            ids[0] = IDOf(parent);
            ids[1] = IDOf(sibling);
            return;
        case DestroyerTarget::kANephewThenItsParent:
            ids[0] = IDOf(FirstChildOf(sibling));
            ids[1] = IDOf(sibling);
            return;
        // Here the second target always lies below the first, so the first destruction already
        // takes it along and the second lookup is expected to find nothing.
        case DestroyerTarget::kASiblingThenItsChild:
            ids[0] = IDOf(sibling);
            ids[1] = IDOf(FirstChildOf(sibling));
            return;
        case DestroyerTarget::kItsGameObjectThenASibling:
            ids[0] = IDOf(&gameObject);
            ids[1] = IDOf(sibling);
            return;
        }
    }

    void Fire(DestroyerEvent event)
    {
        DestroyerScript& script = s_DestroyerScript;
        // The game object is needed to find the targets, so a destroyer that is not attached to
        // one leaves the script armed for another.
        if (!script.armed || script.event != event || GetGameObjectPtr() == nullptr)
            return;
        // Disarmed before destroying anything: the destruction raises further events, on this
        // destroyer and on the second one beside it, and they must not fire the script again.
        script.armed = false;
        FindTargets(script.target, script.targetIDs);
        // Nothing of this behaviour is touched after the first destruction: it may be gone.
        const int32_t second = script.targetIDs[1];
        DestroyObjectWithChecks(FindObjectInRegistry(script.targetIDs[0]));
        // Looked up only now, after the first destruction. With the parent first and a sibling
        // second, the sibling may have gone with the parent, and its identifier then resolves to
        // null instead of a stale pointer.
        if (second != 0)
            DestroyObjectWithChecks(FindObjectInRegistry(second));
    }

    // Set when WillDestroyComponent first runs and never cleared, as the object does not come back
    // from its destruction.
    bool m_Destroying = false;
};

// What the test does from outside. The armed callback then fires somewhere within it.
enum class DestroyerOperation
{
    kDestroyGameObject,     // DestroyImmediate of the destroyer's game object
    kDestroyComponent,      // DestroyImmediate of the destroyer itself
    kBatchDeletion,         // DestroyImmediate of the parent: the whole hierarchy goes in batches
    kDestroyFromScript,     // Destroy with delay 0 of the destroyer's game object, then the due pass
    kClone,                 // a clone of the parent's hierarchy; the cloned destroyer awakes
    kCloneWithParent,       // a clone of the destroyer's game object under the parent
    kInstantiateWithParent, // the same through instantiation
    kAddComponent,          // another destroyer added to the game object; the new one awakes
    kTeardown,              // Destroy with a delay of the destroyer's game object, its sibling and the parent,
                            // then every delayed call cleared before it is due
};

// One row of the table: run the operation, let the callback fire on the event and destroy the
// target, then compare what is left. The defaulted member lets rows with one target, and pairs
// that both go, leave it out.
struct DestroyerCase
{
    DestroyerOperation operation;
    DestroyerEvent event;
    DestroyerTarget target;
    bool targetGone;        // what the callback destroyed is gone afterwards (else its destruction was refused)
    bool resultSurvives;    // the clone or the added component is still there afterwards
    // Compared only when the callback found a second target, so its value means nothing in rows
    // with a single one.
    bool secondGone = true; // the same for the second target of a pair
};

const char* DestroyerOperationName(DestroyerOperation operation)
{
    // Indexed by the enumerator's value, so the names must stay in the order of the enum and a new
    // operation needs its name at the same position.
    static const char* const kNames[] = {"destroy game object",
                                         "destroy component",
                                         "batch deletion",
                                         "destroy from script",
                                         "clone",
                                         "clone with parent",
                                         "instantiate with parent",
                                         "add component",
                                         "teardown"};
    return kNames[static_cast<int>(operation)];
}

const char* DestroyerEventName(DestroyerEvent event)
{
    // In the order of DestroyerEvent; the texts are the script-side names of the callbacks.
    static const char* const kNames[] = {"Awake", "OnDisable", "OnDestroy", "OnAfterDeserialize"};
    return kNames[static_cast<int>(event)];
}

const char* DestroyerTargetName(DestroyerTarget target)
{
    // In the order of DestroyerTarget. The texts become part of the test names, so no two may be
    // equal.
    static const char* const kNames[] = {"itself",
                                         "its game object",
                                         "its parent",
                                         "a sibling",
                                         "a sibling then the parent",
                                         "the parent then a sibling",
                                         "a nephew then its parent",
                                         "a sibling then its child",
                                         "its game object then a sibling"};
    return kNames[static_cast<int>(target)];
}

using DestroyerOp = DestroyerOperation;
using DestroyerOn = DestroyerEvent;
using DestroyerX = DestroyerTarget;

// clang-format off
const DestroyerCase kDestroyerCases[] = {
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kItself, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kItsParent, false, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kASibling, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kItself, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kASibling, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDisable, DestroyerX::kItself, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDisable, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDisable, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDisable, DestroyerX::kASibling, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDestroy, DestroyerX::kItself, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDestroy, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDestroy, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDestroy, DestroyerX::kASibling, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDisable, DestroyerX::kItself, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDisable, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDisable, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDisable, DestroyerX::kASibling, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kItself, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kASibling, true, false},
    {DestroyerOp::kDestroyFromScript, DestroyerOn::kDisable, DestroyerX::kItself, true, false},
    {DestroyerOp::kDestroyFromScript, DestroyerOn::kDisable, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kDestroyFromScript, DestroyerOn::kDisable, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kDestroyFromScript, DestroyerOn::kDisable, DestroyerX::kASibling, true, false},
    {DestroyerOp::kClone, DestroyerOn::kAwake, DestroyerX::kItself, true, true},
    {DestroyerOp::kClone, DestroyerOn::kAwake, DestroyerX::kItsGameObject, true, true},
    {DestroyerOp::kClone, DestroyerOn::kAwake, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kClone, DestroyerOn::kAwake, DestroyerX::kASibling, true, true},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kAwake, DestroyerX::kItself, true, true},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kAwake, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kAwake, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kAwake, DestroyerX::kASibling, true, true},
    {DestroyerOp::kInstantiateWithParent, DestroyerOn::kAwake, DestroyerX::kItself, true, true},
    {DestroyerOp::kInstantiateWithParent, DestroyerOn::kAwake, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kInstantiateWithParent, DestroyerOn::kAwake, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kInstantiateWithParent, DestroyerOn::kAwake, DestroyerX::kASibling, true, true},
    {DestroyerOp::kAddComponent, DestroyerOn::kAwake, DestroyerX::kItself, true, false},
    {DestroyerOp::kAddComponent, DestroyerOn::kAwake, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kAddComponent, DestroyerOn::kAwake, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kAddComponent, DestroyerOn::kAwake, DestroyerX::kASibling, true, true},
    // One callback destroying two things.
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kASiblingThenTheParent, true, false, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kTheParentThenASibling, false, false, true},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kANephewThenItsParent, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDisable, DestroyerX::kItsGameObjectThenASibling, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kTheParentThenASibling, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kANephewThenItsParent, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kASiblingThenItsChild, true, false},
    {DestroyerOp::kDestroyGameObject, DestroyerOn::kDestroy, DestroyerX::kItsGameObjectThenASibling, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDisable, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDestroy, DestroyerX::kTheParentThenASibling, true, false},
    {DestroyerOp::kDestroyComponent, DestroyerOn::kDestroy, DestroyerX::kItsGameObjectThenASibling, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDisable, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDisable, DestroyerX::kANephewThenItsParent, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kTheParentThenASibling, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kANephewThenItsParent, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kASiblingThenItsChild, true, false},
    {DestroyerOp::kBatchDeletion, DestroyerOn::kDestroy, DestroyerX::kItsGameObjectThenASibling, true, false},
    {DestroyerOp::kDestroyFromScript, DestroyerOn::kDisable, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kDestroyFromScript, DestroyerOn::kDisable, DestroyerX::kItsGameObjectThenASibling, true, false},
    {DestroyerOp::kClone, DestroyerOn::kAwake, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kClone, DestroyerOn::kAwake, DestroyerX::kANephewThenItsParent, true, true},
    {DestroyerOp::kClone, DestroyerOn::kAwake, DestroyerX::kItsGameObjectThenASibling, true, true},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kAwake, DestroyerX::kItsGameObjectThenASibling, true, false},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kAwake, DestroyerX::kTheParentThenASibling, true, false},
    {DestroyerOp::kInstantiateWithParent, DestroyerOn::kAwake, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kAddComponent, DestroyerOn::kAwake, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kAddComponent, DestroyerOn::kAwake, DestroyerX::kItsGameObjectThenASibling, true, false},
    // Teardown with destructions pending.
    {DestroyerOp::kTeardown, DestroyerOn::kDisable, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kTeardown, DestroyerOn::kDisable, DestroyerX::kASiblingThenTheParent, true, false},
    {DestroyerOp::kTeardown, DestroyerOn::kDestroy, DestroyerX::kItself, true, false},
    {DestroyerOp::kTeardown, DestroyerOn::kDestroy, DestroyerX::kTheParentThenASibling, true, false},
    {DestroyerOp::kTeardown, DestroyerOn::kDestroy, DestroyerX::kANephewThenItsParent, true, false},
    // Destruction while the clones are being copied, before any of them awoke.
    {DestroyerOp::kClone, DestroyerOn::kDeserialize, DestroyerX::kItself, true, true},
    {DestroyerOp::kClone, DestroyerOn::kDeserialize, DestroyerX::kItsGameObject, true, true},
    {DestroyerOp::kClone, DestroyerOn::kDeserialize, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kClone, DestroyerOn::kDeserialize, DestroyerX::kASibling, true, true},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kDeserialize, DestroyerX::kItsGameObject, true, false},
    {DestroyerOp::kCloneWithParent, DestroyerOn::kDeserialize, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kInstantiateWithParent, DestroyerOn::kDeserialize, DestroyerX::kItsParent, true, false},
    {DestroyerOp::kInstantiateWithParent, DestroyerOn::kDeserialize, DestroyerX::kASibling, true, true},
};
// clang-format on

class DestroyDuringCallbacksTest : public testing::TestWithParam<DestroyerCase>
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Remembered so that TearDown stops the thread only if this fixture started it.
        m_StartedDeleteThread = !IsBatchDeleteThreadRunning();
        if (m_StartedDeleteThread)
            StartBatchDeleteThread();
        // With the factory replaced, everything that creates an audio source by type yields a
        // CallbackDestroyer: CreateGameObject, cloning and AddComponent. The type record is shared
        // by the whole process, so the old factory has to be put back.
        m_PreviousFactory = TypeOf::AudioSource.factory;
        TypeOf::AudioSource.factory = &CallbackDestroyer::Produce;
        // Delayed destruction finds its manager through this table. The fixture supplies its own,
        // so a test decides when calls become due or are cleared.
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &m_Calls);
        s_DestroyerScript = DestroyerScript();
        s_DestroyerOnDestroyCalls.clear();
    }

    void TearDown() override
    {
        // Comes first: the cleanup below destroys objects too, and a script that is still armed
        // would fire in the middle of it.
        s_DestroyerScript = DestroyerScript();
        // Clears pending calls while the objects they refer to can still be looked up and before
        // the manager is taken out of the table.
        m_Calls.ClearAll();
        // The roots are collected before the first one is destroyed. Destroying one hierarchy does
        // not free another root of the list, whereas a list with children in it would hold freed
        // pointers after the first step.
        for (GameObject* root : RootGameObjectsMadeSince(m_Before))
            DestroyGameObjectHierarchy(*root);
        // The manager is a member of this fixture and dies with it, so the table must not keep
        // pointing at it.
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        if (m_StartedDeleteThread)
            StopBatchDeleteThread();
        TypeOf::AudioSource.factory = m_PreviousFactory;
    }

    // A snapshot of all identifiers, against which later objects are recognized as new.
    static std::set<int32_t> RegisteredIDs()
    {
        std::set<int32_t> ids;
        for (auto& entry : GetObjectRegistry().GetTable())
            ids.insert(entry.first);
        return ids;
    }

    // Finds game objects by comparing the registry with a snapshot, so clones are included without
    // the test having to track them. The pointers hold only until the next destruction.
    static std::vector<GameObject*> GameObjectsMadeSince(const std::set<int32_t>& before)
    {
        std::vector<GameObject*> made;
        for (auto& entry : GetObjectRegistry().GetTable())
        {
            if (before.count(entry.first) == 0 && entry.second->GetType() == &TypeOf::GameObject)
                made.push_back(static_cast<GameObject*>(entry.second));
        }
        return made;
    }

    static std::vector<GameObject*> RootGameObjectsMadeSince(const std::set<int32_t>& before)
    {
        std::vector<GameObject*> roots;
        for (GameObject* gameObject : GameObjectsMadeSince(before))
        {
            // Without a parent game object it is the top of its hierarchy, as are Parent, a clone
            // of Parent and anything whose parent is gone.
            if (DestroyerParentOf(*gameObject) == nullptr)
                roots.push_back(gameObject);
        }
        return roots;
    }

    // Parent -> {Hooked (the armed destroyer, then a second one), Sibling -> Nephew}, all active.
    void MakeHierarchy()
    {
        // Taken before the first object is created, so everything the test makes counts as new,
        // down to clones made later.
        m_Before = RegisteredIDs();
        m_Parent = &CreateGameObject("Parent", {"Transform"});
        // The component order is fixed by this list: the transform at 0, the destroyer that Run
        // destroys at 1 and the second destroyer at 2. Both awake here while the script is
        // unarmed.
        m_Hooked = &CreateGameObject("Hooked", {"Transform", "AudioSource", "AudioSource"});
        m_Sibling = &CreateGameObject("Sibling", {"Transform"});
        GameObject& nephew = CreateGameObject("Nephew", {"Transform"});
        // Hooked goes under the parent before Sibling does, and FindSibling relies on the child
        // order.
        ASSERT_TRUE(m_Hooked->QueryTransform()->SetParent(m_Parent->QueryTransform()));
        ASSERT_TRUE(m_Sibling->QueryTransform()->SetParent(m_Parent->QueryTransform()));
        ASSERT_TRUE(nephew.QueryTransform()->SetParent(m_Sibling->QueryTransform()));
        ASSERT_EQ(3u, m_Hooked->GetComponentCount());
    }

    // Carries out one operation and returns the clone or the added component, or null for the
    // operations that only destroy. The null is also what the test expects when the callback took
    // the result along.
    Object* Run(DestroyerOperation operation)
    {
        Transform& parent = *m_Parent->QueryTransform();
        switch (operation)
        {
        case DestroyerOperation::kDestroyGameObject:
            DestroyObjectWithChecks(m_Hooked);
            return nullptr;
        case DestroyerOperation::kDestroyComponent:
            // Index 1 is the first destroyer. The second one at index 2 stays on the game object
            // unless the callback removes more.
            DestroyObjectWithChecks(&m_Hooked->GetComponentAtIndex(1));
            return nullptr;
        case DestroyerOperation::kBatchDeletion:
            DestroyObjectWithChecks(m_Parent);
            return nullptr;
        case DestroyerOperation::kDestroyFromScript:
            DestroyObjectFromScripting(m_Hooked->GetInstanceID(), 0.0f);
            // A delay of 0 only queues the destruction; this update is what makes the call due and
            // runs it.
            m_Calls.Update(kRunDynamicFrameRate);
            return nullptr;
        case DestroyerOperation::kClone:
            // Clones the whole hierarchy, so the cloned destroyer sees a cloned parent and sibling
            // as its targets, and the originals stay untouched.
            return CloneObject(*m_Parent);
        case DestroyerOperation::kCloneWithParent:
            // The copy lands beside the original under the same parent. A callback that destroys
            // its parent therefore takes the original Hooked along with the copy.
            return CloneObjectWithParent(*m_Hooked, parent, false);
        case DestroyerOperation::kInstantiateWithParent:
            return InstantiateObjectWithParent(*m_Hooked, parent, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1));
        case DestroyerOperation::kAddComponent:
            // The new destroyer awakes inside this call. If it destroys itself or its game object
            // there, the result is null.
            return AddComponent(*m_Hooked, TypeOf::AudioSource.persistentTypeID, nullptr, nullptr);
        case DestroyerOperation::kTeardown:
            DestroyObjectDelayed(m_Hooked, 10.0f);
            DestroyObjectDelayed(m_Sibling, 10.0f);
            DestroyObjectDelayed(m_Parent, 10.0f);
            // None of the three calls is due, as the manager is never updated in this case. The
            // table still expects the callback to fire and its targets to be gone, so the pending
            // destructions have to be carried out by the clearing itself.
            m_Calls.ClearAll();
            return nullptr;
        }
        return nullptr;
    }

    DelayedCallManager m_Calls{kMemTest};
    bool m_StartedDeleteThread = false;
    // The audio source factory found by SetUp, held until TearDown returns it.
    ObjectFactoryFunction m_PreviousFactory = nullptr;
    std::set<int32_t> m_Before;
    // These three are plain pointers into the hierarchy of MakeHierarchy. An operation may free
    // what they point at, so after Run the test goes by identifiers and the registry instead.
    GameObject* m_Parent = nullptr;
    GameObject* m_Hooked = nullptr;
    GameObject* m_Sibling = nullptr;
};

TEST_P(DestroyDuringCallbacksTest, WhatTheCallbackDestroysIsGoneAndNothingFreedIsReachable)
{
    const DestroyerCase& each = GetParam();
    MakeHierarchy();
    s_DestroyerScript.event = each.event;
    s_DestroyerScript.target = each.target;
    // Armed only after the hierarchy is built; otherwise the destroyers awaking during creation
    // would fire in the cases for Awake.
    s_DestroyerScript.armed = true;

    // In place before the operation, so that refusals logged during it are counted.
    LogCapture refusals;
    Object* result = Run(each.operation);

    // The callback ran and found its target; whatever it asked for (or the operation itself) removed it,
    // unless destroying it would free the parent of a game object in the middle of its deactivation.
    EXPECT_FALSE(s_DestroyerScript.armed);
    // A zero would mean that the callback found no target, and the lookup after it would then
    // prove nothing.
    ASSERT_NE(0, s_DestroyerScript.targetIDs[0]);
    // The false rows are those where Hooked is being deactivated and the callback asks for its
    // parent: that request is refused, so the parent must still be registered.
    EXPECT_EQ(each.targetGone, FindObjectInRegistry(s_DestroyerScript.targetIDs[0]) == nullptr);
    if (s_DestroyerScript.targetIDs[1] != 0)
    {
        EXPECT_EQ(each.secondGone, FindObjectInRegistry(s_DestroyerScript.targetIDs[1]) == nullptr);
    }
    if (each.resultSurvives)
    {
        ASSERT_NE(nullptr, result);
        // Finding the same pointer under its identifier shows that the returned object is still
        // the registered one.
        EXPECT_EQ(result, FindObjectInRegistry(result->GetInstanceID()));
    }
    else
        EXPECT_EQ(nullptr, result);

    // Only a component destroyed on its own whose OnDestroy takes it along is told again (and refuses).
    const bool toldAgain = each.operation == DestroyerOperation::kDestroyComponent &&
                           each.event == DestroyerEvent::kDestroy && DestroyerTargetTakesItself(each.target);
    // Example: destroying the component whose OnDestroy destroys its own game object gives one
    // message, while the same callback during the destruction of the whole game object gives none.
    EXPECT_EQ(toldAgain ? 1u : 0u, refusals.CountOf(kDestroyerToldAgain));

    // Every destroyer that is gone was told of its destruction exactly once, and no survivor was told.
    for (const auto& [instanceID, calls] : s_DestroyerOnDestroyCalls)
    {
        // Example: when the destroyer at index 1 is destroyed on its own and its callback removes
        // only the sibling, that destroyer must have one call, and the second one on Hooked, which
        // survives, must have none.
        const bool gone = FindObjectInRegistry(instanceID) == nullptr;
        EXPECT_EQ(gone ? 1 : 0, calls) << "destroyer " << instanceID << (gone ? " (gone)" : " (survives)");
    }

    // No survivor is left half destroyed or below a freed parent.
    for (GameObject* gameObject : GameObjectsMadeSince(m_Before))
    {
        SCOPED_TRACE(gameObject->GetName());
        // An object still marked as destroying would mean that a refused or nested destruction
        // stopped halfway.
        EXPECT_FALSE(gameObject->IsDestroying());
        if (const GameObject* parent = DestroyerParentOf(*gameObject))
        {
            EXPECT_EQ(parent, FindObjectInRegistry(parent->GetInstanceID()));
        }
    }
}

// Found by googletest through the argument's namespace and used to describe the row when a case
// fails, in place of a dump of its bytes.
void PrintTo(const DestroyerCase& each, std::ostream* out)
{
    *out << DestroyerOperationName(each.operation) << ", " << DestroyerEventName(each.event) << " destroys "
         << DestroyerTargetName(each.target);
}

std::string DestroyerCaseName(const testing::TestParamInfo<DestroyerCase>& info)
{
    // Googletest does not accept spaces in test names, so they become underscores: destroying the
    // component with OnDestroy and the target itself gives
    // destroy_component_OnDestroy_destroys_itself. Names must also be unique, so no two rows may
    // share operation, event and target.
    std::string name = std::string(DestroyerOperationName(info.param.operation)) + " " +
                       DestroyerEventName(info.param.event) + " destroys " + DestroyerTargetName(info.param.target);
    for (char& c : name)
    {
        if (c == ' ')
            c = '_';
    }
    return name;
}

// Makes one test of each table row, so a new combination needs only a new row.
INSTANTIATE_TEST_SUITE_P(EveryOperationAndTarget, DestroyDuringCallbacksTest, testing::ValuesIn(kDestroyerCases),
                         DestroyerCaseName);
} // namespace
