/*
 * Turns a shader's sub-shaders into a form that can be drawn: it drops what the graphics device
 * cannot run, classifies the passes that remain and picks a sub-shader for each render path.
 * Removal has to come before analysis, because it parses the tags that give a pass its light mode,
 * and analysis fills the path masks that selection compares. Sub-shaders are held in order of
 * preference, with those of a fallback shader at the end, and the selected ones are stored as
 * indices into that list. Passes are reference counted and may be shared between shaders, while
 * sub-shaders belong to one.
 */
#include "Runtime/Shaders/RuntimeShader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"

namespace ShaderLab
{
namespace
{
// The render path is a bit number in the path masks; -1 marks a mode that belongs to no path.
struct RuntimeShaderLightMode
{
    const char* name;
    int renderPath;
};
// The position is the light mode's value, so the rows must follow the kLightMode constants. Names
// are in upper case because FindLightMode compares them with upper-cased text. A missing row would
// leave a null name for that comparison.
constexpr RuntimeShaderLightMode kRuntimeShaderLightModes[kLightModeCount] = {
    {"ALWAYS", -1},    {"VERTEX", 0},      {"VERTEXLM", 1},      {"VERTEXLMRGBM", 1},  {"FORWARDBASE", 2},
    {"FORWARDADD", 2}, {"PREPASSBASE", 3}, {"PREPASSFINAL", 3},  {"SHADOWCASTER", -1}, {"SHADOWCOLLECTOR", -1},
    {"DEFERRED", 4},   {"META", -1},       {"MOTIONVECTORS", 5},
};

struct RuntimeShaderQueue
{
    const char* name;
    int32_t queue;
};
// No name is the beginning of another, so the order of the rows does not affect the prefix search
// in ParseRenderQueue.
constexpr RuntimeShaderQueue kRuntimeShaderQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};

// The largest int admits a sub-shader of any LOD.
int32_t s_GlobalMaximumLOD = 0x7FFFFFFF;
// Separates the first start from later ones: while it is set, InitializeGlobalMaximumShaderLOD
// leaves the current limit alone.
bool s_GlobalMaximumLODInitialized = false;

// Changes just a to z, so the result does not depend on the locale and other bytes pass through
// unchanged.
EngineString UpperCaseAscii(std::string_view text)
{
    EngineString upper(text);
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Returns the ID of the tag's value, not its text, and -1 when the tag is absent. Callers compare
// that ID with tag constants or turn it into text with GetShaderTagName.
int32_t FindTag(const TagMap& tags, int32_t tag)
{
    const auto found = tags.find(tag);
    return found != tags.end() ? found->second : -1;
}

// Ignores case, and an absent tag matches no text.
bool TagValueIs(const TagMap& tags, int32_t tag, const char* text)
{
    const auto found = tags.find(tag);
    return found != tags.end() && StrICmp(GetShaderTagName(found->second).c_str(), text) == 0;
}

// Light mode and pass flags from the pass's tags.
void ParsePassTags(Pass& pass)
{
    // A pass without the tag stays ALWAYS, and so does one with an unknown mode, which also logs
    // an error.
    pass.lightMode = kLightModeAlways;
    const auto lightMode = pass.tags.find(kShaderTagLightMode);
    if (lightMode != pass.tags.end())
    {
        const EngineString text = GetShaderTagName(lightMode->second);
        const int index = FindLightMode(text);
        if (index >= 0)
            pass.lightMode = index;
        else
            ReportLogMessage(("Invalid lightMode: " + text).c_str(), 0, "", 0, kLogModeError, 0, 0, 0);
    }
    pass.passFlags = 0;
    const auto options = pass.tags.find(kShaderTagRequireOptions);
    // A substring search, so the option is found in any case and among other options in the same
    // tag.
    if (options != pass.tags.end() &&
        UpperCaseAscii(GetShaderTagName(options->second)).find("SOFTVEGETATION") != EngineString::npos)
        pass.passFlags |= kPassFlagSoftVegetation;
    const auto flags = pass.tags.find(kShaderTagPassFlags);
    if (flags != pass.tags.end() &&
        UpperCaseAscii(GetShaderTagName(flags->second)).find("ONLYDIRECTIONAL") != EngineString::npos)
        pass.passFlags |= kPassFlagOnlyDirectional;
}

// Tells whether the device can do one target's blending. Operations fall into ranges: 1 and 2
// subtract, 3 and 4 min and max, 5 to 20 logic, 21 to 35 advanced. Each range needs its own
// capability.
bool BlendTargetIsSupported(const BlendTargetDesc& target, const GraphicsCaps& caps)
{
    // Without separate alpha blending, colour and alpha must agree in both factors and in the
    // operation.
    if (!caps.hasSeparateAlphaBlend &&
        (target.srcBlend != target.srcBlendAlpha || target.destBlend != target.destBlendAlpha ||
         target.blendOp != target.blendOpAlpha))
        return false;
    const auto isSub = [](int op) { return op == 1 || op == 2; };
    const auto isMinMax = [](int op) { return op == 3 || op == 4; };
    const auto isAdvanced = [](int op) { return op >= 21 && op <= 35; };
    const int colour = target.blendOp;
    const int alpha = target.blendOpAlpha;
    if ((isSub(colour) || isSub(alpha)) && !caps.hasBlendSub)
        return false;
    if ((isMinMax(colour) || isMinMax(alpha)) && !caps.hasBlendMinMax)
        return false;
    if (colour >= 5 && colour <= 20 && !caps.hasBlendLogicOps)
        return false;
    // An advanced operation applies to colour and alpha together, so 21 with alpha 21 can pass
    // while 21 with alpha 0 is refused.
    if (isAdvanced(colour) && (!caps.hasBlendAdvanced || alpha != colour))
        return false;
    // The opposite mix: colour 0 with alpha 21 gets past the test above, because colour is not
    // advanced there.
    if (isAdvanced(alpha) && alpha != colour)
        return false;
    return true;
}

bool PassBlendIsSupported(const Pass& pass, const GraphicsCaps& caps)
{
    const PassState& state = pass.GetState();
    if (state.AreProgramsUnsupported())
        return false;
    const dynamic_array<StateObjectSet>& cache = state.GetStateCache();
    // With no cached state, or no blend state in it, there is nothing to object to. Just the first
    // cached set is examined.
    if (cache.empty() || cache[0].blend == nullptr)
        return true;
    const BlendStateDesc& blend = cache[0].blend->sourceState;
    const bool separate = (blend.flags & kBlendSeparateMRT) != 0;
    if (separate && !caps.hasSeparateMRTBlend)
        return false;
    // Unless the targets blend separately, entry 0 stands for them all and the others are not
    // looked at.
    const int targets = separate ? kMaxSupportedRenderTargets : 1;
    for (int i = 0; i < targets; ++i)
    {
        if (!BlendTargetIsSupported(blend.rt[i], caps))
            return false;
    }
    return true;
}

// Decides by pass type first: a use pass is never drawable, and a grab pass needs render textures
// but no programs. A remaining pass needs both a vertex and a fragment program before its blending
// is checked.
bool PassIsSupported(const Pass& pass, const char* shaderName, const GraphicsCaps& caps)
{
    switch (pass.GetType())
    {
    case kSerializedPassUse:
        return false;
    case kSerializedPassGrab:
        return caps.supportsRenderTextures > 0;
    default:
        break;
    }
    if (pass.GetState().GetProgram(kProgramKindVertex) == nullptr)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole("Unsupported: '%s' - Pass '%s' has no vertex shader\n", shaderName, pass.name.c_str());
        return false;
    }
    if (pass.GetState().GetProgram(kProgramKindFragment) == nullptr)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole("Unsupported: '%s' - Pass '%s' has no fragment shader\n", shaderName, pass.name.c_str());
        return false;
    }
    return PassBlendIsSupported(pass, caps);
}

