/*
 * Links the graphs of several materials into one block of bytes and opens one engine handle over
 * it. PackSubstances drives the pass: it resets identifiers, pushes assemblies, shuffles outputs,
 * selects them, links, and finally looks up each input in the new engine handle. While assemblies
 * are pushed and outputs shuffled, the linker may report renumbered identifiers through a
 * callback, which writes them into the context that s_LinkedContext points at. That pointer and
 * the packages' pushed state last for one pass and are cleared at its end. The resulting
 * SubstanceLinkedData is reference counted, and its bytes belong either to itself or to the
 * package.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Shaders/ProceduralMaterial/ISubstanceKit.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterialData.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceLinkedData.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"

namespace
{
constexpr size_t kLinkedBytesAlignment = 32;
constexpr int32_t kOutputsSelectAll = 2;
constexpr int32_t kOutputsSelectOne = 1;
constexpr int32_t kShuffleMode = 2;

// The context whose identifiers the linker's callback follows; the worker's alone.
ProceduralMaterialData* s_LinkedContext = nullptr;

void MarkFailed(ProceduralMaterialData& context)
{
    context.flags |= ProceduralFlags::kFailed;
}

// Matches `previous` against the identifiers stored with the package, not the current ones, and
// changes the current ones alone. With package identifier 5 and a report of 5 to 9, the current
// one becomes 9 while 5 remains as the starting point of the next pass. Kinds other than 0 and 1
// are ignored.
void OnIdentifierChanged(void*, int32_t kind, uint32_t previous, uint32_t current)
{
    ProceduralMaterialData* context = s_LinkedContext;
    if (context == nullptr)
        return;
    if (kind == 0)
    {
        // The loop has no early exit, because one identifier can be the main source of one output
        // and the alpha source of several others.
        for (ProceduralTextureOutput& output : context->outputs)
        {
            if (output.PackageIdentifier() == previous)
                output.SetCurrentIdentifier(current);
            if (output.PackageAlphaIdentifier() == previous)
                output.SetCurrentAlphaIdentifier(current);
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : context->inputs)
            if (input.internalIdentifier == previous)
            {
                input.currentIdentifier = current;
                break;
            }
    }
}

int32_t KitFormatOfTextureFormat(int32_t format)
{
    switch (format)
    {
    case 10:
        return 1;
    case 12:
        return 17;
    case 32:
    case 33:
        return 7;
    case 34:
        return 11;
    // A format without a case of its own falls back to kit format 0 and is not reported as an
    // error.
    default:
        return 0;
    }
}

// The identifiers of the context's inputs, from a separate link of the whole assembly. False when the
// separate linker fails; a failed engine handle leaves the identifiers as they were.
bool FillInputIdentifiers(ISubstanceKit& kit, ProceduralMaterialData& context)
{
    void* linker = nullptr;
    void* handle = nullptr;
    const void* bytes = nullptr;
    size_t size = 0;
    const std::vector<uint8_t>& assembly = context.packageData->assembly;
    // Each step runs only if the one before succeeded, so after a failure the later pointers stay
    // null and the cleanup below releases just what was created.
    bool linked = kit.CreateLinkerContext(ISubstanceKit::kLinkerVersion, ISubstanceKit::kLinkerOption, &linker) == 0;
    linked = linked && kit.CreateLinkerHandle(linker, &handle) == 0;
    linked = linked && kit.PushAssembly(handle, assembly.data(), static_cast<uint32_t>(assembly.size())) == 0;
    linked = linked && kit.Link(handle, &bytes, &size) == 0;
    if (linked)
    {
        void* engine = nullptr;
        if (kit.CreateEngineHandle(bytes, size, &engine) == 0)
        {
            for (SubstanceInput& input : context.inputs)
            {
                // The lookup goes by internalIndex, the input's position in this separate link. An
                // input the kit does not find keeps its old identifier.
                uint32_t identifier = 0;
                if (kit.GetInputIdentifier(engine, input.internalIndex, &identifier) == 0)
                    input.internalIdentifier = identifier;
            }
            // The engine handle was opened over bytes obtained from the linker handle, so it goes
            // first, then the linker handle, then the linker context.
            kit.ReleaseEngineHandle(engine);
        }
    }
    if (handle != nullptr)
        kit.ReleaseLinkerHandle(handle);
    if (linker != nullptr)
        kit.ReleaseLinkerContext(linker);
    return linked;
}

bool CopyLinkedData(SubstanceLinkedData& linked, const void* bytes, size_t size)
{
    linked.bytes = AllocateSubstanceBytes(size);
    // A null block is a failure only when there were bytes to copy.
    if (linked.bytes == nullptr && size != 0)
        return false;
    if (size != 0)
        std::memcpy(linked.bytes, bytes, size);
    linked.size = size;
    return true;
}

// The index of the engine input whose identifier is `identifier`, or -1.
int64_t FindEngineInput(ISubstanceKit& kit, void* engine, uint32_t identifier)
{
    // The kit is not asked for a count: the first index it refuses ends the search. The 64-bit
    // result holds every 32-bit index as well as -1.
    for (uint32_t index = 0;; ++index)
    {
        uint32_t found = 0;
        if (kit.GetInputIdentifier(engine, index, &found) != 0)
            return -1;
        if (found == identifier)
            return index;
    }
}
} // namespace

// The package owns the stored blocks. Linked data that borrows one is marked bytesNotOwned and
// must not outlive the package.
SubstancePackageData::~SubstancePackageData()
{
    for (auto& [name, bytes] : storedLinkedData)
        FreeSubstanceBytes(bytes.data);
}

uint8_t* AllocateSubstanceBytes(size_t size)
{
    // A request for 0 bytes still asks for 1, so a null result means that the allocation failed.
    return static_cast<uint8_t*>(VANTO_MALLOC_NULL(kMemSubstance, std::max<size_t>(size, 1), kLinkedBytesAlignment));
}

void FreeSubstanceBytes(uint8_t* bytes)
{
    VANTO_FREE(kMemSubstance, bytes);
}

void AddLinkedDataReference(SubstanceLinkedData& linked)
{
    // Must be called by someone who already holds a reference; once the count has reached zero the
    // object is being destroyed.
    linked.referenceCount.fetch_add(1);
}

void ReleaseLinkedData(SubstanceLinkedData* linked)
{
    // fetch_sub returns the count before the subtraction, so 1 identifies the last holder. With
    // two holders the first call sees 2 and returns, the second sees 1 and cleans up.
    if (linked == nullptr || linked->referenceCount.fetch_sub(1) != 1)
        return;
    if (SubstanceSystem* system = SubstanceSystem::Get(); system != nullptr && linked->engineHandle != nullptr)
    {
        // The user records are keyed by the handle, so they are dropped while it is still valid.
        // The bytes follow after the handle that was opened over them.
        system->ForgetHandleUsers(linked->engineHandle);
        system->ReleaseHandle(linked->engineHandle);
    }
    if (!linked->bytesNotOwned)
        FreeSubstanceBytes(linked->bytes);
    VantoDelete(linked, kMemSubstance);
}

bool SaveLinkedDataInPackage(SubstancePackageData& package, const EngineString& prototype, const void* bytes,
                             size_t size)
{
    // An existing entry is kept, because linked data may already be borrowing its block; replacing
    // it would leave those pointers dangling.
    if (package.storedLinkedData.count(prototype) != 0)
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    uint8_t* copy = AllocateSubstanceBytes(size);
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    if (size != 0)
        std::memcpy(copy, bytes, size);
    package.storedLinkedData[prototype] = {copy, size};
    // The package now owns the copy and frees it in its destructor.
    return true;
}

int ShuffleOutputs(ISubstanceKit& kit, void* linkerHandle, ProceduralMaterialData& context)
{
    for (ProceduralTextureOutput& output : context.outputs)
    {
        // Keeps the identifier from before the shuffle, since SetCurrentIdentifier below replaces
        // it with that of the shuffled output. PackSubstances needs the earlier one when it
        // selects outputs.
        output.sourceIdentifier = static_cast<int32_t>(output.CurrentIdentifier());
        const int32_t source = output.sourceIdentifier;
        SubstanceChannelShuffle shuffle;
        SubstanceShuffleChannel* c = shuffle.channels;
        if (output.usageMode == 4)
        {
            // Each entry names a source, one of its channels and a level range. Here the channels
            // stay in place and channel 1 alone has its range reversed, 1 to 0.
            c[0] = {source, 0, 0.0f, 1.0f};
            c[1] = {source, 1, 1.0f, 0.0f};
            c[2] = {source, 2, 0.0f, 1.0f};
            c[3] = {source, 3, 0.0f, 1.0f};
            shuffle.levelsFlag = 1;
        }
        else if (output.usageMode == 3)
        {
            // The first three channels all take source channel 1 with reversed levels, and the
            // fourth takes source channel 0 unreversed.
            c[0] = c[1] = c[2] = {source, 1, 1.0f, 0.0f};
            c[3] = {source, 0, 0.0f, 1.0f};
            shuffle.levelsFlag = 1;
        }
        else
        {
            c[0] = {source, 0, 0.0f, 0.0f};
            c[1] = {source, 1, 0.0f, 0.0f};
            c[2] = {source, 2, 0.0f, 0.0f};
            const uint32_t alpha = output.CurrentAlphaIdentifier();
            // Alpha comes from a separate output when one is set and its identifier is not 0;
            // otherwise the output supplies its own alpha.
            const int32_t alphaSource = output.alphaSource != 0 && alpha != 0 ? static_cast<int32_t>(alpha) : source;
            // A grayscale source carries its value in channel 0, other sources are read from
            // channel 3.
            c[3] = {alphaSource, output.alphaSourceIsGrayscale ? 0 : 3, 0.0f, 0.0f};
            // The levels flag covers the whole shuffle, so once alpha is reversed the first three
            // channels need an explicit 0 to 1 in place of their 0 to 0.
            if (output.alphaSourceIsInverted)
            {
                for (int i = 0; i < 3; ++i)
                {
                    c[i].levelStart = 0.0f;
                    c[i].levelEnd = 1.0f;
                }
                c[3].levelStart = 1.0f;
                c[3].levelEnd = 0.0f;
                shuffle.levelsFlag = 1;
            }
        }
        // This format wants alpha first: the order 0, 1, 2, 3 becomes 3, 0, 1, 2. The copy is
        // needed because c[0] is overwritten before c[1] reads its old value.
        if (output.formatToGenerate == 5)
        {
            const SubstanceShuffleChannel rgba[4] = {c[0], c[1], c[2], c[3]};
            c[0] = rgba[3];
            c[1] = rgba[0];
            c[2] = rgba[1];
            c[3] = rgba[2];
        }
        uint32_t shuffled = 0;
        const int code = kit.ShuffleOutput(linkerHandle, output.CurrentIdentifier(),
                                           KitFormatOfTextureFormat(output.formatToGenerate), output.mipmaps,
                                           kShuffleMode, shuffle, &shuffled);
        // Outputs before the failing one have already been given their shuffled identifiers; the
        // caller drops the whole context.
        if (code != 0)
            return code;
        output.SetCurrentIdentifier(shuffled);
        // The shuffled output now also depends on its alpha source. If an input alters 7 and this
        // output is 5 with alpha 7, the input's set becomes {5, 7}, so changing the input
        // regenerates both.
        if (output.alphaSource != 0)
        {
            for (SubstanceInput& input : context.inputs)
                if (input.alteredTexturesUID.count(output.PackageAlphaIdentifier()) != 0)
                    input.alteredTexturesUID.insert(output.PackageIdentifier());
        }
    }
    return 0;
}

void PackSubstances(SubstanceSystem& system, ISubstanceKit& kit, const std::vector<ProceduralMaterialData*>& list)
{
    if (list.empty())
        return;
    void* linker = nullptr;
    void* handle = nullptr;
    // The steps short-circuit, so a failure here leaves at most the linker context to release.
    if (kit.CreateLinkerContext(ISubstanceKit::kLinkerVersion, ISubstanceKit::kLinkerOption, &linker) != 0 ||
        kit.SetLinkerCallback(linker, ISubstanceKit::kIdentifierCallbackKind, &OnIdentifierChanged, nullptr) != 0 ||
        kit.CreateLinkerHandle(linker, &handle) != 0)
    {
        ErrorString("Failed to initialize substance linker");
        for (ProceduralMaterialData* context : list)
            MarkFailed(*context);
        if (linker != nullptr)
            kit.ReleaseLinkerContext(linker);
        return;
    }
    // Ends the linker's part of the pass on every path from here on. The pushed marks describe
    // this linker handle; if they survived, the next pass would skip pushing assemblies into its
    // own handle.
    auto release = [&]()
    {
        for (ProceduralMaterialData* context : list)
            if (SubstancePackageData* package = context->packageData)
            {
                package->assemblyPushed = false;
                package->pushedPrototypes.clear();
            }
        kit.ReleaseLinkerHandle(handle);
        kit.ReleaseLinkerContext(linker);
        s_LinkedContext = nullptr;
    };

    std::vector<ProceduralMaterialData*> packed;
    for (ProceduralMaterialData* context : list)
    {
        // These contexts are passed over without being marked failed.
        if ((context->flags & ProceduralFlags::kFailed) != 0 ||
            context->loadingBehavior == ProceduralLoading::kBakeAndDiscard || context->packageData == nullptr)
            continue;
        // Set before anything is pushed, so that identifier changes reported during the push and
        // the shuffle reach this context.
        s_LinkedContext = context;
        for (ProceduralTextureOutput& output : context->outputs)
            output.SetCurrentIdentifier(output.PackageIdentifier());
        // An identifier of 0 in the first input stands for identifiers not filled in yet. Once
        // they are, later passes skip the extra link.
        if (!context->inputs.empty() && context->inputs.front().internalIdentifier == 0 &&
            !FillInputIdentifiers(kit, *context))
        {
            ErrorStringObject("Failed to initialize substance linker", context->materialInstanceID);
            MarkFailed(*context);
            continue;
        }
        // Current identifiers go back to the package's values before the push, because the
        // callback records its changes on top of them.
        for (SubstanceInput& input : context->inputs)
            input.currentIdentifier = input.internalIdentifier;
        for (ProceduralTextureOutput& output : context->outputs)
            output.SetCurrentAlphaIdentifier(output.PackageAlphaIdentifier());

        SubstancePackageData& package = *context->packageData;
        // The first context of a package pushes its assembly. Another prototype of that package
        // uses the same push, while a second context with the same prototype pushes again. With
        // prototypes A, B, A the assembly is pushed for the first and the third.
        if (!package.assemblyPushed || package.pushedPrototypes.count(context->prototypeName) != 0)
        {
            if (kit.PushAssembly(handle, package.assembly.data(), static_cast<uint32_t>(package.assembly.size())) != 0)
            {
                ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                                  context->materialInstanceID);
                MarkFailed(*context);
                continue;
            }
            package.assemblyPushed = true;
        }
        package.pushedPrototypes.insert(context->prototypeName);

        if (const int code = ShuffleOutputs(kit, handle, *context); code != 0)
        {
            ErrorStringObject(Format("Failed to pack substance (ShuffleOutputs, %d)", code).c_str(),
                              context->materialInstanceID);
            MarkFailed(*context);
            continue;
        }
        if ((context->flags & ProceduralFlags::kFixedAtLink) != 0)
        {
            for (const SubstanceInput& input : context->inputs)
            {
                if (!IsSubstanceLinkConstant(input.name))
                    continue;
                // The kit takes four integers, while the scalars are floats: 9.0 is passed as 9.
                // The input is addressed by its current identifier, as the push may have
                // renumbered it.
                const int32_t values[4] = {
                    static_cast<int32_t>(input.value.scalar[0]), static_cast<int32_t>(input.value.scalar[1]),
                    static_cast<int32_t>(input.value.scalar[2]), static_cast<int32_t>(input.value.scalar[3])};
                if (kit.SetConstantInput(handle, input.currentIdentifier, values) != 0)
                    break;
            }
        }
        packed.push_back(context);
    }

    if (!packed.empty())
    {
        // Selection waits until all contexts are pushed and shuffled, since it applies to the
        // linker handle they share.
        if (kit.SelectOutputs(handle, kOutputsSelectAll, 0) != 0)
        {
            ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
            for (ProceduralMaterialData* context : packed)
                MarkFailed(*context);
            release();
            return;
        }
        // Walking backwards lets a failed context be erased without shifting the entries still to
        // be visited.
        for (size_t i = packed.size(); i-- > 0;)
        {
            ProceduralMaterialData& context = *packed[i];
            for (const ProceduralTextureOutput& output : context.outputs)
            {
                // Passes the identifier from before the shuffle, not the output's current one.
                if (const int code =
                        kit.SelectOutputs(handle, kOutputsSelectOne, static_cast<uint32_t>(output.sourceIdentifier));
                    code != 0)
                {
                    ErrorStringObject(
                        Format("Failed to pack substance (Substance_Linker_Select_Select, %d)", code).c_str(),
                        context.materialInstanceID);
                    MarkFailed(context);
                    packed.erase(packed.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        }
    }
    if (packed.empty())
    {
        release();
        return;
    }

    auto* linked = new (VANTO_MALLOC_NULL(kMemSubstance, sizeof(SubstanceLinkedData), kLinkedBytesAlignment))
        SubstanceLinkedData();
    auto failAll = [&](const char* message, int32_t against)
    {
        ErrorStringObject(message, against);
        for (ProceduralMaterialData* context : packed)
            MarkFailed(*context);
    };

    ProceduralMaterialData& first = *packed.front();
    SubstancePackageData& firstPackage = *first.packageData;
    // Stored bytes hold the link of a single prototype, so they are used or saved only when this
    // context is linked alone; a joint link would contain other graphs too.
    const bool singleStoredClone = packed.size() == 1 && (first.flags & ProceduralFlags::kStoredLinkedData) != 0;
    const auto stored = firstPackage.storedLinkedData.find(first.prototypeName);
    bool bytesReady = false;
    if (singleStoredClone && stored != firstPackage.storedLinkedData.end())
    {
        // The link itself is skipped, but the push and shuffle above were still needed: they set
        // the current identifiers that the input lookup below relies on.
        linked->bytes = stored->second.data;
        linked->size = stored->second.size;
        linked->bytesNotOwned = true;
        bytesReady = true;
    }
    else
    {
        const void* bytes = nullptr;
        size_t size = 0;
        if (kit.Link(handle, &bytes, &size) != 0)
        {
            failAll("Failed to pack substances (substanceLinkerHandleLink)", first.materialInstanceID);
            release();
            ReleaseLinkedData(linked);
            return;
        }
        if (singleStoredClone)
        {
            if (SaveLinkedDataInPackage(firstPackage, first.prototypeName, bytes, size))
            {
                const SubstanceBytes& saved = firstPackage.storedLinkedData[first.prototypeName];
                linked->bytes = saved.data;
                linked->size = saved.size;
                linked->bytesNotOwned = true;
                bytesReady = true;
            }
            else
                WarningString(
                    Format("Failed to save SBSBIN data for material %s", first.prototypeName.c_str()).c_str());
        }
        // Reached for bytes that are not stored with a package, and when saving them failed; the
        // linked data then owns its copy.
        if (!bytesReady && !CopyLinkedData(*linked, bytes, size))
        {
            failAll("Could not allocate memory for Substance linked data", first.materialInstanceID);
            release();
            ReleaseLinkedData(linked);
            return;
        }
    }
    // From here the bytes are either the package's or a copy, so the linker that produced them can
    // go.
    release();

    if (kit.CreateEngineHandle(linked->bytes, linked->size, &linked->engineHandle) != 0)
    {
        // ReleaseLinkedData tests this pointer, so it must be null when no handle was opened.
        linked->engineHandle = nullptr;
        failAll("Failed to pack substances (substanceHandleInit)", first.materialInstanceID);
        ReleaseLinkedData(linked);
        return;
    }

    for (ProceduralMaterialData* context : packed)
    {
        bool bound = true;
        for (SubstanceInput& input : context->inputs)
        {
            const int64_t index = FindEngineInput(kit, linked->engineHandle, input.currentIdentifier);
            input.internalIndex = static_cast<uint32_t>(index);
            // An input fixed at link time may be absent from the engine, and its index -1 is then
            // stored as 0xFFFFFFFF. Any other missing input fails this context, while the rest of
            // the list goes on.
            if (index < 0 &&
                !((context->flags & ProceduralFlags::kFixedAtLink) != 0 && IsSubstanceLinkConstant(input.name)))
            {
                ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", context->materialInstanceID);
                MarkFailed(*context);
                bound = false;
                break;
            }
        }
        if (!bound)
            continue;
        if ((context->flags & ProceduralFlags::kStoredLinkedData) != 0)
            linked->bytesNotOwned = true;
        // The flag records that this context is included in inFlightCount, so the two must change
        // together.
        linked->inFlightCount.fetch_add(1);
        context->flags |= ProceduralFlags::kCountedByLinkedData;
        context->SetLinkedData(linked);
        system.AddHandleUser(linked->engineHandle, context->materialInstanceID);
    }
    // Drops the reference the object was created with. If no context was bound it is the last one,
    // and the handle goes with it.
    ReleaseLinkedData(linked);
}
