/*
 * Checks which textures leave their pixels to a resource file beside the assets and that such a
 * texture loads from there. The child process writes three textures, compares the resource file's
 * bytes, then starts the player from another working folder and loads the first scene. It then
 * looks at each loaded texture for its stream data, upload state and CPU image. The file's size
 * read at the start is used again later as the expected stream size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

// Start-up runs once per process, so the case runs in a child process (a death test expected to exit 0).
namespace
{
// Three 2 × 2 textures, two scaled to 128 × 128 (64 KB): only the one no script reads leaves its pixels to the
// resource file; the readable one and the small one keep theirs.
const char* const kTextureBundleDescription = R"({
  "scene": "Assets/Scenes/Textures.vanto",
  "textures": [
    { "name": "Streamed", "readable": false, "size": [128, 128],
      "pixels": [ ["ff0000ff", "00ff00ff"], ["0000ffff", "ffffffff"] ] },
    { "name": "Kept", "size": [128, 128], "pixels": [ ["102030ff", "405060ff"], ["708090ff", "a0b0c0ff"] ] },
    { "name": "Small", "readable": false, "pixels": [ ["112233ff", "445566ff"], ["778899ff", "aabbccff"] ] }
  ],
  "gameObjects": [
    { "name": "A", "guiTexture": { "texture": "Streamed" } },
    { "name": "B", "guiTexture": { "texture": "Kept" } },
    { "name": "C", "guiTexture": { "texture": "Small" } }
  ]
})";

// Finds a texture by its exact name, or gives null. The cast is unchecked, so the array must hold
// textures only, as the type query below ensures.
const Texture2D* FindTexture(const dynamic_array<Object*>& textures, const char* name)
{
    for (Object* object : textures)
        if (std::strcmp(object->GetName(), name) == 0)
            return static_cast<const Texture2D*>(object);
    return nullptr;
}

// The file on disk is checked before the engine start, so a writer mistake shows up apart from a
// loading mistake.
void StreamedTexturePixelsLieBesideTheAssetsAndLoad()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    TemporaryFolder elsewhere;
    findings.Check(folder.Create("bundletexture") && elsewhere.Create("bundletexture-cwd"), "no temporary folders");
    EngineCoreInitialize();
    InitializeEngine();
    BundleWriter writer;
    std::string error;
    findings.Check(writer.ParseDescription(kTextureBundleDescription, error) && writer.Write(folder.GetPath(), error),
                   "bundle not written: " + error);
    const std::string resourcePath = folder.GetPath() + "/Data/sharedassets0.resS";
    std::ifstream resourceFile(resourcePath, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that did not open gives an empty vector, which the size check reports.
    const std::vector<uint8_t> resource((std::istreambuf_iterator<char>(resourceFile)),
                                        std::istreambuf_iterator<char>());
    // 128 × 128 texels of 4 bytes are 65536 bytes, exactly one texture: neither the readable one
    // nor the small one may add to the file.
    findings.Check(resource.size() == 128u * 128u * 4u,
                   "the resource file holds " + std::to_string(resource.size()) + " bytes");
    // Bottom row first: the bottom-left quarter is the blue texel, the top-right quarter the green one.
    const auto texel = [&](int x, int y) { return resource.data() + (static_cast<size_t>(y) * 128 + x) * 4; };
    const uint8_t blue[4] = {0, 0, 255, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    // The size is tested again first because the comparisons read up to the end of the data: texel
    // (127, 127) starts at (127 × 128 + 127) × 4 = 65532, the last four bytes. Blue opens the
    // second row of the description and green ends the first, so the description lists the top row
    // first.
    findings.Check(resource.size() == 128u * 128u * 4u && std::memcmp(texel(0, 0), blue, 4) == 0 &&
                       std::memcmp(texel(127, 127), green, 4) == 0,
                   "the resource file does not hold the streamed texture's pixels");
    // From here on, a resource path taken relative to the working folder would find nothing.
    std::filesystem::current_path(elsewhere.GetPath());

    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    findings.Check(LoadFirstScene(false) == nullptr, "the synchronous first scene load handed back an operation");

    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Texture2D, textures, true);
    const Texture2D* streamed = FindTexture(textures, "Streamed");
    const Texture2D* kept = FindTexture(textures, "Kept");
    const Texture2D* small = FindTexture(textures, "Small");
    // A missing texture is reported once here; the blocks below skip null pointers.
    findings.Check(streamed != nullptr && kept != nullptr && small != nullptr, "the scene lacks a texture");
    if (streamed != nullptr)
    {
        // The stored path is the bare file name, with no folder, so it stays valid wherever the
        // bundle lies.
        findings.Check(streamed->GetStreamData().path == "sharedassets0.resS" &&
                           streamed->GetStreamData().size == resource.size(),
                       "the streamed texture does not name its resource file");
        // The synchronous load must have finished the upload by the time it returns, so the fence
        // is queried, not waited for.
        const AsyncUploadFence upload = streamed->GetAsyncUploadCommand();
        findings.Check(upload.command != nullptr && AsyncUploadManager::IsCommandDone(upload.command, upload.fence),
                       "the streamed texture's upload is not done after the load");
        // The texture is not readable, so no copy of its pixels may stay in main memory once they
        // are uploaded.
        findings.Check(streamed->GetImage() == nullptr, "the streamed texture kept a CPU image");
        findings.Check(streamed->GetDataWidth() == 128 && streamed->GetDataHeight() == 128,
                       "the streamed texture's size was not read");
    }
    // Small is not readable either, yet its 2 × 2 pixels, 16 bytes, stay in the asset file: being
    // unreadable is not enough to be streamed.
    for (const Texture2D* inFile : {kept, small})
        if (inFile != nullptr)
            findings.Check(inFile->GetStreamData().path.empty(),
                           std::string(inFile->GetName()) + " names a resource file");
    // The readable one keeps its CPU image after the upload.
    findings.Check(kept == nullptr || (kept->GetImage() != nullptr && kept->GetImage()->GetWidth() == 128),
                   "the readable texture lost its pixels");
    // The player goes before the device and the device before the core; the findings are closed
    // after all three.
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}
} // namespace

TEST(BundleStreamedTexture, StreamedTexturePixelsLieBesideTheAssetsAndLoad)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StreamedTexturePixelsLieBesideTheAssetsAndLoad(), testing::ExitedWithCode(0), "^$");
}
