/*
 * Runs procedural texture generation on one worker thread and brings the results back to the
 * thread that calls Update. Work travels as commands: Push fills queue A, Update swaps it into
 * queue B when the worker is idle, and the worker answers through queue C, which the result lock
 * guards. Both sides run commands through the same Process switch. Contexts are copies of a
 * material's data that travel by pointer and are freed at the end of their path. Finished pixels
 * wait in m_PendingApplications until Update uploads them, and atomic counters tell WaitForAll
 * when everything has drained.
 */
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/NormalMapUnpack.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceGeneration.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceLinkedData.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
SubstanceSystem* s_Instance = nullptr;

constexpr size_t kQueueKeepCapacity = 32;
// Budgets in bytes: 64, 128 and 256 MiB, then 0. UpdateMemoryBudget picks one by growthStep or
// releaseLevel.
constexpr uint64_t kMemoryBudgets[4] = {0x4000000, 0x8000000, 0x10000000, 0};

// Commands carry instance IDs because a material can be destroyed while its work is under way. The
// result is null when the ID is gone or names an object of another type, so callers have to check
// it.
ProceduralMaterial* FindMaterial(int32_t instanceID)
{
    Object* object = FindObjectInRegistry(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::ProceduralMaterial)
               ? static_cast<ProceduralMaterial*>(object)
               : nullptr;
}

// The copy lets the worker read and change the data while the material stays in use. Whoever
// handles the command that carries the context owns it and must pass it on or destroy it.
ProceduralMaterialData* NewContext(const ProceduralMaterial& material)
{
    return VANTO_NEW(ProceduralMaterialData, kMemSubstance)(material.GetData());
}

void DestroyContext(ProceduralMaterialData* context)
{
    VantoDelete(context, kMemSubstance);
}

bool BehaviorGeneratesOnRequest(int32_t behavior)
{
    return behavior == ProceduralLoading::kDoNothing || behavior == ProceduralLoading::kDoNothingAndCache;
}
} // namespace

// The worker starts before any command exists and sleeps on m_BatchReady. The kStart command stays
// in queue A until the first Update hands it over, and Compute drops contexts until it has been
// processed.
SubstanceSystem::SubstanceSystem(ISubstanceKit& kit, std::string cacheFolder)
    : m_Kit(kit), m_CacheFolder(std::move(cacheFolder))
{
    s_Instance = this;
    SetProceduralMaterialSystem(this);
    m_Worker.SetName("SubstanceWorker");
    m_Worker.Launch(&SubstanceSystem::WorkerEntry, this);
    SubstanceCommand start;
    start.kind = SubstanceCommand::kStart;
    Push(start);
}

// Draining comes first, because the worker may still need Update to answer it. Once the thread has
// exited, this thread can free what is left: the budget holder's reference, contexts parked for
// linking and pixels that were never applied.
SubstanceSystem::~SubstanceSystem()
{
    WaitForAll();
    // Set before the signal: the worker tests the flag right after waking, and would otherwise go
    // back to sleep and never exit.
    m_Quit.store(true);
    m_BatchReady.Signal();
    m_Worker.WaitForExit(true);
    ReleaseLinkedData(m_BudgetHolder.exchange(nullptr));
    for (ProceduralMaterialData* context : m_PendingLinks)
        DestroyContext(context);
    for (auto& [material, records] : m_PendingApplications)
        for (PendingOutput& record : records)
            FreeGeneratedPixels(record.generated);
    if (GetProceduralMaterialSystem() == this)
        SetProceduralMaterialSystem(nullptr);
    s_Instance = nullptr;
}

SubstanceSystem* SubstanceSystem::Get()
{
    return s_Instance;
}

void* SubstanceSystem::WorkerEntry(void* self)
{
    static_cast<SubstanceSystem*>(self)->WorkerLoop();
    return nullptr;
}

