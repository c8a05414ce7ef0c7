#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/Mesh/SubMesh.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/UI/CanvasElements.h"

class Material;
class Mesh;
class SharedMeshData;
class Texture;

namespace UI
{
class Canvas;

// Renderer change flags.
enum CanvasRendererChange : uint16_t
{
    kRendererCanvasBounds = 0x1,
    kRendererTransform = 0x2,
    kRendererLocalBounds = 0x4,
    kRendererMaterials = 0x8,
    kRendererClipping = 0x10,
    kRendererMesh = 0x20,
    kRendererColor = 0x40,
    kRendererInheritedAlpha = 0x80,
    kRendererElementIndex = 0x100,
    kRendererCull = 0x200,
    kRendererApplyWhileInactive = 0x400,
    kRendererRebuildBatches = 0x800,
};

// The component through which a UI element hands its geometry and look to the nearest canvas: it stores
// what the UI library pushes, records what changed and queues itself on its canvas's dirty list.
class CanvasRenderer : public Vanto::Component
{
public:
    explicit CanvasRenderer(MemLabelIdentifier label);
    ~CanvasRenderer() override;
    static const char* GetClassStringStatic() { return "CanvasRenderer"; }
    static void InitializeClass();
    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void WillDestroyComponent() override;
    VANTO_DECLARE_TRANSFERS;

    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void EnableRectClipping(const Rectf& rect);
    void DisableRectClipping();
    void SetCull(bool cull);
    bool GetCull() const { return m_Cull; }
    void SetMaterialCount(int32_t count);
    int32_t GetMaterialCount() const { return static_cast<int32_t>(m_Materials.size()); }
    void SetPopMaterialCount(int32_t count);
    int32_t GetPopMaterialCount() const { return static_cast<int32_t>(m_PopMaterials.size()); }
    void SetMaterial(const Material* material, int32_t index);
    void SetPopMaterial(const Material* material, int32_t index);
    // Instance ID of the material at the index; 0 outside the list.
    int32_t GetMaterialID(int32_t index) const;
    void SetTexture(const Texture* texture);
    void SetAlphaTexture(const Texture* texture);
    void SetHasPopInstruction(bool value);
    bool GetHasPopInstruction() const { return m_HasPopInstruction; }
    void SetMesh(Mesh* mesh);
    void Clear();
    int32_t GetAbsoluteDepth() const { return m_MainHandle.elementData != nullptr ? m_MainHandle.absoluteDepth : -1; }
    bool GetHasMoved() const;

    uint16_t GetChangeFlags() const { return m_ChangeFlags; }
    Canvas* GetCanvas() const { return m_Canvas; }
    void SetCanvasMoved() { m_CanvasMoved = true; }
    CanvasElementHandle& GetMainHandle() { return m_MainHandle; }
    CanvasElementHandle& GetPopHandle() { return m_PopHandle; }
    const std::vector<SubMesh>& GetSubMeshes() const { return m_SubMeshes; }
    int32_t GetTextureID() const { return m_TextureID; }
    int32_t GetAlphaTextureID() const { return m_AlphaTextureID; }
    const Vector4f& GetTexelSize() const { return m_TexelSize; }

    // Message handlers.
    void OnTransformChanged(int32_t mask);
    void OnCanvasGroupChanged() { Mark(kRendererRebuildBatches | kRendererInheritedAlpha); }
    void OnCanvasHierarchyChanged();

private:
    friend void AttachElement(CanvasRenderer&, Canvas&, bool);
    friend void ApplyRendererChanges(CanvasRenderer&);
    friend void ReleaseElementData(Canvas&);
    // Tests set single change bits, which no one operation does.
    friend struct CanvasRendererTestAccess;

    void Mark(uint16_t bits);
    // Finds and stores the nearest canvas; true when the renderer should still mark itself.
    bool SearchCanvasAfterParentChange();
    void UpdateContributions(CanvasElementData& data);

    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    SharedMeshData* m_MeshData = nullptr;
    MinMaxAABB m_LocalBounds;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<int32_t> m_Materials;
    std::vector<int32_t> m_PopMaterials;
    int32_t m_TextureID = 0;
    int32_t m_AlphaTextureID = 0;
    Vector4f m_TexelSize{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_AlphaOnlyTexture = false;
    uint16_t m_ChangeFlags = 0;
    bool m_Cull = false;
    bool m_ClipEnabled = false;
    Rectf m_ClipRect;
    bool m_HasPopInstruction = false;
    Canvas* m_Canvas = nullptr;
    int32_t m_VertexContribution = 0;
    int32_t m_IndexContribution = 0;
    bool m_CanvasMoved = false;
    CanvasElementHandle m_MainHandle;
    CanvasElementHandle m_PopHandle;
};

// Fades and gates a subtree of UI elements: its alpha multiplies into the inherited alpha of every canvas
// renderer and canvas below it.
class CanvasGroup : public Behaviour
{
public:
    explicit CanvasGroup(MemLabelIdentifier label) : Behaviour(label) {}
    static const char* GetClassStringStatic() { return "CanvasGroup"; }
    static void InitializeClass();
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    VANTO_DECLARE_TRANSFERS;

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable; }
    void SetInteractable(bool value);
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    // Serialised state, as a read sets it.
    void SetStoredBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    void SetStoredIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    // "OnCanvasGroupChanged" to the game object's transform and all its descendants.
    void NotifyGroupChanged();

protected:
    void AddToManager() override { NotifyGroupChanged(); }
    void RemoveFromManager() override { NotifyGroupChanged(); }

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};
} // namespace UI
