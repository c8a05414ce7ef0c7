#pragma once

#include <atomic>
#include <cstdint>

#include "Shims/GIKit/Systems.h"

// The three textures the systems of one atlas share: the two solver outputs and the directionality texture,
// with a flag per texture for CPU-side changes not yet uploaded. `users` counts the system-to-texture
// bindings still alive (1 at creation); the set is released once it reaches 0.
struct AtlasTextureSet
{
    int32_t textures[3] = {0, 0, 0};
    // Raised by the kit's worker threads after a solve, cleared by the main thread once the workers are idle.
    uint8_t dirty[3] = {0, 0, 0};
    std::atomic<int32_t> users{1};

    // Destroys the three textures once no binding is left; while one is, reports "Attempting to release atlas
    // texture that is in use. Cannot release texture." and keeps them (false).
    bool Release();
};

// The kit's system as the runtime creates it: tied to the texture set of its atlas, whose two output textures
// it flags for upload after each solve that produced new output.
class AtlasedSystem final : public gikit::CpuSystem
{
public:
    using gikit::CpuSystem::CpuSystem;
    // A bound set loses the system's two output bindings.
    ~AtlasedSystem() override;

    void UpdateOutput() override;

    AtlasTextureSet* GetAtlasTextureSet() const { return m_AtlasTextureSet; }
    void SetAtlasTextureSet(AtlasTextureSet* set) { m_AtlasTextureSet = set; }

private:
    AtlasTextureSet* m_AtlasTextureSet = nullptr;
};
