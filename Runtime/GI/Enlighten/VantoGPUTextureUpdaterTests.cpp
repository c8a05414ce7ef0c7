/*
 * Tests the texture updater alone, the ownership between texture and updater, and a full solve
 * into a shared atlas. The ownership test swaps in a counting allocator and compares allocations
 * with frees. The atlas test hand-builds two small systems, gives each an updater pointing into
 * one image, solves with a constant irradiance and then checks every texel, inside the blocks and
 * outside.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "Runtime/GI/Enlighten/GITestSupport.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/VantoGPUTextureUpdater.h"
#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/Records.h"
#include "Shims/GIKit/Systems.h"

namespace
{
// Counts the kit's allocations and frees while installed.
class CountingAllocator final : public gikit::Allocator
{
public:
    // Installed for exactly the object's lifetime, so whatever is counted must be allocated and
    // freed while it is in scope.
    CountingAllocator() { gikit::SetGlobalAllocator(this); }
    ~CountingAllocator() override { gikit::SetGlobalAllocator(nullptr); }
    void* Allocate(size_t size, size_t alignment, const char* text) override
    {
        ++allocations;
        return m_Heap.Allocate(size, alignment, text);
    }
    void Free(void* block) override
    {
        ++frees;
        m_Heap.Free(block);
    }
    // Atomic, so the counts hold even if the kit allocates from several threads.
    std::atomic<int> allocations{0};
    std::atomic<int> frees{0};

private:
    gikit::AnsiAllocator m_Heap;
};

TEST(VantoGPUTextureUpdater, IsFormatOnlyForTheFormatItWasMadeFor)
{
    VantoGPUTextureUpdater updater{VantoGPUTextureUpdater::Desc()};
    for (int32_t code : {-1, 0, 1, 2, 4, 5, 6})
        EXPECT_FALSE(updater.IsFormat(code)) << code;
    // The default description's format has the code 3, which the loop above leaves out.
    EXPECT_TRUE(updater.IsFormat(3));
    EXPECT_EQ(0, updater.GetSliceStride());
    EXPECT_TRUE(updater.IsCpuAccessible());
}

TEST(VantoGPUTexture, ReleasingItReleasesItsUpdaterOnce)
{
    CountingAllocator allocator;
    VantoGPUTextureUpdater::Desc desc;
    uint8_t texels[64] = {};
    desc.destination = texels;
    desc.rowPitch = 16;
    VantoGPUTexture* texture = CreateVantoGPUTexture(desc);
    ASSERT_NE(nullptr, texture);
    // One allocation for the updater and one for the texture; the matching two frees below show
    // that neither leaks nor is freed twice.
    EXPECT_EQ(2, allocator.allocations.load());
    gikit::IGpuTextureUpdater* updater = texture->GetUpdater();
    ASSERT_NE(nullptr, updater);
    EXPECT_EQ(texels, updater->GetTextureData());
    EXPECT_EQ(16, updater->GetRowPitch());
    texture->Release();
    EXPECT_EQ(2, allocator.frees.load());
}

TEST(VantoGPUTextureUpdater, TwoSystemsOfOneAtlasWriteAtTheirOffsetsWithOneRowPitch)
{
    gi_test::KitHooks hooks;
    constexpr int32_t kAtlas = 8;
    std::vector<uint8_t> atlas(kAtlas * kAtlas * 4, 0);
    HLRTManager* manager = CreateHLRTManager(2);
    const struct
    {
        // The blocks don't overlap: the first covers x 0–2, y 0–1, the second x 4–7, y 3–7, ending
        // exactly at the atlas's last column and row.
        uint64_t guid;
        int32_t x, y, width, height;
    } systems[] = {{1, 0, 0, 3, 2}, {2, 4, 3, 4, 5}};
    std::vector<gikit::InputWorkspace*> workspaces;
    std::vector<gikit::RadSystemCore*> cores;
    std::vector<gikit::IGpuTextureUpdater*> updaters;
    uint8_t visibility[16] = {};
    for (const auto& system : systems)
    {
        auto* workspace = gikit::New<gikit::InputWorkspace>("test");
        // The 64-bit guid fills the first half of the id and the second half is zeroed, so the two
        // ids differ only by 1 and 2.
        std::memcpy(workspace->id, &system.guid, 8);
        std::memset(workspace->id + 8, 0, 8);
        workspace->blocks[0].data = gikit::Allocate(16, 16, "test");
        workspace->blocks[0].length = 16;
        auto* core = gikit::New<gikit::RadSystemCore>("test");
        std::memset(core->leading, 0, sizeof(core->leading));
        // The output size sits in the core's leading bytes, width at 16 and height at 20; the rest
        // stays zero.
        std::memcpy(core->leading + 16, &system.width, 4);
        std::memcpy(core->leading + 20, &system.height, 4);
        workspaces.push_back(workspace);
        cores.push_back(core);
        gikit::CpuSystem* cpuSystem = manager->AllocateSystem(workspace, visibility, 1);
        ASSERT_TRUE(manager->AddSystem(cpuSystem));

        VantoGPUTextureUpdater::Desc desc;
        // The pitch is that of the whole atlas, 32 bytes, not of the block. With the second
        // system's own 16 bytes, its rows would run into each other.
        desc.rowPitch = kAtlas * 4;
        desc.width = system.width;
        desc.height = system.height;
        // For the second system this is (3 × 8 + 4) × 4 = byte 112.
        desc.destination = &atlas[static_cast<size_t>((system.y * kAtlas + system.x) * 4)];
        gikit::IGpuTexture* textures[4] = {CreateVantoGPUTexture(desc), nullptr, nullptr, nullptr};
        updaters.push_back(textures[0]->GetUpdater());
        manager->SetSystemSolutionSpace(cpuSystem->GetGuid(), manager->AllocateSystemSolutionSpace(core, textures, 6));
    }
    EXPECT_NE(updaters[0]->GetTextureData(), updaters[1]->GetTextureData());
    EXPECT_EQ(updaters[0]->GetRowPitch(), updaters[1]->GetRowPitch());

    const float constant[4] = {0.25f, 0.5f, 1.0f, 1.0f};
    manager->SetConstantIrradiance(constant);
    manager->Update();
    // The atlas is plain memory that the solve writes to, so it is read only after this wait.
    manager->FlushAndWait();
    uint8_t expected[4];
    // The expected bytes come from the kit's own encoder, so the test checks where texels land,
    // not how they are encoded.
    gikit::EncodeIrradianceTexel(constant, expected);
    int written = 0;
    for (int32_t y = 0; y < kAtlas; ++y)
    {
        for (int32_t x = 0; x < kAtlas; ++x)
        {
            const uint8_t* texel = &atlas[static_cast<size_t>((y * kAtlas + x) * 4)];
            bool inside = false;
            // The far edges are exclusive: x = 3 is already outside the first system, whose width
            // is 3.
            for (const auto& system : systems)
                inside |= x >= system.x && x < system.x + system.width && y >= system.y && y < system.y + system.height;
            const uint8_t zero[4] = {0, 0, 0, 0};
            EXPECT_EQ(0, std::memcmp(inside ? expected : zero, texel, 4)) << x << ", " << y;
            written += inside ? 1 : 0;
        }
    }
    // 6 + 20 = 26 texels; this guards the loop's own inside test, since a wrong one could compare
    // too few texels.
    EXPECT_EQ(3 * 2 + 4 * 5, written);
    manager->Shutdown();
    manager->Release();
    // The manager was given these as raw pointers, so they are freed only once it is gone.
    for (gikit::InputWorkspace* workspace : workspaces)
        gikit::FreeInputWorkspace(workspace);
    for (gikit::RadSystemCore* core : cores)
        gikit::FreeRadSystemCore(core);
}
} // namespace
