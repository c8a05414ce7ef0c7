#include "Tools/DataTool/BuiltinResourcesWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Tools/DataTool/BuiltinGUISkinWriter.h"
#include "Tools/Serialize/FontWriter.h"
#include "Tools/Serialize/MaterialWriter.h"
#include "Tools/Serialize/MeshWriter.h"
#include "Tools/Serialize/SerializedFileWriter.h"
#include "Tools/Serialize/SpriteWriter.h"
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
    {"Font", 10101},
};

// The default font: a dynamic font over DejaVu Sans, kept as it is (the family name stays DejaVu Sans;
// "Arial.ttf" is only the resource key), with its material and glyph texture.
constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int64_t kDefaultFontMaterialID = 10100;
constexpr int64_t kDefaultFontShaderID = 10101;
constexpr int64_t kDefaultFontID = 10102;
constexpr int64_t kDefaultFontTextureID = 10103;
constexpr int32_t kDefaultFontSize = 16;
constexpr int32_t kDefaultFontTextureSide = 256;

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !bytes.empty();
}
// The shader the default sprite material draws with, found by name among the baked ones.
constexpr const char* kSpritesDefaultShaderName = "Sprites/Default";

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
    {10211, PrimitiveMeshKind::Icosphere, "icosphere"},
    {10212, PrimitiveMeshKind::Icosahedron, "icosahedron"},
    {10213, PrimitiveMeshKind::Pyramid, "pyramid"},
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

// The engine's logo for the start-up splash, "VantoSplash-cube.png": a white cube seen corner on, its three
// faces in three shades, on a transparent square; the splash tints it for the logo style. Both the texture
// and the whole-texture sprite over it, pivot at the centre.
constexpr int64_t kSplashCubeTextureID = 10403;
constexpr int64_t kSplashCubeSpriteID = 10404;
constexpr int kSplashCubeSize = 64;

