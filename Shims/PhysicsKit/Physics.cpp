/*
 * Makes the kit's scenes, actors, materials and meshes on top of Bullet and keeps count of what is
 * still alive. Each public object is really its Impl type, so the methods start by casting this
 * down to reach the fields. A successful create call adds one to the physics object's child count;
 * for materials, meshes and height fields, dropping the last reference takes it off again.
 * Physics::Release refuses to run until that count is zero, since those children point back at the
 * physics object. CreatePhysics must come first, and height fields also need RegisterHeightFields
 * before CreateHeightField.
 */
#include "Shims/PhysicsKit/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Shims/PhysicsKit/Internal/CookedFormat.h"
#include "Shims/PhysicsKit/Internal/Foundation.h"
#include "Shims/PhysicsKit/Internal/Objects.h"
#include "Shims/PhysicsKit/Internal/SceneImpl.h"

namespace physkit
{
namespace detail
{
namespace
{
// The single live physics object of the whole process: set by CreatePhysics, cleared by
// Physics::Release, null in between.
PhysicsImpl* s_PhysicsKitPhysics = nullptr;

// Shared by the three mesh kinds; Mesh needs a references counter and a physics back pointer.
// fetch_sub returns the count before the subtraction, so 1 means the caller held the last
// reference: going from 3 to 2 returns early, going from 1 to 0 deletes. The acquire-release order
// makes other threads' earlier use of the mesh finish before the delete.
template <typename Mesh> void ReleaseMeshReference(Mesh* mesh)
{
    if (mesh->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Read before Delete, because the mesh's own pointer is gone afterwards while the child count
    // still has to drop.
    PhysicsImpl* physics = mesh->physics;
    Delete(mesh);
    physics->children.fetch_sub(1);
}

// Points must hold at least one entry, since the box starts as the first point rather than as
// zero. Starting from zero would wrongly pull the origin into the bounds of a mesh that lies away
// from it.
Bounds3 BoundsOf(const KitVector<Vec3>& points)
{
    Bounds3 bounds{points[0], points[0]};
    for (const Vec3& point : points)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            bounds.minimum[axis] = std::min(bounds.minimum[axis], point[axis]);
            bounds.maximum[axis] = std::max(bounds.maximum[axis], point[axis]);
        }
    }
    return bounds;
}
} // namespace

PhysicsImpl* CurrentPhysics()
{
    return s_PhysicsKitPhysics;
}

void Retain(MaterialImpl* material)
{
    // Relaxed order is enough for an increment: the caller already has a live reference, so the
    // count cannot reach zero meanwhile and no other data depends on this step.
    material->references.fetch_add(1, std::memory_order_relaxed);
}

// Deletes the material with its last reference. It does not touch the physics object's material
// list; Material::Release takes the entry out before it drops the creator's reference.
void ReleaseReference(MaterialImpl* material)
{
    if (material->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    PhysicsImpl* physics = material->physics;
    Delete(material);
    physics->children.fetch_sub(1);
}

// Adds a reference to the mesh a geometry points at, which must not be null. The type tag decides
// which cast is valid; geometries of other types own nothing shared and fall through to default.
// Pair each call with ReleaseReference on a geometry naming the same mesh.
void Retain(const Geometry& geometry)
{
    switch (geometry.GetType())
    {
    case GeometryType::kConvexMesh:
        static_cast<ConvexMeshImpl*>(static_cast<const ConvexMeshGeometry&>(geometry).convexMesh)
            ->references.fetch_add(1, std::memory_order_relaxed);
        break;
    case GeometryType::kTriangleMesh:
        static_cast<TriangleMeshImpl*>(static_cast<const TriangleMeshGeometry&>(geometry).triangleMesh)
            ->references.fetch_add(1, std::memory_order_relaxed);
        break;
    case GeometryType::kHeightField:
        static_cast<HeightFieldImpl*>(static_cast<const HeightFieldGeometry&>(geometry).heightField)
            ->references.fetch_add(1, std::memory_order_relaxed);
        break;
    default:
        break;
    }
}

// The mirror of Retain: it may delete the mesh, so the geometry's mesh pointer must not be used
// afterwards unless another reference is known to exist.
void ReleaseReference(const Geometry& geometry)
{
    switch (geometry.GetType())
    {
    case GeometryType::kConvexMesh:
        ReleaseMeshReference(static_cast<ConvexMeshImpl*>(static_cast<const ConvexMeshGeometry&>(geometry).convexMesh));
        break;
    case GeometryType::kTriangleMesh:
        ReleaseMeshReference(
            static_cast<TriangleMeshImpl*>(static_cast<const TriangleMeshGeometry&>(geometry).triangleMesh));
        break;
    case GeometryType::kHeightField:
        ReleaseMeshReference(
            static_cast<HeightFieldImpl*>(static_cast<const HeightFieldGeometry&>(geometry).heightField));
        break;
    default:
        break;
    }
}
} // namespace detail

using namespace detail;

Scene* Physics::CreateScene(const SceneDesc& desc)
{
    if (!desc.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Physics::CreateScene: the scene description is not valid");
        return nullptr;
    }
    auto* self = static_cast<PhysicsImpl*>(this);
    SceneImpl* scene = PHYSKIT_NEW(SceneImpl, *self, desc);
    // Counted only when the scene exists, so a failed allocation does not block Physics::Release
    // for good.
    if (scene)
        self->children.fetch_add(1);
    return scene;
}

RigidStatic* Physics::CreateRigidStatic(const Transform& pose)
{
    if (!pose.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Physics::CreateRigidStatic: the pose is not valid");
        return nullptr;
    }
    auto* self = static_cast<PhysicsImpl*>(this);
    auto* actor = PHYSKIT_NEW(StaticActorImpl);
    if (!actor)
        return nullptr;
    // The core keeps a pointer back to the public face, so that code holding only the core can
    // hand the actor to the caller.
    actor->core.face = actor;
    actor->core.physics = self;
    actor->core.type = ActorType::kRigidStatic;
    actor->core.staticPose = pose;
    actor->core.body = new btCollisionObject();
    // Bullet runs its contact-added callback only for pairs in which an object carries the custom
    // material flag.
    actor->core.body->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Bullet's user pointer leads to bodyInfo, which leads to the core. Both live inside the
    // actor, so the actor must stay at this address for as long as Bullet can see the body.
    actor->core.bodyInfo.actor = &actor->core;
    actor->core.body->setUserPointer(&actor->core.bodyInfo);
    actor->core.RebuildBody();
    self->children.fetch_add(1);
    return actor;
}

RigidDynamic* Physics::CreateRigidDynamic(const Transform& pose)
{
    if (!pose.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Physics::CreateRigidDynamic: the pose is not valid");
        return nullptr;
    }
    auto* self = static_cast<PhysicsImpl*>(this);
    auto* actor = PHYSKIT_NEW(DynamicActorImpl);
    if (!actor)
        return nullptr;
    ActorCore& core = actor->core;
    core.face = actor;
    core.physics = self;
    core.type = ActorType::kRigidDynamic;
    // Scales with the square of the typical speed, as an energy per unit of mass does: the default
    // speed of 10 gives 5e-5 × 100 = 0.005.
    core.sleepThreshold = 5e-5f * self->scale.speed * self->scale.speed;
    // Mass 1, no motion state, no collision shape yet and a unit inertia. Without a motion state,
    // Bullet keeps the pose in the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr, btVector3(1, 1, 1));
    auto* body = new btRigidBody(info);
    // Adds to the flags that the btRigidBody constructor set instead of replacing them, unlike the
    // static actor above, which sets its flags outright.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    core.body = body;
    core.bodyInfo.actor = &core;
    body->setUserPointer(&core.bodyInfo);
    core.staticPose = pose;
    core.RebuildBody();
    core.PlaceBulletObjects(pose, true);
    core.ApplyMassProperties();
    core.ApplyDamping(0.02f);
    core.ApplySleepThreshold();
    self->children.fetch_add(1);
    return actor;
}

Material* Physics::CreateMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    // Checked here because the setters below silently ignore a value that is not finite, which
    // would return a material with a default in place of the number asked for.
    if (!std::isfinite(staticFriction) || !std::isfinite(dynamicFriction) || !std::isfinite(restitution))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Physics::CreateMaterial: values must be finite");
        return nullptr;
    }
    auto* self = static_cast<PhysicsImpl*>(this);
    auto* material = PHYSKIT_NEW(MaterialImpl);
    if (!material)
        return nullptr;
    material->physics = self;
    // The setters also clamp, so a negative friction becomes 0 and a restitution of 1.5 becomes 1
    // without a report.
    material->SetStaticFriction(staticFriction);
    material->SetDynamicFriction(dynamicFriction);
    material->SetRestitution(restitution);
    self->materials.push_back(material);
    self->children.fetch_add(1);
    return material;
}

