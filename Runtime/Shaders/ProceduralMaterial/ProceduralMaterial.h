#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterialData.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralTexture.h"

inline constexpr char kSubstanceArchiveClassName[] = "SubstanceArchive";
// The package asset has no code in this build: a reference to it never resolves.
using SubstanceArchiveReference = PPtr<ClassNamed<kSubstanceArchiveClassName>>;

// A material whose textures a procedural graph generates from named inputs. Loading, inputs and clones work
// on their own; everything that would reach the procedural material system is skipped while none exists.
class ProceduralMaterial final : public Material
{
public:
    explicit ProceduralMaterial(MemLabelIdentifier label);
    ~ProceduralMaterial() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "ProceduralMaterial"; }

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;

    // Takes the textures' descriptions into the outputs; a texture or package that does not resolve fails the
    // material (the package is not needed in the bake-and-discard behaviour).
    void ResolveTextures();
    // An alpha source given by output kind only gets the package half of the first output of that kind.
    void ResolveAlphaSources();
    void DetachLinkedData();
    void RebuildTextures();
    // The global texture reload's share: with a system running, generated textures are unloaded and generated
    // again (or recreated from their baked pixels); textures nothing regenerates get their baked pixels or the
    // placeholder back.
    static void ReloadAll(bool unload, bool reupload);
    void MakeTexturesUnique();
    void UpdateTime(float seconds);
    // Looks the input up by name, then by label; false when it cannot be set.
    bool SetInputValue(const char* name, const float value[4]);
    // Validates, converts and stores a value; marks the input changed when it differs.
    void ApplyInputValue(SubstanceInput& input, const float value[4], int32_t texture);
    // Raises the invalid-operation exception for a frozen material.
    void CheckNotFrozen(const char* operation) const;
    // A new material sharing this one's textures until its first rebuild.
    ProceduralMaterial* Clone() const;

    bool IsFrozen() const { return (m_Data.flags & ProceduralFlags::kFrozen) != 0; }
    bool IsFailed() const { return (m_Data.flags & ProceduralFlags::kFailed) != 0; }
    bool IsReadable() const { return (m_Data.flags & ProceduralFlags::kReadable) != 0; }
    bool IsAnimated() const { return (m_Data.flags & ProceduralFlags::kAnimated) != 0; }

    ProceduralMaterialData& GetData() { return m_Data; }
    const ProceduralMaterialData& GetData() const { return m_Data; }
    dynamic_array<PPtr<ProceduralTexture>>& GetTextures() { return m_Textures; }
    const dynamic_array<PPtr<ProceduralTexture>>& GetTextures() const { return m_Textures; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    void SetSize(int32_t width, int32_t height)
    {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    void SetGenerateMipmaps(bool generate) { m_GenerateMipmaps = generate; }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int32_t milliseconds) { m_AnimationUpdateRate = milliseconds; }
    int32_t GetPendingGenerations() const { return m_PendingGenerations; }
    void AddPendingGeneration(int32_t delta) { m_PendingGenerations += delta; }

    VANTO_DECLARE_TRANSFERS;

private:
    bool RefusesInputsWhilePlaying() const;
    void Reload(bool unload, bool reupload);
    void ForceAllInputs();

    int32_t m_PendingGenerations = 0;
    SubstanceArchiveReference m_SubstancePackage;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    dynamic_array<PPtr<ProceduralTexture>> m_Textures{kMemSubstance};
    ProceduralMaterialData m_Data;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
};