// Deleting a sub-shader releases its pass references, so a pass shared with another shader lives
// on. Clearing the list keeps a second call from deleting again.
void DestroySubShaders(IntShader::SubShaderList& list)
{
    for (SubShader* subShader : list)
        VantoDelete(subShader, kMemShader);
    list.clear();
}

// A shader looked up while building `parsed`'s runtime form; null when missing.
Shader* FindRuntimeShaderByName(const EngineString& name, ShaderDependencyList& dependencies, bool baked)
{
    return Shader::FindShaderByName(name, dependencies, baked);
}
} // namespace

// Answers -1 for a value outside the table as well as for a mode without a path. Test for it
// before using the result as a shift count.
int GetLightModeRenderPath(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kRuntimeShaderLightModes[lightMode].renderPath : -1;
}

// Matches the whole text in any case: "ForwardBase" gives 4. Unknown text gives -1.
int FindLightMode(std::string_view text)
{
    const EngineString upper = UpperCaseAscii(text);
    for (int i = 0; i < kLightModeCount; ++i)
    {
        if (upper == kRuntimeShaderLightModes[i].name)
            return i;
    }
    return -1;
}

// Accepts a queue name, alone or followed by a signed offset: "Geometry" gives 2000, "Geometry+10"
// 2010 and "Transparent-1" 2999. On false the caller's queue is left as it was, and both callers
// below rely on that to keep their default.
bool ParseRenderQueue(std::string_view text, int32_t& queue)
{
    const EngineString upper = UpperCaseAscii(text);
    for (const RuntimeShaderQueue& named : kRuntimeShaderQueues)
    {
        if (!BeginsWith(upper, named.name))
            continue;
        const size_t length = std::char_traits<char>::length(named.name);
        if (upper.size() == length)
        {
            queue = named.queue;
            return true;
        }
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        errno = 0;
        const long offset = std::strtol(rest, &end, 10);
        // No digits were read, as in "GeometryX" or "Geometry + 10", where a space follows the
        // sign. Text after a valid number is not looked at.
        if (end == rest)
            continue;
        // The sum stays an int: offsets past its range saturate instead of wrapping.
        const long long sum = static_cast<long long>(named.queue) + offset;
        queue = static_cast<int32_t>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
        return true;
    }
    return false;
}

