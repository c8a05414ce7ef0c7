#pragma once

// The names the map view shares with its scene, its shader and the input settings: the two tags the
// camera's casts compare, the name and suffix that mark a province's twin copy, the province shader's
// four properties, the three input axes the camera reads, and the interactive layer.

#include <cstdint>

namespace Game::MapNames
{
// Given by every province view to its object and its children; the click cast looks for it.
inline constexpr const char* kProvinceTag = "Province";
// Carried by the interactive map objects on the interactive layer; the hover cast looks for it.
inline constexpr const char* kPointerTargetTag = "MapTarget";
// A twin copy's object is named so while it is made (the copy test compares it), and takes its
// key followed by the suffix once it starts.
inline constexpr const char* kCopyName = "ProvinceCopy";
inline constexpr const char* kCopySuffix = " (copy)";

// Shaders/Province.json, and the scene's material over it that the map builder draws the provinces with.
inline constexpr const char* kShaderName = "Province";
inline constexpr const char* kMaterialName = "Province";
inline constexpr const char* kMainColourProperty = "_Color";
inline constexpr const char* kSecondaryColourProperty = "_StripeColor";
inline constexpr const char* kFirstEffectProperty = "_Glow";
inline constexpr const char* kSecondEffectProperty = "_GlowWidth";
// The width of the stripes' bands in world units, fed with the camera's distance.
inline constexpr const char* kStripeWidthProperty = "_StripeWidth";
// The scene's material over Shaders/SpriteMesh.json that the province markers' plates draw with.
inline constexpr const char* kMarkerMaterialName = "MarkerSprite";

// The scene's material over Shaders/Scenery.json that the map's ground tiles draw with, and its colours.
inline constexpr const char* kSceneryMaterialName = "Scenery";
// The scene's material over Shaders/Water.json that the sea's water tiles draw with (no water without it).
inline constexpr const char* kWaterMaterialName = "Water";
inline constexpr const char* kSceneryColourProperty = "_Color";
inline constexpr const char* kSceneryDetailColourProperty = "_DetailColor";
// The map scenery's material vectors: a tile's rectangle in map fractions (west x, south z, east x,
// north z of its two corners), the camera's view rectangle on the ground and its zoom value.
inline constexpr const char* kTileRectProperty = "_TileRect";
inline constexpr const char* kViewRectProperty = "_ViewRect";
inline constexpr const char* kViewZoomProperty = "_ViewZoom";

// The input settings' axes (the engine's default input settings define them).
inline constexpr const char* kHorizontalAxis = "Horizontal";
inline constexpr const char* kVerticalAxis = "Vertical";
inline constexpr const char* kScrollWheelAxis = "Mouse ScrollWheel";

// The interactive layer: the hover cast searches only it, the click cast everything else.
inline constexpr int32_t kInteractiveLayer = 8;
inline constexpr int32_t kInteractiveMask = 1 << kInteractiveLayer;
inline constexpr int32_t kClickMask = ~kInteractiveMask;
} // namespace Game::MapNames
