/*
 * Walks strong references by acting as the identifier functor of a remap that changes nothing.
 */
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferFlags.h"

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags)
{
    if ((metaFlags & TransferMetaFlags::StrongReference) == 0)
        return instanceID;
    Object* object = ResolvePPtr(instanceID);
    if (object == nullptr || !m_Collected->insert(instanceID).second)
        return instanceID;
    ReferenceRemapper remapper(0, false);
    // TransferRemap calls back into this method for the object's references, which makes the walk
    // recursive.
    remapper.SetGenerateIDFunctor(this);
    object->TransferRemap(remapper);
    return instanceID;
}

void CollectReferencedObjects(Object& object, InstanceIDSet& collected)
{
    IDCollectorFunctor collector(collected);
    // The flag lets the starting object pass the strong reference filter.
    collector.GenerateInstanceID(object.GetInstanceID(), TransferMetaFlags::StrongReference);
}
