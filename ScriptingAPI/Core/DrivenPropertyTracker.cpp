/*
 * Gives script code a tracker whose calls have no effect, and describes it and its flag enum to
 * the script runtime, so that layout scripts which name them can bind and run while nothing is
 * recorded.
 */
#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine
{
void DrivenPropertyTracker::Add(Object*, Object*, DrivenProperties) {}

void DrivenPropertyTracker::Clear() {}

SCRIPTRT_VALUE_TYPE(DrivenPropertyTracker, "VantoEngine.dll", "VantoEngine", "DrivenPropertyTracker")
{
    c.AddMethod<&DrivenPropertyTracker::Add>("Add");
    c.AddMethod<&DrivenPropertyTracker::Clear>("Clear");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::DrivenProperties, DrivenProperties, "VantoEngine.dll", "VantoEngine", "DrivenProperties")
{
    // These pairs repeat the header's enumerators by hand, so a changed flag has to be changed in
    // both places. All is -1, which sets all 32 bits; the single flags start at bit 1 (value 2),
    // so bit 0 is set only in All.
    c.EnumValue("None", 0);
    c.EnumValue("All", -1);
    c.EnumValue("AnchoredPositionX", 1 << 1);
    c.EnumValue("AnchoredPositionY", 1 << 2);
    c.EnumValue("AnchoredPositionZ", 1 << 3);
    c.EnumValue("Rotation", 1 << 4);
    c.EnumValue("ScaleX", 1 << 5);
    c.EnumValue("ScaleY", 1 << 6);
    c.EnumValue("ScaleZ", 1 << 7);
    c.EnumValue("AnchorMinX", 1 << 8);
    c.EnumValue("AnchorMinY", 1 << 9);
    c.EnumValue("AnchorMaxX", 1 << 10);
    c.EnumValue("AnchorMaxY", 1 << 11);
    c.EnumValue("SizeDeltaX", 1 << 12);
    c.EnumValue("SizeDeltaY", 1 << 13);
    c.EnumValue("PivotX", 1 << 14);
    c.EnumValue("PivotY", 1 << 15);
}
