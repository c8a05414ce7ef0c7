/*
 * Sends the layer-name lookup to an engine internal call, returning its result unchanged, and
 * registers the LayerMask value type with its private field and that one method.
 */
#include "ScriptingAPI/Core/LayerMask.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<int32_t(scriptrt::String*)>
    s_LayerMaskNameToLayer("VantoEngine.LayerMask::NameToLayer(System.String)");
} // namespace

int32_t LayerMask::NameToLayer(scriptrt::String* layerName)
{
    return s_LayerMaskNameToLayer(layerName);
}

SCRIPTRT_VALUE_TYPE(LayerMask, "VantoEngine.dll", "VantoEngine", "LayerMask")
{
    c.AddField("m_Mask", &LayerMask::m_Mask, scriptrt::kFieldPrivate);
    c.AddMethod<&LayerMask::NameToLayer>("NameToLayer");
}
} // namespace VantoEngine
