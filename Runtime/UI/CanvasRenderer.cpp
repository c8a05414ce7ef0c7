/*
 * Holds the look and geometry of a UI element and tells its canvas what changed. Setters store a
 * value and go through Mark, which adds change bits and queues the renderer on the dirty list of
 * m_Canvas; changes to the set or order of elements flag a canvas or its element data for
 * recollection instead. Messages come in through the static functions at the top once
 * InitializeClass has registered them, and they keep m_Canvas on the nearest canvas. CanvasGroup
 * broadcasts its own changes down the transform hierarchy, where renderers mark their inherited
 * alpha.
 */
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace
{
// Single alpha channel 2D textures sample as (1, 1, 1, a).
constexpr int kAlphaOnlyTextureFormat = 1;

// The payload is read as an int32_t bit mask, which is why InitializeClass registers this callback
// with TypeOf::Int while the others pass nullptr.
void RendererOnTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

void RendererOnCanvasGroupChanged(Object* receiver, int, const MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

void RendererOnCanvasHierarchyChanged(Object* receiver, int, const MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasHierarchyChanged();
}

// Moving the group or changing its children alters which renderers lie below it, so the subtree is
// told again. A disabled group stays quiet here.
void GroupOnTransformHierarchyChanged(Object* receiver, int, const MessageData&)
{
    auto* group = static_cast<CanvasGroup*>(receiver);
    if (group->GetEnabled())
        group->NotifyGroupChanged();
}

bool GameObjectActive(const Vanto::Component& component)
{
    const GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

// Shared by the main and pop material lists. Returns true only when a slot really changed, so
// callers can skip marking; an index out of bounds logs an error and also gives false. A null
// material stores 0, the same value that new slots get when a list grows.
bool SetMaterialIn(std::vector<int32_t>& list, const Material* material, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(list.size()))
    {
        ReportLogMessage("Failed setting material. Index is out of bounds.", 0, "", 0, kLogModeError, 0, 0, 0);
        return false;
    }
    const int32_t id = material != nullptr ? material->GetInstanceID() : 0;
    const bool changed = list[static_cast<size_t>(index)] != id;
    list[static_cast<size_t>(index)] = id;
    return changed;
}
} // namespace

CanvasRenderer::CanvasRenderer(MemLabelIdentifier label) : Component(label) {}

// Gives back the shared mesh reference if one is still held. After CleanupBeforeDestroy the
// pointer is already null, because Clear releases it through SetMesh.
CanvasRenderer::~CanvasRenderer()
{
    if (m_MeshData != nullptr)
        m_MeshData->Release();
}

const TypeRecord* CanvasRenderer::GetType() const
{
    return &TypeOf::CanvasRenderer;
}

// Bits accumulate: a colour change followed by a cull change leaves 0x800 | 0x40 | 0x200 = 0xa40.
// Flags are kept on the renderer even while m_Canvas is null.
void CanvasRenderer::Mark(uint16_t bits)
{
    m_ChangeFlags |= bits;
    MarkRendererDirty(m_Canvas, *this);
}

// Tests the pending bits against 0x407. SetColor alone leaves 0x840, which shares no bit with that
// mask and gives false; SetMesh sets 0x1 and 0x4 and gives true.
bool CanvasRenderer::GetHasMoved() const
{
    return (m_ChangeFlags &
            (kRendererCanvasBounds | kRendererTransform | kRendererLocalBounds | kRendererApplyWhileInactive)) != 0;
}

// ---- Setters

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    if (!(color == m_Color))
        m_Color = color;
    // The UI library counts on a set colour reaching the canvas even when unchanged.
    Mark(kRendererRebuildBatches | kRendererColor);
}

void CanvasRenderer::EnableRectClipping(const Rectf& rect)
{
    // The comparison is exact, field by field, so the smallest change of the rectangle counts as a
    // new one.
    if (m_ClipEnabled && m_ClipRect.x == rect.x && m_ClipRect.y == rect.y && m_ClipRect.width == rect.width &&
        m_ClipRect.height == rect.height)
        return;
    m_ClipEnabled = true;
    m_ClipRect = rect;
    Mark(kRendererRebuildBatches | kRendererClipping);
}

