#pragma once

#include <cstdint>

#include "Runtime/Core/Interfaces/IAnimationBinding.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"

class SharedSpriteRenderData;
struct PageAllocatorBuffer;
struct RenderNodePreparationBlock;

// Draws one sprite with a tint and optional mirroring. It owns no device buffers: every frame the sprite's
// ready-made mesh is written into the device's dynamic vertex buffer, one sprite a draw or many transformed
// on the CPU. The sprite's textures reach its materials through the renderer's property overrides.
class SpriteRenderer final : public Renderer, public SpriteUser
{
public:
    explicit SpriteRenderer(MemLabelIdentifier label);
    ~SpriteRenderer() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "SpriteRenderer"; }
    VANTO_DECLARE_TRANSFERS;

    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    // Added to a game object: one material slot holding the graphics settings' default sprite material.
    void ResetFromContext() override;
    // As a renderer's, but always of non-uniform scale, with exact world bounds.
    void UpdateTransformInfo() override;
    // The sprite's bounds, mirrored by the flips; empty without a sprite.
    void UpdateLocalAABB() override;
    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    // Outside culling (a command buffer drawing this renderer): the node index; -1 without a sprite, and with a
    // warning when the renderer has more than one material.
    int AddAsRenderNode(RenderNodeQueue& queue);

    // The script-facing state; a new sprite refreshes the bounds, the textures and the cached sprite.
    void SetSprite(int32_t spriteID);
    int32_t GetSprite() const { return m_Sprite; }
    Sprite* GetCachedSprite() const { return m_CachedSprite; }
    // Read when nodes are prepared: nothing else follows a change.
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    bool GetFlipY() const { return m_FlipY; }
    // The bounds follow a change.
    void SetFlipX(bool flip);
    void SetFlipY(bool flip);

    // Resolves the sprite reference and keeps this renderer in the sprite's user list.
    void UpdateCachedSprite();
    void ClearCachedSprite() override { m_CachedSprite = nullptr; }
    // The sprite's texture, its texel size and its alpha texture into the overrides, and the separate-alpha
    // keyword on every material.
    void UpdateSpriteMaterials();
    // The cached sprite's mesh with a reference added; null without a sprite or when the mesh is empty.
    SharedSpriteRenderData* AcquireSharedRenderData() const;

    // Render-node builders of kind 3, registered at start-up, over the run of sprite renderers at the block's
    // cursor. The job form leaves renderers with stale bounds or sprites with stale texture coordinates to the
    // main thread, and those whose materials are not ready.
    static void PrepareRenderNodes(RenderNodePreparationBlock& block);
    static void PrepareRenderNodesJob(RenderNodePreparationBlock& block);
    // The frame's sprite step: every sprite a drawn sprite renderer shows has its texture coordinates brought up
    // to date (textures loaded again, at another size), here on the main thread.
    static void UpdateSpriteRenderers();

    static void InitializeClass();
    static void CleanupClass();

private:
    static void PrepareRenderNodeRun(RenderNodePreparationBlock& block, bool onJob);
    // Points the node at its sprite data and draw callbacks. False when the allocator refuses a page.
    bool FillSpriteNodeData(RenderNode& node, PageAllocatorBuffer& allocator) const;

    int32_t m_Sprite = 0;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_FlipX = false;
    bool m_FlipY = false;
    Sprite* m_CachedSprite = nullptr;
    SpriteUserNode m_SpriteUser{this};
};

// Object-reference curves of "m_Sprite", which swap the renderer's sprite.
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 23;

    float ReadFloat(const BoundCurve&) const override { return 0.0f; }
    void WriteFloat(const BoundCurve&, float) const override {}
    void WriteReference(const BoundCurve& curve, int32_t instanceID) const override;
    int32_t ReadReference(const BoundCurve& curve) const override;
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // Answers the sprite class.
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;
};
