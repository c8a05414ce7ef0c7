#pragma once

#include "Runtime/Core/Math/Vector3f.h"

class Camera;
struct GraphicsCaps;
struct ShaderPassContext;
struct Vector4f;

// The device can draw and sample shadow maps: depth textures and native shadow maps. Receivers compare depths
// themselves where it has no shadow samplers.
bool ShadowsSupported(const GraphicsCaps& caps);
bool ShadowsSupported();
// The build allows shadows, the device supports them and the quality level draws them; with `requireDistance`
// also a shadow distance above 0.
bool ShadowsEnabled(bool requireDistance);
// Whether the cascaded map may be resolved into a screen-space mask: both wishes set, the device does not rule the
// mask out, more than one cascade and a shadow distance above 0.
bool ScreenSpaceShadowsUsable(bool a, bool b, int cascadeCount, float shadowDistance);

// One of "SHADOWS_SCREEN" (screen space), "SHADOWS_CUBE" (point light) or "SHADOWS_DEPTH"; "SHADOWS_SOFT" for soft
// shadows where allowed; "SHADOWS_SPLIT_SPHERES" for a shadowed directional light of the split-spheres projection.
void SetShadowKeywords(ShaderPassContext& context, int lightType, int shadowType, int splitSpheres, bool screenSpace,
                       bool softAllowed);
// All six shadow keywords off.
void ClearShadowKeywords(ShaderPassContext& context);

// (1 − strength, far ÷ d, scale, bias) with fade(distance) = distance × scale + bias running from 0 at c − 0.2 × d to
// 1 at c; a culling distance c not above 0 gives (1 − strength, +∞, 0, 1).
Vector4f CalculateShadowFadeParameters(float cameraFar, float strength, float shadowDistance, float cullingDistance);
// The camera's position and shadow distance, the culling sphere moving the centre and shrinking the radius; false
// when the camera has no culling sphere.
bool GetShadowFadeCenterAndDistances(const Camera& camera, Vector3f& center, float& distance, float& radius);
