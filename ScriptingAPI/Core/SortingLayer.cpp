/*
 * Forwards the layer lookup from scripts to the engine's native and registers the class that
 * exposes it.
 */
#include "ScriptingAPI/Core/SortingLayer.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<int32_t(int32_t)>
    s_SortingLayerGetLayerValueFromID("VantoEngine.SortingLayer::GetLayerValueFromID(System.Int32)");
} // namespace

int32_t SortingLayer::GetLayerValueFromID(int32_t id)
{
    return s_SortingLayerGetLayerValueFromID(id);
}

SCRIPTRT_CLASS(SortingLayer, "VantoEngine.dll", "VantoEngine", "SortingLayer", scriptrt::ManagedObject)
{
    // Sealed and abstract together are how .NET metadata marks a static class.
    c.Sealed().Abstract();
    c.AddMethod<&SortingLayer::GetLayerValueFromID>("GetLayerValueFromID");
}
} // namespace VantoEngine