// Update sets m_WorkerBusy to 1 before it signals. Until the flag returns to 0 here, queue B
// belongs to the worker, so the reset has to come after the whole batch is processed and emptied.
void SubstanceSystem::WorkerLoop()
{
    for (;;)
    {
        m_BatchReady.WaitForSignal();
        if (m_Quit.load())
            return;
        ProcessCommands(m_QueueB);
        m_WorkerBusy.store(0);
    }
}

// The three counters cover successive stages: commands in a queue, outputs parked for upload, and
// the fence that follows the last upload. Each stage is counted separately because an output
// outlives the command that delivered it.
bool SubstanceSystem::IsBusy()
{
    return m_PendingCommands.load() > 0 || m_PendingOutputs.load() > 0 || m_PendingFences.load() > 0;
}

// Queue A has no lock and Update swaps it, so this must run on the thread that calls Update.
// Results from the worker go through PushResult instead.
void SubstanceSystem::Push(const SubstanceCommand& command)
{
    // Counted before the command becomes visible.
    m_PendingCommands.fetch_add(1);
    m_QueueA.push_back(command);
}

// Pass false for takeLock only while holding the result lock. The lock is not recursive, so taking
// it twice on one thread would wait forever.
void SubstanceSystem::PushResult(const SubstanceCommand& command, bool takeLock)
{
    if (takeLock)
        AcquireResultLock();
    m_PendingCommands.fetch_add(1);
    m_QueueC.push_back(command);
    if (takeLock)
        ReleaseResultLock();
}

// The error is logged later, when Update processes the result. Only the message pointer is stored,
// so the text must live until then, as a string literal does. The call takes the result lock and
// must not be made while holding it.
void SubstanceSystem::ReportError(int32_t materialID, uint32_t code, const char* message)
{
    SubstanceCommand command;
    command.kind = SubstanceCommand::kReportError;
    command.materialID = materialID;
    command.code = code;
    command.message = message;
    PushResult(command, true);
}

// A failed attempt sets m_Waiter, which asks Update for a signal, and then sleeps. The loop tries
// again after each wake-up because the semaphore is also signalled for texture inputs, so waking
// does not mean the lock is free.
void SubstanceSystem::AcquireResultLock()
{
    for (;;)
    {
        int32_t expected = 0;
        if (m_ResultLock.compare_exchange_strong(expected, 1))
            return;
        m_Waiter.store(1);
        m_LockFree.WaitForSignal();
    }
}

void SubstanceSystem::ReleaseResultLock()
{
    m_ResultLock.store(0);
}

// Process must not append to the queue being walked: the worker walks B and pushes to C, while
// Update walks a local queue and pushes to A.
void SubstanceSystem::ProcessCommands(dynamic_array<SubstanceCommand>& queue)
{
    for (const SubstanceCommand& command : queue)
    {
        Process(command);
        // Lowered after Process, so follow-up commands are already counted and IsBusy does not
        // report idle between the two.
        m_PendingCommands.fetch_sub(1);
    }
    // A batch of more than 32 commands gives its memory back; a smaller one keeps the allocation
    // for the next round.
    if (queue.size() > kQueueKeepCapacity)
        queue.clear_dealloc();
    else
        queue.resize_uninitialized(0);
}

