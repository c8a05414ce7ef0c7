// Mass, centre of mass and inertia of a body from its shapes at uniform density.
#include <cmath>

#include <LinearMath/btMatrix3x3.h>

#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Internal/Objects.h"

namespace physkit
{
namespace detail
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// Volume, centre and inertia per unit density about the centre, in the shape's frame.
struct ShapeMass
{
    float volume = 0;
    btVector3 center{0, 0, 0};
    btMatrix3x3 inertia{0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// From half extents, so the usual m / 12 over full sides becomes m / 3. Half extents (1, 2, 3)
// give volume 48 and an x moment of 16 * (4 + 9) = 208. At unit density the volume is also the
// mass.
ShapeMass BoxMass(const Vec3& h)
{
    ShapeMass mass;
    mass.volume = 8 * h.x * h.y * h.z;
    const float m = mass.volume;
    mass.inertia.setValue(m / 3 * (h.y * h.y + h.z * h.z), 0, 0, 0, m / 3 * (h.x * h.x + h.z * h.z), 0, 0, 0,
                          m / 3 * (h.x * h.x + h.y * h.y));
    return mass;
}

ShapeMass SphereMass(float r)
{
    ShapeMass mass;
    mass.volume = 4.0f / 3.0f * kPi * r * r * r;
    // Two fifths of mass times radius squared, equal about every axis, so the shape's rotation
    // does not matter.
    const float i = 0.4f * mass.volume * r * r;
    mass.inertia.setValue(i, 0, 0, 0, i, 0, 0, 0, i);
    return mass;
}

// A capsule along x: a cylinder of length 2h and two half spheres.
ShapeMass CapsuleMass(float r, float h)
{
    ShapeMass mass;
    const float length = 2 * h;
    const float cylinder = kPi * r * r * length, spheres = 4.0f / 3.0f * kPi * r * r * r;
    mass.volume = cylinder + spheres;
    const float axial = cylinder * r * r / 2 + spheres * 0.4f * r * r;
    // The half spheres sit off the centre: the length terms shift them to the cylinder's ends,
    // with 3r/8 being the distance of a half sphere's centroid from its flat face. With h = 0 this
    // falls back to the sphere's 0.4 * m * r * r.
    const float across = cylinder * (length * length / 12 + r * r / 4) +
                         spheres * (0.4f * r * r + length * length / 4 + 3 * length * r / 8);
    mass.inertia.setValue(axial, 0, 0, 0, across, 0, 0, 0, across);
    return mass;
}

// Tetrahedra from the origin over the hull's polygon fans.
ShapeMass ConvexMass(const ConvexMeshGeometry& geometry)
{
    const auto* mesh = static_cast<const ConvexMeshImpl*>(geometry.convexMesh);
    const auto scaled = [&](uint8_t index)
    {
        const Vec3& v = mesh->vertices[index];
        const Quat& axes = geometry.scale.rotation;
        // The scale acts along its own axes: the vertex is turned into them, multiplied, and
        // turned back.
        return ToBt(axes.Rotate(axes.RotateInv(v).Multiply(geometry.scale.scale)));
    };
    // Sums are kept in double because signed tetrahedra partly cancel, which would cost a float
    // sum accuracy.
    double volume = 0;
    btVector3 weighted(0, 0, 0);
    double covariance[3][3] = {};
    for (const ConvexMesh::Polygon& polygon : mesh->polygons)
    {
        const btVector3 a = scaled(mesh->indices[polygon.indexBase]);
        // A fan from the polygon's first corner, n - 2 triangles for n corners; fewer than three
        // corners add nothing.
        for (uint16_t corner = 1; corner + 1 < polygon.vertexCount; ++corner)
        {
            const btVector3 b = scaled(mesh->indices[polygon.indexBase + corner]);
            const btVector3 c = scaled(mesh->indices[polygon.indexBase + corner + 1]);
            // Signed by the winding: faces turned away from the origin add and those turned
            // towards it subtract, so the origin need not lie inside the hull. This depends on all
            // polygons being wound the same way.
            const double sixVolume = a.dot(b.cross(c));
            volume += sixVolume / 6;
            // A tetrahedron's centroid is (a + b + c + 0) / 4, weighted by its volume sixVolume /
            // 6, hence 24.
            weighted += (a + b + c) * btScalar(sixVolume / 24);
            const btVector3 points[3] = {a, b, c};
            for (int i = 0; i < 3; ++i)
            {
                for (int j = 0; j < 3; ++j)
                {
                    double sum = 0;
                    for (int p = 0; p < 3; ++p)
                        for (int q = 0; q < 3; ++q)
                            sum += points[p][i] * points[q][j] * (p == q ? 2.0 : 1.0);
                    // The exact integral of x[i] * x[j] over the tetrahedron. For corners at unit
                    // distance on the three axes, sixVolume is 1 and the x-x sum is 2, giving
                    // 1/60.
                    covariance[i][j] += sixVolume / 120 * sum;
                }
            }
        }
    }
    ShapeMass mass;
    // A flat or inward-wound hull returns the zero mass, which MassOf reports as false; this also
    // guards the division by volume.
    if (volume <= 0)
        return mass;
    mass.volume = float(volume);
    mass.center = weighted / btScalar(volume);
    // Covariance about the centre, then inertia = trace × identity − covariance.
    double c[3][3];
    // The integrals were taken about the origin; subtracting volume times centre squared moves
    // them to the centre.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = covariance[i][j] - volume * mass.center[i] * mass.center[j];
    const double trace = c[0][0] + c[1][1] + c[2][2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mass.inertia[i][j] = btScalar((i == j ? trace : 0) - c[i][j]);
    return mass;
}

// False means the shape has nothing to add, and the caller then skips it.
bool MassOf(const Geometry& geometry, ShapeMass& mass)
{
    switch (geometry.GetType())
    {
    case GeometryType::kBox:
        mass = BoxMass(static_cast<const BoxGeometry&>(geometry).halfExtents);
        return true;
    case GeometryType::kSphere:
        mass = SphereMass(static_cast<const SphereGeometry&>(geometry).radius);
        return true;
    case GeometryType::kCapsule:
    {
        const auto& capsule = static_cast<const CapsuleGeometry&>(geometry);
        mass = CapsuleMass(capsule.radius, capsule.halfHeight);
        return true;
    }
    case GeometryType::kConvexMesh:
        mass = ConvexMass(static_cast<const ConvexMeshGeometry&>(geometry));
        return mass.volume > 0;
    default:
        return false; // meshes and height fields have no volume
    }
}
} // namespace
} // namespace detail

using namespace detail;

// Spreads the given mass over the shapes in proportion to volume, sums their inertia about one
// centre, and hands the body the principal moments with the pose they belong to.
bool RigidBodyExt::SetMassAndUpdateInertia(RigidDynamic& body, float mass, const Vec3* massLocalPose,
                                           bool includeNonSimShapes)
{
    // Tested before the body is touched, so a refused call changes nothing.
    if (!(std::isfinite(mass) && mass > 0))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidBodyExt::SetMassAndUpdateInertia: the mass must be finite and above zero");
        return false;
    }
    ActorCore& actor = Core(&body);
    struct Part
    {
        ShapeMass mass;
        btTransform pose;
    };
    KitVector<Part> parts;
    double volume = 0;
    for (const ShapeImpl* shape : actor.shapes)
    {
        if (!includeNonSimShapes && (shape->flags & kSimulationShape) == 0)
            continue;
        Part part;
        if (!MassOf(shape->geometry.Any(), part.mass))
            continue;
        part.pose = ToBt(shape->localPose);
        volume += part.mass.volume;
        parts.push_back(part);
    }
    // With no volume to share the mass over, the body still gets the mass, with unit inertia and
    // the given centre or the actor's origin, and the call succeeds.
    if (parts.empty() || volume <= 0)
    {
        body.SetMass(mass);
        body.SetMassSpaceInertiaTensor(Vec3(1, 1, 1));
        body.SetCMassLocalPose(Transform(massLocalPose ? *massLocalPose : Vec3()));
        return true;
    }
    // Volumes 1 and 3 with mass 8 give density 2 and part masses 2 and 6. Overlapping shapes count
    // in full, each for itself.
    const float density = float(mass / volume);
    btVector3 center(0, 0, 0);
    // Mass-weighted mean in the actor's frame: masses 2 and 6 at x = 0 and x = 4 give 24 / 8 = 3.
    for (const Part& part : parts)
        center += part.pose(part.mass.center) * (part.mass.volume * density);
    center /= mass;
    // A given centre replaces the computed one before the inertia is summed, so the parallel-axis
    // terms below are taken about it.
    if (massLocalPose)
        center = ToBt(*massLocalPose);
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& part : parts)
    {
        const btMatrix3x3& rotation = part.pose.getBasis();
        // Turns the tensor from the shape's axes to the actor's, as tensors can only be added in
        // common axes.
        btMatrix3x3 rotated = rotation * part.mass.inertia * rotation.transpose();
        const float partMass = part.mass.volume * density;
        for (int i = 0; i < 3; ++i)
            rotated[i] = rotated[i] * density;
        // Parallel axes: from the part's centre to the body's.
        const btVector3 d = part.pose(part.mass.center) - center;
        const btScalar d2 = d.length2();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rotated[i][j] += partMass * ((i == j ? d2 : 0) - d[i] * d[j]);
        inertia = btMatrix3x3(inertia[0] + rotated[0], inertia[1] + rotated[1], inertia[2] + rotated[2]);
    }
    btMatrix3x3 axes;
    axes.setIdentity();
    // Leaves the principal moments on the diagonal and their directions in the columns of axes.
    inertia.diagonalize(axes, btScalar(1e-6), 32);
    // A mirrored set of axes has no quaternion. Reversing the third column makes it a rotation and
    // leaves the moments unchanged, since an axis has no preferred sense.
    if (axes.determinant() < 0)
        axes = btMatrix3x3(axes[0][0], axes[0][1], -axes[0][2], axes[1][0], axes[1][1], -axes[1][2], axes[2][0],
                           axes[2][1], -axes[2][2]);
    btQuaternion rotation;
    axes.getRotation(rotation);
    body.SetMass(mass);
    body.SetMassSpaceInertiaTensor(Vec3(inertia[0][0], inertia[1][1], inertia[2][2]));
    // The moments set above hold only in these principal axes, so the rotation must be set
    // together with them.
    body.SetCMassLocalPose(Transform(FromBt(center), FromBt(rotation).GetNormalized()));
    return true;
}
} // namespace physkit
