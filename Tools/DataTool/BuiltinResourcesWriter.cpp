#include "Tools/DataTool/BuiltinResourcesWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/Serialize/MeshWriter.h"
#include "Tools/Serialize/SerializedFileWriter.h"
#include "Tools/Serialize/Texture2DWriter.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

namespace
{
constexpr int kBuiltinResourcesFormatVersion = 17;
// Past every identifier of the built-in resource table.
constexpr int64_t kFirstFreeBuiltinShaderID = 13000;

// The shaders the built-in resource table names, by authored file.
const std::map<std::string, int64_t> kFixedBuiltinShaderIDs = {
    {"Internal-ErrorShader", 17},
    {"Internal-Clear", 68},
    {"Internal-Colored", 69},
};
// Authored files baked a second time under another name.
const std::map<std::string, const char*> kBuiltinShaderAliases = {{"Diffuse", "Standard"}};

// The primitive meshes at the identifiers the built-in resource table gives them.
const struct
{
    int64_t localIdentifier;
    PrimitiveMeshKind kind;
    const char* name;
} kBuiltinMeshes[] = {
    {10202, PrimitiveMeshKind::Cube, "Cube"},
    {10204, PrimitiveMeshKind::Plane, "Plane"},
    {10210, PrimitiveMeshKind::Quad, "Quad"},
};

// The default spot-light cookie "Soft.psd" at the identifier the built-in resource table gives it: a white
// disc whose alpha falls off smoothly to 0 at its rim, clamped at the edges.
constexpr int64_t kSoftCookieID = 10001;
constexpr int kSoftCookieSize = 64;

std::vector<uint8_t> MakeSoftCookiePixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSoftCookieSize * kSoftCookieSize * 4));
    const float half = kSoftCookieSize * 0.5f;
    for (int y = 0; y < kSoftCookieSize; ++y)
    {
        for (int x = 0; x < kSoftCookieSize; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const auto alpha = static_cast<uint8_t>(std::floor(t * t * (3.0f - 2.0f * t) * 255.0f + 0.5f));
            uint8_t* pixel = &pixels[static_cast<size_t>((y * kSoftCookieSize + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = alpha;
            pixel[3] = alpha;
        }
    }
    return pixels;
}

uint32_t AddTypeOf(SerializedFileWriter& writer, Object& prototype, const TypeRecord& record, TypeTree& tree)
{
    GenerateTypeTree(prototype, tree, 0);
    SerializedFileWriter::Type type;
    type.classID = record.persistentTypeID;
    type.tree = &tree;
    return writer.AddType(type);
}
} // namespace

bool WriteBuiltinResources(const std::string& path, std::vector<BuiltinShaderEntry>& shaders, std::string& error)
{
    SerializedFileWriter writer(kBuiltinResourcesFormatVersion, false);
    writer.SetEngineVersion(kEngineVersionText);
    writer.SetHasTypeTrees(true);
    TypeTree shaderTree(kMemTypeTree);
    TypeTree meshTree(kMemTypeTree);
    Shader shaderPrototype(kMemShader);
    Mesh meshPrototype(kMemGeometry);
    const uint32_t shaderType = AddTypeOf(writer, shaderPrototype, TypeOf::Shader, shaderTree);
    const uint32_t meshType = AddTypeOf(writer, meshPrototype, TypeOf::Mesh, meshTree);
    TypeTree textureTree(kMemTypeTree);
    Texture2D texturePrototype(kMemTexture);
    const uint32_t textureType = AddTypeOf(writer, texturePrototype, TypeOf::Texture2D, textureTree);

    // Objects are stored in path identifier order.
    std::map<int64_t, std::pair<uint32_t, std::vector<uint8_t>>> objects;
    for (const auto& entry : kBuiltinMeshes)
    {
        Mesh mesh(kMemGeometry);
        MakePrimitiveMesh(mesh, entry.kind);
        mesh.SetName(entry.name);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteMesh(mesh, false, bytes);
        objects[entry.localIdentifier] = {meshType, std::vector<uint8_t>(bytes.begin(), bytes.end())};
    }
    {
        const std::vector<uint8_t> pixels = MakeSoftCookiePixels();
        Texture2DRecord cookie;
        cookie.name = "Soft";
        cookie.width = cookie.height = kSoftCookieSize;
        cookie.wrapMode = 1;
        cookie.colorSpace = 0;
        cookie.pixels = pixels.data();
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTexture2D(cookie, false, bytes);
        objects[kSoftCookieID] = {textureType, std::vector<uint8_t>(bytes.begin(), bytes.end())};
    }
    int64_t nextFree = kFirstFreeBuiltinShaderID;
    for (const AuthoredShader& authored : GetAuthoredShaders())
    {
        std::vector<std::pair<int64_t, std::string_view>> names;
        const auto fixed = kFixedBuiltinShaderIDs.find(authored.fileName);
        names.emplace_back(fixed != kFixedBuiltinShaderIDs.end() ? fixed->second : nextFree++, std::string_view());
        const auto alias = kBuiltinShaderAliases.find(authored.fileName);
        if (alias != kBuiltinShaderAliases.end())
            names.emplace_back(nextFree++, alias->second);
        for (const auto& [id, name] : names)
        {
            BakedShader shader;
            if (!BakeShader(authored.description, authored.glsl, shader, error, name))
                return false;
            shaders.push_back({id, shader.name, fixed == kFixedBuiltinShaderIDs.end()});
            objects[id] = {shaderType, std::move(shader.object)};
        }
    }
    for (const auto& [id, object] : objects)
        writer.AddObject(id, object.first, object.second.data(), object.second.size());
    if (!writer.WriteToFile(path.c_str()))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