// The thread depends on the queue the command came from. Cases that look up a material are sent
// here through PushResult, so they run inside Update.
void SubstanceSystem::Process(const SubstanceCommand& command)
{
    switch (command.kind)
    {
    case SubstanceCommand::kAddHandleUser:
        AddHandleUser(command.pointer, command.materialID);
        break;
    case SubstanceCommand::kDestroyRelinked:
    {
        auto* context = static_cast<ProceduralMaterialData*>(command.pointer);
        // The budget is set to the release level while the context still supplies the linked data.
        if (context->linkedData != nullptr)
            UpdateMemoryBudget(*context->linkedData, false);
        DestroyContext(context);
        break;
    }
    case SubstanceCommand::kReportError:
    {
        const ProceduralMaterial* material = FindMaterial(command.materialID);
        ErrorStringObject(Format("%s Material(%s) Error Code (%u)", command.message != nullptr ? command.message : "",
                                 material != nullptr ? material->GetName() : "INVALID", command.code)
                              .c_str(),
                          command.materialID);
        break;
    }
    case SubstanceCommand::kLinkPending:
        LinkPending();
        break;
    case SubstanceCommand::kStart:
        m_Started.store(1);
        break;
    case SubstanceCommand::kCompute:
        Compute(static_cast<ProceduralMaterialData*>(command.pointer));
        break;
    case SubstanceCommand::kQueueRelinked:
        if (ProceduralMaterial* material = FindMaterial(command.materialID))
            QueueSubstance(material, true);
        break;
    case SubstanceCommand::kQueueForLink:
        // Parked until the kLinkPending command that follows in the queue, so one pass links all
        // of them together.
        m_PendingLinks.push_back(static_cast<ProceduralMaterialData*>(command.pointer));
        break;
    case SubstanceCommand::kCopyBackAndQueue:
    {
        // Read first, because CopyBack destroys the context.
        const int32_t materialID = static_cast<ProceduralMaterialData*>(command.pointer)->materialInstanceID;
        CopyBack(static_cast<ProceduralMaterialData*>(command.pointer));
        if (ProceduralMaterial* material = FindMaterial(materialID))
            QueueSubstance(material, false);
        break;
    }
    case SubstanceCommand::kReleaseHandle:
        m_Kit.ReleaseEngineHandle(command.pointer);
        break;
    case SubstanceCommand::kCopyBack:
        CopyBack(static_cast<ProceduralMaterialData*>(command.pointer));
        break;
    case SubstanceCommand::kApplyOutput:
        m_PendingApplications[command.materialID].push_back({command.textureID, command.generated});
        // Raised while the command itself is still counted, which leaves no gap in IsBusy.
        m_PendingOutputs.fetch_add(1);
        break;
    case SubstanceCommand::kWaitFence:
        // The device has no fences to wait on: its uploads copy the pixels before they return.
        m_PendingFences.fetch_sub(1);
        break;
    case SubstanceCommand::kGenerationDropped:
        if (ProceduralMaterial* material = FindMaterial(command.materialID))
            material->AddPendingGeneration(-1);
        break;
    default:
        break;
    }
}

// Sends each parked context back with a decision. Linked contexts return to be queued for
// generation. Failed ones, and those that wait for a request in play mode, are only copied back.
// Unlinked ones are copied back and their generation is dropped.
void SubstanceSystem::LinkPending()
{
    if (m_PendingLinks.empty())
        return;
    PackSubstances(*this, m_Kit, m_PendingLinks);
    bool reloadAfterLink = false;
    std::vector<SubstanceCommand> results;
    for (ProceduralMaterialData* context : m_PendingLinks)
    {
        SubstanceCommand result;
        result.pointer = context;
        result.materialID = context->materialInstanceID;
        // For example, a kDoNothing material in play mode without kGenerationRequested is linked
        // here but not generated.
        const bool onRequestOnly = (context->flags & ProceduralFlags::kGenerationRequested) == 0 && IsWorldPlaying() &&
                                   BehaviorGeneratesOnRequest(context->loadingBehavior);
        // A context the pass could not link (no package, bake-and-discard) would otherwise be queued for linking
        // again at every pass: it goes back, and its generation is dropped.
        const bool unlinked = (context->flags & ProceduralFlags::kFailed) == 0 && context->linkedData == nullptr;
        if ((context->flags & ProceduralFlags::kFailed) != 0 || onRequestOnly || unlinked)
        {
            result.kind = SubstanceCommand::kCopyBack;
            if (unlinked)
            {
                // The copy back is stored first, then the same record is reused for the drop. Its
                // pointer is cleared because the first command now owns the context.
                results.push_back(result);
                result.kind = SubstanceCommand::kGenerationDropped;
                result.pointer = nullptr;
            }
        }
        else
        {
            result.kind = SubstanceCommand::kCopyBackAndQueue;
            if (!BehaviorGeneratesOnRequest(context->loadingBehavior))
                reloadAfterLink = true;
        }
        results.push_back(result);
    }
    // One reload is sent per pass, however many contexts asked for it. It comes after the copy
    // backs, so QueueSubstance then finds the new linked data in the material.
    if (reloadAfterLink)
    {
        SubstanceCommand reload;
        reload.kind = SubstanceCommand::kQueueRelinked;
        reload.materialID = m_PendingLinks.back()->materialInstanceID;
        results.push_back(reload);
    }
    m_PendingLinks.clear();
    // Pushed only after the last use of m_PendingLinks: once a result is visible, Update may
    // destroy its context.
    for (const SubstanceCommand& result : results)
        PushResult(result, true);
}

