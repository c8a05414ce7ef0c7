#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/SerializedShader.h"

class ShaderPropertySheet;

// A shader asset: its parsed form, the decompressed program blob of the running device's platform, the
// shaders it names and whether its names are looked up among those only. The compressed per-platform
// blobs are read, one entry decompressed, and dropped; a written shader carries no program data.
// Awoken after loading, it turns the parsed form into its runtime form; a shader that yields nothing usable
// shares the error shader's runtime form (the error form). Main thread, except construction and reading.
class Shader : public NamedObject
{
public:
    using Dependencies = ShaderDependencyList;

    explicit Shader(MemLabelIdentifier label);
    ~Shader() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Shader"; }

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void AfterDataRead() override;
    const char* GetName() const override { return m_ShaderName.c_str(); }
    void SetName(const char* name) override;
    const EngineString& GetShaderName() const { return m_ShaderName; }

    // Null without a runtime form (after a read, before the awake).
    ShaderLab::IntShader* GetIntShader() const { return m_IntShader; }
    // It has a runtime form of its own.
    bool IsSupported() const;
    bool NeedsParse() const { return m_NeedsParse; }
    // Builds the runtime form from the parsed form and the blob (both freed), or takes the error form.
    void CreateRuntimeForm();

    // The sub-shader's own shadow caster; else, when it casts shadows, the shader's first one; null and 0 when
    // it casts none.
    std::pair<ShaderLab::Pass*, uint32_t> GetShadowCasterPass(int subShaderIndex) const;
    // The first shadow-caster pass of the sub-shaders in order, found when the runtime form was made.
    ShaderLab::Pass* GetFirstShadowCasterPass() const { return m_ShadowCasterPass; }
    int GetActiveSubShaderIndex() const;
    // Some pass of any sub-shader lights in the forward base mode.
    bool HasLitPasses() const;
    int FindSubShaderWithTag(int32_t tag, int32_t value) const;
    ShaderPropertySheet* CreatePropertySheetCopy(MemLabelIdentifier label) const;
    void SetMaximumLOD(int32_t lod);
    // The shader's own limit; -1 (the global limit applies) before one is set or without a runtime form.
    int32_t GetMaximumLOD() const;
    static int32_t GetGlobalMaximumLOD();
    // The runtime form's dependency of that name, looked up by its shader name.
    Shader* GetDependency(const EngineString& dependencyName);

    // Fallbacks, use-passes and dependencies: among `dependencies` when baked (old built-in names through the
    // upgrade table), else through the shader name map, recording the found shader in `dependencies`. A found
    // shader is awoken first when it needs it.
    static Shader* FindShaderByName(const EngineString& name, Dependencies& dependencies, bool baked);

    // The built-in error shader, loaded on first call; null when it cannot be loaded.
    static Shader* GetDefault();
    // The error shader while it is loaded, without loading it: null once it was destroyed (engine clean-up).
    static Shader* GetLoadedDefault();
    // Counts shaders destroyed so far, so holders of raw shader pointers can tell cheaply when to re-check them.
    static uint32_t GetDestroyedCount();
    // The built-in clear shader, loaded on first call.
    static Shader* GetClearShader();
    // How built-in shaders are loaded by resource name (the built-in resources set it at start-up).
    using BuiltinShaderLoader = Shader* (*)(const char* resourceName);
    static void SetBuiltinShaderLoader(BuiltinShaderLoader loader);
    // Graphics shutdown: destroys the error form; the shaders sharing it need a new awake.
    static void DestroyErrorForm();
    static ShaderLab::IntShader* GetErrorForm();

    // Deferred repairs after a pass's variants failed while drawing (null: identifier 0).
    static void QueueForRecheck(const Shader* shader);
    static void QueueForErrorReplacement(const Shader* shader);
    // Re-checks queued shaders' sub-shaders, then switches the ones left without any to the error form.
    static void ProcessPendingFixups();

    // Null once released.
    SerializedShader* GetParsedForm() { return m_ParsedForm.get(); }
    const dynamic_array<uint8_t>& GetProgramBlob() const { return m_ProgramBlob; }
    // Frees the parsed form and empties the program blob once the runtime shader is built from them.
    void ReleaseParsedForm();

    Dependencies& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }

    VANTO_DECLARE_TRANSFERS;

private:
    void DestroyRuntimeForm();
    void FindShadowCasterPass();

    ShaderLab::IntShader* m_IntShader;
    ShaderLab::Pass* m_ShadowCasterPass = nullptr;
    uint32_t m_ShadowCasterPassIndex = 0;
    EngineString m_ShaderName;
    bool m_NeedsParse = false;
    std::unique_ptr<SerializedShader> m_ParsedForm;
    dynamic_array<uint8_t> m_ProgramBlob{kMemShader};
    Dependencies m_Dependencies;
    bool m_ShaderIsBaked = false;
};

// The renderer kind whose blob entry a shader read decompresses: the real device's, the null device's
// without one.
int GetShaderBlobRendererKind();
