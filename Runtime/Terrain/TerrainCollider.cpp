/*
 * Gives a terrain data its physics: a height field shape, and in a playing world static actors
 * that carry copies of the tree prefabs' colliders. Create is the single build path; it first
 * calls Cleanup, then makes the shape, links the collider to the heightmap and adds the trees.
 * Changing the data or the tree switch runs Create again, while a moved transform only updates
 * poses. All actors sit at the terrain's position without rotation, and tree shapes are placed
 * relative to it.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/ShapeFilterData.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Terrain/TerrainChangedFlags.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/Shape.h"

namespace
{
// The average number of trees per grid cell that TreeGridSize aims for; each occupied cell becomes
// one static actor.
constexpr int kTreesPerCell = 64;

// A tree prefab's collider as the tree shapes copy it: the kind, the collider, its pose relative to the
// prefab's root and its game object's layer.
struct TreeColliderRecord
{
    // The pointer is borrowed from the prefab. Records live only as long as CreateTreeColliders
    // runs, so they must not be stored beyond it.
    const Collider* collider;
    Vector3f position;
    Quaternionf rotation;
    uint32_t layer;
};

// One inactive object anywhere on the way up rules the collider out, even if its own object is
// active.
bool ActiveUpToRoot(const Transform& transform)
{
    for (const Transform* at = &transform; at != nullptr; at = at->GetParent())
        if (!at->GetGameObject().IsSelfActive())
            return false;
    return true;
}

// Own components first, then each child's subtree in child order.
void CollectColliders(const Transform& transform, const Transform& root, std::vector<TreeColliderRecord>& out,
                      int32_t prefabID)
{
    const GameObject& gameObject = transform.GetGameObject();
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFrom(&TypeOf::Collider))
            continue;
        const auto& collider = static_cast<const Collider&>(component);
        if (!collider.GetEnabled() || !ActiveUpToRoot(transform))
            continue;
        const TypeRecord* type = collider.GetType();
        // The types are compared exactly, so derived kinds are refused too. TreeShapeGeometry
        // depends on this filter: what is neither box nor sphere it casts to a capsule unchecked.
        if (type != &TypeOf::BoxCollider && type != &TypeOf::SphereCollider && type != &TypeOf::CapsuleCollider)
        {
            ReportLogMessage(
                Format("TerrainCollider: %s is not supported on terrain at the moment.", type->className).c_str(), 0,
                "", 0, kLogModeWarning, prefabID, 0, 0);
            continue;
        }
        Vector3f position;
        Quaternionf rotation;
        collider.GetShapeWorldPose(position, rotation);
        Vector3f rootPosition;
        Quaternionf rootRotation;
        root.GetPositionAndRotation(rootPosition, rootRotation);
        // The inverse root rotation takes the world pose into the prefab's own space. For an
        // unrotated root at (10, 0, 0), a collider at (10, 2, 0) is recorded at (0, 2, 0),
        // wherever the prefab itself stands.
        const Quaternionf toRoot = Inverse(rootRotation);
        out.push_back(
            {&collider, RotateVectorByQuat(toRoot, position - rootPosition), toRoot * rotation, gameObject.GetLayer()});
    }
    for (size_t child = 0; child < transform.GetChildrenCount(); ++child)
        CollectColliders(transform.GetChild(child), root, out, prefabID);
}

// The record's geometry for a tree of width scale w and height scale h.
physkit::GeometryHolder TreeShapeGeometry(const TreeColliderRecord& record, float w, float h)
{
    const TypeRecord* type = record.collider->GetType();
    if (type == &TypeOf::BoxCollider)
    {
        // The geometry takes half extents: size (2, 4, 2) with w 1.5 and h 0.5 gives (1.5, 1,
        // 1.5). The absolute values keep them from going negative.
        const Vector3f size = static_cast<const BoxCollider*>(record.collider)->GetSize();
        return physkit::GeometryHolder(physkit::BoxGeometry(
            physkit::Vec3(std::fabs(size.x * w) * 0.5f, std::fabs(size.y * h) * 0.5f, std::fabs(size.z * w) * 0.5f)));
    }
    if (type == &TypeOf::SphereCollider)
    {
        const float radius = static_cast<const SphereCollider*>(record.collider)->GetRadius();
        // A sphere cannot be stretched, so the larger of the two scales is used for the radius.
        return physkit::GeometryHolder(physkit::SphereGeometry(std::fabs(radius) * std::max(w, h)));
    }
    const auto* capsule = static_cast<const CapsuleCollider*>(record.collider);
    const float radius = std::fabs(capsule->GetRadius()) * w;
    // The half height covers only the straight part between the caps, so the radius is taken off.
    // Height 4 and radius 0.5 at scale 1 give 1.5; height 1 and radius 1 would give -0.5 and are
    // held at 0.
    const float halfHeight = std::max(std::fabs(capsule->GetHeight()) * h * 0.5f - radius, 0.0f);
    return physkit::GeometryHolder(physkit::CapsuleGeometry(radius, halfHeight));
}

void TerrainColliderOnTerrainChanged(Object* receiver, int, const MessageData& data)
{
    // Changed heights arrive through the heightmap's collider list; only the data's end matters here.
    if (data.GetData<int32_t>() == kTerrainDataDestroyed)
        static_cast<TerrainCollider*>(receiver)->Cleanup();
}
} // namespace

TerrainCollider::TerrainCollider(MemLabelIdentifier label) : Collider(label), m_TreeActors(label) {}

TerrainCollider::~TerrainCollider() = default;

const TypeRecord* TerrainCollider::GetType() const
{
    return &TypeOf::TerrainCollider;
}

void TerrainCollider::Reset()
{
    Collider::Reset();
    m_TerrainData = 0;
    m_EnableTreeColliders = true;
}

void TerrainCollider::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::TerrainCollider, kOnTerrainChanged,
                                                &TerrainColliderOnTerrainChanged, &TypeOf::Int);
    // Lets data stored under the name m_CreateTreeColliders load into the present field.
    RegisterAllowNameConversion("TerrainCollider", "m_CreateTreeColliders", "m_EnableTreeColliders");
}

template <class TransferFunction> void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Align();
    PPtr<TerrainData> data(m_TerrainData);
    transfer.Transfer(data, "m_TerrainData");
    transfer.Transfer(m_EnableTreeColliders, "m_EnableTreeColliders");
    // The identifier is written straight to the member, not through SetTerrainData, so loading or
    // remapping builds no shape here.
    if constexpr (kIsReadingTransfer<TransferFunction> || std::is_same_v<TransferFunction, ReferenceRemapper>)
        m_TerrainData = data.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(TerrainCollider);

void TerrainCollider::CleanupBeforeDestroy()
{
    // The heightmap keeps a list of its colliders, so this one has to leave it before it is
    // destroyed.
    Unlink();
    Collider::CleanupBeforeDestroy();
}

// The request is never stored: true only logs a warning and false does nothing.
void TerrainCollider::SetIsTrigger(bool trigger)
{
    if (trigger)
        ReportLogMessage("TerrainColliders can no longer act as triggers since Vanto 5.0", 0, "", 0, kLogModeWarning,
                         GetInstanceID(), 0, 0);
}

TerrainData* TerrainCollider::GetTerrainData() const
{
    return PPtr<TerrainData>(m_TerrainData).Resolve();
}

void TerrainCollider::SetTerrainData(int32_t terrainData)
{
    if (terrainData == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    // Create starts with Cleanup, so a new identifier that resolves to nothing leaves the collider
    // without a shape instead of with the old one.
    Create(nullptr);
}

void TerrainCollider::SetEnableTreeColliders(bool enable)
{
    if (enable == m_EnableTreeColliders)
        return;
    m_EnableTreeColliders = enable;
    // Without a shape there is nothing to add trees to or take them from; the next Create reads
    // the new value.
    if (GetShape() != nullptr)
        Create(nullptr);
}

physkit::GeometryHolder TerrainCollider::MakeShapeGeometry()
{
    TerrainData* data = GetTerrainData();
    ITerrainManager* manager = GetITerrainManager();
    // Without data or a manager the result is an empty height field geometry, so callers still get
    // a value of the right kind.
    if (data == nullptr || manager == nullptr)
        return physkit::GeometryHolder(physkit::HeightFieldGeometry());
    Heightmap& heightmap = data->GetHeightmap();
    auto* field = static_cast<physkit::HeightField*>(manager->GetPhysicsHeightfield(heightmap));
    // Samples are whole numbers up to kMaxSample, so dividing by it makes the highest sample reach
    // m_Scale.y.
    return physkit::GeometryHolder(physkit::HeightFieldGeometry(field, 0, heightmap.m_Scale.y / Heightmap::kMaxSample,
                                                                heightmap.m_Scale.x, heightmap.m_Scale.z));
}

void TerrainCollider::Create(const Rigidbody* ignoredBody)
{
    // Everything from an earlier build goes first, which makes repeated calls harmless and means
    // that each early return below leaves the collider empty.
    Cleanup();
    TerrainData* data = GetTerrainData();
    const GameObject* gameObject = GetGameObjectPtr();
    if (data == nullptr || gameObject == nullptr || !gameObject->IsActive() || !GetEnabled())
        return;
    ITerrainManager* manager = GetITerrainManager();
    Heightmap& heightmap = data->GetHeightmap();
    if (manager == nullptr || manager->GetPhysicsHeightfield(heightmap) == nullptr)
        return;
    const Vector3f size = manager->GetTerrainSize(heightmap);
    // CreateTreeColliders turns these back into sizes, so they must be set before it runs. A side
    // of 500 is stored as 0.002.
    for (int axis = 0; axis < 3; ++axis)
        m_ReciprocalSize[axis] = 1.0f / size[axis];
    const physkit::GeometryHolder geometry = MakeShapeGeometry();
    CreateShape(geometry.Any(), ignoredBody);
    if (GetShape() == nullptr)
        return;
    // Linking waits until the shape exists, so a failed build leaves no entry in the heightmap's
    // list. The remembered pointer lets Unlink find the same heightmap even after m_TerrainData
    // has changed.
    heightmap.LinkCollider(*this);
    m_LinkedHeightmap = &heightmap;
    if (m_EnableTreeColliders && IsWorldPlaying())
        CreateTreeColliders(*data);
}

void TerrainCollider::CreateTreeColliders(const TerrainData& data)
{
    const TreeDatabase& trees = data.GetTreeDatabase();
    // Colliders are gathered once per prototype and reused for each of its trees. A prototype
    // without a usable prefab keeps an empty list, so the positions still match tree.index.
    std::vector<std::vector<TreeColliderRecord>> perPrototype(trees.m_Prototypes.size());
    bool any = false;
    for (size_t p = 0; p < trees.m_Prototypes.size(); ++p)
    {
        GameObject* prefab = trees.m_Prototypes[p].prefab.Resolve();
        if (prefab == nullptr || prefab->QueryTransform() == nullptr)
            continue;
        CollectColliders(*prefab->QueryTransform(), *prefab->QueryTransform(), perPrototype[p],
                         prefab->GetInstanceID());
        any = any || !perPrototype[p].empty();
    }
    if (!any)
        return;
    const int t = TreeGridSize(trees.m_Instances.size());
    // Null marks a cell without an actor; actors are made when the first tree falls into their
    // cell.
    m_TreeActors.resize_initialized(static_cast<size_t>(t) * t, nullptr);
    physkit::Material* material = GetKitMaterial();
    if (material == nullptr)
        material = GetPhysicsSDK().defaultMaterial;
    const physkit::Shape& field = *GetShape();
    const Vector3f size(1.0f / m_ReciprocalSize.x, 1.0f / m_ReciprocalSize.y, 1.0f / m_ReciprocalSize.z);
    const Vector3f origin = GetGameObject().QueryTransform()->GetPosition();
    for (const TreeInstance& tree : trees.m_Instances)
    {
        const int cell = TreeGridCell(tree.position.x, tree.position.z, t);
        physkit::RigidStatic*& actor = m_TreeActors[static_cast<size_t>(cell)];
        if (actor == nullptr)
        {
            // Each cell's actor stands at the terrain's origin, not at the cell, which is why
            // UpdatePose can give them all the same pose.
            actor = GetPhysicsObject()->CreateRigidStatic(physkit::Transform(ToKit(origin)));
            if (actor == nullptr)
            {
                ReportLogMessage("Could not create tree colliders. Maybe there are more trees than PhysX can handle?",
                                 0, "", 0, kLogModeError, GetInstanceID(), 0, 0);
                // Tree colliders are all or nothing: one failure releases the actors made so far,
                // while the height field shape stays.
                ReleaseTreeActors();
                return;
            }
            GetPhysicsScene()->AddActor(*actor);
        }
        if (tree.index < 0 || static_cast<size_t>(tree.index) >= perPrototype.size())
            continue;
        const float w = tree.widthScale;
        const float h = tree.heightScale;
        for (const TreeColliderRecord& record : perPrototype[static_cast<size_t>(tree.index)])
        {
            physkit::Shape* shape = actor->CreateShape(TreeShapeGeometry(record, w, h).Any(), *material,
                                                       static_cast<physkit::ShapeFlags>(physkit::kSimulationShape |
                                                                                        physkit::kSceneQueryShape |
                                                                                        physkit::kVisualization));
            if (shape == nullptr)
            {
                ReportLogMessage("Could not create tree colliders. Maybe there are more Trees than PhysX can handle?",
                                 0, "", 0, kLogModeError, 0, 0, 0);
                ReleaseTreeActors();
                return;
            }
            // Tree positions are fractions of the terrain size, and collider offsets grow with the
            // tree. With size 500, x 0.5, an offset of 0.4 and w 2, the local x is 250 + 0.8 =
            // 250.8.
            const Vector3f local(size.x * tree.position.x + record.position.x * w,
                                 size.y * tree.position.y + record.position.y * h,
                                 size.z * tree.position.z + record.position.z * w);
            shape->SetLocalPose(ToKit(local, record.rotation));
            // Hits on trees report the terrain collider.
            shape->SetFlags(field.GetFlags());
            shape->SetContactOffset(field.GetContactOffset());
            shape->SetRestOffset(field.GetRestOffset());
            shape->userData = field.userData;
            physkit::FilterData simulation = field.GetSimulationFilterData();
            physkit::FilterData query = field.GetQueryFilterData();
            // Only the layer bits come from the prefab's object; the other filter bits stay those
            // of the terrain.
            simulation.word0 = (simulation.word0 & ~ShapeFilterData::kLayerBits) | (record.layer & 0xFFu);
            query.word0 = (query.word0 & ~ShapeFilterData::kLayerBits) | (record.layer & 0xFFu);
            shape->SetSimulationFilterData(simulation);
            shape->SetQueryFilterData(query);
        }
    }
}

int TerrainCollider::TreeGridSize(size_t treeCount)
{
    // 1000 trees give sqrt(15.625), about 3.95, rounded up to 4 and so 16 cells; 64 trees give 1,
    // 65 give 2 and none give 0.
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(treeCount) / kTreesPerCell)));
}

int TerrainCollider::TreeGridCell(float x, float z, int t)
{
    // With t 4, the position (0.3, 0.6) falls in column 1 and row 2, so cell 9. The cell only
    // chooses the actor that holds the shapes and does not affect where they stand.
    const int cell = static_cast<int>(std::floor(t * x)) + t * static_cast<int>(std::floor(t * z));
    // A tree at (1, 1) would give 20 for t 4 and is held to 15, the last cell. The inner max keeps
    // the upper bound from dropping below 0 when t is 0.
    return std::clamp(cell, 0, std::max(t * t - 1, 0));
}

void TerrainCollider::ReleaseTreeActors()
{
    for (physkit::RigidStatic* actor : m_TreeActors)
        if (actor != nullptr)
            actor->Release();
    // The list is emptied along with the actors, so a second call finds nothing to release.
    m_TreeActors.clear_dealloc();
}

void TerrainCollider::Unlink()
{
    if (m_LinkedHeightmap != nullptr)
        m_LinkedHeightmap->UnlinkCollider(*this);
    // Clearing the pointer makes Unlink repeatable; both Cleanup and CleanupBeforeDestroy call it.
    m_LinkedHeightmap = nullptr;
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeActors();
    Unlink();
}

void TerrainCollider::TransformChanged(uint32_t changeFlags)
{
    Collider::TransformChanged(changeFlags);
    if (GetShape() != nullptr)
        UpdatePose();
}

// The rotation is always identity, so turning the game object does not turn the terrain's shape.
void TerrainCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    position = GetGameObject().QueryTransform()->GetPosition();
    rotation = Quaternionf::identity();
}

void TerrainCollider::UpdatePose()
{
    const physkit::Transform pose(ToKit(GetGameObject().QueryTransform()->GetPosition()));
    if (physkit::Shape* shape = GetShape())
        shape->GetActor()->SetGlobalPose(pose);
    // The trees' local poses are relative to the terrain, so moving their actors along with the
    // height field keeps them in place on it without a rebuild.
    for (physkit::RigidStatic* actor : m_TreeActors)
        if (actor != nullptr)
            actor->SetGlobalPose(pose);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(TerrainCollider, TerrainCollider, &TerrainCollider::InitializeClass, nullptr);
