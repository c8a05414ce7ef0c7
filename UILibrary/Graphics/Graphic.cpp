/*
 * Draws a UI element by giving its canvas renderer a mesh, a material and a texture, and redoes
 * that work only when something has changed. The vertex and material dirty methods raise a flag
 * and queue the graphic with CanvasRebuildRegistry; Rebuild later runs the update for each raised
 * flag. Geometry goes through one vertex helper and one worker mesh shared by all graphics, so a
 * graphic must hand its mesh to the renderer before another one fills it. The enable, disable and
 * hierarchy callbacks keep the cached canvas and the entry in CanvasGraphicRegistry in step.
 */
#include "UILibrary/Graphics/Graphic.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/HideFlags.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Graphics/CanvasGraphicRegistry.h"
#include "UILibrary/Graphics/GraphicModifiers.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
constexpr int32_t kGraphicWorldSpace = 2;

void GraphicCallListeners(Graphic::Listener* listeners)
{
    if (listeners != nullptr)
        scriptrt::DelegateCall(listeners);
}

// The components of the object that implement the interface I, in component order, in a pooled list.
template <class I> scriptrt::List<Component*>* GraphicComponentsOf(Component* self)
{
    // The caller owns the list until it gives it back to ListRecycler, which it must also do when
    // an exception passes through.
    scriptrt::List<Component*>* list = ListRecycler<Component*>::Acquire();
    self->GetComponents(SystemTypeOf<I>(), list);
    return list;
}

// Takes the renderer as its first parameter so that CrossFadeColor can bind it to a tween. Fading
// therefore tints the renderer and leaves m_Color and the vertices as they are.
void GraphicSetRendererColor(CanvasRenderer* renderer, Color color)
{
    renderer->SetColor(color);
}
} // namespace

Material* Graphic::s_DefaultUIMaterial = nullptr;
Texture2D* Graphic::s_WhiteTexture = nullptr;
Mesh* Graphic::s_WorkerMesh = nullptr;
VertexHelper* Graphic::s_SharedVertexHelper = nullptr;

void Graphic::Construct()
{
    // A runner that already exists is kept, but it is bound to this graphic in either case, since
    // the cross fades start their tweens on it.
    if (m_ColorTweenRunner == nullptr)
        m_ColorTweenRunner = TweenRunner<ColorTween>::New();
    m_ColorTweenRunner->BindHost(this);
}

Material* Graphic::get_defaultUIMaterial()
{
    // An engine object can be destroyed while a reference to it remains, so a null test would not
    // be enough; a dead material is fetched again.
    if (!IsAlive(s_DefaultUIMaterial))
        s_DefaultUIMaterial = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUIMaterial;
}

Mesh* Graphic::get_workerMesh()
{
    if (!IsAlive(s_WorkerMesh))
    {
        s_WorkerMesh = Mesh::New();
        s_WorkerMesh->set_name(scriptrt::StringNew(kGraphicWorkerMeshName));
        // Keeps the shared mesh out of the hierarchy view and out of saved scenes, and stops it
        // from being unloaded with a scene.
        s_WorkerMesh->set_hideFlags(HideFlags::HideAndDontSave);
    }
    return s_WorkerMesh;
}

VertexHelper* Graphic::get_sharedVertexHelper()
{
    if (s_SharedVertexHelper == nullptr)
        s_SharedVertexHelper = VertexHelper::New();
    return s_SharedVertexHelper;
}

Color Graphic::get_color()
{
    return m_Color;
}

void Graphic::set_color(Color value)
{
    // The color is stored in the vertices by OnPopulateMesh, so a change needs new geometry but no
    // new material.
    if (PropertySetter::SetColorIfChanged(m_Color, value))
        SetVerticesDirty();
}

bool Graphic::get_raycastTarget()
{
    return m_RaycastTarget;
}

void Graphic::set_raycastTarget(bool value)
{
    // Nothing is marked dirty, because the flag affects neither the layout, the mesh nor the
    // material.
    m_RaycastTarget = value;
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    // An inactive graphic ignores the request, here and in the two methods below. Nothing is lost
    // by that, as OnEnable marks everything dirty.
    if (!IsActive())
        return;
    // Layout has no flag of its own in this class; the request is handed straight to the layout
    // job.
    LayoutRebuildJob::MarkForRebuild(get_rectTransform());
    GraphicCallListeners(m_LayoutDirtyListeners);
}

