/*
 * Lets C++ code call the interface's members on a managed object, and registers the interface and
 * its phase enum with the script runtime. Each Call function goes through its own file-level call
 * site, whose lambda finds the interface method by name and parameter classes. The registration
 * further down has to declare the same names and signatures that those lambdas ask for.
 */
#include "UILibrary/Core/Rebuildable.h"

#include <initializer_list>

#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"
#include "UILibrary/Core/InterfaceMembers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::VirtualCallSite;

// The parameter classes take part in the lookup along with the name; an empty list asks for the
// member without parameters.
const scriptrt::Method* RebuildableMember(const char* name, std::initializer_list<const scriptrt::Class*> parameters)
{
    return scriptrt::ClassGetMethodFromSignature(IRebuildable::StaticClass(), name, parameters);
}

VirtualCallSite
    s_RebuildableRebuild([] { return RebuildableMember("Rebuild", {scriptrt::ClassFor<CanvasUpdatePhase>()}); });
VirtualCallSite s_RebuildableTransform([] { return RebuildableMember("get_transform", {}); });
VirtualCallSite s_RebuildableLayoutComplete([] { return RebuildableMember("LayoutRebuildComplete", {}); });
VirtualCallSite s_RebuildableGraphicComplete([] { return RebuildableMember("GraphicRebuildComplete", {}); });
VirtualCallSite s_RebuildableIsDestroyed([] { return RebuildableMember("IsDestroyed", {}); });

} // namespace

void IRebuildable::CallRebuild(ManagedObject* element, CanvasUpdatePhase phase)
{
    // The template arguments give the return type first and then the parameter types, so they have
    // to agree with the signature declared for Rebuild in the registration below.
    s_RebuildableRebuild.Call<void, CanvasUpdatePhase>(element, phase);
}

Transform* IRebuildable::CallTransform(ManagedObject* element)
{
    return s_RebuildableTransform.Call<Transform*>(element);
}

void IRebuildable::CallLayoutRebuildComplete(ManagedObject* element)
{
    s_RebuildableLayoutComplete.Call<void>(element);
}

void IRebuildable::CallGraphicRebuildComplete(ManagedObject* element)
{
    s_RebuildableGraphicComplete.Call<void>(element);
}

bool IRebuildable::CallIsDestroyed(ManagedObject* element)
{
    return s_RebuildableIsDestroyed.Call<bool>(element);
}

SCRIPTRT_INTERFACE(IRebuildable, kUIAssembly, kUINamespace, "IRebuildable")
{
    // In the interface's order; bodies are the implementing class's own.
    scriptrt::Class* none = scriptrt::ClassFor<void>();
    DeclareInterfaceMethod(c, "Rebuild", none, {scriptrt::ClassFor<CanvasUpdatePhase>()});
    DeclareInterfaceMethod(c, "get_transform", Transform::StaticClass(), {});
    DeclareInterfaceMethod(c, "LayoutRebuildComplete", none, {});
    DeclareInterfaceMethod(c, "GraphicRebuildComplete", none, {});
    DeclareInterfaceMethod(c, "IsDestroyed", scriptrt::ClassFor<bool>(), {});
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::CanvasUpdatePhase, CanvasUpdatePhase, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "CanvasUpdatePhase")
{
    // The names and numbers repeat the C++ enumerators by hand: LateBeforeRender is 4 in both
    // places. A phase added or renumbered in the header has to change here too.
    c.EnumValue("BeforeLayout", 0);
    c.EnumValue("Layout", 1);
    c.EnumValue("AfterLayout", 2);
    c.EnumValue("BeforeRender", 3);
    c.EnumValue("LateBeforeRender", 4);
}