uint32_t Physics::GetNbMaterials() const
{
    return static_cast<uint32_t>(static_cast<const PhysicsImpl*>(this)->materials.size());
}

// Copies a window of the list and returns how many entries it wrote. With 5 materials, a start of
// 3 and room for 4, it writes 2; a start at or past the end writes none. No references are added
// for the caller.
uint32_t Physics::GetMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    const auto& materials = static_cast<const PhysicsImpl*>(this)->materials;
    uint32_t count = 0;
    for (size_t index = startIndex; index < materials.size() && count < bufferSize; ++index)
        buffer[count++] = materials[index];
    return count;
}

// Reads the cooked data first, so a bad stream returns null before anything is allocated or
// counted.
TriangleMesh* Physics::CreateTriangleMesh(InputStream& stream)
{
    auto* self = static_cast<PhysicsImpl*>(this);
    CookedTriangles cooked;
    if (!ReadCookedTriangles(stream, cooked))
        return nullptr;
    auto* mesh = PHYSKIT_NEW(TriangleMeshImpl);
    if (!mesh)
        return nullptr;
    mesh->physics = self;
    mesh->vertices = std::move(cooked.vertices);
    mesh->indices = std::move(cooked.indices);
    mesh->remap = std::move(cooked.remap);
    // Taken from the mesh's own vertices, because the moves above have left the cooked arrays
    // without their contents.
    mesh->bounds = BoundsOf(mesh->vertices);
    // Bullet stores these pointers and does not copy the arrays, so vertices and indices must not
    // be resized or freed while the interface is in use. They are taken after the moves for the
    // same reason. The triangle count comes from remap, which has one entry per triangle where
    // indices has three.
    mesh->meshInterface = new btTriangleIndexVertexArray(
        static_cast<int>(mesh->remap.size()), reinterpret_cast<int*>(mesh->indices.data()), 3 * sizeof(uint32_t),
        static_cast<int>(mesh->vertices.size()), &mesh->vertices[0].x, sizeof(Vec3));
    // The two flags ask for quantized bounds and for the tree to be built now. Building reads the
    // triangles, so the interface has to be complete first.
    mesh->bvh = new btBvhTriangleMeshShape(mesh->meshInterface, true, true);
    self->children.fetch_add(1);
    return mesh;
}