std::vector<uint8_t> MakeSplashCubePixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSplashCubeSize * kSplashCubeSize * 4), 0);
    const float half = kSplashCubeSize * 0.5f;
    const float radius = half - 4.0f;
    const float root3 = std::sqrt(3.0f);
    for (int y = 0; y < kSplashCubeSize; ++y)
    {
        for (int x = 0; x < kSplashCubeSize; ++x)
        {
            // Rows run bottom up, so y grows upwards here as on the screen.
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = static_cast<float>(y) + 0.5f - half;
            if (std::fabs(dx) > radius * root3 * 0.5f || std::fabs(dy) + std::fabs(dx) / root3 > radius)
                continue;
            // The top face spans the directions between the upper corners, the side faces the rest.
            const float angle = std::atan2(dy, dx) * 180.0f / 3.14159265f;
            const uint8_t shade = angle > 30.0f && angle < 150.0f ? 255 : (dx < 0.0f ? 200 : 150);
            uint8_t* pixel = &pixels[static_cast<size_t>((y * kSplashCubeSize + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = shade;
            pixel[3] = 255;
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

int64_t FindWrittenBuiltinMesh(const std::string& resourceName)
{
    for (const auto& entry : kBuiltinMeshes)
    {
        if (resourceName == std::string(entry.name) + ".fbx")
            return entry.localIdentifier;
    }
    return 0;
}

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
    TypeTree fontTree(kMemTypeTree);
    TypeTree materialTree(kMemTypeTree);
    TypeTree textureTree(kMemTypeTree);
    TextRendering::Font fontPrototype(kMemFont);
    Material materialPrototype(kMemShader);
    Texture2D texturePrototype(kMemTexture);
    const uint32_t fontType = AddTypeOf(writer, fontPrototype, TypeOf::Font, fontTree);
    const uint32_t materialType = AddTypeOf(writer, materialPrototype, TypeOf::Material, materialTree);
    const uint32_t textureType = AddTypeOf(writer, texturePrototype, TypeOf::Texture2D, textureTree);
    TypeTree spriteTree(kMemTypeTree);
    Sprite spritePrototype(kMemBaseObject);
    const uint32_t spriteType = AddTypeOf(writer, spritePrototype, TypeOf::Sprite, spriteTree);

    BuiltinObjectBodies objects;
    for (const auto& entry : kBuiltinMeshes)
    {
        Mesh mesh(kMemGeometry);
        MakePrimitiveMesh(mesh, entry.kind);
        mesh.SetName(entry.name);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteMesh(mesh, false, bytes);
        objects[entry.localIdentifier] = {meshType, std::vector<uint8_t>(bytes.begin(), bytes.end())};
    }
    // Square, clamped, gamma-space RGBA textures the tool draws itself.
    const auto addTexture = [&](int64_t localIdentifier, const char* name, int size, const std::vector<uint8_t>& pixels)
    {
        Texture2DRecord texture;
        texture.name = name;
        texture.width = texture.height = size;
        texture.wrapMode = 1;
        texture.colorSpace = 0;
        texture.pixels = pixels.data();
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTexture2D(texture, false, bytes);
        objects[localIdentifier] = {textureType, std::vector<uint8_t>(bytes.begin(), bytes.end())};
    };
    addTexture(kSoftCookieID, "Soft", kSoftCookieSize, MakeSoftCookiePixels());
    addTexture(kSplashCubeTextureID, "VantoSplash-cube", kSplashCubeSize, MakeSplashCubePixels());
    {
        const SpriteRecord sprite = MakeRectSprite("VantoSplash-cube", {0, kSplashCubeTextureID}, kSplashCubeSize,
                                                   kSplashCubeSize, 0.5f, 0.5f, 100.0f);
        dynamic_array<uint8_t> spriteBytes(kMemTempAlloc);
        WriteSprite(sprite, false, spriteBytes);
        objects[kSplashCubeSpriteID] = {spriteType, std::vector<uint8_t>(spriteBytes.begin(), spriteBytes.end())};
    }

    FontRecord font;
    font.name = "Arial";
    font.fontSize = kDefaultFontSize;
    font.defaultMaterial = {0, kDefaultFontMaterialID};
    font.texture = {0, kDefaultFontTextureID};
    font.fontNames = {"DejaVu Sans"};
    if (!ReadWholeFile(kDefaultFontFile, font.fontData))
    {
        error = std::string("cannot read the default font ") + kDefaultFontFile;
        return false;
    }
    dynamic_array<uint8_t> fontBytes(kMemTempAlloc);
    WriteDynamicFont(font, false, fontBytes);
    objects[kDefaultFontID] = {fontType, std::vector<uint8_t>(fontBytes.begin(), fontBytes.end())};

    const std::vector<uint8_t> clear(static_cast<size_t>(kDefaultFontTextureSide) * kDefaultFontTextureSide, 0);
    Texture2DRecord texture;
    texture.name = "Font Texture";
    texture.width = kDefaultFontTextureSide;
    texture.height = kDefaultFontTextureSide;
    texture.format = 1; // 8-bit alpha
    texture.filterMode = 1;
    texture.wrapMode = 1;
    texture.colorSpace = 0;
    texture.pixels = clear.data();
    dynamic_array<uint8_t> textureBytes(kMemTempAlloc);
    WriteTexture2D(texture, false, textureBytes);
    objects[kDefaultFontTextureID] = {textureType, std::vector<uint8_t>(textureBytes.begin(), textureBytes.end())};

    MaterialRecord material;
    material.name = "Font Material";
    material.shader = {0, kDefaultFontShaderID};
    material.texEnvs["_MainTex"].texture = {0, kDefaultFontTextureID};
    material.colors["_Color"] = {1.0f, 1.0f, 1.0f, 1.0f};
    dynamic_array<uint8_t> materialBytes(kMemTempAlloc);
    WriteMaterial(material, false, materialBytes);
    objects[kDefaultFontMaterialID] = {materialType, std::vector<uint8_t>(materialBytes.begin(), materialBytes.end())};

    int64_t nextFree = kFirstFreeBuiltinShaderID;
    // Shaders naming others of the file are baked again once every identifier is known.
    std::vector<std::tuple<const AuthoredShader*, int64_t, std::string_view>> naming;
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
            if (!BakeShader(authored.description, authored.glsl, shader, error, name, authored.gpu))
                return false;
            if (!shader.namedShaders.empty())
                naming.emplace_back(&authored, id, name);
            shaders.push_back({id, shader.name, fixed == kFixedBuiltinShaderIDs.end()});
            objects[id] = {shaderType, std::move(shader.object)};
        }
    }
    const BakedShaderLocator locate = [&shaders](std::string_view name)
    {
        const auto found = std::find_if(shaders.begin(), shaders.end(),
                                        [&](const BuiltinShaderEntry& shader) { return shader.name == name; });
        return found != shaders.end() ? found->localIdentifier : int64_t(0);
    };
    for (const auto& [authored, id, name] : naming)
    {
        BakedShader shader;
        if (!BakeShader(authored->description, authored->glsl, shader, error, name, authored->gpu, locate))
            return false;
        objects[id].second = std::move(shader.object);
    }
    MaterialRecord sprites;
    sprites.name = "Sprites-Default";
    const auto spriteShader =
        std::find_if(shaders.begin(), shaders.end(),
                     [](const BuiltinShaderEntry& shader) { return shader.name == kSpritesDefaultShaderName; });
    if (spriteShader != shaders.end())
        sprites.shader = {0, spriteShader->localIdentifier};
    dynamic_array<uint8_t> spritesBytes(kMemTempAlloc);
    WriteMaterial(sprites, false, spritesBytes);
    objects[kBuiltinSpritesDefaultMaterialID] = {materialType,
                                                 std::vector<uint8_t>(spritesBytes.begin(), spritesBytes.end())};

    AddBuiltinGUISkinImages(textureType, objects);
    std::deque<TypeTree> skinTrees;
    if (!AddBuiltinGUISkin(writer, skinTrees, path, objects, error))
        return false;

    for (const auto& [id, object] : objects)
        writer.AddObject(id, object.first, object.second.data(), object.second.size());
    if (!writer.WriteToFile(path.c_str()))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