// Takes over the context. On every path it is either destroyed here or handed to a kCopyBack
// command.
void SubstanceSystem::Compute(ProceduralMaterialData* context)
{
    // The drop is still reported, so the material's pending generation count comes down.
    if (m_Started.load() <= 0)
    {
        SubstanceCommand dropped;
        dropped.kind = SubstanceCommand::kGenerationDropped;
        dropped.materialID = context->materialInstanceID;
        PushResult(dropped, true);
        DestroyContext(context);
        return;
    }
    // This member and m_GeneratedOutputs hold the state of the generation in progress, so one
    // material is generated at a time.
    m_CurrentContext = context;
    m_GeneratedOutputs.clear();
    const bool produced = GenerateMaterial(*this, *context);

    // One lock spans the whole group, so Update receives the copy back and all outputs in one
    // batch. With three outputs that is four commands. Split up, ApplyOutputs could lower the
    // pending generation count once for each part. The lock also keeps the context alive after its
    // push, as Update cannot take it yet.
    AcquireResultLock();
    SubstanceCommand copyBack;
    copyBack.kind = SubstanceCommand::kCopyBack;
    copyBack.pointer = context;
    copyBack.materialID = context->materialInstanceID;
    PushResult(copyBack, false);
    if (produced)
    {
        for (auto& [textureID, generated] : m_GeneratedOutputs)
        {
            SubstanceCommand apply;
            apply.kind = SubstanceCommand::kApplyOutput;
            apply.materialID = context->materialInstanceID;
            apply.textureID = textureID;
            apply.generated = generated;
            PushResult(apply, false);
        }
        // The commands now own the pixels, so the records are cleared without freeing them.
        m_GeneratedOutputs.clear();
    }
    else
    {
        for (auto& [textureID, generated] : m_GeneratedOutputs)
            FreeGeneratedPixels(generated);
        m_GeneratedOutputs.clear();
        SubstanceCommand dropped;
        dropped.kind = SubstanceCommand::kGenerationDropped;
        dropped.materialID = context->materialInstanceID;
        PushResult(dropped, false);
    }
    ReleaseResultLock();
    m_CurrentContext = nullptr;
}

// Replaces the material's data with the worker's result but keeps the current input values, which
// may have changed since the context was copied. Values are matched by index. The context is
// destroyed even when the material no longer exists.
void SubstanceSystem::CopyBack(ProceduralMaterialData* context)
{
    if (ProceduralMaterial* material = FindMaterial(context->materialInstanceID))
    {
        ProceduralMaterialData& data = material->GetData();
        std::vector<SubstanceValue> values;
        for (const SubstanceInput& input : data.inputs)
            values.push_back(input.value);
        data = *context;
        for (size_t i = 0; i < data.inputs.size() && i < values.size(); ++i)
            data.inputs[i].value = values[i];
        const auto& textures = material->GetTextures();
        for (size_t i = 0; i < data.outputs.size() && i < textures.size(); ++i)
        {
            ProceduralTexture* texture = textures[i].Resolve();
            if (texture == nullptr)
                continue;
            ProceduralTextureOutput& kept = texture->GetOutput();
            ProceduralTextureOutput output = data.outputs[i];
            // These three describe the live texture rather than the context, so they survive the
            // overwrite.
            output.stateFlags = kept.stateFlags;
            output.uploadState = kept.uploadState;
            output.hasGeneratedData = texture->HoldsGeneratedData();
            kept = output;
        }
    }
    DestroyContext(context);
}

