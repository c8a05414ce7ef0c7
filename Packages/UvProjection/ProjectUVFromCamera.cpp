/*
 * Computes texture coordinates for the target's meshes as seen from a camera and writes them into
 * the chosen uv channel. Project prepares the object if needed, picks the camera and hands the
 * mesh filters to ProjectMesh, which builds the settings, calls the projection math and, for
 * spherical projections, may split seams. TrackChanges repeats this from LateUpdate while live
 * update is on. Live update and seam splitting exclude each other, and the setters keep it so.
 * Backups are found by this component's instance id; restoring goes through them, and committing
 * removes them.
 */
#include "Packages/UvProjection/ProjectUVFromCamera.h"

#include <cmath>
#include <span>

#include "Packages/UvProjection/MeshBackupRecord.h"
#include "Packages/UvProjection/ProjectionBackup.h"
#include "Packages/UvProjection/UvProjectionAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/Screen.h"

namespace Packages::UvProjection
{
namespace
{
// Positions closer than this (squared) and rotations whose dot product is above kSameRotationDot are
// the same as last time.
constexpr float kSamePositionSquared = 1e-10f;

// Gives a view of the array's own memory, with no copy, so it must not outlive the array. A null
// array becomes an empty view.
template <class T> std::span<const T> View(const scriptrt::TypedArray<T>* array)
{
    if (array == nullptr)
        return {};
    return {static_cast<const T*>(array->Data()), array->Length()};
}

// The opposite way to View: copies the values into a new script array, which then no longer
// depends on the vector.
template <class T> scriptrt::TypedArray<T>* ToArray(const std::vector<T>& values)
{
    auto* array = scriptrt::NewArray<T>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[i] = values[i];
    return array;
}

bool Moved(VantoEngine::Vector3 a, VantoEngine::Vector3 b)
{
    // Comparing squares spares a root: the limit of 1e-10 stands for a distance of 0.00001.
    return VantoEngine::Vector3::SqrMagnitude(a - b) >= kSamePositionSquared;
}

bool Turned(VantoEngine::Quaternion a, VantoEngine::Quaternion b)
{
    // The dot product of two unit quaternions is 1 for equal ones and falls as they differ. The
    // same rotation with all signs reversed gives -1 and so counts as turned, which costs one more
    // projection and nothing else.
    return VantoEngine::Quaternion::Dot(a, b) <= VantoEngine::Quaternion::kSameRotationDot;
}
} // namespace

void ProjectUVFromCamera::Construct()
{
    // Registered as the constructor, so that the status is an empty string rather than null from
    // the start.
    status = scriptrt::StringNew("");
}

void ProjectUVFromCamera::set_liveUpdate(bool value)
{
    if (!value)
    {
        liveUpdate = false;
        return;
    }
    // Cleared before Project runs, because ProjectMesh reads this flag to decide whether to split.
    splitSeams = false;
    liveUpdate = true;
    Project();
}

void ProjectUVFromCamera::set_splitSeams(bool value)
{
    // The counterpart of set_liveUpdate. Turning splitting off does not bring live update back,
    // and neither case projects by itself.
    if (value)
        liveUpdate = false;
    splitSeams = value;
}

void ProjectUVFromCamera::set_projectorRig(VantoEngine::GameObject* value)
{
    if (value == nullptr)
        return;
    scriptrt::TypedArray<VantoEngine::Camera*>* cameras = value->GetComponentsInChildren<VantoEngine::Camera>(false);
    int32_t matched = 0;
    for (size_t i = 0; i < cameras->Length(); ++i)
    {
        VantoEngine::Camera* camera = (*cameras)[i];
        const std::string name = scriptrt::StringToUTF8(camera->get_name());
        if (name == kRigViewCameraName)
            ++matched;
        else if (name == kRigProjectorCameraName)
        {
            ++matched;
            rigCamera = camera;
        }
    }
    // An accepted rig drops the single target camera. A refused one leaves projectorRig null, and
    // Project then returns early while useProjectorRig is on.
    if (matched == 2 && rigCamera != nullptr)
    {
        projectorRig = value;
        targetCamera = nullptr;
    }
    else
        projectorRig = nullptr;
}

void ProjectUVFromCamera::set_uvChannel(int32_t value)
{
    // Without this return, setting the same channel again would restore the meshes and switch live
    // update off for no change.
    if (value == uvChannel)
        return;
    RestoreSavedMeshes();
    get_gameObject()->AddComponent<ProjectionBackup>();
    uvChannel = value;
}

void ProjectUVFromCamera::set_texture(VantoEngine::Texture2D* value)
{
    texture = value;
    // A texture of 1024 by 512 gives 2.0; the casts come before the division, as whole numbers
    // would lose the fraction. Without a texture the aspect is 0, which SettingsFor takes as
    // nothing to fit.
    textureAspect = VantoEngine::IsAlive(value)
                        ? static_cast<float>(value->get_width()) / static_cast<float>(value->get_height())
                        : 0.0f;
}

void ProjectUVFromCamera::set_projectOnCopy(bool value)
{
    if (value == projectOnCopy)
        return;
    projectOnCopy = value;
    Refresh();
}

void ProjectUVFromCamera::ResetProjector()
{
    // Initialise writes the status only when it refuses, so an old refusal has to be cleared
    // first.
    status = scriptrt::StringNew("");
    Initialise();
}

void ProjectUVFromCamera::Initialise()
{
    VantoEngine::GameObject* own = get_gameObject();
    // Done before the refusals below, because Project goes on to use `target` even when
    // initialisation refused.
    MeasureTarget(own);
    if (own->GetComponent<VantoEngine::Camera>() != nullptr)
    {
        // The refusals return with `initialised` still false, so the next Project tries again, for
        // instance after the camera has been removed.
        status = scriptrt::StringNew(kCameraRefusal);
        return;
    }
    if (own->GetComponent<VantoEngine::Light>() != nullptr)
    {
        status = scriptrt::StringNew(kLightRefusal);
        return;
    }
    if (HasStaticMesh())
        return;
    scriptrt::TypedArray<ProjectionBackup*>* backups = own->GetComponentsInChildren<ProjectionBackup>(true);
    if (backups->Length() > 1)
        for (size_t i = 0; i < backups->Length(); ++i)
            VantoEngine::Object::DestroyImmediate((*backups)[i]);
    // FindBackup searches by this id, so a new backup must receive it to be found again.
    if (FindBackup() == nullptr)
        own->AddComponent<ProjectionBackup>()->ownerId = GetInstanceID();
    VantoEngine::Renderer* renderer = own->GetComponent<VantoEngine::Renderer>();
    VantoEngine::Material* material = renderer != nullptr ? renderer->get_material() : nullptr;
    // The material's texture is a fallback: one that is already set stays.
    if (VantoEngine::IsAlive(material) && texture == nullptr)
        if (VantoEngine::Texture* mainTexture = material->get_mainTexture(); VantoEngine::IsAlive(mainTexture))
            set_texture(VantoEngine::TryCast<VantoEngine::Texture2D>(mainTexture));
    initialised = true;
}

void ProjectUVFromCamera::MeasureTarget(VantoEngine::GameObject* gameObject)
{
    target = gameObject;
    VantoEngine::Bounds box{};
    scriptrt::TypedArray<VantoEngine::MeshFilter*>* filters =
        get_gameObject()->GetComponentsInChildren<VantoEngine::MeshFilter>(false);
    for (size_t i = 0; i < filters->Length(); ++i)
        if (VantoEngine::Mesh* mesh = (*filters)[i]->get_mesh(); VantoEngine::IsAlive(mesh))
            box = mesh->get_bounds();
    targetBounds = box;
    // Twice the diagonal of the box: a box of 3 by 4 by 0 has a diagonal of 5 and gives a limit of
    // 10. Without a mesh the limit is 0. The value set in the scene is overwritten here.
    sphereRadiusLimit = 2.0f * (box.get_max() - box.get_min()).get_magnitude();
    // The object's pose is the starting point for the comparison in TrackChanges.
    lastObjectPosition = target->get_transform()->get_position();
    lastObjectRotation = target->get_transform()->get_rotation();
}

// More than a question: finding a static object also sets the status, and the search ends at the
// first one.
bool ProjectUVFromCamera::HasStaticMesh()
{
    scriptrt::TypedArray<VantoEngine::MeshFilter*>* filters =
        get_gameObject()->GetComponentsInChildren<VantoEngine::MeshFilter>(false);
    for (size_t i = 0; i < filters->Length(); ++i)
        if ((*filters)[i]->get_gameObject()->get_isStatic())
        {
            status = scriptrt::StringNew(kStaticRefusal);
            return true;
        }
    return false;
}

void ProjectUVFromCamera::Project()
{
    if (!initialised)
        Initialise();
    if (useProjectorRig)
    {
        // With the rig in use but none accepted, there is no falling back to the target or main
        // camera.
        if (projectorRig == nullptr)
            return;
        activeCamera = rigCamera;
    }
    else
        activeCamera = VantoEngine::IsAlive(targetCamera) ? targetCamera : VantoEngine::Camera::get_main();
    // A mesh on the target itself is projected alone: its children are left out and the layer
    // filter is not consulted.
    if (VantoEngine::MeshFilter* own = target->GetComponent<VantoEngine::MeshFilter>())
    {
        ProjectMesh(own);
        return;
    }
    scriptrt::TypedArray<VantoEngine::MeshFilter*>* filters =
        target->GetComponentsInChildren<VantoEngine::MeshFilter>(false);
    // The filter is one layer number compared for equality, not a mask: 0 takes the children on
    // layer 0 and no others.
    for (size_t i = 0; i < filters->Length(); ++i)
        if ((*filters)[i]->get_gameObject()->get_layer() == layerFilter)
            ProjectMesh((*filters)[i]);
}

UvProjectionSettings ProjectUVFromCamera::SettingsFor(VantoEngine::MeshFilter* filter) const
{
    UvProjectionSettings settings;
    settings.type = projectionType;
    settings.flipU = flipU;
    settings.flipV = flipV;
    settings.uvScale = uvScale;
    settings.sphereRadiusLimit = sphereRadiusLimit;
    const VantoEngine::Vector2 view = GetViewSize();
    // A texture of no size has no aspect to keep.
    settings.fitted =
        keepTextureAspect && VantoEngine::IsAlive(texture) && textureAspect > 0.0f && std::isfinite(textureAspect);
    // The fit depends on the screen's size, so a projection made before the window was resized
    // keeps the old proportions until the next one.
    if (settings.fitted)
        settings.fit = FitTexture(view.x, view.y, textureAspect);
    const VantoEngine::Matrix4x4 meshToWorld = filter->get_transform()->get_localToWorldMatrix();
    // Read from right to left: mesh to world, world to camera, camera to clip space. The matrices
    // belong to one filter, which is why the settings are built anew for each mesh.
    settings.meshToClip = activeCamera->get_projectionMatrix() * activeCamera->get_worldToCameraMatrix() * meshToWorld;
    settings.meshToCamera = activeCamera->get_transform()->get_worldToLocalMatrix() * meshToWorld;
    return settings;
}

void ProjectUVFromCamera::ProjectMesh(VantoEngine::MeshFilter* filter)
{
    if (!VantoEngine::IsAlive(activeCamera))
        return;
    VantoEngine::Mesh* mesh = filter->get_mesh();
    // Splitting rewrites the vertices and triangles as well as the coordinates, so it is tied to
    // backups being on.
    const bool splitting = splitSeams && projectionType == UVProjectionType::Spherical && keepBackup;
    // Starts again from the saved mesh. Otherwise a second projection would split a mesh that the
    // first had already split.
    if (splitting)
        if (ProjectionBackup* backup = FindBackup())
            backup->RestoreMesh(filter);
    // Read after the restore above, since the restored mesh may have a different number of
    // vertices, and the new array must match that number.
    scriptrt::TypedArray<VantoEngine::Vector3>* vertices = mesh->get_vertices();
    auto* uvs = scriptrt::NewArray<VantoEngine::Vector2>(vertices->Length());
    const UvProjectionSettings settings = SettingsFor(filter);
    // Writes straight into the memory of `uvs` and returns how many vertices could not be placed;
    // these bring a warning, not a stop.
    const int32_t unplaced =
        ProjectUvs(settings, View(vertices), {static_cast<VantoEngine::Vector2*>(uvs->Data()), uvs->Length()});
    if (unplaced > 0)
        VantoEngine::Debug::LogWarning(scriptrt::StringConcat(scriptrt::StringNew(kUnplacedWarning), mesh->get_name()),
                                       mesh);
    // Channel 1 goes to the second set; any other value goes to the first.
    if (uvChannel == 1)
        mesh->set_uv2(uvs);
    else
        mesh->set_uv(uvs);
    // Must follow the writing of the coordinates, because SplitSeams reads them back from the
    // mesh. Without a fit the factor is 1 and changes nothing.
    if (splitting)
        SplitSeams(filter, settings.fitted ? settings.fit.scale.x : 1.0f);
}

VantoEngine::Vector2 ProjectUVFromCamera::GetViewSize()
{
    return {static_cast<float>(VantoEngine::Screen::get_width()),
            static_cast<float>(VantoEngine::Screen::get_height())};
}

void ProjectUVFromCamera::TrackChanges()
{
    // Project is what fills `activeCamera`, so with live update set in the scene nothing happens
    // here until Project has run once.
    if (target == nullptr || !VantoEngine::IsAlive(activeCamera) || !liveUpdate ||
        !VantoEngine::Application::get_isPlaying())
        return;
    if (!onlyWhenMoved)
    {
        Project();
        return;
    }
    VantoEngine::Transform* targetTransform = target->get_transform();
    VantoEngine::Transform* cameraTransform = activeCamera->get_transform();
    const VantoEngine::Vector3 objectPosition = targetTransform->get_position();
    const VantoEngine::Quaternion objectRotation = targetTransform->get_rotation();
    const VantoEngine::Vector3 cameraPosition = cameraTransform->get_position();
    const VantoEngine::Quaternion cameraRotation = cameraTransform->get_rotation();
    // Any one of the four differences is enough. The camera's last pose starts at the origin
    // without rotation and is recorded only below, so the first check usually projects.
    if (!Moved(objectPosition, lastObjectPosition) && !Turned(objectRotation, lastObjectRotation) &&
        !Moved(cameraPosition, lastCameraPosition) && !Turned(cameraRotation, lastCameraRotation))
        return;
    // The poses are stored only when a projection follows, so slow drift adds up: steps of
    // 0.000004 stay under the limit for two frames and pass it on the third, at 0.000012.
    lastObjectPosition = objectPosition;
    lastObjectRotation = objectRotation;
    lastCameraPosition = cameraPosition;
    lastCameraRotation = cameraRotation;
    Project();
}

ProjectionBackup* ProjectUVFromCamera::FindBackup()
{
    return ProjectionBackup::Find(get_gameObject(), GetInstanceID());
}

void ProjectUVFromCamera::RestoreSavedMeshes()
{
    if (!keepBackup)
    {
        VantoEngine::Debug::LogError(scriptrt::StringNew(kNoBackupError), this);
        return;
    }
    if (!initialised)
        Initialise();
    ProjectionBackup* backup = FindBackup();
    VantoEngine::Debug::Log(
        scriptrt::StringConcat(scriptrt::StringNew("Projection backup: "),
                               backup != nullptr ? backup->ToString() : scriptrt::StringNew("none")));
    // Live update is switched off only after this point, so without a backup it keeps running.
    if (backup == nullptr)
        return;
    liveUpdate = false;
    // The order matters: storing first would replace the saved meshes with the projected ones.
    backup->RestoreAll();
    backup->StoreAll();
}

void ProjectUVFromCamera::Refresh()
{
    if (keepBackup)
        RestoreSavedMeshes();
    // A restore that found a backup has switched live update off, so this projects only with
    // backups off or with no backup found.
    if (liveUpdate)
        Project();
}

void ProjectUVFromCamera::CommitProjection()
{
    // From here on RestoreSavedMeshes reports an error instead of restoring, and ProjectMesh no
    // longer splits seams.
    keepBackup = false;
    if (ProjectionBackup* backup = FindBackup())
        VantoEngine::Object::DestroyImmediate(backup);
    scriptrt::TypedArray<MeshBackupRecord*>* records =
        get_gameObject()->GetComponentsInChildren<MeshBackupRecord>(false);
    for (size_t i = 0; i < records->Length(); ++i)
        if ((*records)[i]->ownerId == GetInstanceID())
            VantoEngine::Object::DestroyImmediate((*records)[i]);
}

void ProjectUVFromCamera::SplitSeams(VantoEngine::MeshFilter* filter, float fitFactor)
{
    VantoEngine::Mesh* mesh = filter->get_mesh();
    // Both values grow with the scale of the coordinates. With a scale of 2, a fit of 0.5 and a
    // seam threshold of 0.25, the period is 1 and the threshold 0.25; without a fit they are 2 and
    // 0.5.
    const float threshold = fitFactor * seamThreshold * uvScale;
    const float period = fitFactor * uvScale;
    scriptrt::TypedArray<int32_t>* triangles = mesh->get_triangles();
    scriptrt::TypedArray<VantoEngine::Vector3>* vertices = mesh->get_vertices();
    scriptrt::TypedArray<VantoEngine::Vector3>* normals = mesh->get_normals();
    scriptrt::TypedArray<VantoEngine::Vector2>* uvs = uvChannel == 1 ? mesh->get_uv2() : mesh->get_uv();
    // The full name is needed, as the member of the same name would hide the free function.
    const SeamSplitResult split = Packages::UvProjection::SplitSeams(View(triangles), View(vertices), View(normals),
                                                                     View(uvs), threshold, period);
    // Everything needed has been read by now; the arrays must be fetched before the mesh is
    // emptied.
    mesh->Clear(false);
    mesh->set_vertices(ToArray(split.vertices));
    if (uvChannel == 1)
        mesh->set_uv2(ToArray(split.uvs));
    else
        mesh->set_uv(ToArray(split.uvs));
    // A mesh that came without normals stays without them.
    if (!split.normals.empty())
        mesh->set_normals(ToArray(split.normals));
    // Set last, because the indices refer to the new vertices, which must be in place first.
    mesh->set_triangles(ToArray(split.triangles));
}

SCRIPTRT_CLASS(ProjectUVFromCamera, kUvProjectionAssembly, kUvProjectionNamespace, "ProjectUVFromCamera",
               VantoEngine::NovaBehaviour)
{
    // The settings and the layer filter are registered as fields; the status, the target, the
    // active camera and the last poses are not.
    c.AddField("liveUpdate", &ProjectUVFromCamera::liveUpdate);
    c.AddField("useProjectorRig", &ProjectUVFromCamera::useProjectorRig);
    c.AddField("projectorRig", &ProjectUVFromCamera::projectorRig);
    c.AddField("rigCamera", &ProjectUVFromCamera::rigCamera);
    c.AddField("uvChannel", &ProjectUVFromCamera::uvChannel);
    c.AddField("projectionType", &ProjectUVFromCamera::projectionType);
    c.AddField("sphereRadiusLimit", &ProjectUVFromCamera::sphereRadiusLimit);
    c.AddField("splitSeams", &ProjectUVFromCamera::splitSeams);
    c.AddField("uvScale", &ProjectUVFromCamera::uvScale);
    c.AddField("showPreview", &ProjectUVFromCamera::showPreview);
    c.AddField("previewAlpha", &ProjectUVFromCamera::previewAlpha);
    c.AddField("texture", &ProjectUVFromCamera::texture);
    c.AddField("textureAspect", &ProjectUVFromCamera::textureAspect);
    c.AddField("projectOnCopy", &ProjectUVFromCamera::projectOnCopy);
    c.AddField("targetCamera", &ProjectUVFromCamera::targetCamera);
    c.AddField("keepTextureAspect", &ProjectUVFromCamera::keepTextureAspect);
    c.AddField("keepBackup", &ProjectUVFromCamera::keepBackup);
    c.AddField("seamThreshold", &ProjectUVFromCamera::seamThreshold);
    c.AddField("onlyWhenMoved", &ProjectUVFromCamera::onlyWhenMoved);
    c.AddField("flipU", &ProjectUVFromCamera::flipU);
    c.AddField("flipV", &ProjectUVFromCamera::flipV);
    c.AddField("layerFilter", &ProjectUVFromCamera::layerFilter);
    c.AddMethod<&ProjectUVFromCamera::Construct>(".ctor");
    c.AddMethod<&ProjectUVFromCamera::LateUpdate>("LateUpdate");
    c.AddMethod<&ProjectUVFromCamera::Project>("Project");
}
} // namespace Packages::UvProjection

// Stands outside the namespace, like its counterpart in the header, hence the full names.
SCRIPTRT_ENUM(Packages::UvProjection::UVProjectionType, UvProjectionType, Packages::UvProjection::kUvProjectionAssembly,
              Packages::UvProjection::kUvProjectionNamespace, "UVProjectionType")
{
    c.EnumValue("CameraView", static_cast<int64_t>(Packages::UvProjection::UVProjectionType::CameraView));
    c.EnumValue("Spherical", static_cast<int64_t>(Packages::UvProjection::UVProjectionType::Spherical));
}
