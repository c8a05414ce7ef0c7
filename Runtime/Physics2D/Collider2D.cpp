/*
 * Keeps a collider's solver shapes in step with its game object, its settings and the rigid bodies
 * above it. Setters, loading and transform messages end in Recreate, which wakes touching bodies,
 * destroys the old shapes and lets the derived class build new ones through CreateShapes and
 * AttachShape. AttachShape records the matrix and body scale it built with, and TransformChanged
 * compares against these to skip needless rebuilds. The shapes point back to the collider, so they
 * have to be gone before it is destroyed.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"

// Static entry points for the message handler, which takes plain functions. Being a friend of
// Collider2D, the struct can pass the calls on to its private and protected methods.
struct Collider2DMessages
{
    static void OnTransformChanged(Object* receiver, int, const MessageData& data)
    {
        static_cast<Collider2D*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetData<int32_t>()));
    }
    static void OnLayersChanged(Object* receiver, int, const MessageData&)
    {
        static_cast<Collider2D*>(receiver)->LayersChanged();
    }
    static void OnSetPolygon2D(Object* receiver, int, const MessageData& data)
    {
        // A message with a null payload is ignored.
        if (const auto* paths = data.GetData<const Polygon2DPaths*>())
            static_cast<Collider2D*>(receiver)->FitToPolygonPaths(*paths);
    }
};

namespace
{
constexpr uint32_t kOffsetMetaFlags = 0x200000;
constexpr float kSameValueDistance = 0.00001f;
constexpr float kMatrixTolerance = 1e-5f;
constexpr float kDefaultFriction = 0.4f;
constexpr float kDefaultBounciness = 0.0f;
// Squared length: points closer than 0.0025 count as one.
constexpr float kWeldDistanceSquared = 6.25e-6f;
constexpr float kShortestEdgeSquared = 1.4210855e-14f;
constexpr float kSmallestArea = 1.1920929e-7f;
constexpr int32_t kMaximumPolygonPoints = 8;

Matrix4x4f RotationAboutZ(float angle)
{
    Matrix4x4f m = Matrix4x4f::identity;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m.Get(0, 0) = c;
    m.Get(0, 1) = -s;
    m.Get(1, 0) = s;
    m.Get(1, 1) = c;
    return m;
}

// Live means more than present: the game object is active, the solver body exists and the
// component isn't the ignored one, such as a rigid body whose colliders must go elsewhere.
bool HasLiveBody(const Rigidbody2D* rigidbody, const Rigidbody2D* ignored)
{
    return rigidbody != nullptr && rigidbody != ignored && rigidbody->GetGameObject().IsActive() &&
           rigidbody->GetBody() != nullptr;
}

Rigidbody2D* RigidbodyOn(const GameObject& gameObject)
{
    return static_cast<Rigidbody2D*>(gameObject.QueryComponentByType(&TypeOf::Rigidbody2D));
}

bool MatricesDiffer(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The negated comparison makes a NaN element count as a difference, which leads to a rebuild
    // rather than to stale shapes.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a[i] - b[i]) <= kMatrixTolerance))
            return true;
    return false;
}

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}
} // namespace

Collider2D::Collider2D(MemLabelIdentifier label) : Behaviour(label), m_Shapes(kMemDynamicArray) {}

Collider2D::~Collider2D() = default;

const TypeRecord* Collider2D::GetType() const
{
    return &TypeOf::Collider2D;
}

void Collider2D::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // Registered for the base type, so derived colliders receive the messages without registering
    // again.
    handler.RegisterMessageCallback(&TypeOf::Collider2D, kOnTransformChanged, &Collider2DMessages::OnTransformChanged,
                                    &TypeOf::Int);
    handler.RegisterMessageCallback(&TypeOf::Collider2D, kOnLayersChanged, &Collider2DMessages::OnLayersChanged,
                                    nullptr);
    handler.RegisterMessageCallback(&TypeOf::Collider2D, kOnSetPolygon2D, &Collider2DMessages::OnSetPolygon2D,
                                    &TypeOf::Polygon2D);
}

void Collider2D::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Other awake modes leave the shapes as they are. The default mode is compared as a whole
    // value, the other two as flags.
    if (awakeMode == kDefaultAwakeFromLoad ||
        (awakeMode & (kInstantiateOrCreateFromCodeAwakeFromLoad | kAnimationAwakeFromLoad)) != 0)
    {
        Recreate(true, nullptr);
        // Bodies with user data belong to a Rigidbody2D; the ground body has none and isn't woken.
        if (b2PhysicsBody* body = GetShapesBody(); body != nullptr && body->m_UserData != nullptr)
            body->SetAwake(true);
    }
}

void Collider2D::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // A stored density of 2000000 becomes 1000000 and -1 becomes 0.
    m_Density = std::clamp(m_Density, 0.0f, kMaximumDensity);
    if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
        m_Offset = Vector2f::zero;
}

void Collider2D::Reset()
{
    Behaviour::Reset();
    m_Density = 1.0f;
    m_Material = 0;
    m_Offset = Vector2f::zero;
    m_IsTrigger = false;
    m_UsedByEffector = false;
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    // The shapes go first, so that their contacts are marked in the listener before it forgets the
    // collider.
    DestroyShapes(false);
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ForgetCollider(*this);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveIgnoredCollisions(*this);
}

void Collider2D::CleanupBeforeDestroy()
{
    // The shapes' user data is this collider, so a shape that outlived it would hold a dangling
    // pointer.
    DestroyShapes(false);
    Behaviour::CleanupBeforeDestroy();
}

void Collider2D::AddToManager()
{
    // Building appends to the list, so without this check a collider that already has its shapes
    // would get a second set.
    if (m_Shapes.empty())
        CreateShapes(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyShapes(false);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    if (SqrMagnitude(offset - m_Offset) <= kSameValueDistance * kSameValueDistance)
        return;
    m_Offset = offset;
    Recreate(true, nullptr);
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    Recreate(true, nullptr);
}

void Collider2D::ForgetShapes()
{
    // The pointers are dropped without touching what they point to, since the shapes no longer
    // exist. A later DestroyShapes then finds an empty list and leaves the body alone.
    m_Shapes.clear_dealloc();
    m_ShapeMatrix = Matrix4x4f::identity;
}

b2PhysicsBody* Collider2D::GetShapesBody() const
{
    // All shapes of a collider sit on the same body, so the first one answers for the rest.
    return m_Shapes.empty() ? nullptr : m_Shapes[0]->GetBody();
}

Rigidbody2D* Collider2D::GetAttachedRigidbody(bool search) const
{
    // Shapes on the ground body don't settle the question, as that body has no user data; with
    // search the hierarchy is still looked through.
    if (const b2PhysicsBody* body = GetShapesBody(); body != nullptr && body->m_UserData != nullptr)
        return static_cast<Rigidbody2D*>(body->m_UserData);
    if (!search || GetGameObjectPtr() == nullptr)
        return nullptr;
    return static_cast<Rigidbody2D*>(GetComponentInParent(GetGameObject(), TypeOf::Rigidbody2D.persistentTypeID));
}

// Unlike GetBodyAndShapeMatrix, this doesn't ask for an existing solver body: an active game
// object is enough.
Rigidbody2D* FindRigidbody2D(const GameObject& gameObject, const Rigidbody2D* ignored)
{
    for (const Transform* transform = gameObject.QueryTransform(); transform != nullptr;
         transform = transform->GetParent())
    {
        Rigidbody2D* rigidbody = RigidbodyOn(transform->GetGameObject());
        if (rigidbody != nullptr && rigidbody != ignored && rigidbody->GetGameObject().IsActive())
            return rigidbody;
    }
    return nullptr;
}

// Needs a game object with a transform. The body's own object is tried first, then its ancestors
// from the nearest up, and last the ground body, where the matrix is simply the collider's world
// matrix.
b2PhysicsBody* Collider2D::GetBodyAndShapeMatrix(const Rigidbody2D* ignored, Matrix4x4f& matrix) const
{
    const Transform& transform = *GetGameObject().QueryTransform();
    const Matrix4x4f world = transform.GetLocalToWorldMatrix();
    if (Rigidbody2D* own = RigidbodyOn(GetGameObject()); HasLiveBody(own, ignored))
    {
        // Collider and body share one origin here, so the translation is dropped and only the z
        // turn has to be undone.
        Matrix4x4f unplaced = world;
        unplaced.SetPosition(Vector3f::zero);
        MultiplyMatrices3x4(RotationAboutZ(-ZAngle(transform.GetRotation())), unplaced, matrix);
        return own->GetBody();
    }
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        Rigidbody2D* rigidbody = RigidbodyOn(parent->GetGameObject());
        if (!HasLiveBody(rigidbody, ignored))
            continue;
        Matrix4x4f inverse = RotationAboutZ(-ZAngle(parent->GetRotation()));
        // The argument is worked out while the matrix is still a pure rotation. The result undoes
        // the body's position first and its turn second: with the body at (5, 5) unturned, a
        // collider at (6, 5) gets the translation (1, 0).
        inverse.SetPosition(-inverse.MultiplyPoint3(parent->GetPosition()));
        MultiplyMatrices3x4(inverse, world, matrix);
        return rigidbody->GetBody();
    }
    matrix = world;
    return GetGroundBody();
}

void Collider2D::Recreate(bool reportExits, const Rigidbody2D* ignored)
{
    // This has to come before the shapes are destroyed, since it finds the neighbours through the
    // body's contacts. A body resting on this collider would otherwise stay asleep after its
    // support is gone.
    WakeTouchingBodies();
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        DestroyShapes(false);
        return;
    }
    const bool enabled = GetEnabled();
    // A disabled collider loses its shapes silently even when the caller asks for exit reports.
    DestroyShapes(reportExits && enabled);
    if (enabled)
        CreateShapes(ignored);
}

void Collider2D::DestroyShapes(bool reportExits)
{
    if (!m_Shapes.empty())
    {
        // Contacts are marked while the shapes they refer to still exist.
        if (CollisionListener2D* listener = GetCollisionListener2D())
            listener->MarkColliderContacts(*this, reportExits ? CollisionListener2D::kEndWithExitReport
                                                              : CollisionListener2D::kEndSilently);
        // Fetched before the loop, because GetShapesBody reads the first shape, which the loop
        // destroys.
        b2PhysicsBody* body = GetShapesBody();
        for (b2BodyShape* shape : m_Shapes)
            body->DestroyShape(shape, false);
        body->RecomputeMass();
        m_Shapes.clear_dealloc();
        if (!IsWorldPlaying())
            if (b2PhysicsWorld* world = GetPhysics2DWorld())
                world->GetContactManager().FlushPairs();
    }
    // Reset even when there were no shapes, so a collider without shapes has the identity here.
    m_ShapeMatrix = Matrix4x4f::identity;
}

void Collider2D::WakeTouchingBodies()
{
    const b2PhysicsBody* body = GetShapesBody();
    if (body == nullptr)
        return;
    // The list is the body's, not the collider's, so contacts of other colliders on the same body
    // wake their bodies as well.
    for (b2ContactLink* link = body->GetContactList(); link != nullptr; link = link->next)
    {
        b2Contact* contact = link->contact;
        if ((contact->m_Flags & b2Contact::kDisabledUntilEndFlag) != 0)
            continue;
        contact->GetShapeA()->GetBody()->SetAwake(true);
        contact->GetShapeB()->GetBody()->SetAwake(true);
    }
}

void Collider2D::AttachShape(const Matrix4x4f& matrix, b2BodyShapeDef& definition, b2PhysicsBody& body)
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !GetEnabled())
        return;
    GetFrictionAndBounciness(definition.friction, definition.restitution);
    const auto* rigidbody = static_cast<const Rigidbody2D*>(body.m_UserData);
    // The collider's density counts only where the mass is derived from it, on a dynamic body with
    // automatic mass. Elsewhere the shape gets 1.
    const bool ownDensity =
        rigidbody != nullptr && rigidbody->GetUseAutoMass() && rigidbody->GetBodyType() == Rigidbody2D::kDynamic;
    definition.density = ownDensity ? m_Density : 1.0f;
    // Lets code that holds a solver shape find its way back to the collider.
    definition.userData = this;
    definition.sensor = m_IsTrigger;
    b2BodyShape* shape = body.CreateShape(definition, true);
    if (shape == nullptr)
        return;
    // Matrix and scale are recorded only once a shape exists. After a failed build they keep their
    // earlier values, so a later transform change can still be seen as a difference and lead to
    // another try.
    m_Shapes.push_back(shape);
    body.RecomputeMass();
    m_ShapeMatrix = matrix;
    m_BodyScale = rigidbody != nullptr ? rigidbody->GetGameObject().QueryTransform()->GetLocalScale() : Vector3f::one;
}

void Collider2D::GetFrictionAndBounciness(float& friction, float& bounciness) const
{
    // No PhysicsMaterial2D asset class exists here, so no reference resolves and the rule always ends at
    // its defaults.
    friction = kDefaultFriction;
    bounciness = kDefaultBounciness;
}

void Collider2D::UpdateMaterial()
{
    float friction = 0.0f;
    float bounciness = 0.0f;
    GetFrictionAndBounciness(friction, bounciness);
    // The shapes are changed in place, so pointers to them stay valid and no exits are reported.
    for (b2BodyShape* shape : m_Shapes)
    {
        shape->m_Friction = friction;
        shape->m_Restitution = bounciness;
    }
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    // The vertices are in the body's frame while the point is in world space, so the body's pose
    // goes into the test. Without shapes the answer is false.
    for (const b2BodyShape* shape : m_Shapes)
        if (shape->GetShape()->TestPoint(shape->GetBody()->GetPose(), b2Vector2(point.x, point.y)))
            return true;
    return false;
}

float Collider2D::GetDepth() const
{
    return GetGameObject().QueryTransform()->GetPosition().z;
}

void Collider2D::TransformChanged(uint32_t changeFlags)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (!IsAddedToManager() || manager == nullptr || !manager->GetColliderTransformMessages())
        return;
    // A new parent matters at once only if it changes the nearest rigid body. Otherwise the checks
    // below decide by the matrix, as for a plain move.
    if ((changeFlags & kParentChanged) != 0 && FindRigidbody2D(GetGameObject(), nullptr) != GetAttachedRigidbody(false))
    {
        Recreate(true, nullptr);
        return;
    }
    if ((changeFlags & (kPositionChanged | kRotationChanged | kScaleChanged)) == 0)
        return;
    Matrix4x4f matrix;
    const b2PhysicsBody* body = GetBodyAndShapeMatrix(nullptr, matrix);
    const auto* rigidbody = body != nullptr ? static_cast<const Rigidbody2D*>(body->m_UserData) : nullptr;
    const Vector3f scale =
        rigidbody != nullptr ? rigidbody->GetGameObject().QueryTransform()->GetLocalScale() : Vector3f::one;
    // A collider moving along with its body keeps the same matrix and its shapes. On the ground
    // body the matrix is the world matrix, so a move of the collider itself rebuilds. m_BodyScale
    // starts at zero, so a collider that never got a shape tries again on a position, rotation or
    // scale change.
    if (SqrMagnitude(scale - m_BodyScale) > kSameValueDistance * kSameValueDistance ||
        MatricesDiffer(matrix, m_ShapeMatrix))
        Recreate(true, nullptr);
}

void Collider2D::LayersChanged()
{
    for (b2BodyShape* shape : m_Shapes)
        shape->Refilter();
    if (b2PhysicsBody* body = GetShapesBody())
        body->SetAwake(true);
}

// Works in four steps: weld near duplicates, walk the convex hull, check its edges, then check its
// area. Points inside the hull are allowed and don't count.
bool ValidatePolygonPoints(const Vector2f* points, int32_t count)
{
    // The upper limit also protects the fixed arrays below.
    if (count < 3 || count > kMaximumPolygonPoints)
        return false;
    Vector2f kept[kMaximumPolygonPoints];
    int32_t keptCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        bool distinct = true;
        // The earlier of two close points stays. A box of 5 by 0.001 has corner pairs with a
        // squared distance of 0.000001, below 0.00000625, so two points remain and it is rejected;
        // at 0.01 the four stay. A NaN distance fails the comparison too, so that point is
        // dropped.
        for (int32_t j = 0; j < keptCount && distinct; ++j)
            distinct = SqrMagnitude(points[i] - kept[j]) >= kWeldDistanceSquared;
        if (distinct)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;

    // The rightmost point, the lowest of them on a tie, is certain to be a corner of the hull.
    int32_t start = 0;
    for (int32_t i = 1; i < keptCount; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int32_t hull[kMaximumPolygonPoints];
    int32_t hullCount = 0;
    int32_t current = start;
    for (;;)
    {
        // Stops a walk that doesn't return to its start before it writes past the array. A full
        // hull of eight points closes before this check is reached again.
        if (hullCount == kMaximumPolygonPoints)
            return false;
        hull[hullCount++] = current;
        int32_t next = 0;
        for (int32_t j = 1; j < keptCount; ++j)
        {
            // The first guess may be the current point itself, which gives no edge to compare
            // with, so the next index takes its place.
            if (next == current)
            {
                next = j;
                continue;
            }
            const Vector2f edge = kept[next] - kept[current];
            const Vector2f candidate = kept[j] - kept[current];
            const float turn = Cross(edge, candidate);
            // A negative cross product puts j to the right of the edge, so j takes over. In the
            // unit square, from (1, 0) the guess (0, 0) yields to (1, 1) with -1, and (0, 1) with
            // +1 changes nothing. On a tie the farther point wins, which leaves out points in the
            // middle of a side.
            if (turn < 0.0f || (turn == 0.0f && SqrMagnitude(candidate) > SqrMagnitude(edge)))
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (hullCount < 3)
        return false;
    Vector2f mean = Vector2f::zero;
    for (int32_t i = 0; i < hullCount; ++i)
        mean = mean + kept[hull[i]];
    mean = mean / static_cast<float>(hullCount);
    float area = 0.0f;
    for (int32_t i = 0; i < hullCount; ++i)
    {
        const Vector2f a = kept[hull[i]];
        const Vector2f b = kept[hull[(i + 1) % hullCount]];
        // Written as a negation so that a NaN length is rejected as well.
        if (!(SqrMagnitude(b - a) > kShortestEdgeSquared))
            return false;
        // Sums the triangles between the mean point and each edge. Measuring from the mean keeps
        // the products small for polygons far from the origin.
        area += 0.5f * Cross(a - mean, b - mean);
    }
    // The hull winds clockwise (each next point to the right), so its fan area comes out negative.
    area = std::fabs(area);
    return std::isfinite(area) && area > kSmallestArea;
}

template <class TransferFunction> void Collider2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Density, "m_Density");
    // The stored form is a reference, the member an instance ID. Copying in before and out after
    // lets the same lines serve reading and writing.
    PhysicsMaterial2DReference material(m_Material);
    transfer.Transfer(material, "m_Material");
    m_Material = material.GetInstanceID();
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    // The two flags before this are single bytes; the alignment makes up for them before the
    // offset's floats. Order and alignment are part of the stored layout.
    transfer.Align();
    transfer.Transfer(m_Offset, "m_Offset", kOffsetMetaFlags);
}

VANTO_IMPLEMENT_TRANSFERS(Collider2D);

// The variable exists only for its initialiser, which registers the class at static
// initialisation. The class is abstract, so it is entered by hand with its InitializeClass.
[[maybe_unused]] static const bool s_ClassImplementationOfCollider2D =
    AddClassImplementation({&TypeOf::Collider2D, nullptr, sizeof(Collider2D), &Collider2D::InitializeClass, nullptr});