void SubstanceSystem::Update(bool fromLoading)
{
    // Many link requests collapse into one pass: three QueueForLink calls leave a count of 3 and
    // give one kLinkPending. It is pushed behind their contexts, so they are parked before the
    // pass runs.
    if (m_LinkRequests.exchange(0) >= 1)
    {
        SubstanceCommand link;
        link.kind = SubstanceCommand::kLinkPending;
        Push(link);
    }

    int32_t expected = 0;
    // A single attempt without waiting: if the worker holds the lock, its results are picked up by
    // a later Update.
    if (m_ResultLock.compare_exchange_strong(expected, 1))
    {
        // Results may queue more work (kinds 7 and 9): those go to queue A, never back into C.
        dynamic_array<SubstanceCommand> results(kMemSubstance);
        std::swap(results, m_QueueC);
        // Released before processing, so the worker can deliver more results meanwhile. The waiter
        // is signalled after the release, or it would find the lock taken and sleep again.
        ReleaseResultLock();
        if (m_Waiter.exchange(0) == 1)
            m_LockFree.Signal();
        ProcessCommands(results);
    }

    if (!m_QueueA.empty())
    {
        int32_t idle = 0;
        // While the worker is busy, commands collect in queue A, where QueueSubstance can still
        // merge them. The swap hands back the queue the worker has emptied.
        if (m_WorkerBusy.compare_exchange_strong(idle, 1))
        {
            std::swap(m_QueueA, m_QueueB);
            m_BatchReady.Signal();
        }
    }

    if (!m_Waiting && !fromLoading && !m_Animated.empty() && IsWorldPlaying())
    {
        const float time = static_cast<float>(GetTimeManager().GetCurTime());
        // The index stays put after an erase, since the next ID moves into the freed slot.
        for (size_t i = 0; i < m_Animated.size();)
        {
            if (ProceduralMaterial* material = FindMaterial(m_Animated[i]))
            {
                material->UpdateTime(time);
                ++i;
            }
            else
                m_Animated.erase(m_Animated.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Has to run in every Update, including those made by WaitForAll: a worker blocked in
    // RequestTextureInput would otherwise never finish its batch.
    ServeTextureInput();
    ApplyOutputs();
}

// Blocks until Update has filled the caller's buffers. The request holds bare pointers, which stay
// valid because the caller is waiting. Calling it on the thread that runs Update would never
// return.
void SubstanceSystem::RequestTextureInput(int32_t materialID, int32_t textureID, std::vector<uint8_t>& pixels,
                                          int32_t& width, int32_t& height)
{
    m_TextureInput = {materialID, textureID, &pixels, &width, &height};
    m_TextureInputRequested.store(1);
    // The lock-free semaphore also wakes result-lock waiters: only a cleared flag ends the wait.
    while (m_TextureInputRequested.load() != 0)
        m_LockFree.WaitForSignal();
}

// Always answers with four bytes per pixel. A missing texture gives one red pixel; an unreadable
// 64x32 texture gives 8192 bytes of red.
void SubstanceSystem::ServeTextureInput()
{
    if (m_TextureInputRequested.load() != 1)
        return;
    const TextureInputRequest& request = m_TextureInput;
    std::vector<uint8_t>& pixels = *request.pixels;
    Object* object = FindObjectInRegistry(request.textureID);
    const Texture* texture =
        object != nullptr && object->IsDerivedFrom(&TypeOf::Texture) ? static_cast<Texture*>(object) : nullptr;
    int32_t width = texture != nullptr ? std::max(texture->GetDataWidth(), 1) : 1;
    int32_t height = texture != nullptr ? std::max(texture->GetDataHeight(), 1) : 1;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    ImageReference image(width, height, width * 4, kTexFormatRGBA32, pixels.data());
    bool read = false;
    if (texture != nullptr)
    {
        // The sizes are tested again because width and height were raised to at least 1 above,
        // which would hide an empty texture.
        read = texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0 && texture->ExtractImage(image, 0, false, 0);
        if (read)
        {
            if (texture->GetUsageMode() == 3)
                UnpackNormalMapImage(image);
            FlipImageY(image);
        }
        else
        {
            const ProceduralMaterial* material = FindMaterial(request.materialID);
            const char* name = material != nullptr ? material->GetName() : "";
            const auto* plain = dynamic_cast<const Texture2D*>(texture);
            // Textures other than Texture2D count as being in RAM and so get the first message.
            const bool inRam = plain == nullptr || plain->GetImage() != nullptr;
            ErrorStringObject(
                Format(inRam ? "ProceduralMaterial(%s): Texture input is compressed in undecompressable format, you "
                               "should switch it to RAW, then reimport the material"
                             : "ProceduralMaterial(%s): Unexpected error (Texture input is not in RAM), try a reimport",
                       name)
                    .c_str(),
                request.textureID);
        }
    }
    if (!read)
        image.ClearImage(ColorRGBA32(255, 0, 0, 255), 0xF);
    *request.width = width;
    *request.height = height;
    // Cleared last: the worker may return at once, after which the request's pointers must not be
    // used.
    m_TextureInputRequested.store(0);
    m_LockFree.Signal();
}

// Uploads outputs for a limited number of materials per call; the rest wait for a later Update.
void SubstanceSystem::ApplyOutputs()
{
    const int n = std::min(static_cast<int>(m_PendingApplications.size()), kMaxMaterialsAppliedPerFrame);
    for (int i = 0; i < n; ++i)
    {
        auto entry = m_PendingApplications.begin();
        // Moved out, and the ID read, before the erase invalidates the entry.
        std::vector<PendingOutput> records = std::move(entry->second);
        ProceduralMaterial* material = FindMaterial(entry->first);
        m_PendingApplications.erase(entry);
        // The outputs of a destroyed material must still be freed and uncounted, or WaitForAll
        // would not end.
        if (material == nullptr)
        {
            for (PendingOutput& record : records)
                FreeGeneratedPixels(record.generated);
            m_PendingOutputs.fetch_sub(static_cast<int32_t>(records.size()));
            continue;
        }
        for (PendingOutput& record : records)
        {
            Object* object = FindObjectInRegistry(record.textureID);
            if (object != nullptr && object->IsDerivedFrom(&TypeOf::ProceduralTexture))
                static_cast<ProceduralTexture*>(object)->ApplyGenerated(record.generated);
            // Freed whether or not a texture took the pixels, so ApplyGenerated must not hold on
            // to them.
            FreeGeneratedPixels(record.generated);
            m_PendingOutputs.fetch_sub(1);
        }
        ProceduralMaterialData& data = material->GetData();
        // Clearing the flag together with the decrement keeps a later pass from lowering
        // inFlightCount twice for one generation.
        if ((data.flags & ProceduralFlags::kCountedByLinkedData) != 0)
        {
            data.flags &= ~ProceduralFlags::kCountedByLinkedData;
            if (data.linkedData != nullptr)
                data.linkedData->inFlightCount.fetch_sub(1);
        }
        material->AddPendingGeneration(-1);
    }
    // Sent once the last output is applied. The raised count keeps IsBusy true until the worker
    // has passed the fence.
    if (n >= 1 && m_PendingOutputs.load() == 0)
    {
        m_PendingFences.fetch_add(1);
        SubstanceCommand fence;
        fence.kind = SubstanceCommand::kWaitFence;
        Push(fence);
    }
}

// On the main thread this drives Update itself. On another thread it only sleeps, and relies on
// the main thread to keep calling Update.
void SubstanceSystem::WaitForAll()
{
    m_Waiting = true;
    while (IsBusy())
    {
        if (CurrentThread::IsMainThread())
            Update(false);
        Thread::Sleep(0.001);
    }
    m_Waiting = false;
}

// Without an engine handle the material is first sent for linking, and kCopyBackAndQueue brings it
// back here. With one, it is queued for generation, or for a budget release when relinked is true.
void SubstanceSystem::QueueSubstance(ProceduralMaterial* material, bool relinked)
{
    if (material->IsFailed())
        return;
    material->CheckNotFrozen("QueueSubstance");
    ProceduralMaterialData& data = material->GetData();
    const int32_t id = material->GetInstanceID();
    if (data.linkedData != nullptr && data.linkedData->engineHandle != nullptr)
    {
        if (relinked)
        {
            FreeImageInputs(data.linkedData->engineHandle);
            // One release per linked data is enough, so materials that share it do not queue
            // another.
            for (const SubstanceCommand& queued : m_QueueA)
                if (queued.kind == SubstanceCommand::kDestroyRelinked &&
                    static_cast<ProceduralMaterialData*>(queued.pointer)->linkedData == data.linkedData)
                    return;
            SubstanceCommand command;
            command.kind = SubstanceCommand::kDestroyRelinked;
            command.pointer = NewContext(*material);
            command.materialID = id;
            Push(command);
            return;
        }
        // A kCompute still in queue A has not reached the worker, so its context can take the
        // newest data. Two requests then end in one generation, and the extra pending count is
        // taken back.
        for (SubstanceCommand& queued : m_QueueA)
            if (queued.kind == SubstanceCommand::kCompute && queued.materialID == id)
            {
                *static_cast<ProceduralMaterialData*>(queued.pointer) = data;
                material->AddPendingGeneration(-1);
                return;
            }
        SubstanceCommand command;
        command.kind = SubstanceCommand::kCompute;
        command.pointer = NewContext(*material);
        command.materialID = id;
        Push(command);
        return;
    }
    const bool playing = IsWorldPlaying();
    // Set before QueueForLink copies the data; without the flag in that copy, LinkPending would
    // return the material without generating it.
    if (playing && BehaviorGeneratesOnRequest(data.loadingBehavior))
        data.flags |= ProceduralFlags::kGenerationRequested;
    if (QueueForLink(material) && !(data.loadingBehavior == ProceduralLoading::kBakeAndDiscard && playing))
        material->AddPendingGeneration(-1);
}

// Returns true only when a link for this material already waits in queue A. False means either
// that a new one was queued or that none is needed.
bool SubstanceSystem::QueueForLink(ProceduralMaterial* material)
{
    ProceduralMaterialData& data = material->GetData();
    if (material->IsFailed() || (data.linkedData != nullptr && data.linkedData->engineHandle != nullptr))
        return false;
    const int32_t id = material->GetInstanceID();
    for (const SubstanceCommand& queued : m_QueueA)
        if (queued.kind == SubstanceCommand::kQueueForLink && queued.materialID == id)
            return true;
    ProceduralMaterialData* context = NewContext(*material);
    SubstanceCommand command;
    command.kind = SubstanceCommand::kQueueForLink;
    command.pointer = context;
    command.materialID = id;
    m_LinkRequests.fetch_add(1);
    Push(command);
    return false;
}

// The duplicate check keeps UpdateTime to one call per material in each Update.
void SubstanceSystem::RegisterAnimated(ProceduralMaterial* material)
{
    if (!material->IsAnimated())
        return;
    const int32_t id = material->GetInstanceID();
    if (std::find(m_Animated.begin(), m_Animated.end(), id) == m_Animated.end())
        m_Animated.push_back(id);
}

void SubstanceSystem::UnregisterAnimated(int32_t materialID)
{
    m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), materialID), m_Animated.end());
}

