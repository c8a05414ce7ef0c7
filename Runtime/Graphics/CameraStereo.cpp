// The camera's per-eye state: which eyes it renders, their matrices and the separation between them.
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Platform/ScreenManager.h"

namespace
{
// Any index other than 1, negative ones included, gives 0, so the matrix arrays below are indexed
// with 0 or 1 alone.
int ClampEye(int eye)
{
    return eye == 1 ? 1 : 0;
}
} // namespace

bool Camera::IsStereoEnabled() const
{
    const IVRDevice* device = GetIVRDevice();
    // A target eye mask of 0 opts the camera out of the device, but it can still be stereo through
    // a stereoscopic screen.
    const bool throughDevice = device != nullptr && device->IsActive() && m_TargetEye != 0;
    // A texture camera renders one eye, unless the texture is an eye's target inside a stereo render.
    if (!m_IsRenderingStereo && GetTargetTexture() != nullptr)
        return false;
    if (throughDevice)
        return true;
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->IsStereoscopic();
}

bool Camera::UsesCombinedStereoCulling() const
{
    // Mirror mode is answered first, so it gives true even when stereo is not enabled.
    if (m_StereoMirrorMode)
        return true;
    return IsStereoEnabled() && !m_CustomStereoView && !m_CustomStereoProjection &&
           m_TargetEye == (kTargetEyeLeft | kTargetEyeRight);
}

const Matrix4x4f& Camera::GetStereoViewMatrix(int eye)
{
    eye = ClampEye(eye);
    const IVRDevice* device = GetIVRDevice();
    // The slot is refreshed on each call while the device is in charge; otherwise the last stored
    // matrix comes back. The result refers to that slot, so a later call for the same eye can
    // change it.
    if (!m_CustomStereoView && device != nullptr && IsStereoEnabled())
        m_StereoViewMatrices[eye] = device->GetEyeViewMatrix(*this, eye);
    return m_StereoViewMatrices[eye];
}

const Matrix4x4f& Camera::GetStereoProjectionMatrix(int eye)
{
    eye = ClampEye(eye);
    const IVRDevice* device = GetIVRDevice();
    if (!m_CustomStereoProjection && device != nullptr && IsStereoEnabled())
        m_StereoProjectionMatrices[eye] = device->GetEyeProjectionMatrix(*this, eye);
    return m_StereoProjectionMatrices[eye];
}

const Matrix4x4f& Camera::GetStereoWorldToClipMatrix(int eye)
{
    eye = ClampEye(eye);
    Matrix4x4f worldToClip = GetStereoProjectionMatrix(eye);
    // The product is projection * view, rebuilt on each call because either part may have been
    // refreshed.
    worldToClip *= GetStereoViewMatrix(eye);
    m_StereoWorldToClipMatrices[eye] = worldToClip;
    return m_StereoWorldToClipMatrices[eye];
}

void Camera::SetStereoViewMatrix(int eye, const Matrix4x4f& matrix)
{
    m_StereoViewMatrices[ClampEye(eye)] = matrix;
    // One flag covers both eyes: setting eye 0 also stops the device from refreshing eye 1, which
    // keeps its stored matrix.
    m_CustomStereoView = true;
}

void Camera::SetStereoProjectionMatrix(int eye, const Matrix4x4f& matrix)
{
    m_StereoProjectionMatrices[ClampEye(eye)] = matrix;
    m_CustomStereoProjection = true;
}

float Camera::GetStereoSeparation() const
{
    const IVRDevice* device = GetIVRDevice();
    // A custom view also takes the separation away from the device.
    if (!m_CustomStereoView && device != nullptr && device->SuppliesSeparation())
        return device->GetSeparation();
    return m_StereoSeparation;
}

void Camera::SetTargetEye(int32_t eyes)
{
    if (eyes == m_TargetEye)
        return;
    m_TargetEye = eyes;
    if (IVRDevice* device = GetIVRDevice())
    {
        // A change between nonzero masks, such as 3 to 1, calls AddCamera again.
        if (eyes != 0)
            device->AddCamera(*this);
        else
            device->RemoveCamera(*this);
    }
}
