/*
 * Keeps an array of flare slots and, for each added camera, an array of fade values with the same
 * indices. Adding a flare or a camera keeps the lengths equal, and deleted slots stay in place for
 * reuse, so the other slot numbers hold. The visibility update takes the current camera, gathers
 * its used flares in batches, tests them against the far plane, the viewport and the scene, and
 * moves their fades towards 1 or 0.
 */
#include "Runtime/Camera/FlareManager.h"

#include <cmath>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Up to ten flares of one camera, with what their visibility step reads of the camera and the frame.
struct FlareVisibilityBatch
{
    // These and the fades point into the manager's arrays, so no flare or camera may be added
    // while a batch is waiting: a growing array would leave them dangling.
    const FlareManager::Flare* slots[FlareManager::kVisibilityBatchSize];
    float* fades[FlareManager::kVisibilityBatchSize];
    Vector3f viewport[FlareManager::kVisibilityBatchSize]; // x, y across the pixel rectangle; z in front
    int32_t count = 0;
    float farClip = 0.0f;
    Vector3f cameraPosition;
    float deltaTime = 1.0f;
    IRaycast* raycast = nullptr;
};

// Whether the camera sees the flare this frame: 1 or 0.
float FlareTargetVisibility(const FlareVisibilityBatch& batch, int index)
{
    const FlareManager::Flare& slot = *batch.slots[index];
    const Vector3f& viewport = batch.viewport[index];
    // Written so that a NaN depth fails the test.
    if (!slot.directional && !(viewport.z < batch.farClip))
        return 0.0f;
    // The bounds are strict, so a flare exactly on the edge counts as unseen, and a NaN coordinate
    // fails too.
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return 0.0f;
    // Without scene queries nothing can block the view, so a flare inside the viewport counts as
    // seen.
    if (batch.raycast == nullptr)
        return 1.0f;
    Vector3f direction;
    float length;
    if (slot.directional)
    {
        direction = -slot.position;
        length = FlareManager::kDirectionalRayLength;
    }
    else
    {
        const Vector3f toFlare = slot.position - batch.cameraPosition;
        length = Magnitude(toFlare);
        // A flare exactly at the camera has no direction and would divide by zero; it gets a fixed
        // one with a ray of length 0.
        direction = length > 0.0f ? toFlare / length : Vector3f(0.0f, 0.0f, 1.0f);
    }
    RaycastHit hit;
    // The mask names the layers that can block, so the ignored ones are inverted: ignoring bit 2
    // (value 4) leaves all the other bits set.
    const bool blocked = batch.raycast->Raycast(Ray(batch.cameraPosition, direction),
                                                static_cast<int32_t>(~slot.ignoredLayers), 0, hit, length);
    return blocked ? 0.0f : 1.0f;
}

void FlareVisibilityJob(const FlareVisibilityBatch& batch)
{
    for (int i = 0; i < batch.count; ++i)
    {
        const float target = FlareTargetVisibility(batch, i);
        // Fading out runs at half speed. With a fade speed of 3 and a frame of 0.02 s the step is
        // 0.06: from 0 to 1 takes 17 frames, and back to 0 at 0.03 a frame takes 34.
        const float step = batch.slots[i]->fadeSpeed * batch.deltaTime;
        float& fade = *batch.fades[i];
        if (target > fade)
            fade = std::min(fade + step, 1.0f);
        else if (target < fade)
            fade = std::max(fade - step * 0.5f, 0.0f);
    }
}
} // namespace

FlareManager::FlareManager() : m_Flares(kMemRenderer) {}

int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (!m_Flares[i].used)
        {
            m_Flares[i].used = true;
            // A reused slot still has the fades of its former flare; without this the new one
            // would start partly lit. The slot's other values stay until UpdateFlare replaces
            // them.
            for (auto& [cameraID, fades] : m_CameraFades)
                fades[i] = 0.0f;
            return static_cast<int32_t>(i);
        }
    }
    m_Flares.push_back(Flare());
    // Fades are indexed by slot number, so a new slot needs an entry for every camera.
    for (auto& [cameraID, fades] : m_CameraFades)
        fades.push_back(0.0f);
    return static_cast<int32_t>(m_Flares.size() - 1);
}

