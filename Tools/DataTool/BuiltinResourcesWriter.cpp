#include "Tools/DataTool/BuiltinResourcesWriter.h"

#include <cstring>
#include <map>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/Serialize/SerializedFileWriter.h"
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
} // namespace

bool WriteBuiltinResources(const std::string& path, std::vector<BuiltinShaderEntry>& shaders, std::string& error)
{
    SerializedFileWriter writer(kBuiltinResourcesFormatVersion, false);
    writer.SetEngineVersion(kEngineVersionText);
    writer.SetHasTypeTrees(true);
    TypeTree tree(kMemTypeTree);
    {
        Shader prototype(kMemShader);
        GenerateTypeTree(prototype, tree, 0);
    }
    SerializedFileWriter::Type type;
    type.classID = TypeOf::Shader.persistentTypeID;
    type.tree = &tree;
    const uint32_t typeIndex = writer.AddType(type);

    // Objects are stored in path identifier order.
    std::map<int64_t, BakedShader> baked;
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
            BakedShader& shader = baked[id];
            if (!BakeShader(authored.description, authored.glsl, shader, error, name))
                return false;
            shaders.push_back({id, shader.name, fixed == kFixedBuiltinShaderIDs.end()});
        }
    }
    for (const auto& [id, shader] : baked)
        writer.AddObject(id, typeIndex, shader.object.data(), shader.object.size());
    if (!writer.WriteToFile(path.c_str()))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
