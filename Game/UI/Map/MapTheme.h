#pragma once

// The layout of the map's own screens: the map-mode strip and the province marker's card. The palette, sizes and
// fonts, and the numbers more than one family uses, are Theme.h's. The family's builders read these, and its
// pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The map-mode strip at the bottom left: six square toggles, the mode boxes above them.
constexpr float kMapModeButtonGap = 6.0f;
constexpr float kMapModeBoxWidth = 246.0f;
constexpr float kMapModeBoxHeight = 60.0f;
// The toggle of map mode index + 1 in the canvas (reference pixels from the bottom left).
constexpr VantoEngine::Rect MapModeButtonRect(int index)
{
    return {kMapModeMargin + index * (kMapModeButtonSize + kMapModeButtonGap), kMapModeMargin, kMapModeButtonSize,
            kMapModeButtonSize};
}
constexpr VantoEngine::Rect MapModeBoxRect()
{
    return {kMapModeMargin, kMapModeMargin * 2.0f + kMapModeButtonSize, kMapModeBoxWidth, kMapModeBoxHeight};
}

// The province marker's card, in map units at the closest zoom: the name on a bordered plate.
constexpr VantoEngine::Color kMarkerPlateColour{0.12f, 0.14f, 0.18f, 1.0f};
constexpr VantoEngine::Color kMarkerBorderColour{0.85f, 0.72f, 0.35f, 1.0f};
constexpr int kMarkerPlateTexels = 8;       // the plate sprite's side
constexpr int kMarkerPlateBorderTexels = 2; // its border ring
constexpr float kMarkerPlateBorder = 0.04f; // the ring's width on the map
constexpr float kMarkerTextScale = 0.02f;   // card units a text pixel
// The card's scale per unit of camera distance: a 16-pixel name about 18 pixels tall on a 768-pixel screen.
constexpr float kMarkerScalePerDistance = 0.085f;
constexpr int kMarkerNameSize = 16; // pixels
constexpr int kMarkerSecondSize = 12;
constexpr float kMarkerPlateMarginX = 0.12f;
constexpr float kMarkerPlateMarginY = 0.06f;
constexpr float kMarkerSecondDrop = 0.45f; // the second text below the name
constexpr float kMarkerImageSize = 0.24f;  // the owner's image
constexpr float kMarkerImageLift = 0.42f;  // the owner's image above the name plate, centred
constexpr float kMarkerDetailSize = 0.12f; // the close-up mark above the name
constexpr float kMarkerDetailLift = 0.7f;  // above the image
constexpr float kMarkerDetailZoom = 0.5f;  // zoom fraction below which the close-up shows
constexpr float kMarkerLift = 0.05f;       // the card above the map, toward the camera
} // namespace Game::Authoring::Theme
