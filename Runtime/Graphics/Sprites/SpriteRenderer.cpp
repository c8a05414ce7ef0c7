#include "Runtime/Graphics/Sprites/SpriteRenderer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/Sprites/SpriteRendering.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
constexpr char kSeparateAlphaKeyword[] = "ETC1_EXTERNAL_ALPHA";

SpriteRendererAnimationBinding* s_SpriteRendererBinding = nullptr;

struct SpriteTexturePropertyIDs
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName alphaTex{"_AlphaTex"};
    FastPropertyName mainTexTexelSize{"_MainTex_TexelSize"};
};
const SpriteTexturePropertyIDs kSpriteTextureProperties;

Sprite* ResolveSprite(int32_t spriteID)
{
    return spriteID != 0 ? dynamic_cast<Sprite*>(ResolvePPtr(spriteID)) : nullptr;
}

SpriteRenderer* AnimatedSpriteRenderer(Object* target)
{
    return target != nullptr && target->GetType() == &TypeOf::SpriteRenderer ? static_cast<SpriteRenderer*>(target)
                                                                             : nullptr;
}

// The main texture as a 2D texture with its texel size, and the alpha texture when the sprite has one.
void SetSpriteTextureProperties(ShaderPropertySheet& sheet, const SpriteRenderData& data)
{
    sheet.Reserve(4);
    const Texture2D* texture = data.GetTexture();
    sheet.SetTextureProperty(kSpriteTextureProperties.mainTex,
                             texture != nullptr ? static_cast<int32_t>(texture->GetTextureID()) : 0, kTexDim2D, 0);
    Vector4f texelSize(0.0f, 0.0f, 0.0f, 0.0f);
    if (texture != nullptr)
    {
        const Vector2f texel = texture->GetTexelSize();
        texelSize = Vector4f(texel.x, texel.y, static_cast<float>(texture->GetDataWidth()),
                             static_cast<float>(texture->GetDataHeight()));
    }
    sheet.SetVector(kSpriteTextureProperties.mainTexTexelSize, texelSize, 0);
    if (const Texture2D* alpha = data.alphaTexture)
        sheet.SetTextureProperty(kSpriteTextureProperties.alphaTex, static_cast<int32_t>(alpha->GetTextureID()),
                                 kTexDim2D, 0);
}

// What a rect transform added beside a sprite renderer takes from its sprite.
bool QuerySpriteRendererLayout(Vanto::Component& component, SpriteLayoutInfo& info)
{
    auto* renderer = dynamic_cast<SpriteRenderer*>(&component);
    const Sprite* sprite = renderer != nullptr ? ResolveSprite(renderer->GetSprite()) : nullptr;
    if (sprite == nullptr)
        return false;
    info.rectWidth = sprite->GetRect().width;
    info.rectHeight = sprite->GetRect().height;
    info.pixelsToUnits = sprite->GetPixelsToUnits();
    const AABB bounds = sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false);
    info.boundsMin = Vector2f(bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y - bounds.m_Extent.y);
    return true;
}
} // namespace

SpriteRenderer::SpriteRenderer(MemLabelIdentifier label) : Renderer(label, kRendererKindSprite)
{
    SetCastShadows(0);
    SetReceiveShadows(false);
    SetReflectionProbeUsage(0);
    SetLightProbeUsage(0);
}

SpriteRenderer::~SpriteRenderer()
{
    ReleasePropertyBlock();
}

const TypeRecord* SpriteRenderer::GetType() const
{
    return &TypeOf::SpriteRenderer;
}

template <class TransferFunction> void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    PPtr<Sprite> sprite(m_Sprite);
    transfer.Transfer(sprite, "m_Sprite");
    m_Sprite = sprite.GetInstanceID();
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
    transfer.Transfer(m_FlipX, "m_FlipX");
    transfer.Transfer(m_FlipY, "m_FlipY");
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(SpriteRenderer);

void SpriteRenderer::AwakeFromLoad(int32_t awakeMode)
{
    Renderer::AwakeFromLoad(awakeMode);
    SetDirty();
    UpdateSpriteMaterials();
    UpdateCachedSprite();
}

void SpriteRenderer::CleanupBeforeDestroy()
{
    m_SpriteUser.RemoveFromList();
    Renderer::CleanupBeforeDestroy();
}

void SpriteRenderer::ResetFromContext()
{
    Renderer::ResetFromContext();
    SetMaterialCount(1);
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    SetMaterial(settings != nullptr ? settings->GetSpritesDefaultMaterial(false) : 0, 0);
}

