// The peace window with its three tabs, their totals and the term row template, and the province pick
// window beside the map, in the main canvas.

#include <string>
#include <tuple>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Peace/PeaceBuilder.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"
#include "Game/UI/Peace/PeaceTermItem.h"
#include "Game/UI/Peace/PeaceTheme.h"
#include "Game/UI/Peace/PeaceTotals.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// A figure's label under a parent of its own, which the figure's widget shows only for a non-zero value.
VantoEngine::UI::Text* FigureLabel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, rect);
    return InertLabel("Value", holder->get_transform(), {0.0f, 0.0f, rect.get_width(), rect.get_height()});
}

// The four running figures in one column: a captioned row each.
PeaceTotals* Totals(VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::GameObject* object = RectObject("Totals", parent);
    Place(object, rect);
    auto* totals = object->AddComponent<PeaceTotals>();
    const float line = Theme::kPeaceLine;
    const float width = rect.get_width();
    float y = rect.get_height() - line;
    for (auto [name, key, field] : {std::tuple{"OwnAmount", Keys::kPeaceTotalsAmountKey, &totals->ownAmountLabel},
                                    std::tuple{"EnemyAmount", Keys::kPeaceTotalsAmountKey, &totals->enemyAmountLabel},
                                    std::tuple{"OwnPoints", Keys::kPeaceTotalsPointsKey, &totals->ownPointsLabel},
                                    std::tuple{"EnemyPoints", Keys::kPeaceTotalsPointsKey, &totals->enemyPointsLabel}})
    {
        VantoEngine::GameObject* row = RectObject(name, object->get_transform());
        Place(row, {0.0f, y, width, line});
        KeyedCaption(row->get_transform(), {0.0f, 0.0f, width / 2.0f, line}, key);
        *field = InertLabel("Value", row->get_transform(), {width / 2.0f, 0.0f, width / 2.0f, line});
        y -= line;
    }
    return totals;
}

