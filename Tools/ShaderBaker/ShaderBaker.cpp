/*
 * Turns a JSON description and its shader text into a SerializedShader and the program blobs its
 * variants point to. ReadDescription splits the text at its second `#version`, reads the names a
 * state may be bound to, then walks the sub-shaders; ReadNormalPass appends a vertex and a
 * fragment entry per variant to the shared BakerContext. The stored variants refer to those
 * entries by position, so the lists of all platforms must grow in step. The first error is kept in
 * the context and passed up as false. BakeShader and BakeShaderParsedForm differ in what they make
 * of the filled context.
 */
#include "Tools/ShaderBaker/ShaderBaker.h"

#include <algorithm>
#include <map>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tools/ShaderBaker/MetalProgramEntry.h"
#include "Tools/ShaderBaker/ProgramBlobWriter.h"
#include "Tools/ShaderBaker/ShaderAssetWriter.h"

namespace
{
// The OpenGL ES platforms and the program type each one's entries carry.
struct BakerPlatform
{
    uint32_t platform;
    uint32_t programType;
};
// The position here is also the index into BakerContext::entries, and BakeShaderParsedForm takes
// entries[1] as platform 9, so the order can't change on its own.
constexpr BakerPlatform kBakerPlatforms[] = {{5, 5}, {9, 4}};
constexpr uint32_t kBakerES3Platform = 9;
// The phone GPU API's platform: written when the shader has a text in its shading language.
constexpr uint32_t kMetalPlatform = 14;
constexpr const char* kBakerInstancingKeyword = "INSTANCING_ON";

// The state of one bake, passed by reference through the readers. Its text members are views into
// the caller's strings, so it must not outlive the call that made it.
struct BakerContext
{
    // Used by Fail to prefix messages; still empty while the description is being parsed and its
    // name checked.
    std::string shaderName;
    std::string_view glsl;
    // The text's second `#version` section, empty for none: the instanced form, or with "es3Text" the ES 3
    // platform's text of every variant (the first section then serves ES 2 alone).
    std::string_view instancedGlsl;
    bool es3Text = false;
    std::string_view gpu;                  // the phone GPU API's text, empty for none
    std::set<std::string> floatProperties; // what a state value may be bound to
    // Entries per platform, in blob index order.
    std::vector<std::vector<uint8_t>> entries[std::size(kBakerPlatforms)];
    std::vector<std::vector<uint8_t>> metalEntries; // the same indices
    std::string error;

