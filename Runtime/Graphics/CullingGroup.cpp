/*
 * Tests the spheres of script culling groups against one camera cull and tells script code which
 * ones changed. ProcessCullingGroups describes each listed group as a work item, cuts the spheres
 * into blocks, runs EvaluateCullingGroupBlock on them and waits; only then does
 * DispatchCullingGroupEvents compare current with previous states, group by group. The jobs write
 * straight into the groups' state arrays, so no group may change between building the work items
 * and the wait. Script handlers run after it and may change or dispose of groups.
 */
#include "Runtime/Graphics/CullingGroup.h"

#include <algorithm>

#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
constexpr size_t kCullingGroupMinimumBlockSize = 256;

dynamic_array<CullingGroup*>& CullingGroupListStorage()
{
    static dynamic_array<CullingGroup*> list(kMemRenderer);
    return list;
}

// The values combine as bits: 1 tests the planes, 2 computes the band, 3 does both. Masking with
// kEvaluateBands turns 3 into 2 and 1 into 0, which merely clears the visible bit.
enum CullingGroupEvaluation : uint8_t
{
    kEvaluateClearVisible = 0,
    kEvaluateVisibility = 1,
    kEvaluateBands = 2,
    kEvaluateBandsAndVisibility = 3,
};

// What a job needs of one group. The pointers lead into the group's own arrays; the reference
// point is a copy, since finding it may mean resolving a transform.
struct CullingGroupWorkItem
{
    const Vector4f* spheres = nullptr;
    uint8_t* states = nullptr;
    Vector3f reference = Vector3f::zero;
    const float* thresholds = nullptr;
    int thresholdCount = 0;
    bool dropBeyond = false;
    uint8_t kind = kEvaluateClearVisible;
};

struct CullingGroupSubRange
{
    int item = 0;
    int start = 0;
    int count = 0;
};

struct CullingGroupJobData
{
    Plane planes[SceneCullingParameters::kMaxCullingPlanes];
    int planeCount = 0;
    dynamic_array<CullingGroupWorkItem> items{kMemTempJobAlloc};
    dynamic_array<CullingGroupSubRange> ranges{kMemTempJobAlloc};
    // Per block: its first sub-range and their count.
    int blockFirst[kMaxJobBlockCount] = {};
    int blockCount[kMaxJobBlockCount] = {};
};

// A sphere is out once it lies wholly behind one plane: x = -5 with radius 1 against the plane x =
// 0 gives -5 + 1 = -4. Touching the plane gives 0 and counts as inside.
bool SphereInsidePlanes(const Vector4f& sphere, const Plane* planes, int count)
{
    const Vector3f centre(sphere.x, sphere.y, sphere.z);
    for (int p = 0; p < count; ++p)
        if (planes[p].GetDistanceToPoint(centre) + sphere.w < 0.0f)
            return false;
    return true;
}

uint8_t SphereBand(const Vector4f& sphere, const CullingGroupWorkItem& item)
{
    const Vector3f centre(sphere.x, sphere.y, sphere.z);
    // The limits are squared too, so no square root is taken. A centre 2.5 away with radius 1
    // measures 6.25 - 1 = 5.25; of the limits 4 and 16 that passes one, hence band 1. A measure
    // equal to a limit stays in the lower band.
    const float measure = SqrMagnitude(centre - item.reference) - sphere.w * sphere.w;
    int band = 0;
    for (int t = 0; t < item.thresholdCount; ++t)
        if (measure > item.thresholds[t])
            ++band;
    return static_cast<uint8_t>(std::min(band, int(CullingGroup::kBandMask)));
}

void EvaluateCullingGroupBlock(void* userData, unsigned block)
{
    const auto& data = *static_cast<const CullingGroupJobData*>(userData);
    for (int r = data.blockFirst[block]; r < data.blockFirst[block] + data.blockCount[block]; ++r)
    {
        const CullingGroupSubRange& range = data.ranges[static_cast<size_t>(r)];
        const CullingGroupWorkItem& item = data.items[static_cast<size_t>(range.item)];
        for (int i = range.start; i < range.start + range.count; ++i)
        {
            uint8_t state = item.states[i];
            if (item.kind == kEvaluateClearVisible)
                state &= CullingGroup::kBandMask;
            if ((item.kind & kEvaluateBands) != 0)
                state = SphereBand(item.spheres[i], item); // the visible bit goes with the old band
            // A cull with an occlusion query would hand this test to an occlusion module; none exists in this
            // system, so the planes alone decide.
            if ((item.kind & kEvaluateVisibility) != 0)
                state = SphereInsidePlanes(item.spheres[i], data.planes, data.planeCount)
                            ? static_cast<uint8_t>(state | CullingGroup::kVisibleBit)
                            : static_cast<uint8_t>(state & CullingGroup::kBandMask);
            // A band equal to thresholdCount lies past the last limit: with two limits that is
            // band 2. Groups without thresholds keep dropBeyond false, since their band 0 would
            // satisfy 0 >= 0 and hide every sphere.
            if (item.dropBeyond && (state & CullingGroup::kBandMask) >= item.thresholdCount)
                state &= CullingGroup::kBandMask;
            // Blocks may write to the same group at once, but their sub-ranges never overlap, so
            // each state byte has one writer.
            item.states[i] = state;
        }
    }
}