void SpriteRenderer::UpdateTransformInfo()
{
    constexpr int kNonUniformScale = 2;
    RefreshTransformAndBounds(kNonUniformScale, true);
}

void SpriteRenderer::UpdateLocalAABB()
{
    m_LocalAABB =
        m_CachedSprite != nullptr ? m_CachedSprite->GetBounds(Vector2f(0.0f, 0.0f), m_FlipX, m_FlipY) : AABB::zero;
}

void SpriteRenderer::SetSprite(int32_t spriteID)
{
    if (spriteID == m_Sprite)
        return;
    m_Sprite = spriteID;
    SetDirty();
    UpdateSpriteMaterials();
    UpdateCachedSprite();
}

void SpriteRenderer::SetFlipX(bool flip)
{
    if (flip == m_FlipX)
        return;
    m_FlipX = flip;
    SetDirty();
}

void SpriteRenderer::SetFlipY(bool flip)
{
    if (flip == m_FlipY)
        return;
    m_FlipY = flip;
    SetDirty();
}

void SpriteRenderer::UpdateCachedSprite()
{
    Sprite* sprite = ResolveSprite(m_Sprite);
    if (sprite == m_CachedSprite)
        return;
    m_CachedSprite = sprite;
    SetTransformDirty();
    SetDirty();
    m_SpriteUser.RemoveFromList();
    if (sprite != nullptr)
        sprite->GetUsers().push_front(m_SpriteUser);
}

void SpriteRenderer::UpdateSpriteMaterials()
{
    const Sprite* sprite = ResolveSprite(m_Sprite);
    if (sprite == nullptr)
        return;
    const SpriteRenderData& data = sprite->GetRenderData();
    ShaderPropertySheet& sheet = GetPropertySheetForWrite();
    SetSpriteTextureProperties(sheet, data);
    sheet.ComputeHash();
    const auto setKeyword = GetRendererMaterialFunctions().setKeyword;
    if (setKeyword == nullptr)
        return;
    const bool separateAlpha = data.alphaTexture.Resolve() != nullptr;
    for (int i = 0; i < GetMaterialCount(); ++i)
        setKeyword(GetMaterial(i), kSeparateAlphaKeyword, separateAlpha);
}

SharedSpriteRenderData* SpriteRenderer::AcquireSharedRenderData() const
{
    if (m_CachedSprite == nullptr)
        return nullptr;
    SharedSpriteRenderData* data = m_CachedSprite->GetRenderData().GetSharedData();
    if (data->vertices.empty() || data->indices.empty())
        return nullptr;
    data->AddRef();
    return data;
}

bool SpriteRenderer::FillSpriteNodeData(RenderNode& node, PageAllocatorBuffer& allocator) const
{
    void* memory = ReservePageBufferBytes(allocator, kSpriteRenderNodeDataBytes);
    if (memory == nullptr)
        return false;
    auto* data = new (memory) SpriteRenderNodeData();
    data->renderData = AcquireSharedRenderData();
    data->flipX = m_FlipX ? 1 : 0;
    data->flipY = m_FlipY ? 1 : 0;
    data->color = m_Color;
    node.customData = data;
    node.drawCallback = &DrawSpriteRenderNode;
    node.batchedDrawCallback = &DrawSpriteRenderNodesBatched;
    node.cleanupCallback = &ReleaseSpriteRenderNodeData;
    node.batchFlags = 1;
    return true;
}

int SpriteRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    if (m_CachedSprite == nullptr)
        return -1;
    return FillRenderNodeWith(queue, entry,
                              [this](RenderNode& node, PageAllocatorBuffer& allocator)
                              { return FillSpriteNodeData(node, allocator); });
}

int SpriteRenderer::AddAsRenderNode(RenderNodeQueue& queue)
{
    if (GetMaterialCount() > 1)
    {
        WarningStringObject(Format("%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to "
                                   "reset the SpriteRenderer's material list.",
                                   GetGameObject().GetName())
                                .c_str(),
                            GetInstanceID());
        return -1;
    }
    if (m_CachedSprite == nullptr)
        return -1;
    return AddRenderNodeOutsideCulling(queue);
}

