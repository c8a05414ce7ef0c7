/*
 * Registers the bone's five data fields and the obsolete transformModified accessors under their
 * script names, so that managed code can find them on the value type by name.
 */
#include "ScriptingAPI/Core/SkeletonBone.h"

namespace VantoEngine
{
SCRIPTRT_VALUE_TYPE(SkeletonBone, "VantoEngine.dll", "VantoEngine", "SkeletonBone")
{
    c.AddField("name", &SkeletonBone::name);
    c.AddField("parentName", &SkeletonBone::parentName);
    c.AddField("position", &SkeletonBone::position);
    c.AddField("rotation", &SkeletonBone::rotation);
    c.AddField("scale", &SkeletonBone::scale);
    c.AddMethod<&SkeletonBone::get_transformModified>("get_transformModified");
    c.AddMethod<&SkeletonBone::set_transformModified>("set_transformModified");
}
} // namespace VantoEngine
