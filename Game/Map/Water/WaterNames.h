#pragma once

// The names the water behaviours share with the water shader (Shaders/Water.json and .glsl) and the scene: global
// keyword pairs, material properties, the capability tag, the subshader levels and the texts of the hidden objects.

#include <cstdint>

namespace Game::WaterNames
{
// Global keyword pairs: exactly one member of each is on after any water behaviour touched it.
inline constexpr const char* kSoftEdgesOn = "WATER_SOFT_EDGES_ON";
inline constexpr const char* kSoftEdgesOff = "WATER_SOFT_EDGES_OFF";
inline constexpr const char* kVertexWavesOn = "WATER_VERTEX_WAVES_ON";
inline constexpr const char* kVertexWavesOff = "WATER_VERTEX_WAVES_OFF";
inline constexpr const char* kModePlain = "WATER_MODE_PLAIN";
inline constexpr const char* kModeReflect = "WATER_MODE_REFLECT";
inline constexpr const char* kModeRefract = "WATER_MODE_REFRACT";

// Material properties.
inline constexpr const char* kLightDirProperty = "_WaterLightDir";
inline constexpr const char* kReflectionMapProperty = "_WaterReflectionMap";
inline constexpr const char* kRefractionMapProperty = "_WaterRefractionMap";
inline constexpr const char* kWaveSpeedsProperty = "_WaveSpeeds";
inline constexpr const char* kWaveTilingProperty = "_WaveTiling";
inline constexpr const char* kWaveScrollProperty = "_WaveScroll";
inline constexpr const char* kWaveTiling4Property = "_WaveTiling4";
inline constexpr const char* kWaveTransformAProperty = "_WaveTransformA";
inline constexpr const char* kWaveTransformBProperty = "_WaveTransformB";
inline constexpr const char* kColourProperty = "_WaterColor";

// The subshader tag naming the highest surface mode a level offers, and its two values.
inline constexpr const char* kCapabilityTag = "WaterCapability";
inline constexpr const char* kCapabilityReflectRefract = "ReflectRefract";
inline constexpr const char* kCapabilityReflect = "Reflect";

// The shader's subshader levels, highest first: the maximum LOD each detail setting selects.
inline constexpr int32_t kFullLod = 501;
inline constexpr int32_t kStandardLod = 301;
inline constexpr int32_t kBasicLod = 201;

// The layer the water tiles are on (the engine's built-in layer 4); mirror renders never draw it.
inline constexpr const char* kWaterLayerName = "Water";
inline constexpr int32_t kWaterLayer = 4;

// The mirror camera's object: the water object's name, this separator, the first served camera's name.
inline constexpr const char* kMirrorCameraSeparator = " mirror for ";

// The surface's hidden objects and textures: a prefix per kind, the surface's instance id and, for cameras, the
// separator and the drawing camera's instance id.
inline constexpr const char* kReflectionCameraPrefix = "WaterReflectionCamera ";
inline constexpr const char* kRefractionCameraPrefix = "WaterRefractionCamera ";
inline constexpr const char* kReflectionTexturePrefix = "WaterReflection ";
inline constexpr const char* kRefractionTexturePrefix = "WaterRefraction ";
inline constexpr const char* kHiddenCameraSeparator = " for ";
} // namespace Game::WaterNames
