#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/SavedStringMap.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/VantoPropertySheet.h"

class Texture;
struct ShaderPassContext;

namespace ShaderLab
{
class GrabCache;
class Pass;
class SubProgram;
} // namespace ShaderLab

// The asset binding a shader to the values drawn with it. It keeps what is saved (shader, keyword string,
// lightmap flags, custom queue, override tags, saved property values) and, in a reference-counted
// SharedMaterialData, what drawing reads. Main thread, except TryAcquireSharedData and the holders of
// acquired blocks; every change of the block makes it private first (copy-on-write).
class Material : public NamedObject
{
public:
    static constexpr uint32_t kInternalHideFlags = 61;
    static constexpr int32_t kRuntimeAwakeMode = 4;

    explicit Material(MemLabelIdentifier label);
    ~Material() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Material"; }

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    int64_t GetRuntimeMemoryBytes() const override;

    // Creation and copies.
    static Material* NewRuntimeMaterial();
    static Material* CreateMaterial(Shader* shader, uint32_t hideFlags);
    static Material* CreateCopy(Material& source, uint32_t hideFlags);
    // The per-renderer copy behind a renderer's material accessor (bit 0 of flags: no edit-mode message).
    static Material* CreateInstance(Material* source, const Object& owner, uint32_t flags);

    // Never null while the error shader loads: it stands in for an empty or dangling reference.
    Shader* GetShader() const;
    int32_t GetShaderID() const { return m_Shader.GetInstanceID(); }
    void SetShader(Shader* shader);
    int32_t GetActualRenderQueue() const;
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }
    int GetPassCount() const;
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    // Properties: saved entries are updated, never added; the live sheet takes any name.
    void SetFloat(FastPropertyName name, float value);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    void SetColorComponent(FastPropertyName name, int component, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    void SetComputeBuffer(FastPropertyName name, int32_t bufferHandle);
    // Only the drawn block: a texture handed over for one draw must not end up in what the material saves.
    void SetDrawnTextureWithScaleOffset(FastPropertyName name, Texture* texture, const Vector2f& scale,
                                        const Vector2f& offset);

    float GetFloat(FastPropertyName name);
    ColorRGBAf GetColor(FastPropertyName name);
    Texture* GetTexture(FastPropertyName name) const;
    // (scale x, scale y, offset x, offset y).
    Vector4f GetTextureScaleAndOffset(FastPropertyName name);
    bool HasProperty(FastPropertyName name);

    // Keywords.
    void EnableKeyword(const EngineString& name);
    void DisableKeyword(const EngineString& name);
    std::vector<EngineString> GetShaderKeywords() const;
    void SetShaderKeywords(const std::vector<EngineString>& names);
    void SetKeywordSet(const ShaderKeywordSet& keywords);
    const EngineString& GetShaderKeywordsString() const { return m_ShaderKeywords; }

    // Tags: an empty value removes the override.
    void SetOverrideTag(const EngineString& tag, const EngineString& value);
    EngineString GetTag(const EngineString& tag, bool searchFallbacks, const EngineString& defaultValue);
    // -1 when nothing is found.
    int32_t GetTagID(int32_t tag, bool searchFallbacks);

    // Drawing. SetPass bounds are the caller's.
    const uint32_t* SetPass(int passIndex, ShaderPassContext& context, int subShaderIndex = 0);
    const uint32_t* ApplyPass(ShaderLab::Pass& pass, ShaderPassContext& context, Shader* shader, int passIndex);
    // For render loops holding an acquired snapshot; `grabCache` is the loop's prepared grabs, or null.
    static const uint32_t* ApplyPassWithSharedData(SharedMaterialData& data, ShaderPassContext& context, Shader* shader,
                                                   ShaderLab::Pass& pass, int passIndex,
                                                   ShaderLab::SubProgram** outPrograms,
                                                   ShaderLab::GrabCache* grabCache = nullptr);
    // Main thread: built and refreshed first. The holder releases with Release.
    SharedMaterialData* AcquireSharedData();
    // Any thread: a reference to a built, clean block, or null with nothing changed.
    SharedMaterialData* TryAcquireSharedData();
    // For tests and diagnostics: the material's own block, no reference added.
    const SharedMaterialData* PeekSharedData() const { return m_SharedData; }

    void CopyPropertiesFrom(Material& other);
    void CopySettingsFrom(Material& other);
    uint32_t ComputeCRC() const;
    void ClearProperties();
    // Blocks pointing at `shader` (null: at none) switch to the error shader.
    static void ReplaceShaderInAllMaterials(const Shader* shader);

    void BuildProperties();
    void UpdateStateCache();
    void InvalidateStateIfUsed(FastPropertyName name);
    void UnshareMaterialData();

    VantoPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const VantoPropertySheet& GetSavedProperties() const { return m_SavedProperties; }

    // The process-wide materials outside any scene.
    static Material* GetEmptySlotMaterial();
    static Material* GetDefaultMaterial();
    static Material* GetStencilWriteMaterial();
    static void CreateEmptySlotMaterial();
    static void CleanupProcessWideMaterials();

    VANTO_DECLARE_TRANSFERS;

private:
    friend struct MaterialTestAccess;

    // Every public change opens one: the block marked for writing by the unshare stays private until the
    // outermost scope ends, so no worker takes it half written.
    class WriteScope
    {
    public:
        explicit WriteScope(Material& material) : m_Material(material) { ++material.m_WriteDepth; }
        ~WriteScope();
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;

    private:
        Material& m_Material;
    };

    void EnsureSharedData();
    // Every change of the pointer goes through here, under the lock that TryAcquireSharedData takes to
    // read it: a worker never reaches a block the material already let go of.
    void PublishSharedData(SharedMaterialData* data);
    void LockSharedDataPointer() const;
    void UnlockSharedDataPointer() const { m_SharedDataLock.store(false, std::memory_order_release); }
    void EndSharedDataWrite();
    void ReleaseSharedData();
    bool NeedsBuild() const { return m_SharedData == nullptr || !m_SharedData->IsBuilt(); }
    void BuildIfNeeded()
    {
        if (NeedsBuild())
            BuildProperties();
    }
    void OnShaderChanged();
    void UpdateKeywordString();
    void StoreTagMap(const SavedStringMap& tags);

    PPtr<Shader> m_Shader;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerInstanceID = 0;
    VantoPropertySheet m_SavedProperties;
    EngineString m_ShaderKeywords;
    uint32_t m_LightmapFlags = 5;
    SharedMaterialData* m_SharedData = nullptr;
    mutable std::atomic<bool> m_SharedDataLock{false};
    int m_WriteDepth = 0;
};