void FreeCullingGroupJobData(void* userData)
{
    auto* data = static_cast<CullingGroupJobData*>(userData);
    data->~CullingGroupJobData();
    VANTO_FREE(kMemTempJobAlloc, data);
}

// A group whose events are being handed to script code, and whether a handler disposed of it meanwhile. A handler
// may render another camera, which dispatches its own groups: the frames nest, innermost first.
struct DispatchFrame
{
    CullingGroup* group;
    bool disposed;
    DispatchFrame* outer;
};
DispatchFrame* s_Dispatching = nullptr;

// Spheres visible now first, then the rest: each call also when it has nothing to report. A handler may dispose of
// the group (then the second call is not made) or give it new spheres (the states are read again for each pass).
// Answers whether the group is still alive.
bool DispatchCullingGroupEvents(CullingGroup& group, dynamic_array<CullingGroupStateEvent>& events)
{
    // The frame is linked in before any script runs, so the group's destructor can reach it. Once
    // disposed is set, group is a dead reference and must not be touched.
    DispatchFrame frame{&group, false, s_Dispatching};
    s_Dispatching = &frame;
    for (const bool visiblePass : {true, false})
    {
        const int count = group.GetSphereCount();
        const uint8_t* current = group.GetCurrentStates();
        uint8_t* previous = group.GetPreviousStates();
        events.clear();
        for (int i = 0; i < count; ++i)
        {
            if (current[i] == previous[i] || (visiblePass && (current[i] & CullingGroup::kVisibleBit) == 0))
                continue;
            CullingGroupStateEvent event;
            event.index = static_cast<uint32_t>(i);
            event.previousState = previous[i];
            event.currentState = current[i];
            events.push_back(event);
            // Marked as reported before the call is made, so the second pass, or a cull started by
            // the handler, does not send the same change again.
            previous[i] = current[i];
        }
        group.SendEvents(events.data(), static_cast<int>(events.size()));
        if (frame.disposed)
            break;
    }
    s_Dispatching = frame.outer;
    return !frame.disposed;
}
} // namespace

CullingGroup::CullingGroup(ScriptingObject* managed) : m_ManagedHandle(ScriptingGCHandleNew(managed))
{
    dynamic_array<CullingGroup*>& list = CullingGroupListStorage();
    m_ListIndex = static_cast<int32_t>(list.size());
    list.push_back(this);
}

CullingGroup::~CullingGroup()
{
    // The same group can stand in several frames when a handler causes another cull of its camera,
    // so the search goes on after a match.
    for (DispatchFrame* frame = s_Dispatching; frame != nullptr; frame = frame->outer)
        if (frame->group == this)
            frame->disposed = true;
    dynamic_array<CullingGroup*>& list = CullingGroupListStorage();
    if (m_ListIndex >= 0 && static_cast<size_t>(m_ListIndex) < list.size() && list[m_ListIndex] == this)
    {
        list[m_ListIndex] = list.back();
        list[m_ListIndex]->m_ListIndex = m_ListIndex;
        list.pop_back();
    }
    ScriptingGCHandleFree(m_ManagedHandle);
}

ScriptingObject* CullingGroup::GetManagedObject() const
{
    return ScriptingGCHandleGetTarget(m_ManagedHandle);
}

void CullingGroup::SetSpheres(const Vector4f* spheres, int count)
{
    count = std::max(count, 0);
    m_Spheres.assign(spheres, spheres + count);
    // States go by index, not by sphere: entries below the old length keep their values and are
    // compared with what was last reported for that index. Added entries start at 0, band 0 and
    // not visible.
    m_CurrentStates.resize_initialized(static_cast<size_t>(count), 0);
    m_PreviousStates.resize_initialized(static_cast<size_t>(count), 0);
    m_SphereCount = count;
}

void CullingGroup::SetSphereCount(int count)
{
    m_SphereCount = std::clamp(count, 0, static_cast<int>(m_Spheres.size()));
}

void CullingGroup::SetThresholds(const float* thresholds, int count)
{
    m_Thresholds.assign(thresholds, thresholds + std::max(count, 0));
}

Vector3f CullingGroup::GetReferencePoint() const
{
    // Looked up afresh at each call, so a transform that no longer resolves gives way to the
    // stored point.
    if (m_ReferenceTransform != 0)
        if (const Transform* transform = PPtr<Transform>(m_ReferenceTransform).Resolve())
            return transform->GetPosition();
    return m_ReferencePoint;
}