// Works like CreateTriangleMesh, but stores only the hull's data and makes no Bullet object here.
ConvexMesh* Physics::CreateConvexMesh(InputStream& stream)
{
    auto* self = static_cast<PhysicsImpl*>(this);
    CookedHull cooked;
    if (!ReadCookedHull(stream, cooked))
        return nullptr;
    auto* mesh = PHYSKIT_NEW(ConvexMeshImpl);
    if (!mesh)
        return nullptr;
    mesh->physics = self;
    mesh->vertices = std::move(cooked.vertices);
    mesh->polygons = std::move(cooked.polygons);
    mesh->indices = std::move(cooked.indices);
    mesh->bounds = BoundsOf(mesh->vertices);
    self->children.fetch_add(1);
    return mesh;
}

HeightField* Physics::CreateHeightField(const HeightFieldDesc& desc)
{
    auto* self = static_cast<PhysicsImpl*>(this);
    if (!self->heightFieldsRegistered)
    {
        PHYSKIT_REPORT(kInvalidOperation, "Physics::CreateHeightField: height fields are not registered");
        return nullptr;
    }
    if (!desc.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Physics::CreateHeightField: the description is not valid");
        return nullptr;
    }
    auto* field = PHYSKIT_NEW(HeightFieldImpl);
    if (!field)
        return nullptr;
    field->physics = self;
    field->rows = desc.nbRows;
    field->columns = desc.nbColumns;
    field->thickness = desc.thickness;
    field->convexEdgeThreshold = desc.convexEdgeThreshold;
    // Widened before multiplying, so the product is not worked out in 32 bits.
    const size_t count = size_t(desc.nbRows) * desc.nbColumns;
    field->samples.resize(count);
    field->columnMajorHeights.resize(count);
    const auto* source = static_cast<const uint8_t*>(desc.samples);
    int16_t low = 32767, high = -32768;
    size_t tessellated = 0;
    for (uint32_t row = 0; row < desc.nbRows; ++row)
    {
        for (uint32_t column = 0; column < desc.nbColumns; ++column)
        {
            HeightFieldSample sample;
            // Copied byte by byte because the stride may be any size from 4 up, so a sample in the
            // caller's buffer need not be aligned.
            std::memcpy(&sample, source + (size_t(row) * desc.nbColumns + column) * desc.sampleStride, sizeof(sample));
            field->samples[size_t(row) * desc.nbColumns + column] = sample;
            // The heights are stored a second time with rows running fastest. In a field of 3 rows
            // and 2 columns, sample (1, 0) is entry 1 × 2 + 0 = 2 in samples and entry 0 × 3 + 1 =
            // 1 here.
            field->columnMajorHeights[size_t(column) * desc.nbRows + row] = sample.height;
            low = std::min(low, sample.height);
            high = std::max(high, sample.height);
            tessellated += sample.TessFlag() ? 1 : 0;
        }
    }
    field->minHeight = low;
    field->maxHeight = high;
    // Bullet cuts every cell of a field the same way: the way most cells ask for.
    field->diagonalFromFirstSample = tessellated * 2 >= count;
    // Warns when the flags are mixed, since the choice above then overrides some of them. With 9
    // samples, 5 flagged ones give 10 >= 9 and the flagged diagonal, 4 give 8 and the other one;
    // an exact half counts as flagged.
    if (tessellated != 0 && tessellated != count)
        PHYSKIT_REPORT(kDebugWarning, "Physics::CreateHeightField: cells with both diagonals are cut one way");
    self->children.fetch_add(1);
    return field;
}

