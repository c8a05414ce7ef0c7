/*
 * Saves the arrays of the meshes under an object and writes them back later, with one
 * MeshBackupRecord per mesh object. The owner's instance id ties projector, backup and records
 * together, so ownerId must be set before a store or a restore. When the projector works on
 * copies, the store puts a duplicate into the filter, and the restore puts the original back and
 * destroys the duplicate. A restore that walked its filters clears meshFilters, and RestoreMesh
 * then does nothing until the next store.
 */
#include "Packages/UvProjection/ProjectionBackup.h"

#include "Packages/UvProjection/MeshBackupRecord.h"
#include "Packages/UvProjection/ProjectUVFromCamera.h"
#include "Packages/UvProjection/UvProjectionAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/HideFlags.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Logging/Debug.h"

namespace Packages::UvProjection
{
namespace
{
constexpr const char* kRestoringText = "Restoring projected mesh from ";

// A triangle of three zero indices: valid for every vertex count, so a shorter vertex array can be set
// while the mesh's old triangles would still point past its end.
scriptrt::TypedArray<int32_t>* ZeroTriangle()
{
    // The elements keep the zeros a new array starts with.
    return scriptrt::NewArray<int32_t>(3);
}

// Writes the record's arrays into the mesh: the vertices only after the triangles were reduced.
void WriteBack(VantoEngine::Mesh* mesh, const MeshBackupRecord* record, bool uvIntoSecondSet)
{
    // An array the record does not hold is skipped, and the mesh keeps its present one.
    if (record->vertices != nullptr)
    {
        mesh->set_triangles(ZeroTriangle());
        mesh->set_vertices(record->vertices);
    }
    if (record->uv != nullptr)
    {
        if (uvIntoSecondSet)
            mesh->set_uv2(record->uv);
        else
            mesh->set_uv(record->uv);
    }
    if (record->normals != nullptr)
        mesh->set_normals(record->normals);
    // The triangles come last because they index the restored vertices; until here the mesh may
    // hold only the zero triangle.
    if (record->triangles != nullptr)
        mesh->set_triangles(record->triangles);
}

// An object can carry several projectors, so the instance id decides. With null, RestoreAll writes
// the uv into the first set.
ProjectUVFromCamera* FindOwner(VantoEngine::GameObject* gameObject, int32_t ownerId)
{
    scriptrt::TypedArray<ProjectUVFromCamera*>* projectors = gameObject->GetComponents<ProjectUVFromCamera>();
    for (size_t i = 0; i < projectors->Length(); ++i)
        if ((*projectors)[i]->GetInstanceID() == ownerId)
            return (*projectors)[i];
    return nullptr;
}
} // namespace

void ProjectionBackup::Start()
{
    set_hideFlags(VantoEngine::HideFlags::HideInInspector);
}

void ProjectionBackup::StoreAll()
{
    meshFilters = get_gameObject()->GetComponentsInChildren<VantoEngine::MeshFilter>(false);
    if (meshFilters->Length() == 0)
        return;
    ProjectUVFromCamera* projector = get_gameObject()->GetComponent<ProjectUVFromCamera>();
    for (size_t i = 0; i < meshFilters->Length(); ++i)
    {
        VantoEngine::MeshFilter* filter = (*meshFilters)[i];
        // A record left by an earlier store is reused and overwritten, so a second store adds no
        // second record for the same owner.
        MeshBackupRecord* record = MeshBackupRecord::Find(filter->get_gameObject(), ownerId);
        if (record == nullptr)
        {
            record = filter->get_gameObject()->AddComponent<MeshBackupRecord>();
            record->ownerId = ownerId;
        }
        VantoEngine::Mesh* mesh = filter->get_sharedMesh();
        record->triangles = mesh->get_triangles();
        record->vertices = mesh->get_vertices();
        record->normals = mesh->get_normals();
        if (projector->GetProjectOnCopy())
        {
            // The original is remembered before the filter is switched to the duplicate. From here
            // on, writes through the filter's shared mesh leave the original alone.
            record->replacedMesh = mesh;
            mesh = VantoEngine::Object::Instantiate(mesh);
            filter->set_sharedMesh(mesh);
        }
        // Only the set that the projector writes is saved. RestoreAll chooses the set by the
        // channel at the time of the restore, so the channel must not change between the two
        // calls.
        record->uv = projector->GetUvChannel() == 1 ? mesh->get_uv2() : mesh->get_uv();
    }
}

void ProjectionBackup::RestoreAll()
{
    meshFilters = get_gameObject()->GetComponentsInChildren<VantoEngine::MeshFilter>(false);
    if (meshFilters->Length() == 0)
        return;
    ProjectUVFromCamera* owner = FindOwner(get_gameObject(), ownerId);
    const bool uvIntoSecondSet = owner != nullptr && owner->GetUvChannel() == 1;
    for (size_t i = 0; i < meshFilters->Length(); ++i)
    {
        VantoEngine::MeshFilter* filter = (*meshFilters)[i];
        MeshBackupRecord* record = MeshBackupRecord::Find(filter->get_gameObject(), ownerId);
        // Logged before the null test, so that a filter without a record shows up as "none" before
        // the loop ends.
        VantoEngine::Debug::Log(scriptrt::StringConcat(
            scriptrt::StringNew(kRestoringText), record != nullptr ? record->ToString() : scriptrt::StringNew("none")));
        if (record == nullptr)
            break;
        WriteBack(filter->get_mesh(), record, uvIntoSecondSet);
        if (record->replacedMesh != nullptr)
        {
            // The private copy was made by the store and goes with the restore.
            VantoEngine::Mesh* copy = filter->get_sharedMesh();
            // The filter gets the original back before the copy is destroyed, so it is not left
            // pointing at a dead mesh. The comparison below keeps the original itself from being
            // destroyed.
            filter->set_sharedMesh(record->replacedMesh);
            if (copy != record->replacedMesh && VantoEngine::IsAlive(copy))
                VantoEngine::Object::DestroyImmediate(copy);
        }
        // The record goes last, as the write-back and the mesh swap still read from it.
        VantoEngine::Object::DestroyImmediate(record);
    }
    meshFilters = nullptr;
}

void ProjectionBackup::RestoreMesh(VantoEngine::MeshFilter* filter)
{
    if (meshFilters == nullptr)
        return;
    const MeshBackupRecord* record = MeshBackupRecord::Find(filter->get_gameObject(), ownerId);
    if (record == nullptr)
        return;
    WriteBack(filter->get_mesh(), record, false);
}

ProjectionBackup* ProjectionBackup::Find(VantoEngine::GameObject* gameObject, int32_t ownerId)
{
    scriptrt::TypedArray<ProjectionBackup*>* backups = gameObject->GetComponentsInChildren<ProjectionBackup>(true);
    for (size_t i = 0; i < backups->Length(); ++i)
        if ((*backups)[i]->ownerId == ownerId)
        {
            (*backups)[i]->set_enabled(true);
            return (*backups)[i];
        }
    return nullptr;
}

SCRIPTRT_CLASS(ProjectionBackup, kUvProjectionAssembly, kUvProjectionNamespace, "ProjectionBackup",
               VantoEngine::NovaBehaviour)
{
    c.AddField("meshFilters", &ProjectionBackup::meshFilters);
    c.AddField("ownerId", &ProjectionBackup::ownerId);
    c.AddMethod<&ProjectionBackup::Start>("Start");
}
} // namespace Packages::UvProjection