// m_ClipRect keeps its old value. Enabling the same rectangle again still marks the renderer,
// because the early return in EnableRectClipping also requires m_ClipEnabled.
void CanvasRenderer::DisableRectClipping()
{
    if (!m_ClipEnabled)
        return;
    m_ClipEnabled = false;
    Mark(kRendererRebuildBatches | kRendererClipping);
}

void CanvasRenderer::SetCull(bool cull)
{
    if (cull == m_Cull)
        return;
    m_Cull = cull;
    Mark(kRendererRebuildBatches | kRendererCull);
}

// Negative counts become 0. Growing fills new slots with 0 and shrinking drops the tail: {12, 40}
// set to 3 becomes {12, 40, 0}, and set to 1 becomes {12}. SetMaterial never grows the list, so
// the count has to be set first.
void CanvasRenderer::SetMaterialCount(int32_t count)
{
    count = std::max(count, 0);
    if (count == static_cast<int32_t>(m_Materials.size()))
        return;
    m_Materials.resize(static_cast<size_t>(count), 0);
    Mark(kRendererRebuildBatches | kRendererMaterials);
}

void CanvasRenderer::SetPopMaterialCount(int32_t count)
{
    count = std::max(count, 0);
    if (count == static_cast<int32_t>(m_PopMaterials.size()))
        return;
    m_PopMaterials.resize(static_cast<size_t>(count), 0);
    Mark(kRendererRebuildBatches | kRendererMaterials);
}

void CanvasRenderer::SetMaterial(const Material* material, int32_t index)
{
    if (SetMaterialIn(m_Materials, material, index))
        Mark(kRendererRebuildBatches | kRendererMaterials);
}

void CanvasRenderer::SetPopMaterial(const Material* material, int32_t index)
{
    if (SetMaterialIn(m_PopMaterials, material, index))
        Mark(kRendererRebuildBatches | kRendererMaterials);
}

int32_t CanvasRenderer::GetMaterialID(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_Materials.size()) ? m_Materials[static_cast<size_t>(index)] : 0;
}

// A null texture resets the identifier, texel data and alpha flag to their defaults. The texel
// vector holds the texel size in its first two components and the data width and height in the
// last two.
void CanvasRenderer::SetTexture(const Texture* texture)
{
    int32_t id = 0;
    Vector4f texel(0.0f, 0.0f, 0.0f, 0.0f);
    bool alphaOnly = false;
    if (texture != nullptr)
    {
        id = static_cast<int32_t>(texture->GetTextureID());
        const Vector2f size = texture->GetTexelSize();
        texel = Vector4f(size.x, size.y, static_cast<float>(texture->GetDataWidth()),
                         static_cast<float>(texture->GetDataHeight()));
        // The type must be exactly Texture2D before the cast, since the format is read from that
        // class. Other texture types count as not alpha-only.
        alphaOnly = texture->GetType() == &TypeOf::Texture2D &&
                    static_cast<const Texture2D*>(texture)->GetTextureFormat() == kAlphaOnlyTextureFormat;
    }
    // Compared before the members are overwritten. The alpha-only flag is part of the test because
    // a texture can keep its identifier while its format changes.
    const bool changed = id != m_TextureID || alphaOnly != m_AlphaOnlyTexture;
    m_TextureID = id;
    m_TexelSize = texel;
    m_AlphaOnlyTexture = alphaOnly;
    if (changed)
        Mark(kRendererRebuildBatches | kRendererMaterials);
}

void CanvasRenderer::SetAlphaTexture(const Texture* texture)
{
    const int32_t id = texture != nullptr ? static_cast<int32_t>(texture->GetTextureID()) : 0;
    if (id == m_AlphaTextureID)
        return;
    m_AlphaTextureID = id;
    Mark(kRendererRebuildBatches | kRendererMaterials);
}