    // Returns false so that a reader can record the message and leave in one statement.
    bool Fail(const std::string& message)
    {
        error = "shader '" + shaderName + "': " + message;
        return false;
    }
};

// A missing "tags" member is no error and leaves the map as it was. Names and values are both
// stored as tag IDs rather than as text.
bool ReadTags(const rapidjson::Value& owner, SerializedTagMap& tags, BakerContext& context)
{
    if (!owner.HasMember("tags"))
        return true;
    const rapidjson::Value& value = owner["tags"];
    if (!value.IsObject())
        return context.Fail("\"tags\" is not an object");
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
    {
        if (!it->value.IsString())
            return context.Fail(std::string("tag \"") + it->name.GetString() + "\" has no text value");
        tags.tags[GetShaderTagID(it->name.GetString())] = GetShaderTagID(it->value.GetString());
    }
    return true;
}

// Optional members of the wrong type are refused, not defaulted: a typo must not bake a shader that silently
// differs from its description.
bool ReadOptionalInt(const rapidjson::Value& owner, const char* key, int& out, BakerContext& context)
{
    if (!owner.HasMember(key))
        return true;
    // IsInt also refuses numbers written with a fraction, such as 2.0, and those outside the
    // 32-bit signed range.
    if (!owner[key].IsInt())
        return context.Fail(std::string("\"") + key + "\" is not a whole number");
    out = owner[key].GetInt();
    return true;
}

// When the member is absent `out` is left alone, so the value the caller put there is the default.
// Numbers such as 0 and 1 are refused.
bool ReadOptionalBool(const rapidjson::Value& owner, const char* key, bool& out, BakerContext& context)
{
    if (!owner.HasMember(key))
        return true;
    if (!owner[key].IsBool())
        return context.Fail(std::string("\"") + key + "\" is neither true nor false");
    out = owner[key].GetBool();
    return true;
}

bool ReadOptionalText(const rapidjson::Value& owner, const char* key, std::string& out, BakerContext& context)
{
    if (!owner.HasMember(key))
        return true;
    if (!owner[key].IsString())
        return context.Fail(std::string("\"") + key + "\" is not a text");
    out = owner[key].GetString();
    return true;
}

// Appends to `out` without clearing it. After a failure the items before the bad one remain there,
// so callers give up on false.
bool ReadStrings(const rapidjson::Value& value, std::vector<std::string>& out, const char* what, BakerContext& context)
{
    if (!value.IsArray())
        return context.Fail(std::string("\"") + what + "\" is not a list of texts");
    for (const rapidjson::Value& item : value.GetArray())
    {
        if (!item.IsString())
            return context.Fail(std::string("\"") + what + "\" is not a list of texts");
        out.emplace_back(item.GetString());
    }
    return true;
}

// A state value is either a constant or a property to look up. `"cull": 2` gives the value 2 and
// an empty name; `"cull": "_Cull"` gives the value 0 and that name, provided "_Cull" is already in
// floatProperties. This is why properties and globals are read before any pass.
bool ReadStateValue(const rapidjson::Value& value, const char* what, SerializedShaderFloatValue& out,
                    BakerContext& context)
{
    if (value.IsNumber())
    {
        out.val = static_cast<float>(value.GetDouble());
        out.name = FastPropertyName();
        return true;
    }
    if (!value.IsString())
        return context.Fail(std::string("state \"") + what + "\" is neither a number nor a property name");
    if (context.floatProperties.count(value.GetString()) == 0)
        return context.Fail(std::string("state \"") + what + "\" is bound to the undeclared property '" +
                            value.GetString() + "'");
    out.val = 0.0f;
    out.name = FastPropertyName(value.GetString());
    return true;
}

// Reads a two-element list into two values, each of which may be a constant or a property name on
// its own. A missing key leaves both targets at their defaults.
bool ReadStatePair(const rapidjson::Value& state, const char* key, SerializedShaderFloatValue& first,
                   SerializedShaderFloatValue& second, BakerContext& context)
{
    if (!state.HasMember(key))
        return true;
    const rapidjson::Value& value = state[key];
    if (!value.IsArray() || value.Size() != 2)
        return context.Fail(std::string("state \"") + key + "\" is not a pair");
    return ReadStateValue(value[0], key, first, context) && ReadStateValue(value[1], key, second, context);
}

// The stencil a pass without its own leaves alone: compare always, masks 255, the operations 0 ("keep"). The
// runtime recognises exactly these as no stencil; the stored record's zeros would switch the test on.
void SetDefaultStencil(SerializedShaderState& state)
{
    for (SerializedStencilOp* op : {&state.stencilOp, &state.stencilOpFront, &state.stencilOpBack})
    {
        *op = SerializedStencilOp();
        op->comp = SerializedShaderFloatValue(float(kFuncAlways));
    }
    state.stencilReadMask = SerializedShaderFloatValue(255.0f);
    state.stencilWriteMask = SerializedShaderFloatValue(255.0f);
}

bool ReadState(const rapidjson::Value& pass, SerializedShaderState& state, BakerContext& context)
{
    // Comes before the early return, so a pass with no "state" gets the neutral stencil too;
    // members read further down overwrite it one by one.
    SetDefaultStencil(state);
    if (!pass.HasMember("state"))
        return true;
    const rapidjson::Value& value = pass["state"];
    if (!value.IsObject())
        return context.Fail("\"state\" is not an object");
    // Only the first target's blend state is filled from the description; the other elements keep
    // what their constructor gave them.
    SerializedShaderRTBlendState& blend = state.rtBlend[0];
    const std::pair<const char*, SerializedShaderFloatValue*> singles[] = {
        {"zTest", &state.zTest},
        {"zWrite", &state.zWrite},
        {"cull", &state.culling},
        {"alphaToMask", &state.alphaToMask},
        {"colorMask", &blend.colMask},
        {"blendOp", &blend.blendOp},
        {"blendOpAlpha", &blend.blendOpAlpha},
    };
    // Absent keys are skipped, which leaves the default of the SerializedShaderState in place.
    for (const auto& [key, target] : singles)
    {
        if (value.HasMember(key) && !ReadStateValue(value[key], key, *target, context))
            return false;
    }
    bool separateAlpha = value.HasMember("blendAlpha");
    if (!ReadStatePair(value, "blend", blend.srcBlend, blend.destBlend, context) ||
        !ReadStatePair(value, "blendAlpha", blend.srcBlendAlpha, blend.destBlendAlpha, context) ||
        !ReadStatePair(value, "offset", state.offsetFactor, state.offsetUnits, context))
        return false;
    // Without a "blendAlpha" the alpha factors follow the colour ones, so `"blend": [1, 0]` alone
    // sets the source factors to 1 and the destination factors to 0 for both. A factor bound to a
    // property is copied with its binding. The copy has to come after the pairs are read.
    if (!separateAlpha && value.HasMember("blend"))
    {
        blend.srcBlendAlpha = blend.srcBlend;
        blend.destBlendAlpha = blend.destBlend;
    }
    if (value.HasMember("stencil"))
    {
        const rapidjson::Value& stencil = value["stencil"];
        if (!stencil.IsObject())
            return context.Fail("\"stencil\" is not an object");
        // The operations here go to the common stencilOp; the front and back ones stay as
        // SetDefaultStencil left them.
        const std::pair<const char*, SerializedShaderFloatValue*> stencilValues[] = {
            {"ref", &state.stencilRef},
            {"readMask", &state.stencilReadMask},
            {"writeMask", &state.stencilWriteMask},
            {"comp", &state.stencilOp.comp},
            {"pass", &state.stencilOp.pass},
            {"fail", &state.stencilOp.fail},
            {"zFail", &state.stencilOp.zFail},
        };
        for (const auto& [key, target] : stencilValues)
        {
            if (stencil.HasMember(key) && !ReadStateValue(stencil[key], key, *target, context))
                return false;
        }
    }
    return true;
}

// The text with `#define NAME` lines after its `#version` line.
std::string DefineVariant(std::string_view glsl, const std::vector<std::string>& defines)
{
    // GLSL wants `#version` ahead of everything but comments and blank space, so the defines can't
    // go at the very top. "#version 100\nvoid main..." with the define FOG becomes "#version
    // 100\n#define FOG 1\nvoid main...".
    const size_t version = glsl.find("#version");
    const size_t lineEnd = glsl.find('\n', version);
    // The cut falls just after the line break. If the version line is the last one and has no
    // break, the whole text comes first and a break is added, so the first define doesn't run into
    // the version line.
    const size_t split = lineEnd == std::string_view::npos ? glsl.size() : lineEnd + 1;
    std::string text(glsl.substr(0, split));
    if (lineEnd == std::string_view::npos)
        text += '\n';
    for (const std::string& define : defines)
        text += "#define " + define + " 1\n";
    text.append(glsl.substr(split));
    return text;
}

// Makes the parsed form's record of one stage of one variant. The blob index serves every platform
// alike, and the keywords are entered in the shared keyword map, so equal names give the same
// keyword across passes.
SerializedSubProgram MakeStoredVariant(uint32_t blobIndex, int tier, const std::vector<std::string>& keywords)
{
    SerializedSubProgram stored;
    stored.m_BlobIndex = blobIndex;
    stored.m_ShaderHardwareTier = tier;
    stored.m_GpuProgramType = 0; // each platform's entry carries its own type
    for (const std::string& keyword : keywords)
        stored.m_KeywordSet.Enable(GetShaderKeywordMap().Create(keyword));
    return stored;
}

// Reads a pass with programs: first its state and options, then its list of keyword variants, and
// last the blob entries and stored records of each variant. The checks on the text's second
// section come before any entry is written.
bool ReadNormalPass(const rapidjson::Value& value, SerializedPass& pass, BakerContext& context)
{
    pass.m_Type = kSerializedPassNormal;
    if (value.HasMember("name"))
    {
        if (!value["name"].IsString())
            return context.Fail("a pass name is not a text");
        pass.m_State.m_Name = value["name"].GetString();
        pass.m_Name = pass.m_State.m_Name;
    }
    if (!ReadTags(value, pass.m_State.m_Tags, context) || !ReadState(value, pass.m_State, context))
        return false;
    // Read through a local bool because ReadOptionalBool needs a bool reference; a pass that says
    // nothing gets no lighting.
    bool lighting = false;
    if (!ReadOptionalBool(value, "lighting", lighting, context))
        return false;
    pass.m_State.lighting = lighting;
    std::vector<std::string> defines;
    if (value.HasMember("defines") && !ReadStrings(value["defines"], defines, "defines", context))
        return false;
    std::vector<std::vector<std::string>> variants;
    if (value.HasMember("variants"))
    {
        if (!value["variants"].IsArray())
            return context.Fail("\"variants\" is not a list");
        for (const rapidjson::Value& keywords : value["variants"].GetArray())
        {
            if (!ReadStrings(keywords, variants.emplace_back(), "variants", context))
                return false;
        }
    }
    // A missing or empty list still means one variant, with no keywords; otherwise the pass would
    // have no program at all.
    if (variants.empty())
        variants.emplace_back();
    int tier = kShaderHardwareTierAny;
    if (!ReadOptionalInt(value, "tier", tier, context))
        return false;

    bool instancing = false;
    if (!ReadOptionalBool(value, "instancing", instancing, context))
        return false;
    // With es3Text the second section is the ES 3 text of every variant, so it can't be the
    // instanced form as well.
    if (instancing && (context.instancedGlsl.empty() || context.es3Text))
        return context.Fail("an instancing pass needs the text's instanced section");
    // A pass needing ES 3 (several colour targets) takes the text's second section on the ES 3 platform.
    bool es3Pass = context.es3Text;
    if (!ReadOptionalBool(value, "es3", es3Pass, context))
        return false;
    // A pass can ask for the ES 3 text by itself, but its `"es3": false` can't opt out once the
    // whole shader is set to es3Text.
    es3Pass = es3Pass || context.es3Text;
    if (es3Pass && (context.instancedGlsl.empty() || instancing))
        return context.Fail("an ES 3 pass needs the text's second section and no instancing");
    // Every keyword variant gets an instanced twin under its keywords plus the instancing keyword, so a keyworded
    // material still finds the instanced form that matches its keywords.
    const size_t plainVariants = variants.size();
    // The count is fixed before twins are added, which ends the loop and later tells plain
    // variants from twins. The variants {} and {FOG} become {}, {FOG}, {INSTANCING_ON} and {FOG,
    // INSTANCING_ON}, with plainVariants at 2.
    if (instancing)
    {
        for (size_t v = 0; v < plainVariants; ++v)
        {
            // A copy, not a reference: push_back can move the vector's storage and leave a
            // reference into it dangling.
            std::vector<std::string> twin = variants[v];
            twin.push_back(kBakerInstancingKeyword);
            variants.push_back(std::move(twin));
        }
        pass.m_HasInstancingVariant = true;
    }

    // Bits 1 and 2 stand for the elements 1 (vertex) and 2 (fragment) of m_Programs, the two
    // filled at the end of the loop.
    pass.m_Programs.m_ProgramMask = 0b110;
    for (size_t v = 0; v < variants.size(); ++v)
    {
        const std::vector<std::string>& keywords = variants[v];
        // The pass's defines and the variant's keywords are both defined in the text, but only the
        // keywords are stored for choosing a variant. A define is therefore on in every variant of
        // the pass.
        std::vector<std::string> all = defines;
        all.insert(all.end(), keywords.begin(), keywords.end());
        // Indices from plainVariants on are the instanced twins, which take their code from the
        // second section.
        const std::string text = DefineVariant(v < plainVariants ? context.glsl : context.instancedGlsl, all);
        const std::string es3 = es3Pass ? DefineVariant(context.instancedGlsl, all) : std::string();
        // Read before this variant's entries are pushed, so it is the vertex entry's index and the
        // fragment's is one more. The entries run on across passes: if the first pass has two
        // variants it takes 0 to 3, and the next pass starts at 4. Taking it from platform 0 is
        // enough, since each platform gets two entries per variant.
        const uint32_t vertexIndex = static_cast<uint32_t>(context.entries[0].size());
        for (size_t p = 0; p < std::size(kBakerPlatforms); ++p)
        {
            // Only the ES 3 platform swaps in the second section; the other one keeps the first
            // even in an ES 3 pass.
            const std::string& code = es3Pass && kBakerPlatforms[p].platform == kBakerES3Platform ? es3 : text;
            BlobSubProgramDesc vertex;
            vertex.gpuProgramType = kBakerPlatforms[p].programType;
            vertex.keywords = keywords;
            vertex.code.assign(code.begin(), code.end());
            // Its code stays empty, because the vertex entry carries the whole text for both
            // stages. The entry is still written so that the fragment has its own index,
            // vertexIndex + 1.
            BlobSubProgramDesc fragment;
            fragment.gpuProgramType = kBakerPlatforms[p].programType;
            fragment.keywords = keywords;
            context.entries[p].push_back(WriteBlobSubProgramEntry(vertex));
            context.entries[p].push_back(WriteBlobSubProgramEntry(fragment));
        }
        // Pushes the same two entries per variant in the same order as above, so the stored blob
        // indices fit this platform too. Here each stage has its own code and parameter tables.
        if (!context.gpu.empty())
        {
            MetalStageEntries metal;
            std::string error;
            if (!MakeMetalStageEntries(context.glsl, context.gpu, all, keywords, metal, error))
                return context.Fail(error);
            context.metalEntries.push_back(WriteBlobSubProgramEntry(metal.vertex));
            context.metalEntries.push_back(WriteBlobSubProgramEntry(metal.fragment));
        }
        // One stored record per stage serves all platforms, which is why the index must not depend
        // on the platform.
        pass.m_Programs.m_Programs[1].m_SubPrograms.push_back(MakeStoredVariant(vertexIndex, tier, keywords));
        pass.m_Programs.m_Programs[2].m_SubPrograms.push_back(MakeStoredVariant(vertexIndex + 1, tier, keywords));
    }
    return true;
}

// Sorts a pass by its members: "use" is looked for first, then "grab", and whatever has neither is
// read as a normal pass. A pass with "use" takes nothing else from its object, so other members
// beside it have no effect.
bool ReadPass(const rapidjson::Value& value, SerializedPass& pass, BakerContext& context)
{
    if (!value.IsObject())
        return context.Fail("a pass is not an object");
    if (value.HasMember("use"))
    {
        if (!value["use"].IsString())
            return context.Fail("\"use\" is not a text");
        pass.m_Type = kSerializedPassUse;
        pass.m_UseName = value["use"].GetString();
        return true;
    }
    if (value.HasMember("grab"))
    {
        if (!value["grab"].IsString())
            return context.Fail("\"grab\" is not a text");
        pass.m_Type = kSerializedPassGrab;
        pass.m_TextureName = value["grab"].GetString();
        std::string name;
        if (!ReadOptionalText(value, "name", name, context))
            return false;
        // Without a "name" this is the empty text.
        pass.m_Name = name.c_str();
        return ReadTags(value, pass.m_Tags, context);
    }
    return ReadNormalPass(value, pass, context);
}

// Reads one material property. The type decides what "default" must be: a text for textures, one
// number for floats and ranges, four numbers for colours and vectors. With no default, the numeric
// values stay as constructed.
bool ReadProperty(const rapidjson::Value& value, SerializedProperty& property, BakerContext& context)
{
    if (!value.IsObject() || !value.HasMember("name") || !value["name"].IsString() || !value.HasMember("type") ||
        !value["type"].IsString())
        return context.Fail("a property needs a \"name\" and a \"type\"");
    property.m_Name = value["name"].GetString();
    std::string description;
    if (!ReadOptionalText(value, "description", description, context))
        return false;
    property.m_Description = description.c_str();
    const std::string type = value["type"].GetString();
    static const std::map<std::string, SerializedPropertyType> kTypes = {
        {"color", kSerializedPropertyColor},     {"vector", kSerializedPropertyVector},
        {"float", kSerializedPropertyFloat},     {"range", kSerializedPropertyRange},
        {"texture", kSerializedPropertyTexture},
    };
    const auto found = kTypes.find(type);
    if (found == kTypes.end())
        return context.Fail("property '" + std::string(property.m_Name.c_str()) + "' has the unknown type '" + type +
                            "'");
    property.m_Type = found->second;
    const rapidjson::Value* defaultValue = value.HasMember("default") ? &value["default"] : nullptr;
    if (property.m_Type == kSerializedPropertyTexture)
    {
        // The texture a property falls back to when the description gives no "default".
        std::string defaultName = "white";
        int dimension = kSerializedTexDim2D;
        if (!ReadOptionalText(value, "default", defaultName, context) ||
            !ReadOptionalInt(value, "dimension", dimension, context))
            return false;
        property.m_DefTexture.m_DefaultName = defaultName.c_str();
        property.m_DefTexture.m_TexDim = static_cast<SerializedTextureDimension>(dimension);
        return true;
    }
    if (property.m_Type == kSerializedPropertyFloat || property.m_Type == kSerializedPropertyRange)
    {
        // Only floats and ranges are entered, so binding a state value to a colour, vector or
        // texture property fails as undeclared.
        context.floatProperties.insert(property.m_Name.c_str());
        if (defaultValue != nullptr)
        {
            if (!defaultValue->IsNumber())
                return context.Fail("property '" + std::string(property.m_Name.c_str()) +
                                    "' has a default that is not a number");
            property.m_DefValue[0] = static_cast<float>(defaultValue->GetDouble());
        }
        return true;
    }
    if (defaultValue != nullptr)
    {
        const auto fourNumbers = [](const rapidjson::Value& list)
        {
            return list.IsArray() && list.Size() == 4 &&
                   std::all_of(list.Begin(), list.End(), [](const auto& v) { return v.IsNumber(); });
        };
        // The list must have exactly four numbers; a colour given as three is refused rather than
        // filled up.
        if (!fourNumbers(*defaultValue))
            return context.Fail("property '" + std::string(property.m_Name.c_str()) + "' needs four default values");
        for (rapidjson::SizeType i = 0; i < 4; ++i)
            property.m_DefValue[i] = static_cast<float>((*defaultValue)[i].GetDouble());
    }
    return true;
}

// Fills `parsed` and the context from the description, in an order that matters: the name first
// for the messages, the text's sections before the options that need them, and the bindable names
// before the sub-shaders. After a failure both can be partly filled, so the caller has to discard
// them.
bool ReadDescription(std::string_view description, std::string_view glsl, SerializedShader& parsed,
                     BakerContext& context)
{
    rapidjson::Document document;
    // The length is passed because a string_view need not end in a zero.
    document.Parse(description.data(), description.size());
    if (document.HasParseError())
        return context.Fail(std::string("invalid description: ") +
                            rapidjson::GetParseError_En(document.GetParseError()));
    if (!document.IsObject() || !document.HasMember("name") || !document["name"].IsString())
        return context.Fail("the description needs a \"name\"");
    context.shaderName = document["name"].GetString();
    const size_t version = glsl.find("#version");
    if (version == std::string_view::npos)
        return context.Fail("the text has no #version line");
    // Splits the text at the next line that begins with `#version`. For "#version 100\nA\n#version
    // 300 es\nB" the first section is "#version 100\nA\n" and the second starts at "#version 300
    // es". The + 1 leaves the line break with the first section. Any further `#version` line stays
    // inside the second.
    const size_t second = glsl.find("\n#version", version);
    context.glsl = glsl.substr(0, second == std::string_view::npos ? glsl.size() : second + 1);
    context.instancedGlsl = second == std::string_view::npos ? std::string_view() : glsl.substr(second + 1);
    parsed.m_Name = context.shaderName.c_str();
    std::string fallback;
    bool disableNoSubshadersMessage = false;
    if (!ReadOptionalText(document, "fallback", fallback, context) ||
        !ReadOptionalBool(document, "disableNoSubshadersMessage", disableNoSubshadersMessage, context))
        return false;
    if (!ReadOptionalBool(document, "es3Text", context.es3Text, context))
        return false;
    // Checked here once for the shader, before any pass is read; without the section the ES 3
    // platform would have no text.
    if (context.es3Text && context.instancedGlsl.empty())
        return context.Fail("\"es3Text\" needs the text's second section");
    parsed.m_FallbackName = fallback.c_str();
    parsed.m_DisableNoSubshadersMessage = disableNoSubshadersMessage;
    if (document.HasMember("dependencies"))
    {
        const rapidjson::Value& dependencies = document["dependencies"];
        if (!dependencies.IsObject())
            return context.Fail("\"dependencies\" is not an object");
        for (auto it = dependencies.MemberBegin(); it != dependencies.MemberEnd(); ++it)
        {
            if (!it->value.IsString())
                return context.Fail(std::string("dependency '") + it->name.GetString() + "' names no shader");
            parsed.m_Dependencies.push_back({it->name.GetString(), it->value.GetString()});
        }
    }
    // Names that states may be bound to although the shader doesn't declare them as properties.
    // They only widen the check in ReadStateValue and aren't stored in the parsed form.
    if (document.HasMember("globals"))
    {
        std::vector<std::string> globals;
        if (!ReadStrings(document["globals"], globals, "globals", context))
            return false;
        context.floatProperties.insert(globals.begin(), globals.end());
    }
    if (document.HasMember("properties"))
    {
        if (!document["properties"].IsArray())
            return context.Fail("\"properties\" is not a list");
        for (const rapidjson::Value& value : document["properties"].GetArray())
        {
            // The element is added first and filled in place, so the properties keep the order of
            // the description.
            if (!ReadProperty(value, parsed.m_PropInfo.m_Props.emplace_back(), context))
                return false;
        }
    }
    if (!document.HasMember("subShaders") || !document["subShaders"].IsArray())
        return context.Fail("the description needs \"subShaders\"");
    for (const rapidjson::Value& value : document["subShaders"].GetArray())
    {
        if (!value.IsObject() || !value.HasMember("passes") || !value["passes"].IsArray())
            return context.Fail("a sub-shader needs \"passes\"");
        SerializedSubShader& subShader = parsed.m_SubShaders.emplace_back();
        if (!ReadTags(value, subShader.m_Tags, context))
            return false;
        // The sub-shader's own initial LOD is the default when "lod" is absent.
        int lod = subShader.m_LOD;
        if (!ReadOptionalInt(value, "lod", lod, context))
            return false;
        subShader.m_LOD = lod;
        for (const rapidjson::Value& pass : value["passes"].GetArray())
        {
            // Passes are read in order, and that order also sets the positions of their entries in
            // the program blobs.
            if (!ReadPass(pass, subShader.m_Passes.emplace_back(), context))
                return false;
        }
    }
    return true;
}

} // namespace