// While the worker is busy it may be using the handle, so the main thread queues the release
// behind the current batch. In other cases the handle is released at once.
void SubstanceSystem::ReleaseHandle(void* engineHandle)
{
    if (CurrentThread::IsMainThread() && m_WorkerBusy.load() > 0)
    {
        SubstanceCommand command;
        command.kind = SubstanceCommand::kReleaseHandle;
        command.pointer = engineHandle;
        Push(command);
        return;
    }
    m_Kit.ReleaseEngineHandle(engineHandle);
}

void SubstanceSystem::ActivateBudget(SubstanceLinkedData& linked)
{
    // The holder keeps a reference: the main thread may drop the last material of the previous holder while its
    // budget is being lowered here.
    SubstanceLinkedData* previous = m_BudgetHolder.exchange(nullptr);
    // Materials sharing one engine handle keep the budget, so it is not lowered just to be raised
    // again.
    if (previous != nullptr && previous->engineHandle != linked.engineHandle)
        UpdateMemoryBudget(*previous, false);
    UpdateMemoryBudget(linked, true);
    // Referenced before the previous holder is released: when both are the same object, its count
    // cannot reach zero in between.
    AddLinkedDataReference(linked);
    m_BudgetHolder.store(&linked);
    ReleaseLinkedData(previous);
}