const TolerancesScale& Physics::GetTolerancesScale() const
{
    return static_cast<const PhysicsImpl*>(this)->scale;
}

Foundation& Physics::GetFoundation() const
{
    return *static_cast<const PhysicsImpl*>(this)->foundation;
}

// Refuses while children exist, because they hold pointers to this object and subtract from its
// count when they go. On success the order matters: the global pointer and the Bullet callbacks
// are withdrawn before the object is deleted.
void Physics::Release()
{
    auto* self = static_cast<PhysicsImpl*>(this);
    if (self->children.load() != 0)
    {
        PHYSKIT_REPORT(kInvalidOperation, "The physics object cannot be released while %d objects made by it exist",
                       self->children.load());
        return;
    }
    // Saved now because self is gone by the time the foundation's child count is lowered.
    FoundationImpl* foundation = self->foundation;
    s_PhysicsKitPhysics = nullptr;
    InstallBulletCallbacks(false);
    Delete(self);
    foundation->children.fetch_sub(1);
}

// The checks run before anything is allocated, so a refused call changes nothing. The last two
// parameters are accepted and ignored.
Physics* CreatePhysics(uint32_t version, Foundation& foundation, const TolerancesScale& scale, bool, void*)
{
    if (version != kVersion)
    {
        PHYSKIT_REPORT(kInvalidParameter, "CreatePhysics: wrong version word");
        return nullptr;
    }
    if (s_PhysicsKitPhysics)
    {
        PHYSKIT_REPORT(kInvalidOperation, "CreatePhysics: a physics object already exists");
        return nullptr;
    }
    if (!scale.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "CreatePhysics: the tolerances scale is not valid");
        return nullptr;
    }
    auto* physics = PHYSKIT_NEW(PhysicsImpl);
    if (!physics)
        return nullptr;
    physics->foundation = static_cast<FoundationImpl*>(&foundation);
    physics->scale = scale;
    // Balanced by the fetch_sub at the end of Physics::Release.
    physics->foundation->children.fetch_add(1);
    s_PhysicsKitPhysics = physics;
    InstallBulletCallbacks(true);
    return physics;
}