void Graphic::SetVerticesDirty()
{
    if (!IsActive())
        return;
    // Both steps are needed: the queue gets Rebuild called, and Rebuild skips the geometry while
    // the flag is down. Listeners run last, when the graphic is already marked and queued.
    m_VerticesDirty = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
    GraphicCallListeners(m_VerticesDirtyListeners);
}

void Graphic::SetMaterialDirty()
{
    if (!IsActive())
        return;
    m_MaterialDirty = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
    GraphicCallListeners(m_MaterialDirtyListeners);
}

Material* Graphic::get_defaultMaterial()
{
    return get_defaultUIMaterial();
}

Material* Graphic::get_material()
{
    // A null or destroyed material falls back to the default one, so clearing the material
    // restores the standard look.
    return IsAlive(m_Material) ? m_Material : get_defaultMaterial();
}

void Graphic::set_material(Material* value)
{
    // Assigning the same material again costs no rebuild.
    if (Object::op_Equality(m_Material, value))
        return;
    m_Material = value;
    SetMaterialDirty();
}

Material* Graphic::get_materialForRendering()
{
    scriptrt::List<Component*>* modifiers = GraphicComponentsOf<IMaterialModifier>(this);
    Material* current = get_material();
    try
    {
        // Each modifier receives the result of the one before it: with A and B in component order,
        // the renderer gets B(A(material)). Without modifiers it gets the plain material.
        for (int32_t i = 0; i < modifiers->Count(); ++i)
            current = IMaterialModifier::CallGetModifiedMaterial((*modifiers)[i], current);
    }
    catch (...)
    {
        // The pooled list goes back before the exception travels on, or the pool would lose it.
        ListRecycler<Component*>::Recycle(modifiers);
        throw;
    }
    ListRecycler<Component*>::Recycle(modifiers);
    return current;
}

Texture* Graphic::get_mainTexture()
{
    // Filled in by OnEnable, so it is null until the first graphic has been enabled.
    return s_WhiteTexture;
}