// Active data gets the budget for its growthStep, inactive data the one for its releaseLevel. With
// usage 2 and eight processors, slots 0 to 3 are marked 9 and the other 28 are marked 1.
void SubstanceSystem::UpdateMemoryBudget(SubstanceLinkedData& linked, bool active)
{
    uint8_t cores[32];
    const int half = std::max(std::max(GetProcessorCountAlias(), 1) / 2, 1);
    for (int slot = 0; slot < 32; ++slot)
    {
        bool usable = true;
        if (m_ProcessorUsage == 1)
            usable = slot == 0;
        else if (m_ProcessorUsage == 2)
            usable = slot < half;
        cores[slot] = usable ? 9 : 1;
    }
    // An index outside 0 to 3 gives 1. Active data never keeps that value: the next lines raise it
    // to 64 MiB.
    auto budgetAt = [](int32_t index) -> uint64_t { return index >= 0 && index <= 3 ? kMemoryBudgets[index] : 1; };
    uint64_t budget = active ? budgetAt(linked.growthStep) : budgetAt(linked.releaseLevel);
    if (active && budget == 1)
        budget = kMemoryBudgets[0];
    if (m_Kit.SetHardwareResources(linked.engineHandle, cores, budget) != 0)
        ErrorString("Failed to set substance memory budget");
    if (m_Kit.Compute(linked.engineHandle, 0, nullptr) != 0)
        ErrorString("Failed to update substance memory budget");
}