// Repeated calls do nothing, so a limit set by the game survives until
// ClearGlobalMaximumShaderLODMark is called.
void InitializeGlobalMaximumShaderLOD()
{
    if (s_GlobalMaximumLODInitialized)
        return;
    s_GlobalMaximumLOD = 0x7FFFFFFF;
    s_GlobalMaximumLODInitialized = true;
}

// Clears the mark alone; the old limit stays in force until the next initialization resets it.
void ClearGlobalMaximumShaderLODMark()
{
    s_GlobalMaximumLODInitialized = false;
}

int32_t GetGlobalMaximumShaderLOD()
{
    return s_GlobalMaximumLOD;
}

// Just stores the limit. A shader already analysed keeps its selection until AnalyzeAndSelect runs
// for it again.
void SetGlobalMaximumShaderLOD(int32_t lod)
{
    s_GlobalMaximumLOD = lod;
}

// --- SubShader ---

SubShader::SubShader(const SubShader& other)
    : passes(other.passes), passCount(other.passCount), tags(other.tags), lod(other.lod),
      castsShadows(other.castsShadows), shadowCasterPass(other.shadowCasterPass)
{
    // The copy shares the passes, so it takes a reference of its own for each, to match the
    // release in the destructor. The path mask, forward flags and queue are not copied; Analyze
    // works them out for the new owner.
    for (Pass* pass : passes)
        pass->AddRef();
}

SubShader::~SubShader()
{
    for (Pass* pass : passes)
        pass->Release();
}

// Takes over the caller's reference without adding one. passCount mirrors the size of the list and
// must change with it.
void SubShader::AddPass(Pass* pass)
{
    passes.push_back(pass);
    passCount = static_cast<int>(passes.size());
}

