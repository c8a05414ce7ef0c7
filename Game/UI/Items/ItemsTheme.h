#pragma once

// The layout of the item screens: the item list window, the entry card, the request and dependents windows and
// the item tree. The palette, sizes and fonts, and the numbers more than one family uses, are Theme.h's. The
// family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The item list window: a header of sort buttons over the rows, each row a name column, three number
// columns and the open button; the rows are clipped to the list's area.
constexpr float kItemListHeaderHeight = 28.0f;
constexpr float kItemListRowHeight = 28.0f;
constexpr float kItemListNameWidth = 220.0f;
constexpr float kItemListNumberWidth = 64.0f;
constexpr float kItemListOpenWidth = 28.0f;
constexpr float kItemListMargin = 12.0f;
// The item entry card: its background by display state (open for not started and running, done,
// reverted also for locked), its rows one under another, and the item request and dependents windows around the centre.
constexpr VantoEngine::Color kItemOpenColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kItemDoneColour{0.20f, 0.46f, 0.24f, 1.0f};
constexpr VantoEngine::Color kItemRevertedColour{0.46f, 0.22f, 0.18f, 1.0f};
constexpr float kItemCardWidth = 240.0f;
constexpr float kItemCardRowHeight = 20.0f;
// Seven rows within its margins: name, status, the two costs, duration, relations and an action row.
constexpr float kItemCardHeight = 7.0f * kItemCardRowHeight + 12.0f;
constexpr float kItemCardButtonWidth = 72.0f;
// The revoke marker (bottom right, the main button left of it) and the designer's marker (top right).
constexpr float kItemCardMarkerSize = 12.0f;
constexpr float kItemCardMarkerInset = 4.0f;
constexpr VantoEngine::Color kItemMarkedColour{0.85f, 0.72f, 0.35f, 1.0f};
constexpr float kItemRequestWidth = 420.0f;
constexpr float kItemRequestHeight = 472.0f;
constexpr float kItemRequestActionRows = 3.0f;
constexpr VantoEngine::Rect ItemRequestRect()
{
    return {(kReferenceWidth - kItemRequestWidth) / 2.0f, (kReferenceHeight - kItemRequestHeight) / 2.0f,
            kItemRequestWidth, kItemRequestHeight};
}
constexpr float kItemDependentsWidth = 320.0f;
constexpr float kItemDependentsHeight = 240.0f;
constexpr VantoEngine::Rect ItemDependentsRect()
{
    return {(kReferenceWidth - kItemDependentsWidth) / 2.0f, (kReferenceHeight - kItemDependentsHeight) / 2.0f,
            kItemDependentsWidth, kItemDependentsHeight};
}

// The item tree window: over most of the screen between the HUD's top bar (category tabs, time bar) and
// its map-mode strip, clear of both by its margin, its tab row along the top, the tree's scrolling view
// under it and the job slot bar along the bottom. Nodes stand one indent right of their parent, their
// siblings one spacing apart; connectors are thin bars in their own colour. A node's three sprite
// colours by state (open, done, other), tinted grey while it cannot be started.
constexpr float kItemTreeMargin = 32.0f;
constexpr float kItemTreeBarGap = 8.0f;
constexpr VantoEngine::Rect ItemTreeRect()
{
    const float top = kCategoryMargin + kCategoryTabHeight + kItemTreeBarGap;
    const float bottom = kMapModeMargin + kMapModeButtonSize + kItemTreeBarGap;
    return {kItemTreeMargin, bottom, kReferenceWidth - 2.0f * kItemTreeMargin, kReferenceHeight - top - bottom};
}
constexpr float kItemTreeTabWidth = 160.0f;
constexpr float kItemTreeTabHeight = 32.0f;
constexpr float kItemTreeSlotWidth = 200.0f;
constexpr float kItemTreeSlotHeight = 40.0f;
constexpr float kItemTreeSlotMinWidth = 140.0f;
constexpr float kItemTreeScrollbarHeight = 12.0f;
constexpr float kItemTreeListWidth = 200.0f;
constexpr float kItemTreeListRowHeight = 26.0f;
constexpr float kItemTreeNodeWidth = 140.0f;
constexpr float kItemTreeNodeHeight = 36.0f;
constexpr float kItemTreeIndent = 200.0f;
constexpr float kItemTreeSpacing = 60.0f;
constexpr float kItemTreePagePadding = 24.0f;
constexpr float kItemTreeConnectorThickness = 4.0f;
constexpr VantoEngine::Color kItemTreeConnectorColour{0.85f, 0.72f, 0.35f, 1.0f};
constexpr VantoEngine::Color kItemTreeOpenColour{0.30f, 0.45f, 0.70f, 1.0f};
constexpr VantoEngine::Color kItemTreeDoneColour{0.25f, 0.60f, 0.30f, 1.0f};
constexpr VantoEngine::Color kItemTreeOtherColour{0.45f, 0.45f, 0.45f, 1.0f};
constexpr VantoEngine::Color kItemTreeDisabledTint{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VantoEngine::Color kItemTreeSlotColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kItemTreeSlotFillColour{0.30f, 0.70f, 0.35f, 1.0f};
// Over the list: the filter dropdown, then a row of tag filter toggles, each lit while on.
// The share of an item card's line its caption takes, the figure the rest.
constexpr float kItemCardCaptionShare = 0.55f;
constexpr float kItemTreeFilterHeight = 28.0f;
// Between the filter field, the filter toggles and the rows: each stays clear of the next at every scale.
constexpr float kItemTreeFilterGap = 6.0f;
constexpr float kItemTreeFilterToggleWidth = 96.0f;
constexpr VantoEngine::Color kItemTreeFilterOnColour{0.85f, 0.72f, 0.35f, 1.0f};
// The item cost dialog: its figures in a column of lines left, its description and effects right.
constexpr float kItemCostWidth = 520.0f;
constexpr float kItemCostHeight = 380.0f;
constexpr float kItemCostLineHeight = 24.0f;
// The kit item tree screen: a panel's header, a row's base and effect lines, the width of each of a
// row's three figures, and the room a panel leaves right of its rows for their indent.
constexpr float kItemTreePanelHeaderHeight = 50.0f;
constexpr float kItemTreePanelRowHeight = 56.0f;
constexpr float kItemTreePanelEffectHeight = 22.0f;
constexpr float kItemTreePanelValueWidth = 56.0f;
constexpr float kItemTreePanelIndentRoom = 60.0f;
// The item tree browser: its tabs, a tree's title line, a row, the face's child-rows toggle, and the rows'
// state colours.
constexpr float kItemBrowserTabWidth = 140.0f;
constexpr float kItemBrowserTitleHeight = 32.0f;
constexpr float kItemBrowserRowHeight = 36.0f;
constexpr float kItemBrowserRowGap = 4.0f;
constexpr float kItemBrowserToggleSize = 24.0f;
// The first page's category overview: one title per category, this far apart.
constexpr float kItemCategorySpacing = 260.0f;
constexpr VantoEngine::Color kItemBrowserOpenColour{0.30f, 0.45f, 0.70f, 1.0f};
constexpr VantoEngine::Color kItemBrowserDoneColour{0.25f, 0.60f, 0.30f, 1.0f};
constexpr VantoEngine::Color kItemBrowserRevertedColour{0.62f, 0.28f, 0.22f, 1.0f};
} // namespace Game::Authoring::Theme
