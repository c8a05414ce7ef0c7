#pragma once

// Gives meshes texture coordinates taken from a camera: each vertex gets the place where the camera
// sees it (camera view) or the direction in which it lies from the camera (spherical), so that a
// texture on the mesh looks, from that camera, like a picture projected onto the scene. The meshes as
// they were are kept by a ProjectionBackup and per-mesh records, which also carry the seam split of
// spherical projections. Game code calls Project; with live update on it re-projects each frame.
// Main thread only.

#include <cstdint>

#include "Packages/UvProjection/UvProjectionMath.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Camera;
class GameObject;
class MeshFilter;
class Texture2D;
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(Packages::UvProjection::UVProjectionType)

namespace Packages::UvProjection
{
class ProjectionBackup;

class ProjectUVFromCamera : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProjectUVFromCamera)
public:
    // A projector rig's two child cameras; the second projects.
    static constexpr const char* kRigViewCameraName = "RigView";
    static constexpr const char* kRigProjectorCameraName = "RigProjector";
    // Why initialisation refused.
    static constexpr const char* kCameraRefusal = "A camera's object cannot take projected coordinates: "
                                                  "put the projector on the object of the meshes.";
    static constexpr const char* kLightRefusal = "A light's object cannot take projected coordinates: "
                                                 "put the projector on the object of the meshes.";
    static constexpr const char* kStaticRefusal = "Static meshes cannot take projected coordinates: "
                                                  "their vertices are combined at load.";
    static constexpr const char* kNoBackupError = "Projection backups are off: there is nothing to restore.";
    static constexpr const char* kUnplacedWarning = "Some vertices lie on the camera's plane and got uv (0, 0) on ";

    // Settings (scene data).
    bool liveUpdate = false;
    bool useProjectorRig = false;
    VantoEngine::GameObject* projectorRig = nullptr;
    VantoEngine::Camera* rigCamera = nullptr;
    int32_t uvChannel = 0;
    UVProjectionType projectionType = UVProjectionType::CameraView;
    float sphereRadiusLimit = 50.0f;
    bool splitSeams = false;
    float uvScale = 1.0f;
    bool showPreview = false;
    float previewAlpha = 0.5f;
    VantoEngine::Texture2D* texture = nullptr;
    float textureAspect = 0.0f;
    bool projectOnCopy = false;
    VantoEngine::Camera* targetCamera = nullptr;
    bool keepTextureAspect = false;
    bool keepBackup = true;
    float seamThreshold = 0.25f;
    bool onlyWhenMoved = false;
    bool flipU = false;
    bool flipV = false;
    // State.
    VantoEngine::Vector3 lastObjectPosition{};
    VantoEngine::Vector3 lastCameraPosition{};
    VantoEngine::Quaternion lastObjectRotation = VantoEngine::Quaternion::get_identity();
    VantoEngine::Quaternion lastCameraRotation = VantoEngine::Quaternion::get_identity();
    int32_t layerFilter = 0;
    scriptrt::String* status = nullptr;
    VantoEngine::GameObject* target = nullptr;
    VantoEngine::Bounds targetBounds{};
    VantoEngine::Camera* activeCamera = nullptr;
    bool initialised = false;

    void Construct();
    void LateUpdate() { TrackChanges(); }

    void set_liveUpdate(bool value);
    void set_splitSeams(bool value);
    void set_projectorRig(VantoEngine::GameObject* value);
    void set_targetCamera(VantoEngine::Camera* value) { targetCamera = value; }
    void set_uvChannel(int32_t value);
    void set_texture(VantoEngine::Texture2D* value);
    void set_projectOnCopy(bool value);
    int32_t GetUvChannel() const { return uvChannel; }
    bool GetProjectOnCopy() const { return projectOnCopy; }
    scriptrt::String* GetStatus() const { return status; }
    VantoEngine::GameObject* GetTarget() const { return target; }

    void Project();
    void ResetProjector();
    void Initialise();
    void MeasureTarget(VantoEngine::GameObject* gameObject);
    bool HasStaticMesh();
    void ProjectMesh(VantoEngine::MeshFilter* filter);
    void TrackChanges();

    // Puts the saved meshes back and saves them afresh; switches live update off.
    void RestoreSavedMeshes();
    // A restore (with backups on), then a projection if live update is still on.
    void Refresh();
    // Keeps the projected coordinates for good: the backup and this projector's records go.
    void CommitProjection();
    void SplitSeams(VantoEngine::MeshFilter* filter, float fitFactor);
    ProjectionBackup* FindBackup();

private:
    // The screen's width and height in pixels.
    static VantoEngine::Vector2 GetViewSize();
    UvProjectionSettings SettingsFor(VantoEngine::MeshFilter* filter) const;
};
} // namespace Packages::UvProjection
