#pragma once

class Camera;
class RenderTexture;
class SharedLightData;
struct ShaderPassContext;

// Resolves a directional light's cascaded map into a screen-sized mask (1 lit, 0 shadowed, in red) with the
// graphics settings' screen-space shadow collector, between the light's events 2 and 3, and leaves the
// "SHADOWS_SCREEN" keywords on for the receivers. The map goes back to the pool unless the camera renders stereo;
// the caller releases the mask. Null (the map released as well) when the settings give no collector.
RenderTexture* RenderScreenSpaceShadowMask(const Camera& camera, SharedLightData& light, RenderTexture* shadowMap,
                                           int shadowType, bool splitSpheres, ShaderPassContext& context);