void RegisterHeightFields(Physics& physics)
{
    // CreateHeightField tests this flag first and refuses, with a report, while it is unset.
    static_cast<PhysicsImpl&>(physics).heightFieldsRegistered = true;
}

bool InitExtensions(Physics&)
{
    return true;
}

void CloseExtensions() {}

// Materials.

void Material::SetStaticFriction(float value)
{
    // NaN and infinities leave the old value in place; negative numbers become 0. There is no
    // upper limit, and static friction is not compared with dynamic friction.
    if (std::isfinite(value))
        static_cast<MaterialImpl*>(this)->staticFriction = std::max(value, 0.0f);
}
float Material::GetStaticFriction() const
{
    return static_cast<const MaterialImpl*>(this)->staticFriction;
}
void Material::SetDynamicFriction(float value)
{
    if (std::isfinite(value))
        static_cast<MaterialImpl*>(this)->dynamicFriction = std::max(value, 0.0f);
}
float Material::GetDynamicFriction() const
{
    return static_cast<const MaterialImpl*>(this)->dynamicFriction;
}
void Material::SetRestitution(float value)
{
    // Kept within 0 to 1, so -0.2 becomes 0 and 1.5 becomes 1; a value that is not finite changes
    // nothing.
    if (std::isfinite(value))
        static_cast<MaterialImpl*>(this)->restitution = std::clamp(value, 0.0f, 1.0f);
}
float Material::GetRestitution() const
{
    return static_cast<const MaterialImpl*>(this)->restitution;
}
void Material::SetFrictionCombineMode(CombineMode mode)
{
    static_cast<MaterialImpl*>(this)->frictionCombine = mode;
}
CombineMode Material::GetFrictionCombineMode() const
{
    return static_cast<const MaterialImpl*>(this)->frictionCombine;
}
void Material::SetRestitutionCombineMode(CombineMode mode)
{
    static_cast<MaterialImpl*>(this)->restitutionCombine = mode;
}
CombineMode Material::GetRestitutionCombineMode() const
{
    return static_cast<const MaterialImpl*>(this)->restitutionCombine;
}
// Takes the material out of the list that GetMaterials shows, then drops the creator's reference.
// If something else still holds a reference, the material lives on unlisted and still counts as a
// child of the physics object.
void Material::Release()
{
    auto* self = static_cast<MaterialImpl*>(this);
    auto& materials = self->physics->materials;
    // Must come before ReleaseReference, which may delete the material and would leave a dangling
    // pointer in the list.
    materials.erase(std::remove(materials.begin(), materials.end(), self), materials.end());
    ReleaseReference(self);
}

// Meshes.