void Graphic::Rebuild(CanvasUpdatePhase phase)
{
    // The registry calls this for several phases; the graphic does its work in this one only.
    if (phase != CanvasUpdatePhase::BeforeRender)
        return;
    CanvasRenderer* renderer = get_canvasRenderer();
    // A culled graphic returns with its flags still raised, so the pending work is done by a later
    // Rebuild, once it is no longer culled.
    if (renderer == nullptr || renderer->get_cull())
        return;
    if (m_VerticesDirty)
    {
        UpdateGeometry();
        // Lowered only after the update, so that an exception leaves the flag up and the next
        // Rebuild tries again. The material flag works the same way.
        m_VerticesDirty = false;
    }
    if (m_MaterialDirty)
    {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateMaterial()
{
    if (!IsActive())
        return;
    CanvasRenderer* renderer = get_canvasRenderer();
    // The slot count is set first, as SetMaterial fills slot 0.
    renderer->set_materialCount(1);
    renderer->SetMaterial(get_materialForRendering(), 0);
    renderer->SetTexture(get_mainTexture());
}

void Graphic::UpdateGeometry()
{
    // The two paths differ in what the modifiers get to edit: a Mesh in the legacy one, a
    // VertexHelper in the other.
    if (m_UsesLegacyMeshPath)
        GenerateMeshLegacy();
    else
        GenerateMesh();
}

void Graphic::GenerateMesh()
{
    // The helper may still hold the vertices of the graphic built before this one, so each branch
    // below has to replace its contents; the base OnPopulateMesh clears it first.
    VertexHelper* helper = get_sharedVertexHelper();
    RectTransform* rect = get_rectTransform();
    const Rect r = IsAlive(rect) ? rect->get_rect() : Rect{};
    // A rect can have a negative size when its anchors lie closer together than its offsets need.
    // A width of -5 gives an empty helper, while a width of 0 still populates it.
    if (IsAlive(rect) && r.m_Width >= 0.0f && r.m_Height >= 0.0f)
        OnPopulateMesh(helper);
    else
        helper->Clear();
    // Modifiers run even on an empty helper and may add vertices of their own.
    scriptrt::List<Component*>* modifiers = GraphicComponentsOf<IMeshModifier>(this);
    try
    {
        for (int32_t i = 0; i < modifiers->Count(); ++i)
            IMeshModifier::CallModifyMesh((*modifiers)[i], helper);
    }
    catch (...)
    {
        ListRecycler<Component*>::Recycle(modifiers);
        throw;
    }
    ListRecycler<Component*>::Recycle(modifiers);
    Mesh* mesh = get_workerMesh();
    // The worker mesh is filled only after the last modifier, so changes made to the helper later
    // would not be drawn.
    helper->FillMesh(mesh);
    get_canvasRenderer()->SetMesh(mesh);
}

void Graphic::GenerateMeshLegacy()
{
    // The mesh is shared and may hold another graphic's data; it is either repopulated or cleared
    // below.
    Mesh* mesh = get_workerMesh();
    RectTransform* rect = get_rectTransform();
    const Rect r = IsAlive(rect) ? rect->get_rect() : Rect{};
    if (IsAlive(rect) && r.m_Width >= 0.0f && r.m_Height >= 0.0f)
        OnPopulateMesh(mesh);
    else
        mesh->Clear();
    scriptrt::List<Component*>* modifiers = GraphicComponentsOf<IMeshModifier>(this);
    try
    {
        for (int32_t i = 0; i < modifiers->Count(); ++i)
            IMeshModifier::CallModifyMesh((*modifiers)[i], mesh);
    }
    catch (...)
    {
        ListRecycler<Component*>::Recycle(modifiers);
        throw;
    }
    ListRecycler<Component*>::Recycle(modifiers);
    get_canvasRenderer()->SetMesh(mesh);
}

void Graphic::OnPopulateMesh(Mesh* mesh)
{
    VertexHelper* helper = get_sharedVertexHelper();
    // Goes through the helper overload, so a class that overrides only that one draws the same
    // geometry on both mesh paths.
    OnPopulateMesh(helper);
    helper->FillMesh(mesh);
}

void Graphic::OnPopulateMesh(VertexHelper* helper)
{
    // One quad over the aligned rect. With a minimum of (-50, -25), a width of 100 and a height of
    // 50, left is -50, bottom -25, right 50 and top 25. The texture coordinates run from (0, 0) at
    // the bottom left to (1, 1) at the top right.
    const Rect r = GetPixelAlignedRect();
    const float left = r.m_XMin, bottom = r.m_YMin, right = r.m_XMin + r.m_Width, top = r.m_YMin + r.m_Height;
    const Color32 color = Color32::FromColor(get_color());
    helper->Clear();
    helper->AddVertex(Vector3{left, bottom, 0.0f}, color, Vector2{0.0f, 0.0f});
    helper->AddVertex(Vector3{left, top, 0.0f}, color, Vector2{0.0f, 1.0f});
    helper->AddVertex(Vector3{right, top, 0.0f}, color, Vector2{1.0f, 1.0f});
    helper->AddVertex(Vector3{right, bottom, 0.0f}, color, Vector2{1.0f, 0.0f});
    // Vertices are numbered from the bottom left by way of the top left, so the two triangles
    // share the edge from 0 to 2 and wind in the same direction.
    helper->AddTriangle(0, 1, 2);
    helper->AddTriangle(2, 3, 0);
}

// Asks the raycast filters on this object and then on its ancestors whether the point counts as a
// hit. The first refusal ends the search with false; without any filter the answer is true. The
// point is not tested against the rect here.
bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera)
{
    if (!get_isActiveAndEnabled())
        return false;
    Transform* t = get_transform();
    bool ignoreParentGroups = false;
    bool continueTraversal = true;
    scriptrt::List<Component*>* components = ListRecycler<Component*>::Acquire();
    bool accepted = true;
    try
    {
        while (accepted && IsAlive(t))
        {
            t->GetComponents(SystemTypeOf<Component>(), components);
            for (int32_t i = 0; i < components->Count(); ++i)
            {
                Component* component = (*components)[i];
                // A canvas with its own sorting ends the climb, but the remaining components on
                // its object are still checked.
                if (auto* canvas = TryCast<Canvas>(component); canvas != nullptr && canvas->get_overrideSorting())
                    continueTraversal = false;
                // Being a filter is decided by the component's runtime class, so components
                // without that interface are passed over.
                if (component == nullptr ||
                    !scriptrt::ClassIsSubclassOf(component->GetClass(), IRaycastFilter::StaticClass(), true))
                    continue;
                if (auto* group = TryCast<CanvasGroup>(component))
                {
                    // Once a group has asked to ignore its parents, later groups are skipped.
                    // Filters that are not canvas groups are still asked.
                    if (ignoreParentGroups)
                        continue;
                    // The group that sets this is itself still asked, just below.
                    ignoreParentGroups = group->get_ignoreParentGroups();
                }
                if (!CallRaycastFilter(component, screenPoint, eventCamera))
                {
                    accepted = false;
                    break;
                }
            }
            t = continueTraversal ? t->get_parent() : nullptr;
        }
    }
    catch (...)
    {
        ListRecycler<Component*>::Recycle(components);
        throw;
    }
    ListRecycler<Component*>::Recycle(components);
    return accepted;
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    // Always includes RGB, so useAlpha chooses between fading all four channels and fading the
    // color alone.
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    CanvasRenderer* renderer = get_canvasRenderer();
    if (renderer == nullptr || (!useRGB && !useAlpha))
        return;
    // The fade starts from the renderer's present color, so a new fade begun halfway through
    // another continues from there without a jump.
    const Color current = renderer->GetColor();
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a)
    {
        // Already at the target, but an earlier tween may still be running and would move the
        // color away again.
        m_ColorTweenRunner->StopTween();
        return;
    }
    // The early return has ruled out both flags being false, so the last case means alpha alone.
    const ColorTweenMode mode = useRGB && useAlpha ? ColorTweenMode::All
                                : useRGB           ? ColorTweenMode::RGB
                                                   : ColorTweenMode::Alpha;
    ColorTween tween;
    tween.m_Duration = duration;
    tween.m_StartColor = current;
    tween.m_TargetColor = targetColor;
    // The tween reports its colors to the renderer through this listener, which has to be in place
    // before the tween starts.
    tween.AddChangeListener(EventAction<Color>::FromFunction<&GraphicSetRendererColor>(renderer));
    tween.m_IgnoreTimeScale = ignoreTimeScale;
    tween.m_TweenMode = mode;
    m_ColorTweenRunner->StartTween(tween);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // With useRGB false the tween runs in alpha mode, so the RGB part of the target is not
    // applied.
    CrossFadeColor(ColorFromAlpha(alpha), duration, ignoreTimeScale, true, false);
}

