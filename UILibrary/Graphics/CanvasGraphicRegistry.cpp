/*
 * Keeps a dictionary from each canvas to the set of graphics registered under it. Registration
 * creates a canvas's set when its first graphic arrives, and unregistration removes the entry with
 * the last one, so a set found through Find is not empty. The three static operations share the
 * single instance that get_instance makes on demand.
 */
#include "UILibrary/Graphics/CanvasGraphicRegistry.h"

#include "ScriptingAPI/Core/Object.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
CanvasGraphicRegistry* CanvasGraphicRegistry::s_Instance = nullptr;
CanvasGraphicRegistry::GraphicSet* CanvasGraphicRegistry::s_EmptyList = nullptr;

CanvasGraphicRegistry* CanvasGraphicRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* registry = static_cast<CanvasGraphicRegistry*>(scriptrt::ObjectNew(StaticClass()));
        if (registry == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the canvas graphic registry.");
        registry->m_Graphics = scriptrt::Dictionary<Canvas*, GraphicSet*>::New();
        // Published only once the dictionary is in place. If making it throws, s_Instance stays
        // null and the next call starts again.
        s_Instance = registry;
    }
    return s_Instance;
}

CanvasGraphicRegistry::GraphicSet* CanvasGraphicRegistry::Find(Canvas* canvas)
{
    // FindValue gives the address of the stored value, or null when the key is absent, hence the
    // extra dereference.
    void* slot = m_Graphics->FindValue(canvas);
    return slot == nullptr ? nullptr : *static_cast<GraphicSet**>(slot);
}

void CanvasGraphicRegistry::RegisterGraphic(Canvas* canvas, Graphic* graphic)
{
    if (!IsAlive(canvas))
        return;
    CanvasGraphicRegistry* registry = get_instance();
    if (GraphicSet* graphics = registry->Find(canvas))
    {
        graphics->AddUnique(graphic);
        return;
    }
    GraphicSet* graphics = GraphicSet::New();
    // A plain Add will do, as the set is new and cannot hold the graphic yet.
    graphics->Add(graphic);
    registry->m_Graphics->AddEntry(canvas, graphics, false);
}

void CanvasGraphicRegistry::UnregisterGraphic(Canvas* canvas, Graphic* graphic)
{
    if (!IsAlive(canvas))
        return;
    CanvasGraphicRegistry* registry = get_instance();
    GraphicSet* graphics = registry->Find(canvas);
    if (graphics == nullptr)
        return;
    graphics->Remove(graphic);
    if (graphics->get_Count() == 0)
        registry->m_Graphics->RemoveEntry(canvas);
}

CanvasGraphicRegistry::GraphicSet* CanvasGraphicRegistry::GetGraphics(Canvas* canvas)
{
    if (IsAlive(canvas))
        if (GraphicSet* graphics = get_instance()->Find(canvas))
            return graphics;
    // One empty set serves every canvas without an entry, so that callers can loop without a null
    // test. A graphic added to it would show up under all those canvases.
    if (s_EmptyList == nullptr)
        s_EmptyList = GraphicSet::New();
    return s_EmptyList;
}

SCRIPTRT_CLASS(CanvasGraphicRegistry, kUIAssembly, kUINamespace, "CanvasGraphicRegistry", scriptrt::ManagedObject)
{
    using Self = CanvasGraphicRegistry;
    c.Sealed();
    c.AddField("m_Graphics", &Self::m_Graphics, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Instance", &Self::s_Instance, scriptrt::kFieldPrivate);
    c.AddStaticField("s_EmptyList", &Self::s_EmptyList, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_instance>("get_instance");
    c.AddMethod<&Self::RegisterGraphic>("RegisterGraphic");
    c.AddMethod<&Self::UnregisterGraphic>("UnregisterGraphic");
    c.AddMethod<&Self::GetGraphics>("GetGraphics");
}
} // namespace VantoEngine::UI
