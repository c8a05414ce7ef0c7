/*
 * Gives newly emitted particles their start offset and flight direction from a configurable shape.
 * For each group of four particles the emitter step draws random numbers, builds offsets and
 * directions in shape space, and hands them to one finishing step that writes positions,
 * velocities and, where wanted, rotations into the store. Mesh shapes branch off early to their
 * own sampler but end in the same finishing step. All draws come from one shared generator, so
 * their number and order decide what a given seed produces. The bounds method works from the same
 * settings without drawing and has to follow any change to the shapes.
 */
#include "Runtime/Particles/Modules/ShapeModule.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Particles/Modules/ShapeDraw.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
constexpr float kTwoPi = 6.28318530718f;
constexpr float kDegreesToRadians = kTwoPi / 360.0f;
// Compared with squared lengths, so a vector shorter than about 0.0032 counts as having no
// direction.
constexpr float kDegenerateLength = 0.00001f;

// Below the lower bound (or not a number) gives the lower bound, otherwise at most the upper bound.
float ClampSetting(float value, float lower, float upper)
{
    return !(value >= lower) ? lower : std::min(value, upper);
}

// A ranged random between a and b.
float Ranged(float a, float b, float u)
{
    // Runs backwards: u = 0 gives b and u = 1 gives a. Ranged(0.005, 1, 0.25) is 0.00125 + 0.75 =
    // 0.75125.
    return a * u + b * (1.0f - u);
}

// The fallback is returned as it is, without being normalised, so a caller may pass zero. A
// squared length that is not a number fails the comparison and takes the fallback too.
Vector3f NormalizedOr(const Vector3f& v, const Vector3f& fallback)
{
    const float squared = Dot(v, v);
    return squared > kDegenerateLength ? v / std::sqrt(squared) : fallback;
}

// A value of zero counts as positive, so a coordinate exactly in the middle goes to the positive
// side.
float WithSignOf(float magnitude, float value)
{
    return value < 0.0f ? -magnitude : magnitude;
}
} // namespace

ShapeModule::ShapeModule()
{
    // The node carries a plain pointer to this module and has to be filled in before ResolveMesh
    // can hand it to a mesh.
    m_MeshUser.owner = this;
    m_MeshUser.notify = &ShapeModule::OnMeshEvent;
    // Until ResetSeed is called, new modules start from the same seed and so draw the same
    // sequence.
    SeedRandom4(random, 0);
    Reset();
}

ShapeModule::~ShapeModule()
{
    // Gives back the mesh data and the pose if they are still held. The node must then leave the
    // mesh's users, or a later mesh event would call into a destroyed module.
    ReleaseMeshData();
    DetachFromMesh();
}

void ShapeModule::Reset()
{
    // The constructor comes through here as well, with a node that has not joined a mesh yet.
    DetachFromMesh();
    // The triangle table keeps its rows, but StartMesh does nothing while this pointer is null,
    // and the next ResolveMesh rebuilds the table.
    m_SourceMesh = nullptr;
    m_LocalBounds = AABB();
    m_TotalArea = 0.0f;
    enabled = true;
    type = kConeBase;
    radius = 1.0f;
    angle = 25.0f;
    length = 5.0f;
    boxX = boxY = boxZ = 1.0f;
    arc = 360.0f;
    placementMode = 0;
    meshMaterialIndex = 0;
    meshNormalOffset = 0.0f;
    meshScale = 1.0f;
    useMeshMaterialIndex = false;
    useMeshColors = true;
    alignToDirection = false;
    randomDirectionAmount = 0.0f;
    sphericalDirectionAmount = 0.0f;
}

