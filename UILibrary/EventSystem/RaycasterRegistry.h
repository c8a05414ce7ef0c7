#pragma once

// VantoEngine.UI.RaycasterRegistry: the enabled raycasters, in the order they were enabled. Each
// raycaster adds itself when enabled and leaves when disabled; the event system reads the list.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
class RaycasterBase;

class RaycasterRegistry final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RaycasterRegistry)
public:
    // Once: a raycaster already registered stays where it is.
    static void Add(RaycasterBase* raycaster);
    static void Remove(RaycasterBase* raycaster);
    // The list itself; callers only read it.
    static scriptrt::List<RaycasterBase*>* get_raycasters();

    static scriptrt::List<RaycasterBase*>* s_Raycasters; // a collector root, made on first use
};
} // namespace VantoEngine::UI