void SpriteRenderer::PrepareRenderNodeRun(RenderNodePreparationBlock& block, bool onJob)
{
    const int end = block.GetKindRunEnd();
    for (; block.positionCursor < end && !block.pageRefused; ++block.positionCursor)
    {
        if (block.IsRemovalPendingAt(block.positionCursor))
            continue;
        auto* renderer = static_cast<SpriteRenderer*>(block.GetRendererAtCursor());
        const Sprite* sprite = renderer->m_CachedSprite;
        if (sprite == nullptr)
            continue;
        if (onJob)
        {
            // Texture coordinates and bounds are brought up to date on the main thread.
            if (sprite->GetRenderData().IsUVDirty() || renderer->IsTransformInfoStale())
            {
                DeferRenderNode(block);
                continue;
            }
        }
        else
            renderer->RefreshTransformInfoIfDirty();
        // Sprites fade with no level of detail and use no probes.
        PrepareRendererNode(
            block, *renderer, onJob,
            [renderer](RenderNode& node)
            {
                FillNodeCommonData(*renderer, node, 0.0f);
                RenderNode::ClearProbeUsage(node);
            },
            [renderer, &block](RenderNode& node) { return renderer->FillSpriteNodeData(node, block.allocator); });
    }
    block.positionCursor = std::max(block.positionCursor, end);
}

void SpriteRenderer::PrepareRenderNodes(RenderNodePreparationBlock& block)
{
    PrepareRenderNodeRun(block, false);
}

void SpriteRenderer::PrepareRenderNodesJob(RenderNodePreparationBlock& block)
{
    PrepareRenderNodeRun(block, true);
}

void SpriteRenderer::UpdateSpriteRenderers()
{
    RendererScene& scene = GetRendererScene();
    const RendererSceneEntry* entries = scene.GetEntries();
    for (int i = 0; i < scene.GetEntryCount(); ++i)
    {
        const RendererSceneEntry& entry = entries[i];
        if (entry.renderer == nullptr || (entry.flags & RendererSceneEntry::kRemovalPending) != 0 ||
            entry.renderer->GetKind() != kRendererKindSprite)
            continue;
        if (Sprite* sprite = static_cast<SpriteRenderer*>(entry.renderer)->m_CachedSprite)
            sprite->RefreshUVs();
    }
}

void SpriteRenderer::InitializeClass()
{
    RegisterRenderNodeBuilders(kRendererKindSprite, &SpriteRenderer::PrepareRenderNodes,
                               &SpriteRenderer::PrepareRenderNodesJob, nullptr, nullptr);
    SetSpriteLayoutQuery(&QuerySpriteRendererLayout);
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || s_SpriteRendererBinding != nullptr)
        return;
    s_SpriteRendererBinding = VANTO_NEW(SpriteRendererAnimationBinding, kMemAnimation)();
    animation->RegisterBinding(TypeOf::SpriteRenderer.persistentTypeID, SpriteRendererAnimationBinding::kBindingKind,
                               s_SpriteRendererBinding);
}

void SpriteRenderer::CleanupClass()
{
    RegisterRenderNodeBuilders(kRendererKindSprite, nullptr, nullptr, nullptr, nullptr);
    SetSpriteLayoutQuery(nullptr);
    VantoDelete(s_SpriteRendererBinding, kMemAnimation);
    s_SpriteRendererBinding = nullptr;
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(SpriteRenderer, SpriteRenderer, &SpriteRenderer::InitializeClass,
                                    &SpriteRenderer::CleanupClass);

// ---- Animation binding ----

void SpriteRendererAnimationBinding::WriteReference(const BoundCurve& curve, int32_t instanceID) const
{
    if (SpriteRenderer* renderer = AnimatedSpriteRenderer(curve.targetObject))
        renderer->SetSprite(instanceID);
}

int32_t SpriteRendererAnimationBinding::ReadReference(const BoundCurve& curve) const
{
    const SpriteRenderer* renderer = AnimatedSpriteRenderer(curve.targetObject);
    return renderer != nullptr ? renderer->GetSprite() : 0;
}

bool SpriteRendererAnimationBinding::MatchAttribute(const char* attribute, bool isPPtrCurve,
                                                    GenericBinding& binding) const
{
    if (!isPPtrCurve || attribute == nullptr || std::strcmp(attribute, "m_Sprite") != 0)
        return false;
    binding.attribute = 0;
    return true;
}

int32_t SpriteRendererAnimationBinding::BindCurve(Object*, const GenericBinding&, int32_t& propertyIndex) const
{
    propertyIndex = 0;
    return TypeOf::Sprite.persistentTypeID;
}