// Goes round Mark on purpose: the pop instruction has its own element handle, so the canvas must
// collect its elements again rather than refresh the existing one. Without a canvas only the value
// is stored.
void CanvasRenderer::SetHasPopInstruction(bool value)
{
    if (value == m_HasPopInstruction)
        return;
    m_HasPopInstruction = value;
    if (m_Canvas != nullptr)
        m_Canvas->FlagForRecollection();
}

// Replaces the held mesh data. AcquireSharedMeshData gives a reference that this renderer owns
// until the next SetMesh, Clear or destruction, while the submeshes are copied into m_SubMeshes. A
// null mesh leaves no data, no submeshes and default bounds, and still marks the renderer.
void CanvasRenderer::SetMesh(Mesh* mesh)
{
    if (m_MeshData != nullptr)
        m_MeshData->Release();
    m_MeshData = nullptr;
    m_SubMeshes.clear();
    m_LocalBounds = MinMaxAABB();
    if (mesh != nullptr)
    {
        m_MeshData = mesh->AcquireSharedMeshData();
        const AABB& bounds = mesh->GetBounds();
        // Turns centre and extent into corners: centre (1, 2, 0) with extent (3, 1, 0) gives
        // minimum (-2, 1, 0) and maximum (4, 3, 0).
        m_LocalBounds = MinMaxAABB(bounds.m_Center - bounds.m_Extent, bounds.m_Center + bounds.m_Extent);
        if (m_MeshData != nullptr)
        {
            if (m_MeshData->subMeshes.size() > static_cast<size_t>(kMaxCanvasSubMeshes))
            {
                const auto text = Format("Mesh '%s' has more than the %d submeshes. Extra submeshes will be ignored.",
                                         mesh->GetName(), kMaxCanvasSubMeshes);
                ReportLogMessage(text.c_str(), 0, "", 0, kLogModeWarning, mesh->GetInstanceID(), 0, 0);
            }
            m_SubMeshes.assign(m_MeshData->subMeshes.begin(), m_MeshData->subMeshes.end());
        }
    }
    Mark(kRendererRebuildBatches | kRendererMesh | kRendererLocalBounds | kRendererCanvasBounds);
}

// Puts mesh, colour, materials and both textures back to their defaults. Clipping, cull state, pop
// materials and the pop flag keep their values.
void CanvasRenderer::Clear()
{
    SetMesh(nullptr);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!(m_Color == white))
        m_Color = white;
    SetMaterialCount(0);
    SetTexture(nullptr);
    SetAlphaTexture(nullptr);
    // In terms of CanvasRendererChange this is rebuild, apply while inactive, colour, mesh,
    // materials, local bounds and canvas bounds. It is the one place here that sets
    // kRendererApplyWhileInactive, and since the setters above skip unchanged values, it also
    // makes the mark independent of them.
    Mark(0xc6d);
}

// ---- Life cycle

void CanvasRenderer::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    if (!GameObjectActive(*this))
        return;
    // The canvas is looked up only while the renderer has no main element; once attached, later
    // changes arrive as messages.
    if ((awakeMode & 0x1) == 0 && m_MainHandle.elementData == nullptr)
    {
        Transform* transform = GetGameObject().QueryTransform();
        Canvas* canvas = transform != nullptr ? FindCanvasInParents(*transform) : nullptr;
        // The dirty entry belongs to the old canvas, so it is removed before m_Canvas is
        // overwritten; afterwards that list could no longer be reached from here.
        if (canvas != m_Canvas)
            UnmarkRendererDirty(m_Canvas, *this);
        m_Canvas = canvas;
        if (canvas != nullptr)
            FlagCanvasChainForRecollection(*canvas);
    }
    if ((awakeMode & 0x8) != 0 && m_MainHandle.elementData != nullptr)
        m_MainHandle.elementData->flags |= kCanvasRecollectElements;
}

void CanvasRenderer::CheckConsistency()
{
    Component::CheckConsistency();
    if (m_MainHandle.elementData != nullptr)
        m_MainHandle.elementData->flags |= kCanvasRecollectElements;
}