void ShapeModule::CheckConsistency()
{
    // The enum runs from 0 to 16 without gaps, so each clamped value is a real type: 20 becomes
    // kBoxEdges and -3 becomes kSphereVolume.
    type = std::clamp(type, static_cast<int32_t>(kSphereVolume), static_cast<int32_t>(kBoxEdges));
    // Written as a negated comparison so that a radius that is not a number also becomes 0.01.
    if (!(radius > 0.01f))
        radius = 0.01f;
    angle = ClampSetting(angle, 0.0f, 90.0f);
    // Zero is allowed here, unlike for the radius: a box with boxZ at 0 is a flat sheet. There is
    // no upper limit.
    for (float* value : {&length, &boxX, &boxY, &boxZ})
        if (!(*value > 0.0f))
            *value = 0.0f;
    arc = ClampSetting(arc, 0.0f, 360.0f);
    // meshMaterialIndex is not held in range here because its limit is the mesh's sub-mesh count;
    // ResolveMesh clamps it.
    placementMode = std::clamp(placementMode, 0, 2);
    randomDirectionAmount = ClampSetting(randomDirectionAmount, 0.0f, 1.0f);
    sphericalDirectionAmount = ClampSetting(sphericalDirectionAmount, 0.0f, 1.0f);
}

template <class TransferFunction> void ShapeModule::Transfer(TransferFunction& transfer)
{
    // Version 3 stores the random direction as an amount; data up to version 2 has an on-off
    // value, which is converted below.
    transfer.SetVersion(3);
    TransferEnabled(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(arc, "arc");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(mesh, "m_Mesh");
    transfer.Transfer(meshRenderer, "m_MeshRenderer");
    transfer.Transfer(skinnedMeshRenderer, "m_SkinnedMeshRenderer");
    transfer.Transfer(meshMaterialIndex, "m_MeshMaterialIndex");
    transfer.Transfer(meshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(meshScale, "m_MeshScale");
    transfer.Transfer(useMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(useMeshColors, "m_UseMeshColors");
    transfer.Transfer(alignToDirection, "alignToDirection");
    // Pads after the run of bools so that the floats after them start aligned. Reading and writing
    // must both do this at the same point.
    transfer.Align();
    // Only the safe reader can meet an older layout, so the conversion is compiled for it alone;
    // the other transfer kinds use the current field directly.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(2))
        {
            // The old on-off random direction: absent, or stored in a form that does not read as a
            // bool, it was on.
            bool randomDirection = true;
            ConversionFunction converter = nullptr;
            const int found = transfer.BeginTransfer("randomDirection", "bool", &converter, false);
            // EndTransfer pairs only with a field that was found. When the stored form needs
            // conversion the value is not read and stays true, but the opened field still has to
            // be closed.
            if (found != TypeTreeSafeReader::kNotFound)
            {
                if (found != TypeTreeSafeReader::kNeedsConversion)
                    transfer.TransferBasic(randomDirection);
                transfer.EndTransfer();
            }
            randomDirectionAmount = randomDirection ? 1.0f : 0.0f;
        }
        else
            transfer.Transfer(randomDirectionAmount, "randomDirectionAmount");
    }
    else
        transfer.Transfer(randomDirectionAmount, "randomDirectionAmount");
    transfer.Transfer(sphericalDirectionAmount, "sphericalDirectionAmount");
}
VANTO_PARTICLE_TRANSFER_KINDS(ShapeModule);

// first must be a multiple of four. With first 8 and a count of 13 the groups are 8 and 12, and
// lanes 13 to 15 fall in the padding. Starting at 6 would reach a group at 14, whose lanes 16 and
// 17 lie past the rounded end.
void ShapeModule::Start(const ParticleSystemPlayState& state, ParticleStore& store, const Matrix4x4f& emitter,
                        size_t first, bool writeAxis)
{
    if (IsMeshType())
    {
        StartMesh(state, store, emitter, first, writeAxis);
        return;
    }
    if (type > kBoxEdges)
        return;
    const float r = radius;
    const float a = angle * kDegreesToRadians;
    const float sinA = std::sin(a);
    const float cosA = std::cos(a);
    const float arcRadians = arc * kDegreesToRadians;
    const Vector3f h(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
    const size_t end = RoundUpToGroup(store.GetCount());
    for (size_t group = first; group < end; group += 4)
    {
        Vector3f o[4];
        Vector3f d[4];
        // A local copy, because the base cones do their own randomising and then set it to zero
        // for FinishEmission.
        float amount = randomDirectionAmount;
        switch (type)
        {
        case kSphereVolume:
        case kSphereSurface:
        case kHemisphereVolume:
        case kHemisphereSurface:
        {
            // Each Draw moves the generator on for all four lanes. Surface types take two draws
            // per group and volume types three, so adding or reordering one changes the results
            // for every seed.
            const ShapeDraw zDraw = Draw(random);
            const ShapeDraw phiDraw = Draw(random);
            const bool volume = type == kSphereVolume || type == kHemisphereVolume;
            const bool hemisphere = type == kHemisphereVolume || type == kHemisphereSurface;
            ShapeDraw rhoDraw{};
            if (volume)
                rhoDraw = Draw(random);
            for (int lane = 0; lane < 4; ++lane)
            {
                // A uniform height z with a uniform angle spreads points evenly over the sphere's
                // surface. For u = 0.25, z is 0.5 and the circle at that height has radius s =
                // 0.866. The max keeps rounding from putting a negative number under the root.
                const float z = 1.0f - 2.0f * zDraw.u[lane];
                const float phi = kTwoPi * (1.0f - phiDraw.u[lane]);
                const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
                // The cube root makes the density even by volume: half the radius encloses an
                // eighth of the sphere, and u = 0.875 gives about 0.51. The lower bound of 0.005
                // keeps rho at about 0.17 or more.
                const float rho = volume ? std::cbrt(Ranged(0.005f, 1.0f, rhoDraw.u[lane])) : 1.0f;
                // The hemisphere folds the lower half up by the absolute value of z, which keeps
                // the spread even and needs no rejected draws.
                o[lane] = Vector3f(s * std::cos(phi), s * std::sin(phi), hemisphere ? std::fabs(z) : z) * (r * rho);
                d[lane] = o[lane];
            }
            break;
        }
        case kConeBase:
        case kConeBaseEdge:
        case kConeVolume:
        case kConeVolumeEdge:
        {
            const bool edge = type == kConeBaseEdge || type == kConeVolumeEdge;
            const bool volume = type == kConeVolume || type == kConeVolumeEdge;
            const ShapeDraw phiDraw = Draw(random);
            ShapeDraw rhoDraw{};
            if (!edge)
                rhoDraw = Draw(random);
            ShapeDraw tDraw{};
            if (volume)
                tDraw = Draw(random);
            float p[4];
            float q[4];
            for (int lane = 0; lane < 4; ++lane)
            {
                const float phi = kTwoPi * (1.0f - phiDraw.u[lane]);
                // The square root makes the density even by area: u = 0.75 gives about 0.504,
                // since half the radius encloses a quarter of the disc.
                const float rho = edge ? 1.0f : std::sqrt(Ranged(0.005f, 1.0f, rhoDraw.u[lane]));
                p[lane] = rho * std::cos(phi);
                q[lane] = rho * std::sin(phi);
                if (edge)
                {
                    // Sine and cosine are each rounded, so the rim point is scaled back to unit
                    // length.
                    const float squared = p[lane] * p[lane] + q[lane] * q[lane];
                    const float scale = squared > kDegenerateLength ? 1.0f / std::sqrt(squared) : 0.0f;
                    p[lane] *= scale;
                    q[lane] *= scale;
                }
                o[lane] = Vector3f(r * p[lane], r * q[lane], 0.0f);
                // The tilt grows with the distance from the axis. At an angle of 30 degrees a rim
                // particle gets (0.5, 0, 0.866) and one halfway out (0.25, 0, 0.866), while the
                // axis itself points straight along z.
                d[lane] = Vector3f(sinA * p[lane], sinA * q[lane], cosA);
                // Moves the point along its own unit direction by up to length, so the volume
                // widens with the same slope as the flight directions.
                if (volume)
                    o[lane] += NormalizedOr(d[lane], Vector3f::zero) * (length * tDraw.u[lane]);
            }
            if (!volume)
            {
                // The base cones randomise inside the cone: towards a second disc point.
                if (amount > 0.0f)
                {
                    const ShapeDraw psiDraw = Draw(random);
                    const ShapeDraw rho2Draw = Draw(random);
                    for (int lane = 0; lane < 4; ++lane)
                    {
                        const float psi = kTwoPi * (1.0f - psiDraw.u[lane]);
                        const float rho2 = std::sqrt(Ranged(0.005f, 1.0f, rho2Draw.u[lane]));
                        const float p2 = rho2 * std::cos(psi);
                        const float q2 = rho2 * std::sin(psi);
                        // Blending disc points rather than directions keeps the result inside the
                        // cone, as a mix of two points of a disc stays on it and z remains cosA.
                        // With p = 1, p2 = -0.5 and amount 0.5 the blend is 0.25.
                        const float pBlend = p[lane] + amount * (p2 - p[lane]);
                        const float qBlend = q[lane] + amount * (q2 - q[lane]);
                        d[lane] = Vector3f(sinA * pBlend, sinA * qBlend, cosA);
                    }
                }
                // FinishEmission would otherwise blend towards a random point of the full sphere
                // and throw particles out of the cone.
                amount = 0.0f;
            }
            break;
        }
        case kBoxVolume:
        case kBoxSurface:
        case kBoxEdges:
        {
            // A braced list is evaluated from left to right, so the x, y and z draws keep their
            // order; function arguments would not guarantee that.
            const ShapeDraw draws[3] = {Draw(random), Draw(random), Draw(random)};
            ShapeDraw faceDraw{};
            if (type != kBoxVolume)
                faceDraw = Draw(random);
            const float half[3] = {h.x, h.y, h.z};
            for (int lane = 0; lane < 4; ++lane)
            {
                float c[3];
                for (int axis = 0; axis < 3; ++axis)
                    c[axis] = half[axis] * (1.0f - 2.0f * draws[axis].u[lane]);
                if (type != kBoxVolume)
                {
                    // The axis comes from the raw word, so each of the three is about equally
                    // likely whatever the areas of the box's faces.
                    const uint32_t k = faceDraw.w[lane] % 3u;
                    for (uint32_t axis = 0; axis < 3; ++axis)
                    {
                        const bool onFace = axis == k;
                        // For a surface only axis k is pushed to its side; for edges the other two
                        // are and k stays free. With k = 1 a surface point has y at plus or minus
                        // half, while an edge point has x and z there and runs along y.
                        if (onFace == (type == kBoxSurface))
                            c[axis] = WithSignOf(half[axis], c[axis]);
                    }
                }
                o[lane] = Vector3f(c[0], c[1], c[2]);
                d[lane] = Vector3f(0.0f, 0.0f, 1.0f);
            }
            break;
        }
        case kDisc:
        case kDiscEdge:
        {
            const ShapeDraw thetaDraw = Draw(random);
            ShapeDraw rhoDraw{};
            if (type == kDisc)
                rhoDraw = Draw(random);
            for (int lane = 0; lane < 4; ++lane)
            {
                // The disc types are the ones that use arc: 90 degrees fills only the quarter from
                // +x to +y.
                const float theta = arcRadians * (1.0f - thetaDraw.u[lane]);
                // The radius is drawn linearly, without the square root of the cone bases, so
                // particles gather towards the centre.
                const float rho = type == kDisc ? Ranged(0.005f, r, rhoDraw.u[lane]) : r;
                o[lane] = Vector3f(std::cos(theta), std::sin(theta), 0.0f) * rho;
                d[lane] = o[lane];
            }
            break;
        }
        default: // kLine
        {
            const ShapeDraw lineDraw = Draw(random);
            for (int lane = 0; lane < 4; ++lane)
            {
                o[lane] = Vector3f(r * (1.0f - 2.0f * lineDraw.u[lane]), 0.0f, 0.0f);
                d[lane] = Vector3f(0.0f, 1.0f, 0.0f);
            }
            break;
        }
        }
        FinishEmission(store, group, o, d, amount, state.shapeScale, emitter, writeAxis);
    }
}

// Common last step of Start and StartMesh. The velocity already in the store counts only by its
// length: (0, 0, 5) and (3, 4, 0) both mean speed 5. o and d are in shape space, and d need not be
// normalised.
void ShapeModule::FinishEmission(ParticleStore& store, size_t group, const Vector3f o[4], const Vector3f d[4],
                                 float randomAmount, const Vector3f& scale, const Matrix4x4f& emitter, bool writeAxis)
{
    ShapeDraw zDraw{};
    ShapeDraw psiDraw{};
    // Drawn once for the whole group, and only when needed, so turning random direction on also
    // shifts the sequence for later groups.
    if (randomAmount > 0.0f)
    {
        zDraw = Draw(random);
        psiDraw = Draw(random);
    }
    // The rotation arrays are touched only where the store says it keeps them.
    const bool align = alignToDirection && store.hasRotation3D;
    const bool axis = writeAxis && store.hasRotationAxis;
    for (int lane = 0; lane < 4; ++lane)
    {
        const size_t i = group + static_cast<size_t>(lane);
        // A zero direction, such as that of a mesh without normals, becomes +x so that the
        // particle still moves.
        Vector3f direction = NormalizedOr(d[lane], Vector3f(1.0f, 0.0f, 0.0f));
        if (randomAmount > 0.0f)
        {
            const float z = 1.0f - 2.0f * zDraw.u[lane];
            const float psi = kTwoPi * (1.0f - psiDraw.u[lane]);
            const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
            const Vector3f v(s * std::cos(psi), s * std::sin(psi), z);
            direction = direction + (v - direction) * randomAmount;
        }
        if (sphericalDirectionAmount > 0.0f)
        {
            // Applied after the random blend, so an amount of 1 replaces the random direction
            // altogether by the one away from the shape's origin.
            const Vector3f outward = NormalizedOr(o[lane], Vector3f(1.0f, 0.0f, 0.0f));
            direction = direction + (outward - direction) * sphericalDirectionAmount;
        }
        // The shape scale stretches the offset but not the direction. The offset is added to what
        // the position already holds, so the caller must have placed the particle first.
        const Vector3f offset = emitter.MultiplyVector3(Scale(o[lane], scale));
        store.positionX[i] += offset.x;
        store.positionY[i] += offset.y;
        store.positionZ[i] += offset.z;
        const Vector3f entry(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
        const Vector3f velocity = emitter.MultiplyVector3(direction * Magnitude(entry));
        store.velocityX[i] = velocity.x;
        store.velocityY[i] = velocity.y;
        store.velocityZ[i] = velocity.z;
        if (align)
        {
            // sn and cs hold the heading in the xz plane, negated in x. The pitch comes from -y
            // against the horizontal length, since z * cs - x * sn equals that length. Direction
            // (1, 0, 0) gives pitch 0 and a yaw of a quarter turn; (0, 0, 1) gives a yaw of half a
            // turn. A nearly vertical direction has no heading, so sn takes y and cs zero.
            const float horizontal = direction.x * direction.x + direction.z * direction.z;
            float sn = direction.y;
            float cs = 0.0f;
            if (horizontal > kDegenerateLength)
            {
                const float inverse = 1.0f / std::sqrt(horizontal);
                sn = -direction.x * inverse;
                cs = direction.z * inverse;
            }
            store.rotationX[i] += std::atan2(-direction.y, direction.z * cs - direction.x * sn);
            store.rotationY[i] += std::atan2(-sn, -cs);
        }
        if (axis)
        {
            // The axis lies in the xy plane at right angles to the direction. A direction almost
            // along z leaves it too short, so the offset is used instead: offset (2, 0, 0) gives
            // (0, 1, 0). If that is short as well, the y axis is taken.
            Vector3f rotationAxis(-direction.y, direction.x, 0.0f);
            if (!(Dot(rotationAxis, rotationAxis) > 0.01f))
                rotationAxis = Vector3f(-offset.y, offset.x, 0.0f);
            const float squared = Dot(rotationAxis, rotationAxis);
            rotationAxis = squared > 0.01f ? rotationAxis / std::sqrt(squared) : Vector3f(0.0f, 1.0f, 0.0f);
            store.rotationAxisX[i] = rotationAxis.x;
            store.rotationAxisY[i] = rotationAxis.y;
            store.rotationAxisZ[i] = rotationAxis.z;
        }
    }
}

// Builds a box around the start points and a range of directions per axis, then stretches the one
// by the other. The result may be larger than the real reach but works without sampling.
void ShapeModule::GetEmissionBounds(Vector3f& min, Vector3f& max, const Vector3f& shapeScale, float distances[2]) const
{
    const float r = radius;
    const float a = angle * kDegreesToRadians;
    Vector3f shapeMin;
    Vector3f shapeMax;
    switch (type)
    {
    case kSphereVolume:
    case kSphereSurface:
        shapeMin = Vector3f(-r, -r, -r);
        shapeMax = Vector3f(r, r, r);
        break;
    case kHemisphereVolume:
    case kHemisphereSurface:
        shapeMin = Vector3f(-r, -r, 0.0f);
        shapeMax = Vector3f(r, r, r);
        break;
    case kConeBase:
    case kConeBaseEdge:
        shapeMin = Vector3f(-r, -r, 0.0f);
        shapeMax = Vector3f(r, r, 0.0f);
        break;
    case kConeVolume:
    case kConeVolumeEdge:
    {
        // A particle from near the axis travels the whole length along z, not only length * cos(angle).
        const float e = r + length * std::sin(a);
        // With radius 1, length 5 and an angle of 30 degrees the sides lie at 1 + 5 * 0.5 = 3.5.
        shapeMin = Vector3f(-e, -e, 0.0f);
        shapeMax = Vector3f(e, e, length);
        break;
    }
    case kBoxVolume:
    case kBoxSurface:
    case kBoxEdges:
        shapeMax = Vector3f(boxX, boxY, boxZ) * 0.5f;
        shapeMin = -shapeMax;
        break;
    case kDisc:
    case kDiscEdge:
        // Flat shapes get a thickness of 0.1 to each side so that their box has some depth.
        shapeMin = Vector3f(-r, -r, -0.1f);
        shapeMax = Vector3f(r, r, 0.1f);
        break;
    case kLine:
        shapeMin = Vector3f(-r, -0.1f, -0.1f);
        shapeMax = Vector3f(r, 0.1f, 0.1f);
        break;
    default: // the mesh shapes: the box of the source mesh or renderer
        shapeMin = m_LocalBounds.GetMin();
        shapeMax = m_LocalBounds.GetMax();
        break;
    }
    // Scaled before the travel is added, because FinishEmission scales offsets but not directions.
    shapeMin = Scale(shapeMin, shapeScale);
    shapeMax = Scale(shapeMax, shapeScale);

    const float sinA = std::sin(a);
    // The full range stands for the spheres, discs and mesh shapes; the branches below narrow it
    // where the directions are known.
    Vector3f directionMin(-1.0f, -1.0f, -1.0f);
    Vector3f directionMax(1.0f, 1.0f, 1.0f);
    const bool cone = type == kConeBase || type == kConeBaseEdge || type == kConeVolume || type == kConeVolumeEdge;
    // Only the base cones keep their narrow range, as their randomising stays inside the cone.
    // Other types can then fly any way, so the hemispheres and boxes keep the full range. The
    // caller sees the changed distances.
    if (randomDirectionAmount > 0.0f)
    {
        if (type == kConeBase || type == kConeBaseEdge)
        {
            directionMin = Vector3f(-sinA, -sinA, 0.0f);
            directionMax = Vector3f(sinA, sinA, 1.0f);
        }
        distances[0] = std::fabs(distances[0]);
        distances[1] = std::fabs(distances[1]);
    }
    else if (type == kHemisphereVolume || type == kHemisphereSurface)
        directionMin.z = 0.0f;
    else if (cone)
    {
        directionMin = Vector3f(-sinA, -sinA, 0.0f);
        directionMax = Vector3f(sinA, sinA, 1.0f);
    }
    else if (type == kBoxVolume || type == kBoxSurface || type == kBoxEdges)
    {
        directionMin = Vector3f::zero;
        directionMax = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (type == kLine)
    {
        directionMin = Vector3f::zero;
        directionMax = Vector3f(0.0f, 1.0f, 0.0f);
    }
    const float d0 = distances[0];
    const float d1 = distances[1];
    for (int axis = 0; axis < 3; ++axis)
    {
        // A box with boxZ 1 and distances 0 and 10 has z from -0.5 to 0.5 and directions 0 to 1,
        // giving -0.5 to 10.5.
        float low = std::min(shapeMin[axis], shapeMin[axis] + directionMin[axis] * d1);
        float high = std::max(shapeMax[axis], shapeMax[axis] + directionMax[axis] * d1);
        // d0 can be negative, which swaps the ends of the direction range, so both are tried: d0 =
        // -2 with directions 0 to 1 reaches down to -2.
        low = std::min({low, directionMin[axis] * d0, directionMax[axis] * d0});
        high = std::max({high, directionMin[axis] * d0, directionMax[axis] * d0});
        min[axis] = low;
        max[axis] = high;
    }
}
