/*
 * Keeps one process-wide set of clip regions and, on ApplyAll, walks it and has the members clip
 * through the IClipRegion interface. Register and Unregister are static and go through
 * get_instance, which makes the registry on first use, while ApplyAll works on the instance it is
 * called on. An error from one region is caught and logged inside the walk. The two blocks at the
 * end describe both types to the script runtime.
 */
#include "UILibrary/Core/ClipRegionRegistry.h"

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"
#include "UILibrary/Core/InterfaceMembers.h"
#include "UILibrary/Core/ManagedReference.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// The method is looked up by name and empty parameter list, so both must stay in step with the
// DeclareInterfaceMethod call below.
scriptrt::VirtualCallSite s_ClipRegionApplyClipping(
    [] { return scriptrt::ClassGetMethodFromSignature(IClipRegion::StaticClass(), "ApplyClipping", {}); });
} // namespace

void IClipRegion::CallApplyClipping(scriptrt::ManagedObject* region)
{
    s_ClipRegionApplyClipping.Call<void>(region);
}

ClipRegionRegistry* ClipRegionRegistry::s_Instance = nullptr;

ClipRegionRegistry* ClipRegionRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* registry = static_cast<ClipRegionRegistry*>(scriptrt::ObjectNew(StaticClass()));
        if (registry == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the clip region registry.");
        // The set is made before s_Instance is assigned: if New raises, s_Instance stays null and
        // the next call starts afresh.
        registry->m_Regions = IndexedSet<IClipRegion>::New();
        s_Instance = registry;
    }
    return s_Instance;
}

void ClipRegionRegistry::Register(scriptrt::ManagedObject* region)
{
    if (region != nullptr)
        get_instance()->m_Regions->AddUnique(region);
}

void ClipRegionRegistry::Unregister(scriptrt::ManagedObject* region)
{
    get_instance()->m_Regions->Remove(region);
}

void ClipRegionRegistry::ApplyAll()
{
    // A region may leave during its own clipping (a cull event that switches its rect mask off).
    m_Regions->VisitEach(
        [](scriptrt::ManagedObject* region)
        {
            // The try sits inside the callback because an exception leaving it would end
            // VisitEach's loop.
            try
            {
                IClipRegion::CallApplyClipping(region);
            }
            catch (...)
            {
                // Logged, and the other regions still clip: this runs inside the frame's rebuild.
                const bool engineObject = scriptrt::ClassIsSubclassOf(region->GetClass(), Object::StaticClass(), false);
                // The subclass test makes the static_cast valid; a region that does not derive
                // from Object is logged with a null context.
                Debug::LogException(static_cast<scriptrt::Exception*>(scriptrt::CaughtException()),
                                    engineObject ? static_cast<Object*>(region) : nullptr);
            }
        });
}

SCRIPTRT_INTERFACE(IClipRegion, kUIAssembly, kUINamespace, "IClipRegion")
{
    DeclareInterfaceMethod(c, "ApplyClipping", scriptrt::ClassFor<void>(), {});
}

SCRIPTRT_CLASS(ClipRegionRegistry, kUIAssembly, kUINamespace, "ClipRegionRegistry", scriptrt::ManagedObject)
{
    using Self = ClipRegionRegistry;
    c.Sealed();
    c.AddField("m_Regions", &Self::m_Regions, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Instance", &Self::s_Instance, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_instance>("get_instance");
    c.AddMethod<&Self::Register>("Register");
    c.AddMethod<&Self::Unregister>("Unregister");
    c.AddMethod<&Self::ApplyAll>("ApplyAll");
    ReferenceParametersAs(c, IClipRegion::StaticClass());
}
} // namespace VantoEngine::UI
