/*
 * Supplies the type record and teardown of the abstract motion base.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* Motion::GetType() const
{
    return &TypeOf::Motion;
}

void Motion::CleanupBeforeDestroy()
{
    // Users are unlinked before the base cleanup runs.
    m_Users.Clear();
    NamedObject::CleanupBeforeDestroy();
}

VANTO_REGISTER_ABSTRACT_CLASS(Motion, Motion);