uint32_t TriangleMesh::GetNbVertices() const
{
    return static_cast<uint32_t>(static_cast<const TriangleMeshImpl*>(this)->vertices.size());
}
const Vec3* TriangleMesh::GetVertices() const
{
    // Points into the mesh's own storage, so it is good only while a reference keeps the mesh
    // alive.
    return static_cast<const TriangleMeshImpl*>(this)->vertices.data();
}
uint32_t TriangleMesh::GetNbTriangles() const
{
    return static_cast<uint32_t>(static_cast<const TriangleMeshImpl*>(this)->remap.size());
}
const uint32_t* TriangleMesh::GetTriangles() const
{
    return static_cast<const TriangleMeshImpl*>(this)->indices.data();
}
const uint32_t* TriangleMesh::GetTrianglesRemap() const
{
    return static_cast<const TriangleMeshImpl*>(this)->remap.data();
}
Bounds3 TriangleMesh::GetLocalBounds() const
{
    return static_cast<const TriangleMeshImpl*>(this)->bounds;
}
uint32_t TriangleMesh::GetReferenceCount() const
{
    return static_cast<const TriangleMeshImpl*>(this)->references.load();
}
void TriangleMesh::Release()
{
    ReleaseMeshReference(static_cast<TriangleMeshImpl*>(this));
}

uint32_t ConvexMesh::GetNbVertices() const
{
    return static_cast<uint32_t>(static_cast<const ConvexMeshImpl*>(this)->vertices.size());
}
const Vec3* ConvexMesh::GetVertices() const
{
    return static_cast<const ConvexMeshImpl*>(this)->vertices.data();
}
uint32_t ConvexMesh::GetNbPolygons() const
{
    return static_cast<uint32_t>(static_cast<const ConvexMeshImpl*>(this)->polygons.size());
}
const ConvexMesh::Polygon& ConvexMesh::GetPolygon(uint32_t index) const
{
    // The index is not checked; it must be below GetNbPolygons.
    return static_cast<const ConvexMeshImpl*>(this)->polygons[index];
}
const uint8_t* ConvexMesh::GetIndexBuffer() const
{
    return static_cast<const ConvexMeshImpl*>(this)->indices.data();
}
Bounds3 ConvexMesh::GetLocalBounds() const
{
    return static_cast<const ConvexMeshImpl*>(this)->bounds;
}
uint32_t ConvexMesh::GetReferenceCount() const
{
    return static_cast<const ConvexMeshImpl*>(this)->references.load();
}
void ConvexMesh::Release()
{
    ReleaseMeshReference(static_cast<ConvexMeshImpl*>(this));
}

bool HeightFieldDesc::IsValid() const
{
    // The last test caps the field at 2^26 samples, so 8192 × 8192 just passes. Two rows and two
    // columns are the least that form one cell.
    return nbRows >= 2 && nbColumns >= 2 && samples != nullptr && sampleStride >= sizeof(HeightFieldSample) &&
           format == HeightFieldFormat::kS16TessFlag && std::isfinite(thickness) &&
           std::isfinite(convexEdgeThreshold) && size_t(nbRows) * nbColumns <= (size_t(1) << 26);
}

uint32_t HeightField::GetNbRows() const
{
    return static_cast<const HeightFieldImpl*>(this)->rows;
}
uint32_t HeightField::GetNbColumns() const
{
    return static_cast<const HeightFieldImpl*>(this)->columns;
}
HeightFieldSample HeightField::GetSample(uint32_t row, uint32_t column) const
{
    const auto* self = static_cast<const HeightFieldImpl*>(this);
    // Indices past the edge read the nearest edge sample instead of failing: row 7 of a 3-row
    // field gives row 2. The subtraction cannot wrap, because CreateHeightField accepts no field
    // with fewer than 2 rows or columns.
    row = std::min(row, self->rows - 1);
    column = std::min(column, self->columns - 1);
    return self->samples[size_t(row) * self->columns + column];
}
float HeightField::GetThickness() const
{
    return static_cast<const HeightFieldImpl*>(this)->thickness;
}
float HeightField::GetConvexEdgeThreshold() const
{
    return static_cast<const HeightFieldImpl*>(this)->convexEdgeThreshold;
}
uint32_t HeightField::GetReferenceCount() const
{
    return static_cast<const HeightFieldImpl*>(this)->references.load();
}
void HeightField::Release()
{
    ReleaseMeshReference(static_cast<HeightFieldImpl*>(this));
}
} // namespace physkit
