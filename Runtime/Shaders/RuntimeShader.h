#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/SerializedTagMap.h"

class Shader;
class ShaderPropertySheet;
struct GraphicsCaps;
struct SerializedShader;

// The shaders a shader uses by name (fallback, use-passes, dependencies).
using ShaderDependencyList = std::vector<PPtr<Shader>, stl_allocator<PPtr<Shader>, kMemShader>>;

namespace ShaderLab
{
class Pass;

using TagMap = SerializedTagMap::TagMap;

// Light modes of a pass's "LIGHTMODE" tag, in table order.
enum ShaderLightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeMotionVectors,
    kLightModeCount,
};
constexpr int kRenderPathCount = 6;
// The light modes that select a render path.
constexpr uint32_t kLightModesWithRenderPath = 0x14FE;

// The render path a light mode selects, -1 for none.
int GetLightModeRenderPath(int lightMode);
// The light-mode index of a text, letter case ignored; -1 when it names none.
int FindLightMode(std::string_view text);
// A queue text ("Transparent+1", "geometry"), letter case ignored, to its number; false when it names no queue.
bool ParseRenderQueue(std::string_view text, int32_t& queue);

// The level of detail shaders use when their own is -1. Initialised once (to the largest int) by the first
// shader or the graphics start-up; the shader module's clean-up clears the mark.
void InitializeGlobalMaximumShaderLOD();
void ClearGlobalMaximumShaderLODMark();
int32_t GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int32_t lod);

// One way to draw a shader: its passes (each holding one reference), tags and level of detail, with what
// the analysis derives from the passes.
class SubShader
{
public:
    SubShader() = default;
    // Shares the other's passes (one more reference each); the derived flags wait for the next analysis.
    SubShader(const SubShader& other);
    SubShader& operator=(const SubShader&) = delete;
    ~SubShader();

    // Takes over the caller's reference.
    void AddPass(Pass* pass);
    int GetPassCount() const { return passCount; }
    Pass* GetPass(int index) const { return passes[index]; }
    // Appends every pass named `name` (exact bytes) to `out`, each with one more reference.
    void CollectPassesByName(const EngineString& name, std::vector<Pass*>& out) const;
    // The first "SHADOWCASTER" pass, -1 when none.
    int FindShadowCasterPass() const;
    // -1 when the sub-shader has no such tag.
    int32_t GetTag(int32_t tag) const;

    // Parses each pass's tags, drops unsupported passes (and those of their light mode or render path);
    // false when the sub-shader cannot stay. `shaderName` is for messages.
    bool RemoveUnsupportedPasses(const char* shaderName, const GraphicsCaps& caps);
    // Path mask, pass-derived flags, shadow caster, queue.
    void Analyze(const char* shaderName, int32_t instanceID);

    dynamic_array<Pass*> passes{kMemDynamicArray};
    int passCount = 0;
    TagMap tags;
    int32_t lod = 0;
    uint32_t pathMask = 0;
    bool hasForwardAdd = false;
    bool forwardBaseOnlyDirectional = false;
    bool forwardAddShadows = false;
    bool hasPath023 = false;
    bool castsShadows = true;
    int32_t shadowCasterPass = -1;
    int32_t renderQueue = -1;

private:
    void RemovePassAt(int index);
};

// A shader's runtime form: its usable sub-shaders (own ones, then the fallback's), the sub-shader serving
// each render path, the active one, the queue and the default property values. Built, analysed and pruned on
// the main thread.
class IntShader
{
public:
    using SubShaderList = std::vector<SubShader*, stl_allocator<SubShader*, kMemShader>>;
    using DependencyList = std::vector<std::pair<EngineString, EngineString>>;

    IntShader();
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    // Appends copies of the fallback shader's sub-shaders (found by name among `dependencies` when baked).
    void SetFallback(const SerializedShader& parsed, ShaderDependencyList& dependencies, bool baked);
    // Reports missing dependencies, removes unsupported sub-shaders and collects the render-state properties.
    void CheckDependencies(const SerializedShader& parsed, ShaderDependencyList& dependencies, bool baked);
    // Moves the sub-shaders that cannot stay to `removedSubShaders`; with `destroy` they are destroyed at once.
    void RemoveUnsupportedSubShaders(bool destroy);
    // Analyses every sub-shader, then picks the active one, each render path's and the queue. `shader`
    // (may be null) names the messages.
    void AnalyzeAndSelect(const Shader* shader);
    void SetLOD(const Shader* shader, int32_t value);
    // The active sub-shader's value with `activeOnly`, else the first sub-shader's that has the tag; -1 none.
    int32_t GetTag(int32_t tag, bool activeOnly) const;
    int32_t GetSubShaderQueue(int index) const;
    // The shader name of the dependency named `name`, null when none.
    const EngineString* FindDependency(const EngineString& name) const;
    ShaderPropertySheet* CopyDefaultProperties(MemLabelIdentifier label) const;

    SubShaderList subShaders;
    SubShaderList removedSubShaders;
    int32_t pathSubShader[kRenderPathCount] = {-1, -1, -1, -1, -1, -1};
    int32_t activeSubShader = 0;
    int32_t renderQueue = 2000;
    int32_t lod = -1;
    bool ignoreProjector = false;
    int32_t batchingMode = 0;
    bool hasPath023 = false;
    dynamic_array<int32_t> stateProperties{kMemDynamicArray};
    ShaderPropertySheet* defaultProperties = nullptr;
    EngineString name;
    EngineString customEditorName;
    EngineString fallbackName;
    DependencyList dependencies;
};
} // namespace ShaderLab
