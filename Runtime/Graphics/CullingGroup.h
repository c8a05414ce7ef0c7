#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct CullResults;
struct SceneCullingParameters;

// What a culling group tells script code of one sphere whose state changed: 8 bytes apart.
struct CullingGroupStateEvent
{
    uint32_t index = 0;
    uint8_t previousState = 0;
    uint8_t currentState = 0;
    uint16_t padding = 0;
};
static_assert(sizeof(CullingGroupStateEvent) == 8, "events are 8 bytes apart");

// The native half of a script's CullingGroup: spheres, a target camera, an optional reference point with
// distance bands, and one state byte per sphere (bit 7 visible from the target camera, bits 0-6 the band).
// Main thread, except that the evaluation jobs write the current states.
class CullingGroup
{
public:
    static constexpr uint8_t kVisibleBit = 0x80;
    static constexpr uint8_t kBandMask = 0x7F;

    // Listed at once; `managed` receives the events.
    explicit CullingGroup(ScriptingObject* managed);
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    int32_t GetListIndex() const { return m_ListIndex; }
    void SetListIndex(int32_t index) { m_ListIndex = index; }
    ScriptingObject* GetManagedObject() const;

    int32_t GetTargetCamera() const { return m_TargetCamera; }
    void SetTargetCamera(int32_t cameraID) { m_TargetCamera = cameraID; }
    // The spheres (x, y, z, radius) are copied; the count evaluated becomes their number.
    void SetSpheres(const Vector4f* spheres, int count);
    int GetSphereArrayLength() const { return static_cast<int>(m_Spheres.size()); }
    // At most the number of spheres given; states of spheres beyond it are kept for when the count grows again.
    void SetSphereCount(int count);
    int GetSphereCount() const { return m_SphereCount; }
    const Vector4f* GetSpheres() const { return m_Spheres.data(); }
    // Band limits compared with |centre - reference|^2 - radius^2, ascending as given.
    void SetThresholds(const float* thresholds, int count);
    int GetThresholdCount() const { return static_cast<int>(m_Thresholds.size()); }
    const float* GetThresholds() const { return m_Thresholds.data(); }
    bool GetKeepBeyondLastBand() const { return m_KeepBeyond; }
    void SetKeepBeyondLastBand(bool keep) { m_KeepBeyond = keep; }
    void SetReferencePoint(const Vector3f& point) { m_ReferencePoint = point; }
    // When it resolves, the transform's world position is the reference point.
    void SetReferenceTransform(int32_t transformID) { m_ReferenceTransform = transformID; }
    Vector3f GetReferencePoint() const;

    uint8_t* GetCurrentStates() { return m_CurrentStates.data(); }
    const uint8_t* GetCurrentStates() const { return m_CurrentStates.data(); }
    uint8_t* GetPreviousStates() { return m_PreviousStates.data(); }

    // Hands the events to the managed static "SendEvents" of CullingGroup; an exception is logged there.
    void SendEvents(const CullingGroupStateEvent* events, int count);

private:
    ScriptingGCHandle m_ManagedHandle = kScriptingGCHandleNone;
    int32_t m_ListIndex = -1;
    int32_t m_TargetCamera = 0;
    dynamic_array<Vector4f> m_Spheres{kMemRenderer};
    int m_SphereCount = 0;
    dynamic_array<uint8_t> m_CurrentStates{kMemRenderer};
    dynamic_array<uint8_t> m_PreviousStates{kMemRenderer};
    Vector3f m_ReferencePoint = Vector3f::zero;
    int32_t m_ReferenceTransform = 0;
    dynamic_array<float> m_Thresholds{kMemRenderer};
    bool m_KeepBeyond = false;
};

// Every live group, in the order listed; removal moves the last into the gap.
dynamic_array<CullingGroup*>& GetCullingGroupList();

// Once per camera cull: evaluates every listed group against the camera's planes and their reference points,
// waits, then reports each changed sphere of the groups that target this camera in two "SendEvents" calls
// (spheres visible now first).
void ProcessCullingGroups(dynamic_array<CullingGroup*>& list, const SceneCullingParameters& parameters,
                          int32_t cameraID);