void FlareManager::UpdateFlare(int32_t slot, const Flare& values)
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Flares.size())
        return;
    m_Flares[slot] = values;
    // The copied values bring a used flag of their own, which must not free the slot. Updating a
    // deleted slot therefore puts it back in use.
    m_Flares[slot].used = true;
}

// Only marks the slot as free. Erasing it would shift the later slots away from the numbers their
// owners hold.
void FlareManager::DeleteFlare(int32_t slot)
{
    if (slot >= 0 && static_cast<size_t>(slot) < m_Flares.size())
        m_Flares[slot].used = false;
}

// A deleted slot is still returned, so the caller has to look at its used flag. The pointer lasts
// only until the array grows.
const FlareManager::Flare* FlareManager::GetFlare(int32_t slot) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Flares.size())
        return nullptr;
    return &m_Flares[slot];
}

namespace
{
int32_t FlareCameraID(const Camera* camera)
{
    return camera != nullptr ? camera->GetInstanceID() : 0;
}
} // namespace

int32_t FlareManager::AddCamera(const Camera* camera)
{
    const int32_t cameraID = FlareCameraID(camera);
    // Makes a record if there is none and otherwise finds the old one; the lines below then set
    // either to zeros, one for each slot, free ones included.
    dynamic_array<float>& fades = m_CameraFades.try_emplace(cameraID, kMemRenderer).first->second;
    fades.clear();
    fades.resize_initialized(m_Flares.size(), 0.0f);
    return cameraID;
}

void FlareManager::RemoveCamera(int32_t cameraID)
{
    m_CameraFades.erase(cameraID);
}

const dynamic_array<float>* FlareManager::GetCameraFades(int32_t cameraID) const
{
    const auto found = m_CameraFades.find(cameraID);
    return found != m_CameraFades.end() ? &found->second : nullptr;
}

void FlareManager::UpdateVisibility()
{
    // Outside play the step is the fade speed itself: a flare turns fully on or off at once.
    const TimeManager* time = GetTimeManagerPtr();
    UpdateVisibility(IsWorldPlaying() && time != nullptr ? time->GetDeltaTime() : 1.0f);
}

void FlareManager::UpdateVisibility(float stepTime)
{
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    // A camera that was never added, or was removed, has no record and is left alone.
    const auto found = m_CameraFades.find(FlareCameraID(camera));
    if (found == m_CameraFades.end())
        return;
    dynamic_array<float>& fades = found->second;

    FlareVisibilityBatch batch;
    batch.farClip = camera->GetFar();
    batch.cameraPosition = camera->GetPosition();
    batch.deltaTime = stepTime;
    // Scene queries are main-thread work, so the batches run here rather than on the workers.
    batch.raycast = GetIRaycast();
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const Flare& slot = m_Flares[i];
        if (!slot.used)
            continue;
        // A full batch is worked off before the next flare goes in. With batches of 10, 23 used
        // flares run as 10 and 10 here and the last 3 after the loop.
        if (batch.count == kVisibilityBatchSize)
        {
            FlareVisibilityJob(batch);
            batch.count = 0;
        }
        const Vector3f point = slot.directional ? batch.cameraPosition + slot.position : slot.position;
        batch.slots[batch.count] = &slot;
        batch.fades[batch.count] = &fades[i];
        batch.viewport[batch.count] = camera->WorldToViewportPoint(point);
        ++batch.count;
    }
    if (batch.count > 0)
        FlareVisibilityJob(batch);
}

FlareManager& GetFlareManager()
{
    static FlareManager s_FlareManager;
    return s_FlareManager;
}