// The index must be valid. Later passes move down by one, so a caller that walks the list must not
// advance after a removal, and stored pass indices become stale.
void SubShader::RemovePassAt(int index)
{
    passes[index]->Release();
    passes.erase(passes.begin() + index);
    passCount = static_cast<int>(passes.size());
}

// Appends to out without clearing it, and adds a reference to each match that the caller has to
// release.
void SubShader::CollectPassesByName(const EngineString& name, std::vector<Pass*>& out) const
{
    for (int i = 0; i < passCount; ++i)
    {
        if (passes[i]->name == name)
        {
            passes[i]->AddRef();
            out.push_back(passes[i]);
        }
    }
}

// Reads the tag itself and not lightMode, so it works before ParsePassTags has run. The first
// match counts, and -1 means there is none.
int SubShader::FindShadowCasterPass() const
{
    for (int i = 0; i < passCount; ++i)
    {
        if (TagValueIs(passes[i]->tags, kShaderTagLightMode, "SHADOWCASTER"))
            return i;
    }
    return -1;
}

int32_t SubShader::GetTag(int32_t tag) const
{
    return FindTag(tags, tag);
}

// Removes the passes the device cannot run and tells whether the sub-shader is still worth
// keeping. A false result can leave passes already removed, so the sub-shader should then be
// dropped. One that had no passes to begin with is also refused.
bool SubShader::RemoveUnsupportedPasses(const char* shaderName, const GraphicsCaps& caps)
{
    if (passCount > 0)
    {
        uint32_t removedModes = 0;
        uint32_t removedPaths = 0;
        bool removedAny = false;
        for (int i = 0; i < passCount;)
        {
            Pass& pass = *passes[i];
            // Must come first, since lightMode is what the removal masks below are built from.
            ParsePassTags(pass);
            if (PassIsSupported(pass, shaderName, caps))
            {
                ++i;
                continue;
            }
            // A pass without a light mode, or with one of the vertex modes, is essential: losing
            // it rejects the whole sub-shader at once, without the warning at the end.
            const int32_t lightModeValue = FindTag(pass.tags, kShaderTagLightMode);
            if (lightModeValue == -1 ||
                (lightModeValue >= kShaderTagVertex && lightModeValue <= kShaderTagVertexLMRGBM))
                return false;
            removedModes |= 1u << pass.lightMode;
            // The mask test keeps -1, the path of a mode such as SHADOWCASTER, from being used as
            // a shift count.
            if ((kLightModesWithRenderPath >> pass.lightMode) & 1)
                removedPaths |= 1u << GetLightModeRenderPath(pass.lightMode);
            RemovePassAt(i);
            removedAny = true;
        }
        if (removedAny)
        {
            // A render path with missing passes would draw incompletely, so its other passes go
            // too. Losing FORWARDADD sets path bit 2, which also removes FORWARDBASE. A mode
            // without a path takes along just passes of the same mode.
            for (int i = 0; i < passCount;)
            {
                const int mode = passes[i]->lightMode;
                const int path = GetLightModeRenderPath(mode);
                if (((removedModes >> mode) & 1) || (path >= 0 && ((removedPaths >> path) & 1)))
                    RemovePassAt(i);
                else
                    ++i;
            }
            // Removals shift indices, so a known shadow caster is searched again. A value of -1 is
            // left for Analyze.
            if (shadowCasterPass >= 0)
                shadowCasterPass = FindShadowCasterPass();
        }
        if (passCount > 0)
            return true;
    }
    PrintfConsole("WARNING: Shader ");
    PrintfConsole("Unsupported: '%s' - All passes removed\n", shaderName);
    return false;
}

