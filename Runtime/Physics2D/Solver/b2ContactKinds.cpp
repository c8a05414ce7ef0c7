// The contact kinds, one per shape-type pair, and the table that picks them. A capsule, and an edge facing
// one, collides as a two-vertex polygon with the shape's radius. Chain shapes are plain data records here,
// never the shape of a body shape, so their row and column stay empty.

#include <new>

#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

namespace
{
// The cast is unchecked. It holds because the registry pairs each kind with the shape types its
// readers expect.
template <typename Shape> const Shape& ShapeOf(const b2BodyShape* bodyShape)
{
    return *static_cast<const Shape*>(bodyShape->m_Shape);
}

b2PolygonShape SegmentPolygon(const b2Vector2& a, const b2Vector2& b, float radius)
{
    b2PolygonShape polygon;
    polygon.SetAsSegment(a, b);
    polygon.m_Radius = radius;
    return polygon;
}

// How a kind reads each of its two shapes before handing them to its collide function.
template <typename Shape> struct AsShape
{
    static const Shape& Read(const b2BodyShape* bodyShape) { return ShapeOf<Shape>(bodyShape); }
};

// The segment is built anew on every read, so a change to the capsule's vertices or radius shows
// up in the next Evaluate.
struct CapsuleAsSegment
{
    static b2PolygonShape Read(const b2BodyShape* bodyShape)
    {
        const b2CapsuleShape& capsule = ShapeOf<b2CapsuleShape>(bodyShape);
        return SegmentPolygon(capsule.m_Vertex1, capsule.m_Vertex2, capsule.m_Radius);
    }
};

// The edge's neighbour vertices play no part against a capsule.
struct EdgeAsSegment
{
    static b2PolygonShape Read(const b2BodyShape* bodyShape)
    {
        const b2EdgeShape& edge = ShapeOf<b2EdgeShape>(bodyShape);
        return SegmentPolygon(edge.m_Vertex1, edge.m_Vertex2, edge.m_Radius);
    }
};

// The collide function and both readers are template arguments, so a kind stores nothing of its
// own and keeps the size of b2Contact.
template <auto Collide, typename ReadA, typename ReadB> class b2PairContact final : public b2Contact
{
public:
    using b2Contact::b2Contact;
    void Evaluate(b2ContactManifold* manifold, const b2Pose& xfA, const b2Pose& xfB) override
    {
        // A reader returns either a reference to the body's shape or a temporary polygon. The
        // temporary lives until the end of this full expression, so Collide must not keep its
        // address.
        Collide(manifold, ReadA::Read(m_ShapeA), xfA, ReadB::Read(m_ShapeB), xfB);
    }
};

using b2CircleContact = b2PairContact<&b2CircleVsCircle, AsShape<b2CircleShape>, AsShape<b2CircleShape>>;
using b2PolygonAndCircleContact = b2PairContact<&b2PolygonVsCircle, AsShape<b2PolygonShape>, AsShape<b2CircleShape>>;
using b2PolygonContact = b2PairContact<&b2PolygonVsPolygon, AsShape<b2PolygonShape>, AsShape<b2PolygonShape>>;
using b2EdgeAndCircleContact = b2PairContact<&b2EdgeVsCircle, AsShape<b2EdgeShape>, AsShape<b2CircleShape>>;
using b2EdgeAndPolygonContact = b2PairContact<&b2EdgeVsPolygon, AsShape<b2EdgeShape>, AsShape<b2PolygonShape>>;
using b2CapsuleContact = b2PairContact<&b2CapsuleVsCapsule, CapsuleAsSegment, CapsuleAsSegment>;
using b2CapsuleAndCircleContact = b2PairContact<&b2PolygonVsCircle, CapsuleAsSegment, AsShape<b2CircleShape>>;
using b2PolygonAndCapsuleContact = b2PairContact<&b2CapsuleVsCapsule, AsShape<b2PolygonShape>, CapsuleAsSegment>;
using b2EdgeAndCapsuleContact = b2PairContact<&b2CapsuleVsCapsule, EdgeAsSegment, CapsuleAsSegment>;

// Destroy frees every contact with sizeof(b2Contact). A kind with an extra member would hand its
// block back under the wrong size.
static_assert(sizeof(b2CircleContact) == sizeof(b2Contact) && sizeof(b2PolygonContact) == sizeof(b2Contact) &&
                  sizeof(b2EdgeAndCapsuleContact) == sizeof(b2Contact),
              "every contact kind shares the contact's block size");

using CreateFunction = b2Contact* (*)(b2BodyShape*, int32_t, b2BodyShape*, int32_t, b2PoolAllocator*);

template <typename Kind>
b2Contact* CreateKind(b2BodyShape* shapeA, int32_t indexA, b2BodyShape* shapeB, int32_t indexB,
                      b2PoolAllocator* allocator)
{
    // Only the chain kinds keep child indices, and this build has none.
    (void)indexA;
    (void)indexB;
    // Both children are passed as 0 whatever the caller gave, so the contact's m_IndexA and
    // m_IndexB are 0 for all kinds made here.
    return new (allocator->Allocate(sizeof(Kind))) Kind(shapeA, 0, shapeB, 0);
}

// A null create marks a pair without a contact kind. The primary flag tells whether the table's
// row and column already follow the kind's own order of A and B.
struct ContactRegistration
{
    CreateFunction create = nullptr;
    bool primary = false;
};

struct ContactRegistry
{
    ContactRegistration entries[b2_shapeTypeCount][b2_shapeTypeCount];

