/*
 * Turns a camera's view matrix into a horizontal tangent, a normal and an angle around the
 * vertical, and writes them with the camera position into three built-in device vectors. A shader
 * keyword is switched along with them. The scope class copies keyword and vectors when built, and
 * its destructor writes them back only if its own SetFromCamera ran. Setting, saving and restoring
 * all go through one table of slots, resolved on first use.
 */
#include "Runtime/Camera/BillboardCameraParams.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
constexpr float kBillboardCameraTwoPi = 6.28318530717958647692f;

// The values index both the slot table and the scope's m_Saved, so their order must match the list
// of names in BillboardCameraNamesOnce.
enum BillboardVector
{
    kBillboardTangent,
    kBillboardNormal,
    kBillboardCameraParams,
};

// Resolved once: the built-in slots and the keyword's index never change.
struct BillboardCameraNames
{
    int vectors[3];
    int keyword;
};

const BillboardCameraNames& BillboardCameraNamesOnce()
{
    static const BillboardCameraNames names = []
    {
        BillboardCameraNames n;
        const char* const vectors[3] = {"vanto_BillboardTangent", "vanto_BillboardNormal",
                                        "vanto_BillboardCameraParams"};
        for (int i = 0; i < 3; ++i)
        {
            // A slot stays -1 until the lookup fills it. The setter skips a negative slot and the
            // getter answers a default vector for it.
            n.vectors[i] = -1;
            static_cast<void>(FindBuiltinVectorParam(vectors[i], &n.vectors[i]));
        }
        n.keyword = GetShaderKeywordMap().Create("BILLBOARD_FACE_CAMERA_POS");
        return n;
    }();
    return names;
}

void SetBillboardVector(GfxDevice& device, BillboardVector which, const Vector4f& value)
{
    const int slot = BillboardCameraNamesOnce().vectors[which];
    if (slot >= 0)
        device.SetBuiltinVector(slot, value);
}

Vector4f GetBillboardVector(GfxDevice& device, BillboardVector which)
{
    const int slot = BillboardCameraNamesOnce().vectors[which];
    return slot >= 0 ? device.GetBuiltinVector(slot) : Vector4f();
}
} // namespace

float SetBillboardCameraParams(ShaderKeywordSet& keywords, GfxDevice& device, bool facePosition, const Matrix4x4f& view,
                               const Vector3f& cameraPosition)
{
    const int keyword = BillboardCameraNamesOnce().keyword;
    if (facePosition)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);

    // Row 2 of the view matrix is the camera's back axis in world space. Turning its horizontal
    // part by a quarter gives the tangent: a camera looking down -z has z = (0, 0, 1) and so t =
    // (-1, 0, 0).
    const Vector3f z(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    Vector3f t(-z.z, 0.0f, z.x);
    const float lengthSquared = t.x * t.x + t.z * t.z;
    if (lengthSquared <= 0.000001f)
        // Looking straight up or down: the camera's right axis, as it is.
        t = Vector3f(view.Get(0, 0), view.Get(0, 1), view.Get(0, 2));
    else
    {
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        t = Vector3f(t.x * inverse, 0.0f, t.z * inverse);
    }
    // A quarter turn of the tangent, so (-1, 0, 0) gives (0, 0, 1). It is normalised separately
    // because a tangent taken from the right axis may have a vertical part, which is dropped here.
    Vector3f normal(t.z, 0.0f, -t.x);
    const float normalLength = std::sqrt(normal.x * normal.x + normal.z * normal.z);
    if (normalLength > 0.0f)
        normal = Vector3f(normal.x / normalLength, 0.0f, normal.z / normalLength);
    // atan2 answers in [-π, π], so negative angles move up by a full turn: t = (1, 0, 0) gives
    // -π/2, which becomes 3π/2.
    float angle = std::atan2(-t.x, t.z);
    if (angle < 0.0f)
        angle += kBillboardCameraTwoPi;

    SetBillboardVector(device, kBillboardTangent, Vector4f(t.x, t.y, t.z, 0.0f));
    SetBillboardVector(device, kBillboardNormal, Vector4f(normal.x, normal.y, normal.z, 0.0f));
    SetBillboardVector(device, kBillboardCameraParams,
                       Vector4f(cameraPosition.x, cameraPosition.y, cameraPosition.z, angle));
    return angle;
}

BillboardCameraParamsScope::BillboardCameraParamsScope(ShaderKeywordSet& keywords, GfxDevice& device)
    : m_Keywords(keywords), m_Device(device), m_KeywordWasOn(keywords.IsEnabled(BillboardCameraNamesOnce().keyword))
{
    for (int i = 0; i < 3; ++i)
        m_Saved[i] = GetBillboardVector(device, static_cast<BillboardVector>(i));
}

BillboardCameraParamsScope::~BillboardCameraParamsScope()
{
    // Without a SetFromCamera call nothing is written, so changes made by others during the scope
    // survive it.
    if (!m_Changed)
        return;
    if (m_KeywordWasOn)
        m_Keywords.Enable(BillboardCameraNamesOnce().keyword);
    else
        m_Keywords.Disable(BillboardCameraNamesOnce().keyword);
    for (int i = 0; i < 3; ++i)
        SetBillboardVector(m_Device, static_cast<BillboardVector>(i), m_Saved[i]);
}

void BillboardCameraParamsScope::SetFromCamera(bool facePosition, const Matrix4x4f& view,
                                               const Vector3f& cameraPosition)
{
    SetBillboardCameraParams(m_Keywords, m_Device, facePosition, view, cameraPosition);
    m_Changed = true;
}