// Derives the sub-shader's flags from its passes and tags. The passes must have been through
// RemoveUnsupportedPasses, which sets lightMode and passFlags.
void SubShader::Analyze(const char* shaderName, int32_t instanceID)
{
    // This runs again after a LOD change, so results that are gathered by or-ing start from
    // nothing.
    pathMask = 0;
    hasForwardAdd = false;
    forwardBaseOnlyDirectional = false;
    forwardAddShadows = false;
    hasPath023 = false;
    bool hasAlwaysPass = false;
    for (int i = 0; i < passCount; ++i)
    {
        const Pass& pass = *passes[i];
        // A FORWARDBASE pass sets bit 2, so alone it gives a mask of 0b100.
        if ((kLightModesWithRenderPath >> pass.lightMode) & 1)
            pathMask |= 1u << GetLightModeRenderPath(pass.lightMode);
        hasAlwaysPass |= pass.lightMode == kLightModeAlways;
        if (pass.lightMode == kLightModeForwardBase && (pass.passFlags & kPassFlagOnlyDirectional) != 0)
            forwardBaseOnlyDirectional = true;
        if (pass.lightMode == kLightModeForwardAdd)
        {
            hasForwardAdd = true;
            // The tag is enough on its own; otherwise the programs are searched until one has
            // shadow variants.
            bool shadows = pass.tags.count(kShaderTagShadowSupport) != 0;
            for (int kind = 0; kind < kProgramKindCount && !shadows; ++kind)
            {
                const Program* program = pass.GetState().GetProgram(kind);
                shadows = program != nullptr && program->HasShadowVariants();
            }
            forwardAddShadows |= shadows;
        }
    }
    // Passes that are always drawn name no path, so such a sub-shader is offered to paths 0 and 2
    // (5 is 0b101).
    if (pathMask == 0 && hasAlwaysPass)
        pathMask = 5;
    // Bits 0, 2 and 3: a sub-shader with just path 1, 4 or 5 does not count.
    hasPath023 = (pathMask & 0b1101) != 0;
    shadowCasterPass = FindShadowCasterPass();
    // The tag can only switch shadows off. Nothing here switches them on again.
    if (FindTag(tags, kShaderTagForceNoShadowCasting) == kShaderTagTrue)
        castsShadows = false;
    // -1 means no queue of its own. It survives both a missing tag and an undefined queue name,
    // and GetSubShaderQueue then uses the shader's queue.
    renderQueue = -1;
    const int32_t queue = FindTag(tags, kShaderTagQueue);
    if (queue != -1 && !ParseRenderQueue(GetShaderTagName(queue), renderQueue))
    {
        const EngineString message =
            Format("Shader %s uses undefined Queue: '%s'", shaderName != nullptr ? shaderName : "Unknown",
                   GetShaderTagName(queue).c_str());
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, instanceID, 0, 0);
    }
}

// --- IntShader ---

IntShader::IntShader() = default;

// Sub-shaders set aside by RemoveUnsupportedSubShaders are still owned here, so both lists are
// destroyed.
IntShader::~IntShader()
{
    if (defaultProperties != nullptr)
        defaultProperties->Release();
    DestroySubShaders(removedSubShaders);
    DestroySubShaders(subShaders);
}

// Appends copies of the fallback's sub-shaders behind the shader's own, so at equal fitness the
// own ones win. Run it before CheckDependencies, or the appended ones miss its filtering and state
// property collection. A missing fallback is logged and leaves the list as it is.
void IntShader::SetFallback(const SerializedShader& parsed, ShaderDependencyList& dependencies, bool baked)
{
    if (fallbackName.empty())
        return;
    Shader* fallback = FindRuntimeShaderByName(fallbackName, dependencies, baked);
    if (fallback == nullptr)
    {
        PrintfConsole("Shader '%s': fallback shader '%s' not found\n", parsed.m_Name.c_str(), fallbackName.c_str());
        return;
    }
    const IntShader* form = fallback->GetIntShader();
    if (form == nullptr)
    {
        PrintfConsole("Shader '%s': failed to set fallback shader '%s'\n", parsed.m_Name.c_str(), fallbackName.c_str());
        return;
    }
    subShaders.reserve(subShaders.size() + form->subShaders.size());
    // Copies are needed because each shader deletes its own sub-shaders; the passes inside remain
    // shared.
    for (const SubShader* subShader : form->subShaders)
        subShaders.push_back(VANTO_NEW(SubShader, kMemShader)(*subShader));
}