void CanvasRenderer::CleanupBeforeDestroy()
{
    // The canvas pointer may already be gone (the game object's destruction clears it first); the
    // element data knows its canvas.
    CanvasElementData* data = m_MainHandle.elementData != nullptr ? m_MainHandle.elementData : m_PopHandle.elementData;
    if (data != nullptr)
    {
        // Batch work may still be reading the elements, so the fence is waited for before either
        // handle is detached.
        if (data->owner != nullptr)
            WaitForBatchFence(data->owner->GetBatchData());
        if (m_MainHandle.elementData != nullptr)
            DetachElement(*this, m_MainHandle);
        if (m_PopHandle.elementData != nullptr)
            DetachElement(*this, m_PopHandle);
    }
    // Clear marks the renderer and can put it back on the dirty list, so the unmark has to follow
    // it. In the other order the canvas could keep a pointer to a destroyed renderer.
    Clear();
    UnmarkRendererDirty(m_Canvas, *this);
    Component::CleanupBeforeDestroy();
}

// Leaves the dirty list while the canvas pointer is still there, then drops it so that later
// cleanup cannot follow it.
void CanvasRenderer::WillDestroyComponent()
{
    UnmarkRendererDirty(m_Canvas, *this);
    m_Canvas = nullptr;
}

// ---- Messages

bool CanvasRenderer::SearchCanvasAfterParentChange()
{
    Transform* transform = GetGameObject().QueryTransform();
    Canvas* canvas = transform != nullptr ? FindCanvasInParents(*transform) : nullptr;
    if (canvas != m_Canvas)
        UnmarkRendererDirty(m_Canvas, *this);
    m_Canvas = canvas;
    if (canvas == nullptr)
    {
        // No canvas encloses the renderer any more. If it still sits in an old canvas's element
        // data, that data is flagged for recollection and no mark is needed; only a renderer with
        // neither returns true.
        if (m_MainHandle.elementData != nullptr)
        {
            m_MainHandle.elementData->flags |= kCanvasRecollectElements;
            return false;
        }
        return true;
    }
    canvas->FlagForRecollection();
    // The element data belongs to a different canvas than the one just found, so the old owner has
    // to recollect as well and drop this renderer.
    if (m_MainHandle.elementData != nullptr && m_MainHandle.elementData != &canvas->GetElementData())
        m_MainHandle.elementData->flags |= kCanvasRecollectElements;
    FlagCanvasChainForRecollection(*canvas);
    return false;
}

// Sorts a transform change into three outcomes: a cheap mark when only the canvas moved, a
// recollection when parent or sibling order changed, or a full mark with a batch rebuild.
void CanvasRenderer::OnTransformChanged(int32_t mask)
{
    if (!GameObjectActive(*this))
        return;
    if (m_CanvasMoved)
    {
        // The flag set by SetCanvasMoved is used up by the first message, whatever the mask says,
        // so a later move of the element itself is handled in full. Pixel-perfect screen canvases
        // do not take the short way.
        m_CanvasMoved = false;
        const bool pixelPerfect =
            m_Canvas != nullptr && m_Canvas->GetRenderMode() != kWorldSpace && m_Canvas->GetPixelPerfect();
        // The whole canvas moved: the elements' canvas-space geometry is unchanged.
        if ((mask & kChangedThroughAncestor) != 0 && !pixelPerfect)
        {
            Mark(kRendererCanvasBounds | kRendererTransform | kRendererClipping);
            return;
        }
    }
    bool reevaluate = true;
    if ((mask & kParentChanged) != 0)
        reevaluate = SearchCanvasAfterParentChange();
    if ((mask & kSiblingOrderChanged) != 0 && m_MainHandle.elementData != nullptr)
    {
        // A new sibling order changes the drawing order, which recollection settles, so the mark
        // at the end is dropped.
        m_MainHandle.elementData->flags |= kCanvasRecollectElements;
        reevaluate = false;
    }
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0 && m_Canvas != nullptr &&
        m_Canvas->GetRenderMode() != kWorldSpace && m_Canvas->GetPixelPerfect())
    {
        // Receivers of this message may destroy the renderer. The identifier is saved beforehand
        // and looked up afterwards, so that no member is touched once the object is gone.
        const int32_t selfID = GetInstanceID();
        GetGameObject().SendMessageAny(kOnRectTransformDimensionsChange, MessageData());
        if (FindObjectInRegistry(selfID) != this)
            return;
    }
    if (reevaluate)
        Mark(kRendererRebuildBatches | kRendererCanvasBounds | kRendererTransform | kRendererClipping);
}

