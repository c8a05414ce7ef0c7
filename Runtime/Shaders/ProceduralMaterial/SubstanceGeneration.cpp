/*
 * Brings one material's outputs up to date, from the output cache if it has them and otherwise by
 * running the kit. For a run, changed input values are pushed first, then the outputs they affect,
 * then both again as hints, and the computation follows. The set of wanted outputs and the pushed
 * mark carry over between these steps, so their order matters. Finished images are copied into the
 * system's map under the instance ID of the texture they belong to, and the result is then offered
 * to the cache.
 */
#include "Runtime/Shaders/ProceduralMaterial/SubstanceGeneration.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterialData.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceLinkedData.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceOutputCache.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"

namespace
{
constexpr uint32_t kPushValue = 0;
// Also added to the output options on the second push: 2 + 2048 = 2050.
constexpr uint32_t kPushHint = 2048;
constexpr uint32_t kOutputsPush = 2;

// One computation's state: the outputs wanted (by package identifier) and whether anything was pushed.
struct Generation
{
    SubstanceSystem& system;
    ISubstanceKit& kit;
    ProceduralMaterialData& context;
    void* handle;
    std::set<uint32_t> wanted;
    // PushOutputs resets this when no output is wanted, so what counts is its value after the last
    // push.
    bool pushed = false;

    void Report(const char* message, uint32_t code) { system.ReportError(context.materialInstanceID, code, message); }

    // Runs once for values and once for hints. The value pass must come first, because the hint
    // pass clears the changed and forced flags it looks at.
    void PushInputs(bool hints)
    {
        size_t image = 0;
        for (SubstanceInput& input : context.inputs)
        {
            const bool isImage = input.internalType == SubstanceInput::kInternalImage;
            // Image inputs match imageInputs by their order among the images, so inputs of scalar,
            // image, scalar, image use entries 0 and 1. The count moves on before the skip below,
            // so a skipped image still takes up its entry.
            const size_t imageIndex = image;
            if (isImage)
                ++image;
            // A constant fixed at link time is not pushed to the kit; if forced, it still counts
            // as work to do.
            if ((context.flags & ProceduralFlags::kFixedAtLink) != 0 && IsSubstanceLinkConstant(input.name))
            {
                if ((input.flags & SubstanceInput::kForced) != 0)
                    pushed = true;
                continue;
            }
            // Images are pushed even when unchanged, other inputs only when forced or changed.
            if (hints)
                PushHint(input);
            else if ((input.flags & (SubstanceInput::kForced | SubstanceInput::kChanged)) != 0 || isImage)
                PushValue(input, imageIndex);
        }
    }

    void PushValue(SubstanceInput& input, size_t imageIndex)
    {
        int code = 0;
        const int32_t type = input.internalType;
        if (type >= 0 && type <= 3)
            code = kit.PushInput(handle, input.internalIndex, kPushValue, type, input.value.scalar);
        else if (IsSubstanceIntegerType(type))
        {
            // Integer inputs are kept in the same scalar array, so they are converted here and any
            // fraction is dropped. All four are converted whatever the type uses.
            const int32_t values[4] = {
                static_cast<int32_t>(input.value.scalar[0]), static_cast<int32_t>(input.value.scalar[1]),
                static_cast<int32_t>(input.value.scalar[2]), static_cast<int32_t>(input.value.scalar[3])};
            code = kit.PushInput(handle, input.internalIndex, kPushValue, type, values);
        }
        else if (type == SubstanceInput::kInternalImage)
        {
            // Without an entry for this image nothing is pushed, and its outputs are not marked as
            // wanted.
            if (imageIndex >= context.imageInputs.size())
            {
                Report("Failed to apply substance input image", 0);
                return;
            }
            SubstanceImageInput& image = context.imageInputs[imageIndex];
            // The decoded pixels stay in the context, so the texture is requested again only while
            // they are empty.
            if (image.decoded.empty())
                system.RequestTextureInput(context.materialInstanceID, image.textureInstanceID, image.decoded,
                                           image.width, image.height);
            const SubstanceImageDescription description{static_cast<uint32_t>(image.width),
                                                        static_cast<uint32_t>(image.height), image.decoded.data()};
            code = kit.PushInput(handle, input.internalIndex, kPushValue, type, &description);
        }
        else
        {
            Report("Unsupported substance input type", 0);
            return;
        }
        if (code != 0)
            Report("Failed to apply substance input", 0);
        // These are package identifiers, matched in PushOutputs. They are added even if the kit
        // refused the value; only the two early returns above skip this.
        wanted.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
    }

