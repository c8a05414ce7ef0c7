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

// The capital's column over the card: war and operation indicators and the event-offer marker, laid out
// in label pixels (the column's spacing and height), each pixel this many card units.
constexpr float kIndicatorColumnScale = 0.02f;
constexpr float kIndicatorColumnLift = 1.0f; // the column's foot above the name, in card units
constexpr float kIndicatorSize = 14.0f;      // an indicator's plate, label pixels square
constexpr float kIndicatorFlagSize = 6.0f;   // a war side's flag, beside the plate's middle
constexpr VantoEngine::Color kWarIndicatorColour{0.78f, 0.16f, 0.14f, 1.0f};
constexpr VantoEngine::Color kOperationIndicatorColour{0.22f, 0.42f, 0.78f, 1.0f};
constexpr VantoEngine::Color kOperationTimeColour{0.95f, 0.85f, 0.3f, 1.0f};
constexpr VantoEngine::Color kOfferMarkerColour{0.96f, 0.72f, 0.12f, 1.0f};
constexpr float kOfferPopSeconds = 0.4f; // a new offer's marker grows from nothing to its size
constexpr int kIndicatorTexels = 4;      // the side of the indicators' one-colour sprites
constexpr float kWarPanelOffset = 40.0f; // the war panel left of the column's foot, label pixels
constexpr float kWarPanelDrop = 40.0f;   // and below it, beside the name

// The war panel's two counters, in the panel's own units (one is the panel's side): the units at hand
// left of the plate, those at the fronts right of it.
constexpr float kWarCountOffset = 1.4f;

// The war modes' two icon strips under the card, below the level marker: one cell per unit type, its
// icon with the count to its right, in card units.
constexpr float kStripLeft = -0.9f;       // the first cell's middle, left of the card's middle
constexpr float kStripFirstDrop = 1.25f;  // the units at hand
constexpr float kStripSecondDrop = 1.6f;  // the units at the fronts
constexpr float kStripCellSpacing = 0.6f; // between cells' middles
constexpr float kStripIconSize = 0.24f;
constexpr float kStripCountOffset = 0.3f; // the count's middle right of the icon's
constexpr int kStripCountSize = 10;       // pixels

// A war marker (a nation whose army is active) on its capital's card, below the owner's name and left of
// the level marker, so that it hides none of the name.
constexpr float kLabelWarMarkerSize = 0.28f;   // card units square
constexpr float kLabelWarMarkerOffset = 0.34f; // its middle left of the card's middle
constexpr VantoEngine::Color kWarMarkerColour{0.85f, 0.20f, 0.15f, 1.0f};

// The province level marker under the card's second text, in the level's colour (a white sprite tinted).
constexpr float kLevelMarkerSize = 0.28f; // card units square
constexpr float kLevelMarkerDrop = 0.85f; // its middle below the name
constexpr VantoEngine::Color kLevelMarkerSpriteColour{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace Game::Authoring::Theme
