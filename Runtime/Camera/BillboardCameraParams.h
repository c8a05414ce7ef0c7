#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class GfxDevice;
class Matrix4x4f;
struct ShaderKeywordSet;

// Sets or clears the keyword "BILLBOARD_FACE_CAMERA_POS" as `facePosition` says and writes the device's
// built-in billboard vectors for a camera of view matrix `view` at `cameraPosition`; returns the camera's
// angle around the vertical, in [0, 2π).
float SetBillboardCameraParams(ShaderKeywordSet& keywords, GfxDevice& device, bool facePosition, const Matrix4x4f& view,
                               const Vector3f& cameraPosition);

// Keeps the keyword and the three billboard vectors as they were at construction, and puts them back at the
// end when SetFromCamera changed them: for passes drawn from another viewpoint.
class BillboardCameraParamsScope
{
public:
    BillboardCameraParamsScope(ShaderKeywordSet& keywords, GfxDevice& device);
    ~BillboardCameraParamsScope();
    BillboardCameraParamsScope(const BillboardCameraParamsScope&) = delete;
    BillboardCameraParamsScope& operator=(const BillboardCameraParamsScope&) = delete;

    void SetFromCamera(bool facePosition, const Matrix4x4f& view, const Vector3f& cameraPosition);

private:
    ShaderKeywordSet& m_Keywords;
    GfxDevice& m_Device;
    bool m_KeywordWasOn;
    bool m_Changed = false;
    Vector4f m_Saved[3];
};