    void PushHint(SubstanceInput& input)
    {
        if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kPushAsHint)) != 0 &&
            (input.flags & SubstanceInput::kNeverHint) == 0)
        {
            // A hint names the input and carries no value, hence the null pointer.
            if (const int code = kit.PushInput(handle, input.internalIndex, kPushHint, input.internalType, nullptr);
                code != 0)
                Report("Failed to apply substance input as hint", static_cast<uint32_t>(code));
            pushed = true;
            // kPushAsHint is left set, so such an input is hinted in every run, whereas a change
            // is hinted once.
            input.flags &= ~SubstanceInput::kChanged;
        }
        // A forced input counts as work even when it was not sent as a hint.
        if ((input.flags & SubstanceInput::kForced) != 0)
        {
            pushed = true;
            input.flags &= ~SubstanceInput::kForced;
        }
    }

    void PushOutputs(bool first)
    {
        if (first)
        {
            // Outputs that have a texture but no image yet are wanted even if no input changed.
            for (const ProceduralTextureOutput& output : context.outputs)
                if (output.textureInstanceID != 0 && !output.hasGeneratedData)
                {
                    wanted.insert(output.PackageIdentifier());
                    pushed = true;
                }
        }
        std::map<uint32_t, ProceduralTextureOutput>& requested = system.GetRequestedOutputs();
        // Holds what the current request asks for; OnOutput ignores identifiers that are not in
        // it.
        requested.clear();
        std::vector<uint32_t> identifiers;
        for (const ProceduralTextureOutput& output : context.outputs)
        {
            if (output.textureInstanceID == 0 || wanted.count(output.PackageIdentifier()) == 0)
                continue;
            // Outputs are chosen by package identifier but requested by current identifier, the
            // one the kit reports back. The texture's instance ID travels along in the copy.
            requested[output.CurrentIdentifier()] = output;
            identifiers.push_back(output.CurrentIdentifier());
        }
        // Also empties `wanted`, so a first push without outputs leaves the second without any.
        // Hints alone therefore never start a computation unless the material is readable.
        if (identifiers.empty())
        {
            wanted.clear();
            pushed = false;
            return;
        }
        const uint32_t options = first ? kOutputsPush : kOutputsPush + kPushHint;
        if (const int code = kit.PushOutputs(handle, options, identifiers.data(), identifiers.size()); code != 0)
            Report("Failed to apply substance texture outputs", static_cast<uint32_t>(code));
    }
};

// Takes each output the kit finishes into the system's map, under the texture it was requested for.
class OutputCollector final : public ISubstanceOutputSink
{
public:
    explicit OutputCollector(SubstanceSystem& system) : m_System(system) {}
    void OnOutput(uint32_t outputIdentifier, const uint8_t* pixels, size_t byteCount, uint16_t width, uint16_t height,
                  uint8_t kitFormat, uint8_t mipCount) override
    {
        const auto requested = m_System.GetRequestedOutputs().find(outputIdentifier);
        // The size is stored in 32 bits, so a larger output is dropped rather than cut, as is one
        // nobody requested.
        if (requested == m_System.GetRequestedOutputs().end() || byteCount > UINT32_MAX)
            return;
        // At least one byte is asked for, so an empty output still gets a buffer and null is left
        // to mean failure.
        auto* copy = static_cast<uint8_t*>(SubstanceSystem::OnMalloc(std::max<size_t>(byteCount, 1), 16));
        if (copy == nullptr)
            return;
        if (byteCount != 0)
            std::memcpy(copy, pixels, byteCount);
        GeneratedTexture& generated = m_System.GetGeneratedOutputs()[requested->second.textureInstanceID];
        // An earlier image for the same texture that was not collected yet is released first; the
        // map then owns the new copy.
        FreeGeneratedPixels(generated);
        generated = {copy, width, height, kitFormat, mipCount, static_cast<uint32_t>(byteCount)};
    }

private:
    SubstanceSystem& m_System;
};
} // namespace

// Returns true when the request is dealt with, including for a failed material, a cache hit or a
// computation that reported an error. Returns false when there is no engine handle or nothing to
// compute.
bool GenerateMaterial(SubstanceSystem& system, ProceduralMaterialData& context)
{
    if ((context.flags & ProceduralFlags::kFailed) != 0)
        return true;
    std::set<uint32_t> produced;
    if (SubstanceOutputCache::Read(system, context, produced))
    {
        // The cached images answer the forced inputs and the full rebuild, so both marks are
        // dropped; changed flags stay.
        for (SubstanceInput& input : context.inputs)
            input.flags &= ~SubstanceInput::kForced;
        context.flags &= ~ProceduralFlags::kRebuildAllOutputs;
        return true;
    }
    // Leaves before the rebuild flag is cleared, so a later call still sees it.
    if (context.linkedData == nullptr || context.linkedData->engineHandle == nullptr)
        return false;
    system.ActivateBudget(*context.linkedData);
    // Remembered before the flag is cleared, as the choice of outputs below depends on it.
    const bool forceAll = (context.flags & ProceduralFlags::kRebuildAllOutputs) != 0;
    context.flags &= ~ProceduralFlags::kRebuildAllOutputs;
    const bool readable = (context.flags & ProceduralFlags::kReadable) != 0;

    ISubstanceKit& kit = system.GetKit();
    Generation generation{system, kit, context, context.linkedData->engineHandle, {}, false};
    generation.PushInputs(false);
    if (forceAll || readable)
    {
        // Replaces the outputs found through the inputs with the full list; PushOutputs still
        // leaves out those without a texture.
        generation.wanted.clear();
        for (const ProceduralTextureOutput& output : context.outputs)
            generation.wanted.insert(output.PackageIdentifier());
    }
    generation.PushOutputs(true);
    generation.PushInputs(true);
    generation.PushOutputs(false);

    // A readable material is computed even when nothing was pushed.
    if (!readable && !generation.pushed)
    {
        // Input values may have reached the kit already, so it is flushed on this path as well.
        kit.Flush(generation.handle);
        return false;
    }
    OutputCollector collector(system);
    // An error is reported but does not stop the flush, the cache write or the true result.
    if (const int code = kit.Compute(generation.handle, 0, &collector); code != 0)
        system.ReportError(context.materialInstanceID, static_cast<uint32_t>(code),
                           "Failed to start substance computation");
    kit.Flush(generation.handle);
    SubstanceOutputCache::Write(system, context);
    return true;
}