void IntShader::CheckDependencies(const SerializedShader& parsed, ShaderDependencyList& dependencies, bool baked)
{
    // The parameter hides the member of the same name, hence this->. A missing dependency is just
    // logged and does not stop the shader.
    for (const auto& [dependencyName, shaderName] : this->dependencies)
    {
        if (FindRuntimeShaderByName(shaderName, dependencies, baked) == nullptr)
            PrintfConsole("Shader '%s': dependency '%s' shader '%s' not found\n", parsed.m_Name.c_str(),
                          dependencyName.c_str(), shaderName.c_str());
    }
    // Done before the properties are collected, so that passes about to be dropped contribute
    // none. Here the rejected sub-shaders are deleted for good.
    RemoveUnsupportedSubShaders(true);
    // Collection needs a sheet to write to, even for a shader that came without default
    // properties.
    if (defaultProperties == nullptr)
        defaultProperties = VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    for (SubShader* subShader : subShaders)
    {
        for (int i = 0; i < subShader->passCount; ++i)
            subShader->passes[i]->GetState().CollectStateProperties(*defaultProperties, stateProperties);
    }
}

// Splits the list into kept and rejected sub-shaders. With destroy false the rejected ones move to
// removedSubShaders and live as long as the shader. Indices chosen earlier no longer fit the new
// list, so AnalyzeAndSelect has to follow.
void IntShader::RemoveUnsupportedSubShaders(bool destroy)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    SubShaderList kept;
    SubShaderList removed;
    for (size_t i = subShaders.size(); i-- > 0;)
    {
        if (subShaders[i]->RemoveUnsupportedPasses(name.c_str(), caps))
            kept.push_back(subShaders[i]);
        else
            removed.push_back(subShaders[i]);
    }
    // The walk above went from last to first; reversing restores the order, which selection treats
    // as preference.
    std::reverse(kept.begin(), kept.end());
    std::reverse(removed.begin(), removed.end());
    subShaders = std::move(kept);
    if (destroy)
        DestroySubShaders(removed);
    else
        removedSubShaders.insert(removedSubShaders.end(), removed.begin(), removed.end());
}