void SubstanceSystem::FreeImageInputs(void* engineHandle)
{
    std::set<int32_t> users;
    {
        Mutex::AutoLock lock(m_HandleUsersLock);
        const auto found = m_HandleUsers.find(engineHandle);
        if (found == m_HandleUsers.end())
            return;
        // Copied so that the lock is not held while the materials are looked up and changed.
        users = found->second;
    }
    for (const int32_t id : users)
        if (ProceduralMaterial* material = FindMaterial(id))
            for (SubstanceImageInput& image : material->GetData().imageInputs)
                std::vector<uint8_t>().swap(image.decoded);
}

void SubstanceSystem::AddHandleUser(void* engineHandle, int32_t materialID)
{
    Mutex::AutoLock lock(m_HandleUsersLock);
    m_HandleUsers[engineHandle].insert(materialID);
}

// Drops all users at once. A later handle at the same address would otherwise inherit the old IDs.
void SubstanceSystem::ForgetHandleUsers(void* engineHandle)
{
    Mutex::AutoLock lock(m_HandleUsersLock);
    m_HandleUsers.erase(engineHandle);
}

void SubstanceSystem::RemoveHandleUser(void* engineHandle, int32_t materialID)
{
    Mutex::AutoLock lock(m_HandleUsersLock);
    const auto users = m_HandleUsers.find(engineHandle);
    if (users == m_HandleUsers.end())
        return;
    users->second.erase(materialID);
    // Empty sets are removed, so a handle without users leaves no entry behind.
    if (users->second.empty())
        m_HandleUsers.erase(users);
}

// A failed allocation is logged and returned as null, so the caller has to handle it.
void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* memory = VANTO_MALLOC_NULL(kMemSubstance, size, alignment);
    if (memory == nullptr)
        ErrorString(
            Format("Could not allocate %d bytes in OnMalloc (SubstanceSystem)", static_cast<int>(size)).c_str());
    return memory;
}
