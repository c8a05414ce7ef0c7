#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

class Object;
class Transform;

// Run-time copies of objects, behind the scripting API's Instantiate family. A game object is copied
// with its whole transform hierarchy and every component; a component copies its game object's
// hierarchy and answers its own clone; any other object is copied alone. Clones get new identifiers,
// the sources' serialized data with every reference to a cloned object redirected to its clone, the
// name suffix "(Clone)" and no hide flags, and are awoken together once all hold their data.
// Main thread; sources must be alive.

// Source -> clone of one clone operation, sorted by source identifier once every clone exists: by
// identifier for redirecting references, by pointer for copying and awakening.
struct CloneTable
{
    struct Pair
    {
        Object* source;
        Object* clone;
        // The source's class, which is the clone's too, kept so that the passes over the table need not
        // ask an object for it.
        const TypeRecord* type;
    };
    explicit CloneTable(MemLabelIdentifier label) : pairs(label), remap(label), unproduced(label) {}

    dynamic_array<Pair> pairs;
    dynamic_array<TempRemapEntry> remap;     // the same entries in the same order
    dynamic_array<const Object*> unproduced; // sources whose class has no factory, reported after the lock
    // The registry's erasure count once every pair was made: while it holds, every pair still lives.
    uint64_t registryErasures = kRegistryErasuresUnknown;
    static constexpr uint64_t kRegistryErasuresUnknown = ~uint64_t(0);
};

// Each form answers the clone, or null when the source's class cannot be produced (reported) or when
// the clones' Awake destroyed it. A parent destroyed by that Awake is not told of its new child.
Object* CloneObject(Object& source);
// The copy becomes the parent's last child; with `instantiateInWorldSpace` it takes the source's world
// pose, else it keeps the source's local values under the new parent.
Object* CloneObjectWithParent(Object& source, Transform& parent, bool instantiateInWorldSpace);
// The copy placed at a world position and rotation.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
Object* InstantiateObjectWithParent(Object& source, Transform& parent, const Vector3f& position,
                                    const Quaternionf& rotation);
// The shared body of the instantiate forms: the clone, named and placed, not yet awoken (the caller
// runs AwakeClonedObjects on the table).
Object* InstantiateWithTable(Object& source, Transform* parent, const Vector3f& position, const Quaternionf& rotation,
                             CloneTable& table);
// Clears every clone's hide flags and awakes the clones in one queue, as objects created at run time.
void AwakeClonedObjects(const CloneTable& table);
// Gives the destination's transform the source transform's world position, rotation and (as far as a
// scale along the local axes can) its world scale. Nothing when either has no transform.
void CopyWorldPose(const Object& source, Object& destination);
