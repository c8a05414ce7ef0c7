/*
 * Runs the substance system against a fake kit, a null graphics device and a temporary cache
 * folder, so that links, computations, budgets and releases can be counted exactly. The fixture
 * builds materials whose textures are generated outputs; waking one while a system runs queues it,
 * and WaitForAll or repeated Update calls carry it through linking, computing and upload. Results
 * are then read from the textures' upload state, from the fake kit's records and from the files in
 * the cache folder. Other tests copy a material's data and call PackSubstances or ShuffleOutputs
 * on the copy directly, without the queues. Kit records are read while the worker is idle, because
 * nothing in the tests locks them.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/ICacheEntries.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Files/CacheInfoFiles.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Platform/ShellPaths.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceLinkedData.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceOutputCache.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Shaders/ProceduralMaterial/TestData/FakeSubstanceKit.h"
#include "Runtime/Shaders/ProceduralMaterial/TestData/ProceduralStreams.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Owns everything a test needs except the system itself, which stays absent until StartSystem
// runs; several tests depend on that absence. Teardown order matters, because the system refers to
// the kit and the materials refer to the package.
class SubstanceSystemTest : public testing::Test
{
protected:
    SubstanceSystemTest()
    {
        EnsureAllTypesInitialized();
        // The thread running the test plays the main thread, so it is the one that calls Update
        // and WaitForAll and destroys objects.
        CurrentThread::SetMainThreadID(CurrentThread::GetID());
        m_Swap.Install(m_Device);
        GetGraphicsCaps().maxTextureSize = 4096;
        // This reference is the fixture's own, given back by the Release in the destructor after
        // the materials are gone.
        m_Package = VANTO_NEW(SubstancePackageData, kMemSubstance)();
        m_Package->assembly = {9, 9, 9};
        // The identifiers the fake kit finds in linked bytes: 100 is the "$time" input of
        // MakeMaterial, 101 the image input some tests add. An input whose identifier is not
        // listed makes its material fail to link.
        m_Kit.inputIdentifiers = {100, 101};
        // The tests' cache stays in their own folder, whatever download cache the executable brings.
        SetICacheEntries(nullptr);
    }
    // The system goes first, since its destructor waits for queued work that may still touch
    // materials, the cache slot and the kit. Objects then go in reverse order of registration, so
    // a material made by MakeMaterial is destroyed before its textures. The package and the
    // graphics device outlast them all.
    ~SubstanceSystemTest() override
    {
        m_System.reset();
        SetICacheEntries(m_SavedCacheEntries);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndFreeObject(*it);
        m_Package->Release();
        m_Swap.Restore();
    }

    // Kept out of the constructor because some tests need no system, or need materials that exist
    // before it. A failed ASSERT returns from this function alone, leaving m_System null while the
    // test goes on.
    void StartSystem()
    {
        std::error_code error;
        // The error code overload keeps a failure from throwing; a folder that could not be made
        // shows up in the next assertion, which prints the path.
        std::filesystem::create_directories(TemporaryDirectory(), error);
        ASSERT_TRUE(m_Cache.Create("substance-cache")) << TemporaryDirectory();
        m_System = std::make_unique<SubstanceSystem>(m_Kit, m_Cache.GetPath());
    }

    // A material with one float input and `outputs` textures whose package identifiers are 1, 2, ...
    ProceduralMaterial& MakeMaterial(int outputs, int32_t behavior, const char* prototype = "proto", bool awake = true)
    {
        auto* material = NewTestObject<ProceduralMaterial>();
        material->SetName(prototype);
        ProceduralMaterialData& data = material->GetData();
        // The behaviour is set before anything wakes the material, since waking is what decides
        // whether to generate and whether to use the cache.
        data.loadingBehavior = behavior;
        data.prototypeName = prototype;
        data.SetPackageData(m_Package);
        SubstanceInput input;
        input.name = "$time";
        input.internalIdentifier = 100;
        input.internalType = 0;
        data.inputs.push_back(input);
        for (int i = 0; i < outputs; ++i)
        {
            auto* texture = NewTestObject<ProceduralTexture>();
            // The package identifier sits in the upper 32 bits: i = 1 stores 0x200000000, which is
            // identifier 2. The same 2 names the cache file "2.cache" and goes into the input's
            // altered set below.
            texture->GetOutput().substanceTextureUID = uint64_t(i + 1) << 32;
            texture->GetOutput().type = i + 1;
            // Raw: the kit's RGBA pixels are what the texture generates.
            texture->GetOutput().format = 1;
            texture->SetSubstanceMaterial(material);
            texture->AwakeFromLoad(0);
            material->GetTextures().push_back(PPtr<ProceduralTexture>(texture));
            m_Objects.push_back(texture);
            // The single input alters each output, so a change of "$time" concerns all of the
            // material's textures.
            data.inputs[0].alteredTexturesUID.insert(uint32_t(i + 1));
        }
        m_Objects.push_back(material);
        // Waking queues the material when a system runs. With `awake` false just the outputs are
        // filled in, so a test can still change the hash, package or inputs and then wake the
        // material itself, or work on a copy of its data.
        if (awake)
            material->AwakeFromLoad(0);
        else
            material->ResolveTextures();
        return *material;
    }
    // Dereferences without a check, so the index must belong to a texture that still exists; a
    // test that destroys one must not ask for it again.
    ProceduralTexture& TextureOf(ProceduralMaterial& material, size_t i)
    {
        return *material.GetTextures()[i].Resolve();
    }

    // Read by the member initializer, which runs before the constructor body empties the slot.
    // Reading it in the body after that call would save null and lose the executable's own cache.
    ICacheEntries* m_SavedCacheEntries = GetICacheEntries();
    NullGfxDevice m_Device;
    // Declared before m_System because the system keeps a reference to the kit and must be
    // destroyed first.
    FakeSubstanceKit m_Kit;
    TemporaryFolder m_Cache;
    SubstancePackageData* m_Package = nullptr;
    std::unique_ptr<SubstanceSystem> m_System;
    // Each object here is destroyed by the fixture. A test that destroys one itself must take it
    // out first, or it would be freed twice; one that makes a clone must add it.
    std::vector<Object*> m_Objects;

private:
    GfxDeviceTestSwap m_Swap;
};
} // namespace

// With no instance published, waking, rebuilding and moving time must still leave a consistent
// material: outputs resolved, placeholder shown, nothing pending and nothing linked.
TEST_F(SubstanceSystemTest, WithoutASystemEveryEntryPointIsInert)
{
    ASSERT_EQ(nullptr, SubstanceSystem::Get());
    ASSERT_EQ(nullptr, GetProceduralMaterialSystem());
    ProceduralMaterial& material = MakeMaterial(2, ProceduralLoading::kGenerate);
    // The count stays 0 because no system exists to bring it down again; a generation counted here
    // would stay pending for good.
    EXPECT_EQ(0, material.GetPendingGenerations());
    EXPECT_FALSE(material.IsFailed());
    EXPECT_EQ(2u, material.GetData().outputs.size());
    material.RebuildTextures();
    material.UpdateTime(5.0f);
    EXPECT_EQ(0, material.GetPendingGenerations());
    EXPECT_EQ(ProceduralTextureOutput::kPlaceholderUploaded, TextureOf(material, 0).GetOutput().uploadState);
    EXPECT_EQ(nullptr, material.GetData().linkedData);
    EXPECT_EQ(0, m_Kit.links);
    // Clones and input changes work on their own.
    ProceduralMaterial* clone = material.Clone();
    // Just the clone is registered. Its textures are still the source's, which MakeMaterial has
    // registered already.
    m_Objects.push_back(clone);
    EXPECT_EQ(material.GetTextures().size(), clone->GetTextures().size());
    EXPECT_NE(0u, clone->GetData().flags & ProceduralFlags::kSharesClonedTextures);
}

// Covers conversion, clamping and change detection of input values without a system, since all of
// it happens in the material.
TEST_F(SubstanceSystemTest, InputValuesAreConvertedClampedAndMarkedChanged)
{
    ProceduralMaterial& material = MakeMaterial(0, ProceduralLoading::kGenerate);
    SubstanceInput input;
    struct Case
    {
        int32_t internalType;
        uint32_t flags;
        float set, stored;
    };
    // Integers round to nearest with halves going up, so 2.5 becomes 3. The range 1 to 10 counts
    // only with kClamp: 12.5 is stored as 10 with the flag and as 12.5 without it. A value beyond
    // the integer range saturates, so 3e10 ends at the largest 32-bit integer instead of
    // overflowing.
    const Case cases[] = {
        {4, SubstanceInput::kClamp, 10.6f, 10.0f},
        {4, 0, 3.4f, 3.0f},
        {4, SubstanceInput::kClamp, -7.0f, 1.0f},
        {0, SubstanceInput::kClamp, 12.5f, 10.0f},
        {0, 0, 12.5f, 12.5f},
        {8, 0, 2.5f, 3.0f},
        {4, 0, 3e10f, 2147483647.0f},
    };
    for (const Case& c : cases)
    {
        // A fresh input starts at 0 and no case stores 0, so the first call is a real change in
        // each case.
        input = SubstanceInput();
        input.internalType = c.internalType;
        input.flags = c.flags;
        input.minimum = 1;
        input.maximum = 10;
        const float value[4] = {c.set, c.set, 0, 0};
        material.ApplyInputValue(input, value, 0);
        EXPECT_EQ(c.stored, input.value.scalar[0]) << c.internalType << " " << c.set;
        EXPECT_NE(0u, input.flags & SubstanceInput::kChanged);
        // The same value again changes nothing.
        input.flags &= ~SubstanceInput::kChanged;
        // The comparison has to be made on the converted value. 10.6 was stored as 10, and
        // comparing the raw 10.6 with 10 would mark the input changed on each call and cause
        // needless computations.
        material.ApplyInputValue(input, value, 0);
        EXPECT_EQ(0u, input.flags & SubstanceInput::kChanged);
    }

    // An enumeration takes only its items' values.
    input = SubstanceInput();
    input.type = SubstanceInput::kTypeEnumeration;
    input.internalType = 4;
    input.enumValues = {{2, "Two"}, {5, "Five"}};
    const float five[4] = {5, 0, 0, 0};
    material.ApplyInputValue(input, five, 0);
    EXPECT_EQ(5.0f, input.value.scalar[0]);
    // 4 is no item's value. The result is 2, the first item: the 5 already stored is not kept,
    // although it is also the nearer one.
    const float other[4] = {4, 0, 0, 0};
    material.ApplyInputValue(input, other, 0);
    EXPECT_EQ(2.0f, input.value.scalar[0]);

    // Under the cached behaviours a change marks the cache stale and forces every input.
    ProceduralMaterial& cached = MakeMaterial(0, ProceduralLoading::kCache);
    // Cleared so that the kForced seen below can come only from SetInputValue.
    cached.GetData().inputs[0].flags = 0;
    const float time[4] = {1, 0, 0, 0};
    EXPECT_TRUE(cached.SetInputValue("$time", time));
    EXPECT_NE(0u, cached.GetData().flags & ProceduralFlags::kCacheStale);
    EXPECT_NE(0u, cached.GetData().inputs[0].flags & SubstanceInput::kForced);
    // An unknown name is answered with false rather than a message or a new input.
    EXPECT_FALSE(cached.SetInputValue("missing", time));
}

TEST_F(SubstanceSystemTest, TheCacheFileRoundTripsAndDamagedFilesAreRefused)
{
    Hash128 zero;
    // Each of the 16 hash bytes is written as a decimal number without padding, so the length
    // varies: sixteen zeros give 16 characters, and sixteen times "255" gives 48.
    EXPECT_EQ("0000000000000000", SubstanceOutputCache::EntryFolderName(zero));
    Hash128 full;
    std::fill(std::begin(full.bytes), std::end(full.bytes), uint8_t{255});
    EXPECT_EQ(48u, SubstanceOutputCache::EntryFolderName(full).size());

    // Room for two mip levels of four bytes a pixel: 8 * 8 * 4 = 256 plus 4 * 4 * 4 = 64, so 320
    // bytes. The decoded byte count must come back as that sum, not as the first level alone.
    std::vector<uint8_t> pixels(8 * 8 * 4 + 4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i % 13);
    const GeneratedTexture source{pixels.data(), 8, 8, 0, 2, static_cast<uint32_t>(pixels.size())};
    std::vector<uint8_t> file;
    ASSERT_TRUE(SubstanceOutputCache::EncodeFile(source, static_cast<uint32_t>(pixels.size()), file));
    EXPECT_EQ(0x01, file[0]);
    EXPECT_EQ(0xF0, file[3]);
    GeneratedTexture read;
    ASSERT_TRUE(SubstanceOutputCache::DecodeFile(file.data(), file.size(), read));
    EXPECT_EQ(8, read.width);
    EXPECT_EQ(2, read.mipCount);
    EXPECT_EQ(pixels.size(), read.byteCount);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), read.pixels));
    // DecodeFile allocates the pixels it returns, and the caller has to free them.
    FreeGeneratedPixels(read);

    // Takes the bytes by value, so each damaged variant stays separate from `file`. The answer is
    // noted before the pixels are freed, which makes the helper leak nothing even when a file is
    // accepted against expectation.
    auto refused = [&](std::vector<uint8_t> damaged)
    {
        GeneratedTexture texture;
        const bool decoded = SubstanceOutputCache::DecodeFile(damaged.data(), damaged.size(), texture);
        FreeGeneratedPixels(texture);
        return !decoded && texture.pixels == nullptr;
    };
    std::vector<uint8_t> cut(file.begin(), file.end() - 1); // C + 19 bytes
    EXPECT_TRUE(refused(cut));
    std::vector<uint8_t> longer = file;
    longer.push_back(0);
    EXPECT_TRUE(refused(longer));
    std::vector<uint8_t> foreign = file;
    // One differing byte near the start is enough for refusal, even though the length and the
    // pixel block still match.
    foreign[1] = 0x0E;
    EXPECT_TRUE(refused(foreign));
    std::vector<uint8_t> huge = file;
    huge[19] = 0x7F; // claims far more pixels than the block can hold
    EXPECT_TRUE(refused(huge));
    std::vector<uint8_t> garbled = file;
    // The first 20 bytes stay as they were, so the sizes still agree and the refusal has to come
    // from unpacking the block itself.
    for (size_t i = 20; i < garbled.size(); ++i)
        garbled[i] = 0xFF;
    EXPECT_TRUE(refused(garbled));
    // An empty vector may hand over a null pointer with size 0, so the size has to be judged
    // before any byte is read.
    EXPECT_TRUE(refused({}));
}

// Follows one hash through four loads: computed and written, read back, computed again after
// damage, and finally a behaviour that leaves the cache alone. The compute counter tells whether
// the pixels came from the kit or from files.
TEST_F(SubstanceSystemTest, CachedMaterialsWriteTheirOutputsAndALaterRunReadsThemInsteadOfComputing)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(2, ProceduralLoading::kCache, "proto", false);
    // Set before waking, because the hash names the cache entry. A first byte of 7 followed by
    // fifteen zeros gives the folder "7000000000000000".
    material.GetData().hash.bytes[0] = 7;
    material.AwakeFromLoad(0);
    m_System->WaitForAll();
    EXPECT_EQ(1, m_Kit.computes);
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(material, 1).GetOutput().uploadState);
    const std::string folder = m_Cache.GetPath() + "/7000000000000000";
    const std::vector<std::string> files = SubstanceOutputCache::ReadEntryInfo(folder);
    ASSERT_EQ(2u, files.size());
    EXPECT_TRUE(std::filesystem::exists(folder + "/1.cache"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/2.cache"));
    // The entry lives in the download cache, whose own reader must take its "__info" (for expiry and size).
    int64_t lastUsed = 0;
    std::vector<EngineString> names;
    ASSERT_TRUE(ReadCacheEntryInfo(EngineString(folder.c_str()), lastUsed, &names));
    EXPECT_GT(lastUsed, 0);
    std::vector<std::string> paths;
    for (const EngineString& name : names)
        paths.emplace_back(name.c_str());
    // The order of names in the list is not part of the contract, so the paths are sorted before
    // comparing.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ((std::vector<std::string>{folder + "/1.cache", folder + "/2.cache"}), paths);

    // Loaded again, the same hash is served from the files.
    ProceduralMaterial& again = MakeMaterial(2, ProceduralLoading::kCache, "proto", false);
    again.GetData().hash.bytes[0] = 7;
    again.AwakeFromLoad(0);
    m_System->WaitForAll();
    // Still 1: the second material was served without the kit, although it is a different object
    // with its own textures.
    EXPECT_EQ(1, m_Kit.computes);
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(again, 0).GetOutput().uploadState);
    // The size comes from the cache file here, and matches the 2 by 2 pixels the fake kit
    // produces.
    EXPECT_EQ(2, TextureOf(again, 0).GetDataWidth());

    // A damaged file is deleted, dropped from the list, and the material is computed by the kit.
    std::filesystem::resize_file(folder + "/1.cache", std::filesystem::file_size(folder + "/1.cache") - 1);
    ProceduralMaterial& third = MakeMaterial(2, ProceduralLoading::kCache, "proto", false);
    third.GetData().hash.bytes[0] = 7;
    third.AwakeFromLoad(0);
    m_System->WaitForAll();
    // One unusable file is enough to compute the whole material once more; the intact "2.cache"
    // does not spare the kit.
    EXPECT_EQ(2, m_Kit.computes);
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(third, 0).GetOutput().uploadState);

    // The plain behaviour never touches the cache.
    ProceduralMaterial& plain = MakeMaterial(1, ProceduralLoading::kGenerate, "proto", false);
    plain.GetData().hash.bytes[0] = 9;
    plain.AwakeFromLoad(0);
    m_System->WaitForAll();
    EXPECT_FALSE(std::filesystem::exists(m_Cache.GetPath() + "/9000000000000000/__info"));
}

namespace
{
// A download cache whose current cache is a folder of the test's; records what the output cache asks of it.
struct RecordingCacheEntries final : ICacheEntries
{
    // Joins root and entry name, so the entry for hash byte 5 lands in root/5000000000000000.
    EngineString GetEntryFolder(const EngineString& name) override { return EngineString((root + "/").c_str()) + name; }
    // The request is noted before the answer, so a refused one is recorded as well. The lists have
    // no lock; tests read them after WaitForAll, when the worker has nothing left to do.
    bool MakeRoom(uint64_t bytes) override
    {
        roomAsked.push_back(bytes);
        return hasRoom;
    }
    void AddEntryFile(const EngineString& path, uint64_t bytes) override
    {
        added.emplace_back(std::string(path.c_str()), bytes);
    }
    // The time is ignored; tests care about which folder was marked, and how often.
    void TouchEntry(const EngineString& folder, int64_t) override { touched.emplace_back(folder.c_str()); }

    std::string root;
    bool hasRoom = true;
    std::vector<uint64_t> roomAsked;
    std::vector<std::pair<std::string, uint64_t>> added;
    std::vector<std::string> touched;
};
} // namespace

TEST_F(SubstanceSystemTest, TheOutputCacheKeepsItsEntriesInTheDownloadCacheAndAsksItForRoom)
{
    StartSystem();
    RecordingCacheEntries entries;
    entries.root = m_Cache.GetPath() + "/Shared";
    // Set after the system started, yet its files land here: the slot is looked up when an entry
    // is used, not once at construction. The folder given to the system is just the fallback for
    // an empty slot.
    SetICacheEntries(&entries);
    ProceduralMaterial& material = MakeMaterial(1, ProceduralLoading::kCache, "proto", false);
    material.GetData().hash.bytes[0] = 5;
    material.AwakeFromLoad(0);
    m_System->WaitForAll();
    const std::string folder = entries.root + "/5000000000000000";
    const std::string file = folder + "/1.cache";
    ASSERT_TRUE(std::filesystem::exists(file));
    const uint64_t length = std::filesystem::file_size(file);
    // Marked out of the backups: the mark is there to remove.
    EXPECT_TRUE(SetExcludedFromBackup(file.c_str(), false));
    // Room is asked once and for the exact length of the finished file, so encoding has to come
    // before the request.
    EXPECT_EQ((std::vector<uint64_t>{length}), entries.roomAsked);
    EXPECT_EQ((std::vector<std::pair<std::string, uint64_t>>{{file, length}}), entries.added);
    // Writing an entry does not count as using it; the mark comes with a later read.
    EXPECT_TRUE(entries.touched.empty());

    // A later load reads the entry and marks it used.
    ProceduralMaterial& again = MakeMaterial(1, ProceduralLoading::kCache, "proto", false);
    again.GetData().hash.bytes[0] = 5;
    again.AwakeFromLoad(0);
    m_System->WaitForAll();
    EXPECT_EQ(1, m_Kit.computes);
    // The folder is marked once, not each file in it.
    EXPECT_EQ((std::vector<std::string>{folder}), entries.touched);

    // No room: nothing is written and the material still gets the kit's pixels.
    entries.hasRoom = false;
    ProceduralMaterial& full = MakeMaterial(1, ProceduralLoading::kCache, "proto", false);
    // A hash not used before, so there is no entry to read and the material must go to the kit and
    // then try to write.
    full.GetData().hash.bytes[0] = 6;
    full.AwakeFromLoad(0);
    m_System->WaitForAll();
    EXPECT_EQ(2, m_Kit.computes);
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(full, 0).GetOutput().uploadState);
    EXPECT_FALSE(std::filesystem::exists(entries.root + "/6000000000000000"));
    EXPECT_EQ(1u, entries.added.size());
    // `entries` is a local that dies at the end of this test, while the system lives on until the
    // fixture's destructor. The slot must not keep pointing at it.
    SetICacheEntries(nullptr);
}

// The plain path from waking to uploaded pixels, with the counters checked before and after: one
// pending generation while the system is busy, then none.
TEST_F(SubstanceSystemTest, AQueuedMaterialIsLinkedComputedAndItsTexturesReceiveThePixels)
{
    StartSystem();
    EXPECT_EQ(m_System.get(), GetProceduralMaterialSystem());
    ProceduralMaterial& material = MakeMaterial(2, ProceduralLoading::kGenerate);
    EXPECT_EQ(1, material.GetPendingGenerations());
    EXPECT_TRUE(m_System->IsBusy());
    m_System->WaitForAll();
    EXPECT_FALSE(m_System->IsBusy());
    EXPECT_EQ(0, material.GetPendingGenerations());
    EXPECT_EQ(0, m_System->GetPendingOutputs());
    ASSERT_NE(nullptr, material.GetData().linkedData);
    EXPECT_EQ(1, m_Kit.links);
    for (size_t i = 0; i < 2; ++i)
    {
        const ProceduralTexture& texture = TextureOf(material, i);
        EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, texture.GetOutput().uploadState) << i;
        EXPECT_EQ((TextureParameters{2, 2, 1, 4}), texture.GetTextureParameters()) << i;
    }
    // The generating budget went to the material's engine handle, with every core allowed.
    ASSERT_FALSE(m_Kit.budgets.empty());
    EXPECT_EQ(0x4000000u, m_Kit.budgets.front());
    // 9 marks a slot the kit may use and 1 one it may not; the last of the 32 slots being 9 shows
    // that no limit applies by default.
    EXPECT_EQ(9, m_Kit.hardwareCores.front()[31]);
}

TEST_F(SubstanceSystemTest, QueueingTheSameMaterialTwiceLeavesOneRefreshedComputation)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(1, ProceduralLoading::kGenerate);
    // Gets linking and the first computation out of the way, so that what is queued below can only
    // be the two new requests.
    m_System->WaitForAll();
    const int computes = m_Kit.computes;
    // The caller counts a generation before queueing it. The second request takes the place of the
    // waiting one, and the count it makes superfluous is taken back: 0 + 1 + 1 ends at 1. Without
    // that the material would look pending for ever.
    material.AddPendingGeneration(1);
    m_System->QueueSubstance(&material, false);
    material.AddPendingGeneration(1);
    m_System->QueueSubstance(&material, false);
    EXPECT_EQ(1, material.GetPendingGenerations());
    // Readable here because the worker is idle and no Update has handed the queue over since the
    // requests were made.
    const auto& queued = m_System->GetQueuedCommands();
    EXPECT_EQ(1, std::count_if(queued.begin(), queued.end(),
                               [](const SubstanceCommand& c) { return c.kind == SubstanceCommand::kCompute; }));
    m_System->WaitForAll();
    EXPECT_EQ(computes + 1, m_Kit.computes);
    EXPECT_EQ(0, material.GetPendingGenerations());
}

// 41 materials are one more than kMaxMaterialsAppliedPerFrame, so exactly one must wait for the
// following frame.
TEST_F(SubstanceSystemTest, AtMostFortyMaterialsGetTheirOutputsInOneFrameLowestIdentifiersFirst)
{
    StartSystem();
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 41; ++i)
        materials.push_back(&MakeMaterial(1, ProceduralLoading::kGenerate));
    // Waits without calling Update, since each Update counts as a frame and would upload outputs
    // before the test is ready to count them.
    auto waitForWorker = [&]()
    {
        while (!m_System->IsWorkerIdle())
            Thread::Sleep(0.001);
    };
    // Frame 1 hands the link requests over; frame 2 takes the linked materials back and hands their 41
    // computations over; frame 3 finds all of their outputs waiting.
    m_System->Update(false);
    waitForWorker();
    m_System->Update(false);
    ASSERT_TRUE(m_System->GetQueuedCommands().empty());
    waitForWorker();
    // Still 0 although the computations are done: the worker's results become pending outputs when
    // the main thread takes them in, in the next Update.
    ASSERT_EQ(0, m_System->GetPendingOutputs());
    m_System->Update(false);
    int applied = 0;
    for (ProceduralMaterial* material : materials)
        applied += TextureOf(*material, 0).GetOutput().uploadState == ProceduralTextureOutput::kGeneratedUploaded;
    EXPECT_EQ(40, applied);
    // Looks for the highest instance identifier instead of taking the last material made, because
    // uploads go by identifier and creation order need not match it.
    const auto latest = std::max_element(materials.begin(), materials.end(),
                                         [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    EXPECT_NE(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(**latest, 0).GetOutput().uploadState);
    // 41 outputs came in and 40 were uploaded in the same call; the last stays counted until its
    // own frame.
    EXPECT_EQ(1, m_System->GetPendingOutputs());
    m_System->Update(false);
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(**latest, 0).GetOutput().uploadState);
    m_System->WaitForAll();
}

// Results can arrive for objects that no longer exist. They must be dropped while still being
// counted down, or IsBusy would stay true and WaitForAll would not return.
TEST_F(SubstanceSystemTest, OutputsForADestroyedMaterialOrTextureAreDroppedWithExactCounts)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(2, ProceduralLoading::kGenerate);
    ProceduralTexture& gone = TextureOf(material, 1);
    // Taken off the list first, so the fixture does not destroy it a second time.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &gone));
    DestroyAndFreeObject(&gone);
    m_System->WaitForAll();
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(material, 0).GetOutput().uploadState);
    EXPECT_EQ(0, m_System->GetPendingOutputs());

    ProceduralMaterial& dropped = MakeMaterial(1, ProceduralLoading::kGenerate);
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &dropped));
    // Destroyed while its link request is still queued, so the queued work must find the material
    // gone rather than use it.
    DestroyAndFreeObject(&dropped);
    m_System->WaitForAll();
    EXPECT_FALSE(m_System->IsBusy());
}

// Two contexts of one package are packed in a single batch. They share one linked data and one
// engine handle, whether or not their prototypes match.
TEST_F(SubstanceSystemTest, MaterialsOfOnePrototypeShareOneLinkedDataAndTheAssemblyIsPushedPerPrototypeRepeat)
{
    struct Case
    {
        const char* first;
        const char* second;
        // Different prototypes go into one push of the assembly, giving 1; a prototype that
        // repeats needs the assembly pushed again, giving 2.
        int pushes;
    };
    for (const Case c : {Case{"same", "same", 2}, Case{"one", "other", 1}})
    {
        FakeSubstanceKit& kit = m_Kit;
        kit.assemblyPushes = 0;
        kit.released.clear();
        // Made before the system starts and not woken, so nothing is queued and PackSubstances is
        // the only one to touch the kit.
        ProceduralMaterial& a = MakeMaterial(1, ProceduralLoading::kGenerate, c.first, false);
        ProceduralMaterial& b = MakeMaterial(1, ProceduralLoading::kGenerate, c.second, false);
        // Copies of the materials' data, each with its own link to release; the materials
        // themselves stay unlinked.
        ProceduralMaterialData first = a.GetData();
        ProceduralMaterialData second = b.GetData();
        StartSystem();
        PackSubstances(*m_System, kit, {&first, &second});
        EXPECT_EQ(c.pushes, kit.assemblyPushes) << c.first;
        ASSERT_NE(nullptr, first.linkedData);
        EXPECT_EQ(first.linkedData, second.linkedData);
        // One reference and one computation in flight for each of the two contexts.
        EXPECT_EQ(2, first.linkedData->referenceCount.load());
        EXPECT_EQ(2, first.linkedData->inFlightCount.load());
        EXPECT_NE(0u, first.flags & ProceduralFlags::kCountedByLinkedData);
        // The mark holds just for the batch being packed. Left set, it would keep the next batch
        // from pushing the assembly.
        EXPECT_FALSE(m_Package->assemblyPushed);
        first.ReleaseLinks();
        second.ReleaseLinks();
        // Destroying the system waits for queued work, so a handle release still under way has
        // reached the kit before it is counted. It also makes way for the next case, since one
        // instance at most may exist.
        m_System.reset();
        EXPECT_EQ(1u, kit.released.size());
    }
}

TEST_F(SubstanceSystemTest, ACloneWithStoredLinkedBytesIsNotLinkedAgainAndLeavesTheBytesToThePackage)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(1, ProceduralLoading::kGenerate, "stored", false);
    // Both contexts are copied from a material that was never linked, so neither inherits a link
    // from the other.
    ProceduralMaterialData clone = material.GetData();
    clone.flags |= ProceduralFlags::kStoredLinkedData;
    // The first link of a clone stores its bytes in the package.
    PackSubstances(*m_System, m_Kit, {&clone});
    EXPECT_EQ(1, m_Kit.links);
    ASSERT_EQ(1u, m_Package->storedLinkedData.count("stored"));
    const SubstanceBytes stored = m_Package->storedLinkedData["stored"];
    EXPECT_EQ(stored.data, clone.linkedData->bytes);
    // Tells the linked data to leave the bytes alone when its last reference goes, because the
    // package keeps them for later clones.
    EXPECT_TRUE(clone.linkedData->bytesNotOwned);
    clone.ReleaseLinks();

    ProceduralMaterialData second = material.GetData();
    second.flags |= ProceduralFlags::kStoredLinkedData;
    PackSubstances(*m_System, m_Kit, {&second});
    // The count did not move: the second context took the stored bytes found under the prototype
    // name "stored".
    EXPECT_EQ(1, m_Kit.links);
    EXPECT_EQ(stored.data, second.linkedData->bytes);
    second.ReleaseLinks();
    // Still the package's.
    EXPECT_EQ(stored.data, m_Package->storedLinkedData["stored"].data);
}

// A failure marks the context it belongs to. As each case works on a fresh copy, the last one
// succeeds with the same material that failed twice.
TEST_F(SubstanceSystemTest, LinkFailuresFailOnlyTheirMaterials)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(1, ProceduralLoading::kGenerate, "p", false);
    struct Case
    {
        const char* message;
        // With 555 the kit does not know the material's input 100, so describing the inputs fails
        // before any shuffling.
        std::vector<uint32_t> identifiers;
        // The code the fake kit returns from shuffling, 0 for success; a 3 turns up again in the
        // message.
        int failShuffle;
        bool fixed;
        bool fails;
    };
    const Case cases[] = {
        {"Failed to pack substances (SubstanceInputDesc)", {555}, 0, false, true},
        {"Failed to pack substance (ShuffleOutputs, 3)", {100}, 3, false, true},
        {"", {100}, 0, false, false},
    };
    for (const Case& c : cases)
    {
        m_Kit.inputIdentifiers = c.identifiers;
        m_Kit.failShuffle = c.failShuffle;
        ProceduralMaterialData context = material.GetData();
        LogCapture log;
        PackSubstances(*m_System, m_Kit, {&context});
        EXPECT_EQ(c.fails, (context.flags & ProceduralFlags::kFailed) != 0) << c.message;
        if (c.fails)
        {
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        }
        context.ReleaseLinks();
    }

    // A fixed "$randomseed" missing from the linked bytes is no error.
    m_Kit.inputIdentifiers = {100};
    ProceduralMaterialData fixed = material.GetData();
    SubstanceInput seed;
    seed.name = "$randomseed";
    seed.internalIdentifier = 900;
    fixed.inputs.push_back(seed);
    fixed.flags |= ProceduralFlags::kFixedAtLink;
    PackSubstances(*m_System, m_Kit, {&fixed});
    EXPECT_EQ(0u, fixed.flags & ProceduralFlags::kFailed);
    // The missing seed, 900, is the only input made constant; "$time" (100) stays adjustable
    // although the material is fixed at link.
    EXPECT_EQ(std::vector<uint32_t>{900}, m_Kit.constants);
    fixed.ReleaseLinks();
}

// Calls ShuffleOutputs directly and compares the recipe for each target format: which output and
// channel feeds each of the four channels, and how its levels are mapped.
TEST_F(SubstanceSystemTest, OutputsAreShuffledIntoTheFormatsTheirTexturesNeed)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(1, ProceduralLoading::kGenerate, "s", false);
    struct Case
    {
        const char* what;
        int32_t usage, format;
        int32_t alphaSource;
        bool grayscale, inverted;
        // Each entry reads source output, source channel, level start, level end. {2, 0, 1, 0}
        // takes channel 0 of output 2 and maps 0 to 1 and 1 to 0, which inverts it. A greyscale
        // alpha source is read from channel 0, a coloured one from channel 3.
        SubstanceShuffleChannel channels[4];
        // With 0 the levels do not apply, so the start and end values are compared just for cases
        // that have 1.
        int32_t levels;
        int32_t kitFormat;
    };
    // The output's own identifier after the reset is its package identifier, 1; the alpha source's is 2.
    const Case cases[] = {
        {"unpacked normal map", 4, 4, 0, true, false, {{1, 0, 0, 1}, {1, 1, 1, 0}, {1, 2, 0, 1}, {1, 3, 0, 1}}, 1, 0},
        {"normal map", 3, 12, 0, true, false, {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 1}}, 1, 17},
        {"plain", 0, 10, 0, true, false, {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}, {1, 0, 0, 0}}, 0, 1},
        {"colour alpha from another output",
         0,
         33,
         5,
         false,
         false,
         {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}},
         0,
         7},
        {"inverted alpha", 0, 34, 5, true, true, {{1, 0, 0, 1}, {1, 1, 0, 1}, {1, 2, 0, 1}, {2, 0, 1, 0}}, 1, 11},
        {"ARGB order", 0, 5, 0, true, false, {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProceduralMaterialData context = material.GetData();
        ProceduralTextureOutput& output = context.outputs[0];
        output.usageMode = c.usage;
        output.formatToGenerate = c.format;
        output.alphaSource = c.alphaSource;
        output.alphaSourceUID = c.alphaSource != 0 ? uint64_t(2) << 32 : 0;
        output.alphaSourceIsGrayscale = c.grayscale;
        output.alphaSourceIsInverted = c.inverted;
        // Puts the identifiers back to their package values, the state ShuffleOutputs expects; 0
        // for the alpha stands for no alpha source.
        output.SetCurrentIdentifier(1);
        output.SetCurrentAlphaIdentifier(c.alphaSource != 0 ? 2 : 0);
        m_Kit.shuffles.clear();
        ASSERT_EQ(0, ShuffleOutputs(m_Kit, nullptr, context));
        ASSERT_EQ(1u, m_Kit.shuffles.size());
        const FakeSubstanceKit::Shuffle& shuffle = m_Kit.shuffles[0];
        EXPECT_EQ(c.kitFormat, shuffle.kitFormat);
        EXPECT_EQ(c.levels, shuffle.record.levelsFlag);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(c.channels[i].source, shuffle.record.channels[i].source) << i;
            EXPECT_EQ(c.channels[i].channel, shuffle.record.channels[i].channel) << i;
            if (c.levels == 1)
            {
                EXPECT_EQ(c.channels[i].levelStart, shuffle.record.channels[i].levelStart) << i;
                EXPECT_EQ(c.channels[i].levelEnd, shuffle.record.channels[i].levelEnd) << i;
            }
        }
        // Shuffling makes a new output, and the texture now follows its identifier, 1001. The old
        // one is kept as the source, so the output can still be traced to package identifier 1.
        EXPECT_EQ(1001u, context.outputs[0].CurrentIdentifier());
        EXPECT_EQ(1, context.outputs[0].sourceIdentifier);
        // An input altering the alpha source alters the output too.
        if (c.alphaSource != 0)
        {
            context.inputs[0].alteredTexturesUID = {2};
            // The first shuffle left 1001 here. Without the reset the second run would start from
            // the shuffled output, and 1001 would take the place of 1 in the set.
            output.SetCurrentIdentifier(1);
            ASSERT_EQ(0, ShuffleOutputs(m_Kit, nullptr, context));
            EXPECT_EQ((std::set<uint32_t>{1, 2}), context.inputs[0].alteredTexturesUID);
        }
    }
}

// The linked data of a material must live as long as the system uses its handle for the budget,
// even when the material goes in the middle of that use. The budget holder's own reference is what
// keeps it alive.
TEST_F(SubstanceSystemTest, AMaterialDestroyedWhileTheWorkerMovesTheBudgetOffItsHandleOutlivesThatMove)
{
    StartSystem();
    ProceduralMaterial& first = MakeMaterial(1, ProceduralLoading::kGenerate, "first");
    m_System->WaitForAll();
    ASSERT_NE(nullptr, first.GetData().linkedData);
    // Kept aside because the material, and its link with it, is destroyed before the handle is
    // looked for among the released ones.
    void* firstHandle = first.GetData().linkedData->engineHandle;
    // The worker stops inside the budget move off the first handle until the first material is gone.
    std::atomic<bool> inside{false};
    std::atomic<bool> resume{false};
    // Installed while the worker is idle, so no call can run at the same time as the assignment.
    m_Kit.onHardwareResources = [&](void* handle)
    {
        // The exchange lets just the first call for this handle block; a later one finds true and
        // returns at once.
        if (handle != firstHandle || inside.exchange(true))
            return;
        while (!resume.load())
            Thread::Sleep(0.001);
    };
    ProceduralMaterial& second = MakeMaterial(1, ProceduralLoading::kGenerate, "second");
    // Linking and computing take several frames, so Update has to be called until the worker
    // reaches the hook. WaitForAll would hang here, as the worker waits for `resume` and this
    // thread is the one to set it.
    while (!inside.load())
    {
        m_System->Update(false);
        Thread::Sleep(0.001);
    }
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &first));
    DestroyAndFreeObject(&first);
    resume.store(true);
    m_System->WaitForAll();
    // The hook refers to locals of this test, while the kit is still called when the system shuts
    // down.
    m_Kit.onHardwareResources = nullptr;
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(second, 0).GetOutput().uploadState);
    // Exactly one release: 0 would mean a leaked handle, 2 a handle given back twice.
    EXPECT_EQ(1, std::count(m_Kit.released.begin(), m_Kit.released.end(), firstHandle));
    // The second handle holds the budget until the system goes.
    void* secondHandle = second.GetData().linkedData->engineHandle;
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &second));
    // The material's reference is gone but the budget holder still has one, so the handle is
    // released when the system is destroyed below.
    DestroyAndFreeObject(&second);
    m_System.reset();
    EXPECT_EQ(1, std::count(m_Kit.released.begin(), m_Kit.released.end(), secondHandle));
}

TEST_F(SubstanceSystemTest, TheProcessorUsageModeDecidesTheUsableCoreSlots)
{
    StartSystem();
    // Stands in for a linked material, so the budget call can be tried without linking or the
    // worker.
    SubstanceLinkedData linked;
    linked.engineHandle = nullptr;
    m_System->SetProcessorUsage(1);
    m_System->UpdateMemoryBudget(linked, false);
    ASSERT_EQ(1u, m_Kit.hardwareCores.size());
    // Mode 1 leaves slot 0 usable and closes the slots from 1 on.
    EXPECT_EQ(9, m_Kit.hardwareCores[0][0]);
    EXPECT_EQ(1, m_Kit.hardwareCores[0][1]);
    // An inactive budget at the starting release level is the kit's 1.
    EXPECT_EQ(1u, m_Kit.budgets[0]);
    m_System->SetProcessorUsage(2);
    linked.growthStep = 2;
    m_System->UpdateMemoryBudget(linked, true);
    // Half the processors but at least one: 8 give 4, so slots 0 to 3 hold 9 and the rest 1; a
    // single processor gives 0, raised to 1.
    const int half = std::max(std::max(GetProcessorCountAlias(), 1) / 2, 1);
    for (int slot = 0; slot < 32; ++slot)
        EXPECT_EQ(slot < half ? 9 : 1, m_Kit.hardwareCores[1][slot]) << slot;
    // Two growth steps give four times the 0x4000000 an active budget starts with: 0x4000000
    // shifted left by 2.
    EXPECT_EQ(0x10000000u, m_Kit.budgets[1]);
}

// Sharing saves memory until the clone needs pixels of its own. The first rebuild then replaces
// each shared texture with a new one that remembers its origin.
TEST_F(SubstanceSystemTest, ACloneSharesTheTexturesUntilItsFirstRebuildMakesThemItsOwn)
{
    ProceduralMaterial& material = MakeMaterial(2, ProceduralLoading::kGenerate);
    TextureOf(material, 0).SetName("Rock_Diffuse");
    ProceduralMaterial* clone = material.Clone();
    m_Objects.push_back(clone);
    EXPECT_EQ(material.GetTextures()[0], clone->GetTextures()[0]);
    EXPECT_STREQ("Rock_Diffuse", TextureOf(*clone, 0).GetName());

    clone->RebuildTextures();
    EXPECT_EQ(0u, clone->GetData().flags & ProceduralFlags::kSharesClonedTextures);
    ProceduralTexture& own = TextureOf(*clone, 0);
    // RebuildTextures made these two, so they have to be registered here; the fixture knows only
    // those from MakeMaterial.
    m_Objects.push_back(&own);
    m_Objects.push_back(&TextureOf(*clone, 1));
    EXPECT_NE(&own, &TextureOf(material, 0));
    EXPECT_STREQ("Rock_Diffuse (Clone)", own.GetName());
    EXPECT_EQ(clone, own.GetSubstanceMaterial());
    EXPECT_EQ(TextureOf(material, 0).GetTextureID(), own.GetClonedFromTextureID());
    EXPECT_NE(0u, own.GetOutput().stateFlags & ProceduralTextureOutput::kAssignToMaterial);
    // Generated pixels are delivered by texture instance identifier. If the old one stayed here,
    // the clone's results would be written into the source's textures.
    EXPECT_EQ(own.GetInstanceID(), clone->GetData().outputs[0].textureInstanceID);
}

TEST_F(SubstanceSystemTest, AnAnimatedMaterialFollowsTimeStepsLongerThanItsRateOrBackwards)
{
    ProceduralMaterial& material = MakeMaterial(0, ProceduralLoading::kGenerate);
    ASSERT_EQ(42, material.GetAnimationUpdateRate());
    struct Step
    {
        float time;
        float input;
    };
    // 0.04 s is within the rate, 0.05 s past it; going back always updates.
    for (const Step step :
         {Step{0.04f, 0.0f}, Step{0.05f, 0.05f}, Step{0.09f, 0.05f}, Step{0.1f, 0.1f}, Step{0.02f, 0.02f}})
    {
        // The rate is in milliseconds and counts from the last time taken over, not from the last
        // call. After 0.05 was taken, 0.09 is just 40 ms later and ignored, while 0.1 is 50 ms
        // later and accepted.
        material.UpdateTime(step.time);
        EXPECT_EQ(step.input, material.GetData().inputs[0].value.scalar[0]) << step.time;
    }
    // A rate of 0 stops the animation: even a jump to 5 seconds leaves the input at 0.02.
    material.SetAnimationUpdateRate(0);
    material.UpdateTime(5.0f);
    EXPECT_EQ(0.02f, material.GetData().inputs[0].value.scalar[0]);
}

TEST_F(SubstanceSystemTest, AMaterialThatCannotBeLinkedIsNotQueuedForLinkingForever)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(0, ProceduralLoading::kGenerate, "bare", false);
    // Without a package there is nothing to link. The material must be let go instead of being put
    // back in the link queue each frame.
    material.GetData().SetPackageData(nullptr);
    material.AwakeFromLoad(0);
    ProceduralMaterial* clone = material.Clone();
    m_Objects.push_back(clone);
    // Returns only when nothing is left to do, so a material that kept queueing itself would make
    // the test hang here.
    m_System->WaitForAll();
    EXPECT_FALSE(m_System->IsBusy());
    EXPECT_EQ(0, material.GetPendingGenerations());
    EXPECT_EQ(0, clone->GetPendingGenerations());
    EXPECT_EQ(0, m_Kit.links);
}

TEST_F(SubstanceSystemTest, ImageInputsAreReadOnTheMainThreadFlippedOrRedWhenTheyCannotBe)
{
    StartSystem();
    auto* source = NewTestObject<Texture2D>();
    m_Objects.push_back(source);
    ASSERT_TRUE(source->InitTexture(1, 2, kTexFormatRGBA32));
    // Two rows of one pixel each; flipped, the second row comes first: 5, 6, 7, 8 and then 1, 2,
    // 3, 4.
    const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(source->GetImage()->GetBytes(), rows, sizeof rows);
    m_Kit.inputIdentifiers = {100, 101};
    // The second pass uses instance identifier 0, an input with no texture at all, which yields a
    // single opaque red pixel.
    for (const int32_t texture : {source->GetInstanceID(), 0})
    {
        ProceduralMaterial& material = MakeMaterial(1, ProceduralLoading::kGenerate, "img", false);
        SubstanceInput image;
        image.name = "img";
        image.internalType = SubstanceInput::kInternalImage;
        image.internalIdentifier = 101;
        image.value.texture = PPtr<Texture2D>(texture);
        material.GetData().inputs.push_back(image);
        material.AwakeFromLoad(0);
        // Drops the image of the previous pass. The worker has not been handed the new material
        // yet, so nothing is recorded at the same time.
        m_Kit.images.clear();
        // The worker stops inside the computation until the main thread has read the pixels, so
        // the wait has to serve such requests along the way or both threads would block.
        m_System->WaitForAll();
        ASSERT_EQ(1u, m_Kit.images.size()) << texture;
        if (texture != 0)
        {
            EXPECT_EQ((std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}), m_Kit.images[0]);
        }
        else
        {
            EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), m_Kit.images[0]);
        }
        EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(material, 0).GetOutput().uploadState);
    }
}

// Unlike an input with no texture, this one exists and has a size, but its pixels are no longer
// readable; the material is still computed, after a message.
TEST_F(SubstanceSystemTest, AnImageInputWithoutItsPixelsInMemoryIsReportedAndRed)
{
    StartSystem();
    auto* source = NewTestObject<Texture2D>();
    m_Objects.push_back(source);
    ASSERT_TRUE(source->InitTexture(2, 2, kTexFormatRGBA32));
    // Uploads the texture and gives up the copy in memory, which the next assertion confirms.
    source->Apply(false, true);
    ASSERT_EQ(nullptr, source->GetImage());
    m_Kit.inputIdentifiers = {100, 101};
    ProceduralMaterial& material = MakeMaterial(1, ProceduralLoading::kGenerate, "Stone", false);
    SubstanceInput image;
    image.internalType = SubstanceInput::kInternalImage;
    image.internalIdentifier = 101;
    image.value.texture = PPtr<Texture2D>(source);
    material.GetData().inputs.push_back(image);
    material.AwakeFromLoad(0);
    // Started before the wait, because the pixels are read, and the message written, while
    // WaitForAll runs.
    LogCapture log;
    m_System->WaitForAll();
    EXPECT_TRUE(
        log.Contains("ProceduralMaterial(Stone): Unexpected error (Texture input is not in RAM), try a reimport"));
    ASSERT_EQ(1u, m_Kit.images.size());
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    // The replacement keeps the texture's 2 by 2 size, so all four pixels are checked, 4 bytes at
    // a time.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(red, std::vector<uint8_t>(m_Kit.images[0].begin() + 4 * i, m_Kit.images[0].begin() + 4 * i + 4));
}

TEST_F(SubstanceSystemTest, TheGlobalTextureReloadsGenerateTheMaterialsTexturesAgain)
{
    StartSystem();
    ProceduralMaterial& generated = MakeMaterial(2, ProceduralLoading::kGenerate, "generated");
    // Never generated: its textures show the placeholder, so it is not reloaded and keeps showing it.
    ProceduralMaterial& idle = MakeMaterial(1, ProceduralLoading::kDoNothing, "idle");
    m_System->WaitForAll();
    // One computation delivers both textures of the generated material; the idle one adds none.
    ASSERT_EQ(1, m_Kit.computes);
    ASSERT_EQ(ProceduralTextureOutput::kPlaceholderUploaded, TextureOf(idle, 0).GetOutput().uploadState);

    const int savedLimit = Texture::GetMasterTextureLimit();
    Texture::ReloadAll(true, true, false);
    // The reload waits for its generation: the textures hold new pixels when it returns.
    EXPECT_FALSE(m_System->IsBusy());
    EXPECT_EQ(2, m_Kit.computes);
    Texture::SetMasterTextureLimit(savedLimit + 1, true);
    // The limit is global, so it is put back for later tests. Raising and restoring it cost a
    // single computation together, taking the count from 2 to 3.
    Texture::SetMasterTextureLimit(savedLimit, false);
    EXPECT_EQ(3, m_Kit.computes);
    for (size_t i = 0; i < 2; ++i)
    {
        const ProceduralTexture& texture = TextureOf(generated, i);
        EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, texture.GetOutput().uploadState) << i;
        EXPECT_TRUE(texture.HoldsGeneratedData()) << i;
    }
    EXPECT_NE(0u, generated.GetData().flags & ProceduralFlags::kReloaded);
    EXPECT_EQ(ProceduralTextureOutput::kPlaceholderUploaded, TextureOf(idle, 0).GetOutput().uploadState);
    EXPECT_EQ(0, generated.GetPendingGenerations());
}

TEST_F(SubstanceSystemTest, AFrozenOrFailedMaterialIsNotGeneratedByTheReloadAndItsTexturesKeepTheirPixels)
{
    StartSystem();
    ProceduralMaterial& frozen = MakeMaterial(1, ProceduralLoading::kGenerate, "frozen");
    ProceduralMaterial& failed = MakeMaterial(1, ProceduralLoading::kGenerate, "failed");
    m_System->WaitForAll();
    ASSERT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(frozen, 0).GetOutput().uploadState);
    // Set after the first generation, while the worker is idle, so both materials have real pixels
    // to lose.
    frozen.GetData().flags |= ProceduralFlags::kFrozen;
    failed.GetData().flags |= ProceduralFlags::kFailed;
    const int computes = m_Kit.computes;
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(computes, m_Kit.computes);
    // A reload that emptied these textures without generating them again would leave the
    // placeholder for good, since neither material may be computed.
    for (ProceduralMaterial* material : {&frozen, &failed})
    {
        EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(*material, 0).GetOutput().uploadState)
            << material->GetName();
        EXPECT_TRUE(TextureOf(*material, 0).HoldsGeneratedData()) << material->GetName();
    }
}

TEST_F(SubstanceSystemTest, ACloneMadeWhileTheSystemRunsKeepsWhatItCopiedAndSharesUntilItsFirstRebuild)
{
    StartSystem();
    ProceduralMaterial& material = MakeMaterial(2, ProceduralLoading::kGenerate, "proto", false);
    // Set before waking, as a distinct value that shows whether the clone copied the hash.
    material.GetData().hash.bytes[0] = 3;
    material.AwakeFromLoad(0);
    m_System->WaitForAll();
    ProceduralMaterial* clone = material.Clone();
    m_Objects.push_back(clone);
    m_System->WaitForAll();
    const ProceduralMaterialData& data = clone->GetData();
    EXPECT_EQ(ProceduralLoading::kGenerate, data.loadingBehavior);
    EXPECT_EQ(m_Package, data.packageData);
    EXPECT_EQ("proto", std::string(data.prototypeName.c_str()));
    EXPECT_EQ(3, data.hash.bytes[0]);
    ASSERT_EQ(1u, data.inputs.size());
    EXPECT_EQ(2u, data.outputs.size());
    EXPECT_NE(0u, data.flags & ProceduralFlags::kSharesClonedTextures);

    // A global reload generates the shared textures once, through the source; the clone still shares them.
    const int computes = m_Kit.computes;
    // Source and clone refer to the same two textures. Counting one computation, not two, shows
    // that the reload does not generate them again on the clone's behalf.
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(computes + 1, m_Kit.computes);
    EXPECT_NE(0u, data.flags & ProceduralFlags::kSharesClonedTextures);
    for (size_t i = 0; i < 2; ++i)
    {
        // Compares addresses: equal pixels in separate textures would not be enough.
        EXPECT_EQ(&TextureOf(material, i), &TextureOf(*clone, i)) << i;
        EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, TextureOf(material, i).GetOutput().uploadState) << i;
    }
}
