#include "UILibrary/EventSystem/RaycasterRegistry.h"

#include "UILibrary/EventSystem/RaycasterBase.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
int32_t RaycasterRegistryIndexOf(scriptrt::List<RaycasterBase*>* list, RaycasterBase* raycaster)
{
    for (int32_t i = 0; i < list->Count(); ++i)
        if ((*list)[i] == raycaster)
            return i;
    return -1;
}
} // namespace

scriptrt::List<RaycasterBase*>* RaycasterRegistry::s_Raycasters = nullptr;

scriptrt::List<RaycasterBase*>* RaycasterRegistry::get_raycasters()
{
    if (s_Raycasters == nullptr)
        s_Raycasters = scriptrt::List<RaycasterBase*>::New();
    return s_Raycasters;
}

void RaycasterRegistry::Add(RaycasterBase* raycaster)
{
    scriptrt::List<RaycasterBase*>* list = get_raycasters();
    if (RaycasterRegistryIndexOf(list, raycaster) < 0)
        list->Add(raycaster);
}

void RaycasterRegistry::Remove(RaycasterBase* raycaster)
{
    scriptrt::List<RaycasterBase*>* list = get_raycasters();
    const int32_t index = RaycasterRegistryIndexOf(list, raycaster);
    if (index >= 0)
        list->RemoveAt(index);
}

SCRIPTRT_CLASS(RaycasterRegistry, kUIAssembly, kUINamespace, "RaycasterRegistry", scriptrt::ManagedObject)
{
    using Self = RaycasterRegistry;
    c.Sealed();
    c.AddStaticField("s_Raycasters", &Self::s_Raycasters, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Add>("Add");
    c.AddMethod<&Self::Remove>("Remove");
    c.AddMethod<&Self::get_raycasters>("get_raycasters");
}
} // namespace VantoEngine::UI
