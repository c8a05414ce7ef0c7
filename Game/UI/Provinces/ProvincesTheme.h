#pragma once

// The layout of the windows that pick on the map: their bar at the bottom centre. The palette, sizes and fonts,
// and the numbers more than one family uses, are Theme.h's. The family's builders read these, and its pixel
// tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Notifications/NotificationsTheme.h"

namespace Game::Authoring::Theme
{
// The bar of the windows that let the player pick on the map, at the bottom centre so that the map stays
// free for the clicks: a title, the picked text or cost, and the buttons at its right.
constexpr float kPickBarWidth = 400.0f;
constexpr float kPickBarHeight = 88.0f;
constexpr float kPickButtonWidth = 96.0f;
constexpr float kPickButtonHeight = 32.0f;
constexpr float kPickFadeSeconds = 0.2f;
constexpr VantoEngine::Rect PickBarRect()
{
    return {(kReferenceWidth - kPickBarWidth) / 2.0f, 12.0f, kPickBarWidth, kPickBarHeight};
}
// Button `index` from the right end of the bar (in the bar's own pixels).
constexpr VantoEngine::Rect PickButtonRect(int index)
{
    return {kPickBarWidth - (kPickButtonWidth + 8.0f) * static_cast<float>(index + 1), 8.0f, kPickButtonWidth,
            kPickButtonHeight};
}

// The HUD's separatism button, at the right edge below the bars of alerts.
constexpr float kSeparatismButtonSize = 40.0f;
constexpr VantoEngine::Rect SeparatismButtonRect()
{
    return {kReferenceWidth - kCategoryMargin - kSeparatismButtonSize,
            kBarTop - static_cast<float>(std::size(kTrayChannels)) * (kBarButtonSize + kBarGap) - kSeparatismButtonSize,
            kSeparatismButtonSize, kSeparatismButtonSize};
}
} // namespace Game::Authoring::Theme

namespace Game::Authoring::Theme
{
// The construction window over the main canvas's centre: title, name and icon, four figure rows, the
// effect lines, the prerequisite chip and the build or cancel button.
constexpr float kConstructionWidth = 360.0f;
constexpr float kConstructionHeight = 380.0f;
constexpr float kConstructionMargin = 12.0f;
constexpr float kConstructionRowHeight = 26.0f;
constexpr int32_t kConstructionEffectRows = 3;
// Have/need figures in white while enough, red while short.
constexpr VantoEngine::Color kConstructionEnoughColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kConstructionShortColour{1.0f, 0.25f, 0.25f, 1.0f};
// The square standing for the province's terrain beside the building's name.
constexpr VantoEngine::Color kConstructionTerrainColour{0.55f, 0.7f, 0.4f, 1.0f};
constexpr VantoEngine::Rect ConstructionRect()
{
    return {(kReferenceWidth - kConstructionWidth) / 2.0f, (kReferenceHeight - kConstructionHeight) / 2.0f,
            kConstructionWidth, kConstructionHeight};
}

// The building catalogue's list, a column at the canvas's left edge: each item the building's icon, its
// name and the icon of its first effect's kind.
constexpr float kBuildingListWidth = 240.0f;
constexpr float kBuildingListItemHeight = 32.0f;
constexpr float kBuildingListGap = 4.0f;
constexpr float kBuildingListIcon = 28.0f;
constexpr VantoEngine::Rect BuildingListRect()
{
    return {0.0f, 0.0f, kBuildingListWidth, kReferenceHeight};
}

// The separatism window, centred: the header band (tinted with the highest level's colour) with the
// calm-all button and its cost, over the scrolling rows; a row is the level swatch, the province and its
// culture, the calm button and cost, the conversion's costs or its days and progress, the conversion button.
constexpr float kSeparatismWidth = 640.0f;
constexpr float kSeparatismHeight = 480.0f;
constexpr float kSeparatismMargin = 12.0f;
constexpr float kSeparatismHeaderHeight = 40.0f;
constexpr float kSeparatismRowHeight = 36.0f;
constexpr float kSeparatismSwatch = 20.0f;
constexpr float kSeparatismNameWidth = 150.0f;
constexpr float kSeparatismCultureWidth = 100.0f;
constexpr float kSeparatismButtonWidth = 80.0f;
constexpr float kSeparatismCostWidth = 48.0f;
constexpr VantoEngine::Color kSeparatismRowColour = kItemListRowColour;
constexpr VantoEngine::Color kSeparatismProgressColour = kSliderFillColour;
constexpr VantoEngine::Color kSeparatismForeignColour = kHintMarkerColour;
constexpr VantoEngine::Rect SeparatismRect()
{
    return {(kReferenceWidth - kSeparatismWidth) / 2.0f, (kReferenceHeight - kSeparatismHeight) / 2.0f,
            kSeparatismWidth, kSeparatismHeight};
}

// The province tables' window, centred: the title and the two tabs over the eight column headers and the
// scrolling rows; the HUD's button that opens it, below the module button.
constexpr float kProvinceTablesWidth = 960.0f;
constexpr float kProvinceTablesHeight = 560.0f;
constexpr float kProvinceTablesMargin = 12.0f;
constexpr float kProvinceTablesTitleHeight = 32.0f;
constexpr float kProvinceTablesHeaderHeight = 28.0f;
constexpr float kProvinceTablesRowHeight = 26.0f;
constexpr float kProvinceTablesTabWidth = 96.0f;
// The columns' widths, in the headers' order: name, owner, economy, population, stability, level, weight,
// region.
constexpr float kProvinceTablesColumns[] = {200.0f, 160.0f, 90.0f, 90.0f, 100.0f, 70.0f, 80.0f, 146.0f};
constexpr VantoEngine::Color kProvinceTablesRowColour = kItemListRowColour;
constexpr VantoEngine::Color kProvinceTablesPlayerRowColour = kPlayerListRowColour;
constexpr VantoEngine::Rect ProvinceTablesRect()
{
    return {(kReferenceWidth - kProvinceTablesWidth) / 2.0f, (kReferenceHeight - kProvinceTablesHeight) / 2.0f,
            kProvinceTablesWidth, kProvinceTablesHeight};
}
constexpr float kListButtonSize = 40.0f;
constexpr float kListButtonGap = 8.0f;
// Button `index` of the list buttons' row, right to left below the separatism button.
inline VantoEngine::Rect ListButtonRect(int index)
{
    return {SeparatismButtonRect().get_x() - static_cast<float>(index) * (kListButtonSize + kListButtonGap),
            SeparatismButtonRect().get_y() - kListButtonGap - kListButtonSize, kListButtonSize, kListButtonSize};
}
} // namespace Game::Authoring::Theme