// The template of a term row: the row's button (its click toggles the term), the check box showing the
// choice, the name over the description, the cost and the four figures.
PeaceTermItem* TermRowTemplate(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kPeaceTermRowHeight;
    const float line = Theme::kPeaceLine - 4.0f;
    VantoEngine::UI::Button* button =
        PushButton("TermRow", parent, {0.0f, 0.0f, width, height}, Theme::kItemListRowColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::GameObject* object = button->get_gameObject();
    VantoEngine::Transform* inside = object->get_transform();
    auto* item = object->AddComponent<PeaceTermItem>();
    // Its province terms start a pick only while the map runs none.
    object->AddComponent<GameButton>();
    Bind(button, item, "OnClicked");
    item->toggle = KitCheckBox("Chosen", inside, {8.0f, (height - 20.0f) / 2.0f, 20.0f, 20.0f}, sprite);
    // The row takes the click, not the check box.
    item->toggle->GetComponent<VantoEngine::UI::Image>()->set_raycastTarget(false);
    item->toggle->GetComponent<VantoEngine::UI::Toggle>()->set_interactable(false);
    const float figures = 4.0f * Theme::kPeaceFigureWidth;
    const float text = width - 44.0f - figures - 120.0f;
    item->nameLabel = InertLabel("Name", inside, {36.0f, height - 4.0f - line, text, line});
    item->descriptionLabel = InertLabel("Description", inside, {36.0f, 4.0f, text + 120.0f, line});
    item->costLabel = InertLabel("Cost", inside, {36.0f + text, height - 4.0f - line, 120.0f, line});
    float x = width - figures - 4.0f;
    for (VantoEngine::UI::Text** field :
         {&item->ownAmountLabel, &item->enemyAmountLabel, &item->ownPointsLabel, &item->enemyPointsLabel})
    {
        *field = FigureLabel("Figure", inside, {x, (height - line) / 2.0f, Theme::kPeaceFigureWidth, line});
        x += Theme::kPeaceFigureWidth;
    }
    object->SetActive(false);
    return item;
}

// A tab's button in the tab row and its content below, shown while the tab is selected, with its totals
// on the right.
template <class Tab>
Tab* MakeTab(const char* name, const char* key, int32_t page, VantoEngine::Transform* tabRow, float x,
             VantoEngine::Transform* panel, VantoEngine::Rect content, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button =
        PushButton(name, tabRow, {x, 0.0f, Theme::kPeaceTabWidth, Theme::kPeaceLine}, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    ButtonCaption(button, key);
    auto* tab = button->get_gameObject()->AddComponent<Tab>();
    tab->offerKind = page;
    // The selection shows as a strip along the tab's foot (green when selected, white otherwise), so the
    // caption keeps the button's colour behind it.
    VantoEngine::UI::Image* strip =
        Panel("Highlight", button->get_transform(), {0.0f, 0.0f, Theme::kPeaceTabWidth, Theme::kPeaceTabStripHeight},
              Theme::kTextColour, sprite);
    strip->set_raycastTarget(false);
    tab->highlight = strip;
    Bind(button, tab, "OnClicked");
    VantoEngine::GameObject* area = RectObject((std::string(name) + "Content").c_str(), panel);
    Place(area, content);
    tab->selectedLook = area;
    const float totalsWidth = Theme::kPeaceTotalsWidth;
    tab->totals =
        Totals(area->get_transform(), {content.get_width() - totalsWidth, 0.0f, totalsWidth, content.get_height()});
    return tab;
}

void BuildPickWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<ProvincePickWindow>("ProvincePickWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    const VantoEngine::Rect area = Theme::PeacePickRect();
    // At the screen's right side, leaving the map free for the picks and the left to the province list.
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite, {Keep::End, Keep::Centre})
            ->get_transform();
    const float width = area.get_width();
    const float height = area.get_height();
    const float line = Theme::kPeaceLine;
    window->worthLabel = InertLabel("Worth", panel, {12.0f, height - 12.0f - line, width - 24.0f, line});
    VantoEngine::GameObject* list = RectObject("List", panel);
    Place(list, {12.0f, 64.0f, width - 24.0f, height - 84.0f - line});
    window->listObject = list;
    window->namesLabel = InertLabel("Names", list->get_transform(), {0.0f, 0.0f, width - 24.0f, height - 84.0f - line});
    const float buttonWidth = (width - 36.0f) / 2.0f;
    CaptionedButton("Done", Keys::kPeacePickDoneKey, panel, {12.0f, 12.0f, buttonWidth, Theme::kNoticeButtonHeight},
                    window, "OnDoneClicked", sprite);
    CaptionedButton("Discard", Keys::kPeacePickDiscardKey, panel,
                    {24.0f + buttonWidth, 12.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "OnDiscardClicked",
                    sprite);
    root->SetActive(false);
    window->root = root;
}
} // namespace

void PeaceBuilder::BuildPeaceWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<PeaceWindow>("PeaceWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    // A backdrop of its own over the whole screen: the war window the talks open from (drawn over the
    // shared backdrop) neither shows round the panel undimmed nor takes a tap meanwhile.
    Stretch(Panel("Backdrop", root->get_transform(), {0.0f, 0.0f, 0.0f, 0.0f}, Theme::kBackdropColour, sprite)
                ->get_gameObject());
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::PeaceWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kPeaceWindowWidth;
    const float height = Theme::kPeaceWindowHeight;
    const float line = Theme::kPeaceLine;
    window->titleLabel = InertLabel("Title", panel, {16.0f, height - 12.0f - line, width - 32.0f, line});
    window->subtitleLabel = InertLabel("Subtitle", panel, {16.0f, height - 12.0f - 2.0f * line, width - 32.0f, line});

    // Both nations at the edges, the balance and the cost between them.
    const float nationY = height - 24.0f - 3.0f * line;
    // A name runs from beside its flag to a gap before the bar (the owner's) or after the balance label
    // that ends the bar (the opponent's).
    const float side = (width - Theme::kPeaceBarWidth) / 2.0f - 32.0f - Theme::kWarFlagWidth;
    window->ownerFlagImage =
        Panel("OwnerFlag", panel, {16.0f, nationY + 2.0f, Theme::kWarFlagWidth, Theme::kWarFlagHeight},
              Theme::kTextColour, sprite);
    window->ownerNameLabel = InertLabel("OwnerName", panel, {24.0f + Theme::kWarFlagWidth, nationY, side, line});
    window->ownerValueLabel =
        InertLabel("OwnerValue", panel, {24.0f + Theme::kWarFlagWidth, nationY - line, side, line});
    const float right = width - 16.0f - Theme::kWarFlagWidth;
    window->opponentFlagImage =
        Panel("OpponentFlag", panel, {right, nationY + 2.0f, Theme::kWarFlagWidth, Theme::kWarFlagHeight},
              Theme::kTextColour, sprite);
    window->opponentNameLabel = InertLabel("OpponentName", panel, {right - 8.0f - side, nationY, side, line});
    window->opponentValueLabel = InertLabel("OpponentValue", panel, {right - 8.0f - side, nationY - line, side, line});
    const float middle = (width - Theme::kPeaceBarWidth) / 2.0f;
    VantoEngine::UI::Image* fill = nullptr;
    const float barWidth = Theme::kPeaceBarWidth - Theme::kWarBalanceLabelWidth;
    window->balanceBar =
        Bar(panel, {middle, nationY + 6.0f, barWidth, Theme::kWarBalanceBarHeight}, sprite, &fill, true);
    window->balanceGraphic = fill;
    window->balanceLowColour = Theme::kPeaceBalanceLowColour;
    window->balanceHighColour = Theme::kPeaceBalanceHighColour;
    window->balanceLabel =
        InertLabel("Balance", panel, {middle + barWidth, nationY, Theme::kWarBalanceLabelWidth, line});
    KeyedCaption(panel, {middle, nationY - line, barWidth / 2.0f, line}, Keys::kPeaceCostKey);
    window->costLabel = InertLabel("Cost", panel, {middle + barWidth / 2.0f, nationY - line, barWidth / 2.0f, line});

    // The tab row and the tabs' content between it and the buttons.
    const float tabsY = nationY - 2.0f * line - 16.0f;
    VantoEngine::GameObject* tabRow = RectObject("Tabs", panel);
    Place(tabRow, {16.0f, tabsY, width - 32.0f, line});
    const VantoEngine::Rect content{16.0f, 64.0f, width - 32.0f, tabsY - 72.0f};
    const float step = Theme::kPeaceTabWidth + 8.0f;
    VantoEngine::Transform* row = tabRow->get_transform();
    window->firstTab = MakeTab<WhitePeaceTab>("WhitePeace", Keys::kPeaceWhiteTabKey, WarSideRecord::kNoTerms, row, 0.0f,
                                              panel, content, sprite);
    const float rowsWidth = content.get_width() - Theme::kPeaceTotalsWidth - 8.0f;
    const float rowStep = Theme::kPeaceTermRowHeight + 4.0f;
    int32_t index = 0;
    for (auto [name, key, page] : {std::tuple{"Demands", Keys::kPeaceDemandsTabKey, WarSideRecord::kOpponentGives},
                                   std::tuple{"Offers", Keys::kPeaceOffersTabKey, WarSideRecord::kSideGives}})
    {
        auto* tab =
            MakeTab<PeaceTermSection>(name, key, page, row, step * static_cast<float>(++index), panel, content, sprite);
        VantoEngine::Transform* area = tab->selectedLook->get_transform();
        tab->termRowParent = Column("Terms", area, {0.0f, 0.0f, rowsWidth, content.get_height()}, {rowsWidth, rowStep});
        tab->termRowTemplate = TermRowTemplate(area, rowsWidth, sprite);
        (page == WarSideRecord::kOpponentGives ? window->secondTab : window->thirdTab) = tab;
    }

    // Confirm on the left, reject on the right, the waiting marker between them.
    const float buttonWidth = Theme::kNoticeButtonWidth;
    const float buttonHeight = Theme::kNoticeButtonHeight;
    window->confirmButton =
        CaptionedButton("Confirm", Keys::kPeaceConfirmKey, panel, {16.0f, 16.0f, buttonWidth, buttonHeight}, window,
                        "OnConfirmClicked", sprite);
    window->confirmTooltip = window->confirmButton->get_gameObject()->AddComponent<TooltipText>();
    window->rejectButton = CaptionedButton("Reject", Keys::kPeaceRejectKey, panel,
                                           {width - 16.0f - buttonWidth, 16.0f, buttonWidth, buttonHeight}, window,
                                           "OnRejectClicked", sprite);
    DarkCaption(window->confirmButton);
    DarkCaption(window->rejectButton);
    VantoEngine::UI::Text* waiting = KeyedCaption(
        panel, {32.0f + buttonWidth, 16.0f, width - 64.0f - 2.0f * buttonWidth, buttonHeight}, Keys::kPeaceWaitingKey);
    waiting->set_color(Theme::kPeaceWaitingColour);
    window->waitingObject = waiting->get_gameObject();

    // Sized to the selected tab's content: what stands above the content keeps to the panel's top and the
    // buttons' row to its foot, so that the window shrinks round a short tab (white peace: two lines).
    const float buttonsTop = 16.0f + buttonHeight;
    for (int32_t i = 0; i < panel->get_childCount(); ++i)
    {
        VantoEngine::GameObject* child = panel->GetChild(i)->get_gameObject();
        VantoEngine::RectTransform* rect = RectOf(child);
        if (rect == nullptr || rect->get_anchorMin() != VantoEngine::Vector2{0.0f, 0.0f} ||
            rect->get_anchorMax() != VantoEngine::Vector2{0.0f, 0.0f})
            continue;
        const VantoEngine::Vector2 at = rect->get_anchoredPosition();
        const VantoEngine::Vector2 size = rect->get_sizeDelta();
        PlaceAnchored(child, {at.x, at.y, size.x, size.y}, {Keep::Start, at.y < buttonsTop ? Keep::Start : Keep::End},
                      {width, height});
    }
    window->panel = RectOf(panel->get_gameObject());
    window->chromeHeight = height - content.get_height();
    window->totalsLine = line;
    window->termRowStep = rowStep;
    window->minContentHeight = Theme::kPeaceMinContentLines * line;
    window->maxContentHeight = content.get_height();
    root->SetActive(false);
    window->root = root;
    BuildPickWindow(canvas, sprite);
}
} // namespace Game::Authoring