// Forgets the canvas after flagging its ancestors, nearest first, up to and including the first
// one that holds elements. With parents A (empty), B (filled) and C, A and B are flagged and C is
// not.
void CanvasRenderer::OnCanvasHierarchyChanged()
{
    if (m_Canvas == nullptr)
        return;
    for (Canvas* parent = m_Canvas->GetParentCanvas(); parent != nullptr; parent = parent->GetParentCanvas())
    {
        parent->FlagForRecollection();
        if (!parent->GetElementData().elements.empty())
            break;
    }
    UnmarkRendererDirty(m_Canvas, *this);
    m_Canvas = nullptr;
}

void CanvasRenderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::CanvasRenderer, kOnTransformChanged, &RendererOnTransformChanged,
                                    &TypeOf::Int);
    handler.RegisterMessageCallback(&TypeOf::CanvasRenderer, kOnCanvasGroupChanged, &RendererOnCanvasGroupChanged,
                                    nullptr);
    handler.RegisterMessageCallback(&TypeOf::CanvasRenderer, kOnCanvasHierarchyChanged,
                                    &RendererOnCanvasHierarchyChanged, nullptr);
}

// Only the base component is serialised. Colour, mesh, materials and textures are not stored and
// have to be pushed again after a load.
template <class TransferFunction> void CanvasRenderer::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
}

// ---- CanvasGroup

const TypeRecord* CanvasGroup::GetType() const
{
    return &TypeOf::CanvasGroup;
}

// An inactive or missing game object sends nothing. Enabling and disabling also end up here
// through AddToManager and RemoveFromManager.
void CanvasGroup::NotifyGroupChanged()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (Transform* transform = gameObject->QueryTransform())
        transform->SendMessageToHierarchy(kOnCanvasGroupChanged, MessageData());
}

// Equality is tested before the clamp, so setting 1.5 on a group at 1 stores 1 again and still
// notifies. A disabled group stores the value without a message.
void CanvasGroup::SetAlpha(float alpha)
{
    // NaN would survive the clamp and poison every inherited alpha below the group.
    if (std::isnan(alpha) || alpha == m_Alpha)
        return;
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (GetEnabled())
        NotifyGroupChanged();
}

void CanvasGroup::SetInteractable(bool value)
{
    if (value == m_Interactable)
        return;
    m_Interactable = value;
    if (GetEnabled())
        NotifyGroupChanged();
}

void CanvasGroup::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    // Skipped only when bits 0x1 and 0x4 are both set: 0x4 alone notifies, 0x5 does not.
    if ((awakeMode & 0x1) == 0 || (awakeMode & 0x4) == 0)
        NotifyGroupChanged();
}

// Brings a stored alpha such as 1.7 back to 1. It sends no message itself.
void CanvasGroup::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
}

void CanvasGroup::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::CanvasGroup, kOnTransformParentChanged, &GroupOnTransformHierarchyChanged,
                                    nullptr);
    handler.RegisterMessageCallback(&TypeOf::CanvasGroup, kOnTransformChildrenChanged,
                                    &GroupOnTransformHierarchyChanged, nullptr);
}

// The order and names of these fields are the stored layout. The three bools take one byte each,
// so Align pads the stream before whatever follows.
template <class TransferFunction> void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_Interactable, "m_Interactable");
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(CanvasRenderer);
VANTO_IMPLEMENT_TRANSFERS(CanvasGroup);
} // namespace UI
