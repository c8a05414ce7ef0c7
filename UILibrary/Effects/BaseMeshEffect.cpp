/*
 * Connects a mesh effect to the graphic on its game object. Enabling, disabling and animation all
 * go through one helper that marks the graphic's vertices dirty. The Mesh overload of ModifyMesh
 * wraps the mesh in a vertex helper and hands it to the VertexHelper overload, which is where a
 * subclass does its work.
 */
#include "UILibrary/Effects/BaseMeshEffect.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/GraphicModifiers.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
Graphic* BaseMeshEffect::get_graphic()
{
    // The engine's equality is true for a destroyed graphic as well as for null, so a stale cache
    // is replaced. When no graphic is found, the next call searches again.
    if (Object::op_Equality(m_Graphic, nullptr))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseMeshEffect::SetGraphicVerticesDirty()
{
    if (Graphic* graphic = get_graphic(); IsAlive(graphic))
        graphic->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable()
{
    WidgetBehaviour::OnEnable();
    SetGraphicVerticesDirty();
}

void BaseMeshEffect::OnDisable()
{
    WidgetBehaviour::OnDisable();
    SetGraphicVerticesDirty();
}

void BaseMeshEffect::OnDidApplyAnimationProperties()
{
    WidgetBehaviour::OnDidApplyAnimationProperties();
    SetGraphicVerticesDirty();
}

void BaseMeshEffect::ModifyMesh(Mesh* mesh)
{
    VertexHelper* helper = VertexHelper::New(mesh);
    try
    {
        ModifyMesh(helper);
        // Reached only if the effect returned normally; when it raises, its result is not written
        // to the mesh.
        helper->FillMesh(mesh);
    }
    catch (...)
    {
        helper->Dispose();
        throw;
    }
    helper->Dispose();
}

SCRIPTRT_CLASS(BaseMeshEffect, kUIAssembly, kUINamespace, "BaseMeshEffect", WidgetBehaviour)
{
    using Self = BaseMeshEffect;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.Interface(IMeshModifier::StaticClass());
    c.AddField("m_Graphic", &Self::m_Graphic, scriptrt::kFieldPrivateNotSerialized);
    c.AddMethod<&Self::get_graphic>("get_graphic");
    // Both overloads are registered under one name, so the cast selects which one each entry
    // binds.
    c.AddMethod<static_cast<void (Self::*)(Mesh*)>(&Self::ModifyMesh)>("ModifyMesh", kVirtual);
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh",
                                                                               kVirtual | scriptrt::kMethodAbstract);
}
} // namespace VantoEngine::UI