int32_t Graphic::get_depth()
{
    // Needs a canvas renderer on the object, which the RequiredComponents attribute below asks
    // for.
    return get_canvasRenderer()->get_absoluteDepth();
}

RectTransform* Graphic::get_rectTransform()
{
    // Looked up once and then kept by reference, even if the transform is destroyed. That is why
    // the mesh methods test it with IsAlive.
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

Canvas* Graphic::get_canvas()
{
    // Searches again when the canvas is unknown or has been destroyed. The result can still be
    // null, for a graphic outside any canvas.
    if (!IsAlive(m_Canvas))
        FindCanvas();
    return m_Canvas;
}

CanvasRenderer* Graphic::get_canvasRenderer()
{
    if (!IsAlive(m_CanvasRenderer))
        m_CanvasRenderer = GetComponent<CanvasRenderer>();
    return m_CanvasRenderer;
}

void Graphic::FindCanvas()
{
    scriptrt::List<Canvas*>* canvases = ListRecycler<Canvas*>::Acquire();
    // The argument false leaves inactive objects out. Of the canvases found, the first that is
    // active and enabled wins.
    get_gameObject()->GetComponentsInParent<Canvas>(false, canvases);
    if (canvases->Count() == 0)
        m_Canvas = nullptr;
    else
        for (int32_t i = 0; i < canvases->Count(); ++i)
            if ((*canvases)[i]->get_isActiveAndEnabled())
            {
                m_Canvas = (*canvases)[i];
                break;
            }
    ListRecycler<Canvas*>::Recycle(canvases);
}

bool Graphic::PixelAligns()
{
    Canvas* canvas = get_canvas();
    // Pixel alignment applies only to a live canvas that is not in world space, has a scale factor
    // other than zero and asks for pixel-perfect drawing.
    return IsAlive(canvas) && static_cast<int32_t>(canvas->get_renderMode()) != kGraphicWorldSpace &&
           canvas->get_scaleFactor() != 0.0f && canvas->get_pixelPerfect();
}

Rect Graphic::GetPixelAlignedRect()
{
    if (!PixelAligns())
        return get_rectTransform()->get_rect();
    return RectTransformUtility::PixelAdjustRect(get_rectTransform(), get_canvas());
}

Vector2 Graphic::PixelAlignPoint(Vector2 point)
{
    if (!PixelAligns())
        return point;
    return RectTransformUtility::PixelAdjustPoint(point, get_transform(), get_canvas());
}

void Graphic::AddLayoutDirtyListener(Listener* action)
{
    // Combining gives a new delegate and leaves the old one unchanged, so the result must be
    // stored back.
    m_LayoutDirtyListeners = static_cast<Listener*>(scriptrt::DelegateCombine(m_LayoutDirtyListeners, action));
}

void Graphic::RemoveLayoutDirtyListener(Listener* action)
{
    // Removing the last listener leaves null, which GraphicCallListeners accepts.
    m_LayoutDirtyListeners = static_cast<Listener*>(scriptrt::DelegateRemove(m_LayoutDirtyListeners, action));
}

void Graphic::AddVerticesDirtyListener(Listener* action)
{
    m_VerticesDirtyListeners = static_cast<Listener*>(scriptrt::DelegateCombine(m_VerticesDirtyListeners, action));
}

void Graphic::RemoveVerticesDirtyListener(Listener* action)
{
    m_VerticesDirtyListeners = static_cast<Listener*>(scriptrt::DelegateRemove(m_VerticesDirtyListeners, action));
}

void Graphic::AddMaterialDirtyListener(Listener* action)
{
    m_MaterialDirtyListeners = static_cast<Listener*>(scriptrt::DelegateCombine(m_MaterialDirtyListeners, action));
}

void Graphic::RemoveMaterialDirtyListener(Listener* action)
{
    m_MaterialDirtyListeners = static_cast<Listener*>(scriptrt::DelegateRemove(m_MaterialDirtyListeners, action));
}

void Graphic::OnEnable()
{
    WidgetBehaviour::OnEnable();
    // The canvas has to be found first, as it is the key for the registration. The parents may
    // have changed while the graphic was disabled.
    FindCanvas();
    CanvasGraphicRegistry::RegisterGraphic(m_Canvas, this);
    if (s_WhiteTexture == nullptr)
        s_WhiteTexture = Texture2D::get_whiteTexture();
    SetAllDirty();
}

void Graphic::OnDisable()
{
    WidgetBehaviour::OnDisable();
    // Uses the cached canvas and does not search again, so the graphic leaves the set it was
    // registered in.
    CanvasGraphicRegistry::UnregisterGraphic(m_Canvas, this);
    // Taken out of the queue so that no rebuild runs for a disabled graphic; clearing the renderer
    // then removes what was already drawn.
    CanvasRebuildRegistry::DequeueFromRebuild(this);
    if (CanvasRenderer* renderer = get_canvasRenderer(); IsAlive(renderer))
        renderer->Clear();
    // Marks the layout directly, because SetLayoutDirty does nothing for an inactive graphic and
    // the neighbors still have to close the gap.
    LayoutRebuildJob::MarkForRebuild(get_rectTransform());
}

void Graphic::OnRectTransformDimensionsChange()
{
    WidgetBehaviour::OnRectTransformDimensionsChange();
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    SetVerticesDirty();
    // The layout pass itself resizes rects. Asking for another layout from within it would keep
    // the layout dirty, so only the vertices are marked then.
    if (!CanvasRebuildRegistry::IsRunningLayoutPass())
        SetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged()
{
    WidgetBehaviour::OnBeforeTransformParentChanged();
    // Runs while m_Canvas still names the old canvas. After the move OnTransformParentChanged
    // clears it, and the old entry could no longer be found.
    CanvasGraphicRegistry::UnregisterGraphic(m_Canvas, this);
    LayoutRebuildJob::MarkForRebuild(get_rectTransform());
}

void Graphic::OnTransformParentChanged()
{
    WidgetBehaviour::OnTransformParentChanged();
    // Cleared before the search, since FindCanvas leaves the field alone when it finds canvases
    // but none is enabled.
    m_Canvas = nullptr;
    if (!IsActive())
        return;
    FindCanvas();
    CanvasGraphicRegistry::RegisterGraphic(m_Canvas, this);
    SetAllDirty();
}

void Graphic::OnDidApplyAnimationProperties()
{
    WidgetBehaviour::OnDidApplyAnimationProperties();
    SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged()
{
    WidgetBehaviour::OnCanvasHierarchyChanged();
    // Kept so that the graphic can be taken out of the old canvas's set after the new canvas is
    // known.
    Canvas* previous = m_Canvas;
    m_Canvas = nullptr;
    if (!IsActive())
        return;
    FindCanvas();
    // An unchanged canvas keeps its registration. Either side may be null here: the registry
    // ignores a null canvas in both calls.
    if (Object::op_Inequality(m_Canvas, previous))
    {
        CanvasGraphicRegistry::UnregisterGraphic(previous, this);
        if (IsActive())
            CanvasGraphicRegistry::RegisterGraphic(m_Canvas, this);
    }
}

SCRIPTRT_CLASS(Graphic, kUIAssembly, kUINamespace, "Graphic", WidgetBehaviour)
{
    using Self = Graphic;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.Interface(IRebuildable::StaticClass());
    c.Attribute(DisallowMultipleInclusion::StaticClass());
    // The mesh and material code uses both components, so they are required on every object that
    // carries a graphic.
    c.Attribute(RequiredComponents::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return RequiredComponents::New(SystemTypeOf<CanvasRenderer>(), SystemTypeOf<RectTransform>()); });
    c.Attribute(EditorScript::StaticClass());

    // The registered names differ from the C++ members, and serialized data goes by the registered
    // ones. Here too AddField runs before the arguments of insert, so fields.back() is this field.
    c.AddField("material", &Self::m_Material, kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return FormerlySerializedAsAttribute::New(scriptrt::StringNew("m_Mat"));
                             }}});
    MarkSerialized(c.AddField("color", &Self::m_Color, kFieldPrivate));
    MarkSerialized(c.AddField("raycastTarget", &Self::m_RaycastTarget, kFieldPrivate));
    // Caches, dirty flags, listeners and the tween runner belong to the running object and are not
    // saved; lookups, Construct and OnEnable set them up again.
    constexpr uint32_t kCache = scriptrt::kFieldPrivateNotSerialized;
    c.AddField("rectTransformCache", &Self::m_RectTransform, kCache);
    c.AddField("canvasRendererCache", &Self::m_CanvasRenderer, kCache);
    c.AddField("canvasCache", &Self::m_Canvas, kCache);
    c.AddField("verticesDirty", &Self::m_VerticesDirty, kCache);
    c.AddField("materialDirty", &Self::m_MaterialDirty, kCache);
    c.AddField("layoutDirtyListeners", &Self::m_LayoutDirtyListeners, kCache);
    c.AddField("verticesDirtyListeners", &Self::m_VerticesDirtyListeners, kCache);
    c.AddField("materialDirtyListeners", &Self::m_MaterialDirtyListeners, kCache);
    c.AddField("colorTweenRunner", &Self::m_ColorTweenRunner, kCache);
    c.AddField("usesLegacyMeshPathField", &Self::m_UsesLegacyMeshPath, kCache);
    c.AddStaticField("defaultUIMaterial", &Self::s_DefaultUIMaterial, kFieldPrivate);
    c.AddStaticField("whiteTexture", &Self::s_WhiteTexture, kFieldPrivate);
    c.AddStaticField("workerMesh", &Self::s_WorkerMesh, kFieldPrivate);
    c.AddStaticField("sharedVertexHelper", &Self::s_SharedVertexHelper, kFieldPrivate);

    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_color>("get_color", kVirtual);
    c.AddMethod<&Self::set_color>("set_color", kVirtual);
    c.AddMethod<&Self::get_raycastTarget>("get_raycastTarget", kVirtual);
    c.AddMethod<&Self::set_raycastTarget>("set_raycastTarget", kVirtual);
    c.AddMethod<&Self::SetAllDirty>("SetAllDirty", kVirtual);
    c.AddMethod<&Self::SetLayoutDirty>("SetLayoutDirty", kVirtual);
    c.AddMethod<&Self::SetVerticesDirty>("SetVerticesDirty", kVirtual);
    c.AddMethod<&Self::SetMaterialDirty>("SetMaterialDirty", kVirtual);
    c.AddMethod<&Self::get_defaultMaterial>("get_defaultMaterial", kVirtual);
    c.AddMethod<&Self::get_material>("get_material", kVirtual);
    c.AddMethod<&Self::set_material>("set_material", kVirtual);
    c.AddMethod<&Self::get_materialForRendering>("get_materialForRendering", kVirtual);
    c.AddMethod<&Self::get_mainTexture>("get_mainTexture", kVirtual);
    c.AddMethod<&Self::Rebuild>("Rebuild", kVirtual);
    c.AddMethod<&Self::LayoutRebuildComplete>("LayoutRebuildComplete", kVirtual);
    c.AddMethod<&Self::GraphicRebuildComplete>("GraphicRebuildComplete", kVirtual);
    c.AddMethod<&Self::UpdateMaterial>("UpdateMaterial", kVirtual);
    c.AddMethod<&Self::UpdateGeometry>("UpdateGeometry", kVirtual);
    // The cast picks one overload, as the name alone would be ambiguous; the cross fades below
    // need the same.
    c.AddMethod<static_cast<void (Self::*)(Mesh*)>(&Self::OnPopulateMesh)>("OnPopulateMesh", kVirtual);
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh", kVirtual);
    c.AddMethod<&Self::SnapToNativeSize>("SnapToNativeSize", kVirtual);
    c.AddMethod<&Self::Raycast>("Raycast", kVirtual);
    c.AddMethod<static_cast<void (Self::*)(Color, float, bool, bool)>(&Self::CrossFadeColor)>("CrossFadeColor",
                                                                                              kVirtual);
    c.AddMethod<static_cast<void (Self::*)(Color, float, bool, bool, bool)>(&Self::CrossFadeColor)>("CrossFadeColor",
                                                                                                    kVirtual);
    c.AddMethod<&Self::CrossFadeAlpha>("CrossFadeAlpha", kVirtual);
    c.AddMethod<&Self::get_depth>("get_depth");
    c.AddMethod<&Self::get_rectTransform>("get_rectTransform");
    c.AddMethod<&Self::get_canvas>("get_canvas");
    c.AddMethod<&Self::get_canvasRenderer>("get_canvasRenderer");
    c.AddMethod<&Self::get_usesLegacyMeshPath>("get_usesLegacyMeshPath");
    c.AddMethod<&Self::set_usesLegacyMeshPath>("set_usesLegacyMeshPath");
    c.AddMethod<&Self::FindCanvas>("FindCanvas");
    c.AddMethod<&Self::GetPixelAlignedRect>("GetPixelAlignedRect");
    c.AddMethod<&Self::PixelAlignPoint>("PixelAlignPoint");
    c.AddMethod<&Self::AddLayoutDirtyListener>("AddLayoutDirtyListener");
    c.AddMethod<&Self::RemoveLayoutDirtyListener>("RemoveLayoutDirtyListener");
    c.AddMethod<&Self::AddVerticesDirtyListener>("AddVerticesDirtyListener");
    c.AddMethod<&Self::RemoveVerticesDirtyListener>("RemoveVerticesDirtyListener");
    c.AddMethod<&Self::AddMaterialDirtyListener>("AddMaterialDirtyListener");
    c.AddMethod<&Self::RemoveMaterialDirtyListener>("RemoveMaterialDirtyListener");
    c.AddMethod<&Self::ColorFromAlpha>("ColorFromAlpha");
    c.AddMethod<&Self::get_defaultUIMaterial>("get_defaultUIMaterial");
    c.AddMethod<&Self::get_workerMesh>("get_workerMesh");
    c.AddMethod<&Self::get_sharedVertexHelper>("get_sharedVertexHelper");
}
} // namespace VantoEngine::UI
