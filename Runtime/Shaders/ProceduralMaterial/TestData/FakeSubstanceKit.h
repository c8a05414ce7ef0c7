/*
 * Stands in for the real kit so tests can check what the caller sent. Linker calls append to the
 * public records, and Link hands back a fixed block of bytes. CreateEngineHandle copies the bytes
 * it is given into an Engine, whose address serves as the handle. PushOutputs stores the requested
 * identifiers in that Engine, and the next Compute with a sink delivers and clears them. Engines
 * stay owned by the kit until it is destroyed.
 */
#pragma once

// Test support: a kit that links by recording what it is asked and "generates" fixed images: every output
// identifier it is asked for comes back as a 2 x 2 RGBA image filled with the identifier's low byte.

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Runtime/Shaders/ProceduralMaterial/ISubstanceKit.h"

class FakeSubstanceKit final : public ISubstanceKit
{
public:
    // One accepted ShuffleOutput call; a call that was made to fail leaves no entry.
    struct Shuffle
    {
        uint32_t output;
        int32_t kitFormat;
        int32_t mipCount;
        SubstanceChannelShuffle record;
    };
    struct Engine
    {
        // Own copy of the linked bytes, so tests can compare them after the caller has freed its
        // buffer.
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> pushedOutputs;
    };

    // Identifiers of the engine inputs, by index.
    std::vector<uint32_t> inputIdentifiers;
    // The shuffled identifier of an output: the output plus this.
    uint32_t shuffleOffset = 1000;
    // Calls that fail with this code when non-zero.
    int failShuffle = 0;
    int failLink = 0;

    int assemblyPushes = 0;
    int links = 0;
    int computes = 0;
    std::vector<Shuffle> shuffles;
    // Identifiers only, in call order; the values passed along are not kept.
    std::vector<uint32_t> constants;
    // Filled together with budgets under one lock, so the same index in both describes the same
    // call.
    std::vector<std::vector<uint8_t>> hardwareCores;
    std::vector<uint64_t> budgets;
    // Handles in release order. The pointers stay readable because releasing does not destroy the
    // Engine.
    std::vector<Engine*> released;
    // The pixels of every image input pushed.
    std::vector<std::vector<uint8_t>> images;
    // Called on the calling thread as a budget reaches an engine handle, before it is recorded.
    std::function<void(void* handle)> onHardwareResources;

    int CreateLinkerContext(uint32_t, int32_t, void** context) override
    {
        *context = this;
        return 0;
    }
    int SetLinkerCallback(void*, int32_t, IdentifierCallback, void*) override { return 0; }
    int CreateLinkerHandle(void*, void** handle) override
    {
        *handle = &m_LinkerHandle;
        return 0;
    }
    int PushAssembly(void*, const void*, uint32_t) override
    {
        ++assemblyPushes;
        return 0;
    }
    int ShuffleOutput(void*, uint32_t output, int32_t kitFormat, int32_t mipCount, int32_t,
                      const SubstanceChannelShuffle& shuffle, uint32_t* shuffled) override
    {
        // The forced failure returns before anything is recorded and leaves *shuffled unwritten.
        if (failShuffle != 0)
            return failShuffle;
        shuffles.push_back({output, kitFormat, mipCount, shuffle});
        *shuffled = output + shuffleOffset;
        return 0;
    }
    int SelectOutputs(void*, int32_t, uint32_t) override { return 0; }
    int SetConstantInput(void*, uint32_t input, const int32_t*) override
    {
        constants.push_back(input);
        return 0;
    }
    int Link(void*, const void** bytes, size_t* size) override
    {
        // A forced failure neither counts as a link nor touches the two results. On success *bytes
        // points into this kit, so it must not be used after the kit is gone.
        if (failLink != 0)
            return failLink;
        ++links;
        *bytes = m_Linked;
        *size = sizeof m_Linked;
        return 0;
    }
    void ReleaseLinkerHandle(void*) override {}
    void ReleaseLinkerContext(void*) override {}

    int CreateEngineHandle(const void* bytes, size_t size, void** handle) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Each Engine is allocated separately, so handles already given out stay valid when the
        // vector grows.
        m_Engines.push_back(std::make_unique<Engine>());
        const auto* begin = static_cast<const uint8_t*>(bytes);
        m_Engines.back()->bytes.assign(begin, begin + size);
        *handle = m_Engines.back().get();
        return 0;
    }
    void ReleaseEngineHandle(void* handle) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        released.push_back(static_cast<Engine*>(handle));
    }
    int GetInputIdentifier(void*, uint32_t index, uint32_t* identifier) override
    {
        // With two identifiers set, index 2 returns 1 and leaves *identifier untouched.
        if (index >= inputIdentifiers.size())
            return 1;
        *identifier = inputIdentifiers[index];
        return 0;
    }
    int PushInput(void*, uint32_t, uint32_t, int32_t internalType, const void* value) override
    {
        // Only a non-null value of this type is read as an image. Its pixels are copied at four
        // bytes each, so a 4 x 2 image adds 32 bytes.
        if (internalType == 5 && value != nullptr)
        {
            const auto& image = *static_cast<const SubstanceImageDescription*>(value);
            images.emplace_back(image.pixels, image.pixels + size_t(image.width) * image.height * 4);
        }
        return 0;
    }
    int PushOutputs(void* handle, uint32_t options, const uint32_t* outputs, size_t count) override
    {
        // Outputs pushed as hints are not computed.
        if (options == 2)
            static_cast<Engine*>(handle)->pushedOutputs.assign(outputs, outputs + count);
        return 0;
    }
    int SetHardwareResources(void* handle, const uint8_t cores[32], uint64_t budget) override
    {
        // Runs before the lock is taken, because m_Mutex is not recursive and a hook that creates
        // or releases an engine would otherwise deadlock.
        if (onHardwareResources)
            onHardwareResources(handle);
        std::lock_guard<std::mutex> lock(m_Mutex);
        hardwareCores.emplace_back(cores, cores + 32);
        budgets.push_back(budget);
        return 0;
    }
    int Compute(void* handle, int32_t, ISubstanceOutputSink* sink) override
    {
        // Without a sink the call succeeds but is not counted, and the pending outputs wait for
        // the next call.
        if (sink == nullptr)
            return 0;
        ++computes;
        Engine& engine = *static_cast<Engine*>(handle);
        for (const uint32_t output : engine.pushedOutputs)
        {
            uint8_t pixels[16];
            // Output 0x1234 gives sixteen bytes of 0x34.
            std::memset(pixels, static_cast<int>(output & 0xFF), sizeof pixels);
            sink->OnOutput(output, pixels, sizeof pixels, 2, 2, 0, 1);
        }
        // A second Compute without a new push is counted but delivers nothing.
        engine.pushedOutputs.clear();
        return 0;
    }
    void Flush(void*) override {}

private:
    int m_LinkerHandle = 0;
    uint8_t m_Linked[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::mutex m_Mutex;
    std::vector<std::unique_ptr<Engine>> m_Engines;
};
