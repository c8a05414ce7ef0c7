/*
 * Computes the plane of a water surface and the matrix that mirrors points in it; the matrix
 * expects a unit normal, which MirrorPlane passes on as given.
 */
#include "Game/Map/Water/WaterReflection.h"

namespace Game::WaterReflection
{
VantoEngine::Vector4 MirrorPlane(VantoEngine::Vector3 position, VantoEngine::Vector3 up, float offset)
{
    const float d = -VantoEngine::Vector3::Dot(up, position) - offset;
    return {up.x, up.y, up.z, d};
}

VantoEngine::Matrix4x4 BuildReflectionMatrix(VantoEngine::Vector4 plane)
{
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    VantoEngine::Matrix4x4 m{};
    // For (0, 1, 0, -0.07) only m11 = -1 and m13 = 0.14 differ from the identity.
    m.m00 = 1.0f - 2.0f * a * a;
    m.m01 = -2.0f * a * b;
    m.m02 = -2.0f * a * c;
    m.m03 = -2.0f * a * d;
    m.m10 = -2.0f * a * b;
    m.m11 = 1.0f - 2.0f * b * b;
    m.m12 = -2.0f * b * c;
    m.m13 = -2.0f * b * d;
    m.m20 = -2.0f * a * c;
    m.m21 = -2.0f * b * c;
    m.m22 = 1.0f - 2.0f * c * c;
    m.m23 = -2.0f * c * d;
    m.m33 = 1.0f;
    return m;
}
} // namespace Game::WaterReflection