// Gives the parsed form and the ES 3 platform's uncompressed blob without building a stored
// object. No phone GPU text is set in the context, so no entries are made for that platform.
bool BakeShaderParsedForm(std::string_view description, std::string_view glsl, SerializedShader& parsed,
                          std::vector<uint8_t>& platform9Blob, std::string& error)
{
    BakerContext context;
    if (!ReadDescription(description, glsl, parsed, context))
    {
        error = context.error;
        return false;
    }
    platform9Blob = WriteProgramBlob(context.entries[1]);
    return true;
}

// Bakes the complete stored Shader object: reads the description, makes one blob per platform,
// then resolves the shaders it names. `out` is written only once the description has been read
// without error.
bool BakeShader(std::string_view description, std::string_view glsl, BakedShader& out, std::string& error,
                std::string_view name, std::string_view gpu, const BakedShaderLocator& locate)
{
    BakerContext context;
    // Must be set before ReadDescription, since the passes write their phone GPU entries while
    // they are being read.
    context.gpu = gpu;
    SerializedShader parsed;
    if (!ReadDescription(description, glsl, parsed, context))
    {
        error = context.error;
        return false;
    }
    std::vector<ShaderPlatformEntryDesc> platforms;
    for (size_t p = 0; p < std::size(kBakerPlatforms); ++p)
        platforms.push_back({kBakerPlatforms[p].platform, WriteProgramBlob(context.entries[p])});
    if (!gpu.empty())
        platforms.push_back({kMetalPlatform, WriteProgramBlob(context.metalEntries)});
    // A given name replaces the description's, and only after reading, so error messages carry the
    // name in the description. The std::string supplies the closing zero that a view may lack.
    if (!name.empty())
        parsed.m_Name = std::string(name).c_str();
    out.name = parsed.m_Name.c_str();
    // Cleared because `out` may be reused. The list holds the dependencies in their order and then
    // the fallback; a shader named twice is listed twice.
    out.namedShaders.clear();
    for (const SerializedShaderDependency& dependency : parsed.m_Dependencies)
        out.namedShaders.emplace_back(dependency.to.c_str());
    if (!parsed.m_FallbackName.empty())
        out.namedShaders.emplace_back(parsed.m_FallbackName.c_str());
    std::vector<ShaderAssetDependency> dependencies;
    for (const std::string& named : out.namedShaders)
    {
        // With no locator, or when it answers 0, the shader gets no stored reference, but its name
        // stays in out.namedShaders for the caller to see.
        const int64_t found = locate ? locate(named) : 0;
        if (found != 0)
            dependencies.push_back({found});
    }
    out.object =
        WriteShaderAsset(out.name.c_str(), parsed, CompressShaderPlatformEntries(platforms), true, dependencies);
    return true;
}
