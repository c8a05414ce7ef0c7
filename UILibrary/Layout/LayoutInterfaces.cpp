/*
 * Lets native layout code call the layout interfaces on any managed object without knowing its
 * class, and describes those interfaces to the script runtime. A static Call function hands the
 * object to the call site of one interface member, which dispatches to the object's own
 * implementation. The sites find their members by name and empty parameter list among the methods
 * declared at the end, so a name has to be the same in both places.
 */
#include "UILibrary/Layout/LayoutInterfaces.h"

#include "Shims/ScriptRuntime/VirtualCallSite.h"
#include "UILibrary/Core/InterfaceMembers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::VirtualCallSite;

// Looks the member up on the interface, not on an implementing class, so one result serves every
// implementer.
template <class Interface> const scriptrt::Method* LayoutMember(const char* name)
{
    return scriptrt::ClassGetMethodFromSignature(Interface::StaticClass(), name, {});
}

// Each site is given a function that performs the lookup, not a method already found, which leaves
// the moment of the lookup to the site.
VirtualCallSite s_LayoutComputeHorizontal([] { return LayoutMember<ILayoutSource>("ComputeHorizontalInput"); });
VirtualCallSite s_LayoutComputeVertical([] { return LayoutMember<ILayoutSource>("ComputeVerticalInput"); });
VirtualCallSite s_LayoutMinWidth([] { return LayoutMember<ILayoutSource>("get_minWidth"); });
VirtualCallSite s_LayoutPreferredWidth([] { return LayoutMember<ILayoutSource>("get_preferredWidth"); });
VirtualCallSite s_LayoutFlexibleWidth([] { return LayoutMember<ILayoutSource>("get_flexibleWidth"); });
VirtualCallSite s_LayoutMinHeight([] { return LayoutMember<ILayoutSource>("get_minHeight"); });
VirtualCallSite s_LayoutPreferredHeight([] { return LayoutMember<ILayoutSource>("get_preferredHeight"); });
VirtualCallSite s_LayoutFlexibleHeight([] { return LayoutMember<ILayoutSource>("get_flexibleHeight"); });
VirtualCallSite s_LayoutPriority([] { return LayoutMember<ILayoutSource>("get_priority"); });
// The apply members belong to ILayoutDriver itself, so the same two sites serve group drivers and
// self drivers.
VirtualCallSite s_LayoutApplyHorizontal([] { return LayoutMember<ILayoutDriver>("ApplyHorizontal"); });
VirtualCallSite s_LayoutApplyVertical([] { return LayoutMember<ILayoutDriver>("ApplyVertical"); });
VirtualCallSite s_LayoutIgnored([] { return LayoutMember<ILayoutExclusion>("get_ignored"); });
} // namespace

// The type given to Call in these functions has to agree with the return type declared for the
// member below: none for the computations, float for the sizes, int32_t for the priority.
void ILayoutSource::CallComputeHorizontalInput(ManagedObject* source)
{
    s_LayoutComputeHorizontal.Call<void>(source);
}
void ILayoutSource::CallComputeVerticalInput(ManagedObject* source)
{
    s_LayoutComputeVertical.Call<void>(source);
}
float ILayoutSource::CallMinWidth(ManagedObject* source)
{
    return s_LayoutMinWidth.Call<float>(source);
}
float ILayoutSource::CallPreferredWidth(ManagedObject* source)
{
    return s_LayoutPreferredWidth.Call<float>(source);
}
float ILayoutSource::CallFlexibleWidth(ManagedObject* source)
{
    return s_LayoutFlexibleWidth.Call<float>(source);
}
float ILayoutSource::CallMinHeight(ManagedObject* source)
{
    return s_LayoutMinHeight.Call<float>(source);
}
float ILayoutSource::CallPreferredHeight(ManagedObject* source)
{
    return s_LayoutPreferredHeight.Call<float>(source);
}
float ILayoutSource::CallFlexibleHeight(ManagedObject* source)
{
    return s_LayoutFlexibleHeight.Call<float>(source);
}
int32_t ILayoutSource::CallPriority(ManagedObject* source)
{
    return s_LayoutPriority.Call<int32_t>(source);
}
void ILayoutDriver::CallApplyHorizontal(ManagedObject* driver)
{
    s_LayoutApplyHorizontal.Call<void>(driver);
}
void ILayoutDriver::CallApplyVertical(ManagedObject* driver)
{
    s_LayoutApplyVertical.Call<void>(driver);
}
bool ILayoutExclusion::CallIgnored(ManagedObject* element)
{
    return s_LayoutIgnored.Call<bool>(element);
}

// In each interface's order; bodies are the implementing class's own.
SCRIPTRT_INTERFACE(ILayoutSource, kUIAssembly, kUINamespace, "ILayoutSource")
{
    scriptrt::Class* none = scriptrt::ClassFor<void>();
    scriptrt::Class* number = scriptrt::ClassFor<float>();
    DeclareInterfaceMethod(c, "ComputeHorizontalInput", none, {});
    DeclareInterfaceMethod(c, "ComputeVerticalInput", none, {});
    // The six sizes share one signature; the order of this list is the order in which they are
    // declared.
    for (const char* size : {"get_minWidth", "get_preferredWidth", "get_flexibleWidth", "get_minHeight",
                             "get_preferredHeight", "get_flexibleHeight"})
        DeclareInterfaceMethod(c, size, number, {});
    DeclareInterfaceMethod(c, "get_priority", scriptrt::ClassFor<int32_t>(), {});
}

SCRIPTRT_INTERFACE(ILayoutDriver, kUIAssembly, kUINamespace, "ILayoutDriver")
{
    DeclareInterfaceMethod(c, "ApplyHorizontal", scriptrt::ClassFor<void>(), {});
    DeclareInterfaceMethod(c, "ApplyVertical", scriptrt::ClassFor<void>(), {});
}

// Adds no member of its own. It extends ILayoutDriver, so a class can be recognised as driving its
// children while it is still called through the driver's two members.
SCRIPTRT_INTERFACE(ILayoutGroupDriver, kUIAssembly, kUINamespace, "ILayoutGroupDriver")
{
    c.Interface(ILayoutDriver::StaticClass());
}

// Built the same way, as a separate type for drivers that are not group drivers.
SCRIPTRT_INTERFACE(ILayoutSelfDriver, kUIAssembly, kUINamespace, "ILayoutSelfDriver")
{
    c.Interface(ILayoutDriver::StaticClass());
}

// Stands apart from the sources and drivers, so an object can be asked whether it is left out
// without taking part in sizing.
SCRIPTRT_INTERFACE(ILayoutExclusion, kUIAssembly, kUINamespace, "ILayoutExclusion")
{
    DeclareInterfaceMethod(c, "get_ignored", scriptrt::ClassFor<bool>(), {});
}
} // namespace VantoEngine::UI