void CullingGroup::SendEvents(const CullingGroupStateEvent* events, int count)
{
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (common == nullptr || common->cullingGroupSendEvents.IsNull())
        return;
    ScriptingInvocation invocation(common->cullingGroupSendEvents);
    invocation.arguments.AddObject(GetManagedObject());
    invocation.arguments.AddIntPtr(const_cast<CullingGroupStateEvent*>(events));
    invocation.arguments.AddInt(count);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

dynamic_array<CullingGroup*>& GetCullingGroupList()
{
    return CullingGroupListStorage();
}

void ProcessCullingGroups(dynamic_array<CullingGroup*>& list, const SceneCullingParameters& parameters,
                          int32_t cameraID)
{
    if (list.empty())
        return;
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(CullingGroupJobData), 16);
    auto* data = new (memory) CullingGroupJobData();
    data->planeCount = std::min(parameters.cullingPlaneCount, int(SceneCullingParameters::kMaxCullingPlanes));
    std::copy(parameters.cullingPlanes, parameters.cullingPlanes + data->planeCount, data->planes);
    size_t total = 0;
    for (CullingGroup* group : list)
    {
        CullingGroupWorkItem item;
        item.spheres = group->GetSpheres();
        item.states = group->GetCurrentStates();
        uint8_t kind = group->GetThresholdCount() > 0 ? kEvaluateBandsAndVisibility : kEvaluateVisibility;
        // A cull for another camera must not decide visibility for this group, so only the band
        // bit survives.
        if (group->GetTargetCamera() != cameraID)
            kind &= kEvaluateBands;
        item.kind = kind;
        if ((kind & kEvaluateBands) != 0)
        {
            item.reference = group->GetReferencePoint();
            item.thresholds = group->GetThresholds();
            item.thresholdCount = group->GetThresholdCount();
            item.dropBeyond = !group->GetKeepBeyondLastBand();
        }
        data->items.push_back(item);
        total += static_cast<size_t>(group->GetSphereCount());
    }
    // This also returns before the dispatch: with no sphere in the whole list, not even the two
    // empty calls are made.
    if (total == 0)
    {
        FreeCullingGroupJobData(data);
        return;
    }
    // Blocks fill in order: a group may span blocks and a block may hold parts of several groups.
    const int blocks = CalculateJobBlockCount(total, kCullingGroupMinimumBlockSize);
    // Rounded up so that the blocks have room for every sphere; rounded down with a remainder, the
    // last block would fill early and take would stay 0 forever. 500 spheres in 2 blocks give 250
    // each.
    const int blockSize = static_cast<int>((total + size_t(blocks) - 1) / size_t(blocks));
    int block = 0;
    int room = blockSize;
    for (size_t g = 0; g < list.size(); ++g)
    {
        int start = 0;
        int left = list[g]->GetSphereCount();
        while (left > 0)
        {
            const int take = std::min(left, room);
            // Groups of 300 and 200 spheres in those 2 blocks put {0, 0, 250} in block 0, then {0,
            // 250, 50} and {1, 0, 200} in block 1, whose blockFirst is 1 and blockCount 2.
            if (data->blockCount[block] == 0)
                data->blockFirst[block] = static_cast<int>(data->ranges.size());
            data->ranges.push_back({static_cast<int>(g), start, take});
            ++data->blockCount[block];
            start += take;
            left -= take;
            room -= take;
            if (room == 0 && block + 1 < blocks)
            {
                ++block;
                room = blockSize;
            }
        }
    }
    JobFence fence;
    if (HasJobQueue())
    {
        // The free function runs as the combine step after the blocks, so data must not be used
        // once this is scheduled.
        ScheduleJobForEachWithCombine(fence, &EvaluateCullingGroupBlock, data, blocks, JobFence(),
                                      &FreeCullingGroupJobData);
        SyncFence(fence);
    }
    else
    {
        for (int b = 0; b < blocks; ++b)
            EvaluateCullingGroupBlock(data, static_cast<unsigned>(b));
        FreeCullingGroupJobData(data);
    }

    dynamic_array<CullingGroupStateEvent> events(kMemTempAlloc);
    // Handlers may dispose groups: the length is read again for every group, and a group that disposed of itself
    // leaves its slot to the last group, which is handled next.
    for (size_t g = 0; g < list.size();)
    {
        CullingGroup& group = *list[g];
        // Groups of other cameras had their current states rewritten above, but their previous
        // states stay as last reported, ready for the next cull of their own camera.
        if (group.GetTargetCamera() != cameraID)
        {
            ++g;
            continue;
        }
        events.reserve(static_cast<size_t>(group.GetSphereCount()));
        if (DispatchCullingGroupEvents(group, events))
            ++g;
    }
}
