#pragma once

// VantoEngine.UI.IClipRegion: a rectangular clip region (a rectangle mask) that culls and clips its
// targets once a frame, between the layout and the graphic phases of the rebuild.
// VantoEngine.UI.ClipRegionRegistry: the regions that do so; one instance per process, made on first
// use; main thread only.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/IndexedSet.h"

namespace VantoEngine::UI
{
// An implementing class registers the interface and `ApplyClipping()` under that name.
struct IClipRegion
{
    SCRIPTRT_MANAGED_CLASS(IClipRegion)
public:
    // The runtime's invalid-cast error for an object that does not implement the interface.
    static void CallApplyClipping(scriptrt::ManagedObject* region);
};

class ClipRegionRegistry final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ClipRegionRegistry)
public:
    static ClipRegionRegistry* get_instance();
    // A null region is ignored; one already registered stays once.
    static void Register(scriptrt::ManagedObject* region);
    static void Unregister(scriptrt::ManagedObject* region);
    // Every region in set order; one registered or unregistered meanwhile counts from the next index.
    void ApplyAll();

    IndexedSet<IClipRegion>* m_Regions = nullptr;

    static ClipRegionRegistry* s_Instance; // a collector root
};
} // namespace VantoEngine::UI