    template <typename Kind> void Add(b2ShapeType typeA, b2ShapeType typeB)
    {
        entries[typeA][typeB] = {&CreateKind<Kind>, true};
        // The mirrored entry lets a lookup succeed in either order. For equal types it would
        // overwrite the entry just written and clear its primary flag, making Create swap the
        // shapes for nothing.
        if (typeA != typeB)
            entries[typeB][typeA] = {&CreateKind<Kind>, false};
    }
};

// Filled once, on first use.
const ContactRegistry& GetRegistry()
{
    // Running the lambda inside the initializer lets the table be const, and the language
    // guarantees that a local static is initialized once even when threads race.
    static const ContactRegistry registry = []
    {
        ContactRegistry r;
        // The two types must stand in the order of the kind's readers. The compiler does not check
        // this, and a swapped pair would make ShapeOf cast to the wrong class. Edge against edge
        // is not added, so Create returns null for it.
        r.Add<b2CircleContact>(b2_circleShape, b2_circleShape);
        r.Add<b2PolygonAndCircleContact>(b2_polygonShape, b2_circleShape);
        r.Add<b2PolygonContact>(b2_polygonShape, b2_polygonShape);
        r.Add<b2EdgeAndCircleContact>(b2_edgeShape, b2_circleShape);
        r.Add<b2EdgeAndPolygonContact>(b2_edgeShape, b2_polygonShape);
        r.Add<b2CapsuleContact>(b2_capsuleShape, b2_capsuleShape);
        r.Add<b2CapsuleAndCircleContact>(b2_capsuleShape, b2_circleShape);
        r.Add<b2PolygonAndCapsuleContact>(b2_polygonShape, b2_capsuleShape);
        r.Add<b2EdgeAndCapsuleContact>(b2_edgeShape, b2_capsuleShape);
        return r;
    }();
    return registry;
}
} // namespace

b2Contact* b2Contact::Create(b2BodyShape* shapeA, int32_t indexA, b2BodyShape* shapeB, int32_t indexB,
                             b2PoolAllocator* allocator)
{
    // Both m_Type values index the table directly, so they must be below b2_shapeTypeCount.
    const ContactRegistration& entry = GetRegistry().entries[shapeA->m_Shape->m_Type][shapeB->m_Shape->m_Type];
    if (entry.create == nullptr)
        return nullptr;
    if (entry.primary)
        return entry.create(shapeA, indexA, shapeB, indexB, allocator);
    // Each index travels with its shape. For a circle given first and a polygon second, the entry
    // is not primary, so the polygon becomes A as b2PolygonVsCircle expects.
    return entry.create(shapeB, indexB, shapeA, indexA, allocator);
}

void b2Contact::Destroy(b2Contact* contact, b2PoolAllocator* allocator)
{
    b2BodyShape* shapeA = contact->m_ShapeA;
    b2BodyShape* shapeB = contact->m_ShapeB;
    // Bodies held up by this contact must wake, or they would go on sleeping with their support
    // gone. The sensor test also covers points left over from before a shape became a sensor.
    if (contact->m_Manifold.pointCount > 0 && !shapeA->m_Sensor && !shapeB->m_Sensor)
    {
        shapeA->m_Body->SetAwake(true);
        shapeB->m_Body->SetAwake(true);
    }
    // Every kind has the base's size and adds nothing to destroy.
    contact->~b2Contact();
    allocator->Free(contact, sizeof(b2Contact));
}