// Analyses each sub-shader, then picks the first suitable one for every render path and an active
// one that supplies the shader-wide settings. It can be repeated, as SetLOD does.
void IntShader::AnalyzeAndSelect(const Shader* shader)
{
    const char* shaderName = shader != nullptr ? shader->GetName() : nullptr;
    const int32_t instanceID = shader != nullptr ? shader->GetInstanceID() : 0;
    hasPath023 = false;
    for (SubShader* subShader : subShaders)
    {
        subShader->Analyze(shaderName, instanceID);
        hasPath023 |= subShader->hasPath023;
    }

    // A shader LOD of -1 means it has none of its own and follows the global limit.
    const int32_t limit = lod != -1 ? lod : GetGlobalMaximumShaderLOD();
    const auto eligible = [limit](const SubShader& s) { return s.passCount >= 1 && s.lod <= limit; };
    activeSubShader = -1;
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        pathSubShader[path] = -1;
        for (size_t i = 0; i < subShaders.size(); ++i)
        {
            if (!eligible(*subShaders[i]))
                continue;
            // Set during the first path's scan, before any break, so it is the first eligible
            // sub-shader whatever paths that one serves.
            if (activeSubShader < 0)
                activeSubShader = static_cast<int32_t>(i);
            if ((subShaders[i]->pathMask >> path) & 1)
            {
                pathSubShader[path] = static_cast<int32_t>(i);
                break;
            }
        }
        // A more preferred sub-shader that serves a lower path beats a later one made for this
        // path. If sub-shader 0 serves path 0 and sub-shader 1 serves path 4, path 4 is reset to
        // -1. When one sub-shader serves both, neither index is smaller and the path stays.
        if (path >= 2 && pathSubShader[path] != -1)
        {
            for (int earlier = 0; earlier < path; ++earlier)
            {
                if (pathSubShader[earlier] != -1 && pathSubShader[earlier] < pathSubShader[path])
                {
                    pathSubShader[path] = -1;
                    break;
                }
            }
        }
    }
    // With nothing eligible the first sub-shader still supplies the tags. The index is 0 even for
    // an empty list, so readers must check the size.
    if (activeSubShader < 0)
        activeSubShader = 0;

    // Defaults are set before the early return, so a shader without sub-shaders has defined
    // values. An undefined queue name also leaves 2000.
    renderQueue = 2000;
    ignoreProjector = false;
    batchingMode = 0;
    if (subShaders.empty())
        return;
    const SubShader& active = *subShaders[activeSubShader];
    const int32_t queue = active.GetTag(kShaderTagQueue);
    if (queue != -1 && !ParseRenderQueue(GetShaderTagName(queue), renderQueue))
    {
        const EngineString message =
            Format("Shader %s uses undefined Queue: '%s'", shaderName != nullptr ? shaderName : "Unknown",
                   GetShaderTagName(queue).c_str());
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, instanceID, 0, 0);
    }
    ignoreProjector = active.GetTag(kShaderTagIgnoreProjector) == kShaderTagTrue;
    // Looked up here, not kept: the tag table is rebuilt when the shader module starts again.
    const int32_t batching = active.GetTag(GetShaderTagID("DisableBatching"));
    // Gives 1 for "True", 2 for "LodFading" and leaves 0 for another value or no tag.
    if (batching == kShaderTagTrue)
        batchingMode = 1;
    else if (batching != -1 && batching == GetShaderTagID("LodFading"))
        batchingMode = 2;
}

void IntShader::SetLOD(const Shader* shader, int32_t value)
{
    // An unchanged value skips the work, so passing the same LOD again does not pick up a new
    // global limit. Passing -1 returns the shader to that limit.
    if (value == lod)
        return;
    lod = value;
    AnalyzeAndSelect(shader);
}

// Without activeOnly the first sub-shader that has the tag answers, even if it was not selected or
// exceeds the LOD limit.
int32_t IntShader::GetTag(int32_t tag, bool activeOnly) const
{
    if (activeOnly)
    {
        // An active index of 0 does not prove that a sub-shader exists, so the size is checked as
        // well.
        if (activeSubShader < 0 || static_cast<size_t>(activeSubShader) >= subShaders.size())
            return -1;
        return subShaders[activeSubShader]->GetTag(tag);
    }
    for (const SubShader* subShader : subShaders)
    {
        const int32_t value = subShader->GetTag(tag);
        if (value != -1)
            return value;
    }
    return -1;
}

// The index is not checked. A sub-shader without its own queue inherits the one chosen from the
// active sub-shader.
int32_t IntShader::GetSubShaderQueue(int index) const
{
    const int32_t queue = subShaders[index]->renderQueue;
    return queue != -1 ? queue : renderQueue;
}

// Compares names exactly, including case. The pointer refers into the member list, so it is valid
// just while that list is unchanged; null means no such dependency.
const EngineString* IntShader::FindDependency(const EngineString& dependencyName) const
{
    for (const auto& [from, to] : dependencies)
    {
        if (from == dependencyName)
            return &to;
    }
    return nullptr;
}

// Gives the caller a new sheet in either case, an empty one when the shader has no defaults, so
// the result can be changed without touching the shader's own.
ShaderPropertySheet* IntShader::CopyDefaultProperties(MemLabelIdentifier label) const
{
    return defaultProperties != nullptr ? VANTO_NEW(ShaderPropertySheet, label)(label, *defaultProperties)
                                        : VANTO_NEW(ShaderPropertySheet, label)(label);
}
} // namespace ShaderLab
