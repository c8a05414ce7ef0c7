/*
 * Builds item widgets as live object trees and wires them up. Each public builder creates the
 * objects, adds the widget's component, stores the child images and texts in its fields and, where
 * the widget can be tapped, binds the click last, once the component exists. The entry card draws
 * on the helpers above it: CardRow for its text lines, and two template makers whose inactive
 * objects the card keeps as prefabs. Positions are worked out by hand from the given rectangle, so
 * a changed margin has to be carried through every sum that uses it.
 */
#include "Game/UI/Items/ItemWidgetBuilders.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Items/ItemActionRow.h"
#include "Game/UI/Items/ItemEntryCard.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Items/ItemRelationIcon.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// A row of the card: a holder (what the card shows and hides) with its text, not a tap target.
VantoEngine::UI::Text* CardRow(const char* name, VantoEngine::Transform* parent, float width,
                               const char* captionKey = nullptr)
{
    // The returned text sits directly under this holder. BuildItemEntryCard relies on that when it
    // climbs from the description's text to its parent to get the object to show or hide.
    VantoEngine::GameObject* row = RectObject(name, parent);
    const float height = Theme::kItemCardRowHeight;
    Place(row, {0.0f, 0.0f, width, height});
    // A figure says what it counts: its caption on the left, the figure on the right of the same line.
    const float captionWidth = captionKey != nullptr ? width * Theme::kItemCardCaptionShare : 0.0f;
    // With no key the caption width is 0, so the text below starts at 0 and takes the whole row.
    // With a share of 0.4 and a width of 200, the caption would take 80 and the figure the other
    // 120, starting at 80.
    if (captionKey != nullptr)
    {
        VantoEngine::UI::Text* caption =
            KeyedCaption(row->get_transform(), {0.0f, 0.0f, captionWidth, height}, captionKey);
        caption->get_gameObject()->set_name(scriptrt::StringNew("Caption"));
        caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    }
    VantoEngine::UI::Text* text =
        Label("Text", row->get_transform(), {captionWidth, 0.0f, width - captionWidth, height}, "");
    text->set_color(Theme::kTextColour);
    text->set_raycastTarget(false);
    // Only a captioned figure goes to the right edge; a row without a caption keeps the alignment
    // that Label gave it.
    if (captionKey != nullptr)
        text->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return text;
}
// An action row template (inactive): icon, name and value on one line.
ItemActionRow* ActionRowTemplate(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject("ActionRow", parent);
    const float size = Theme::kItemCardRowHeight;
    Place(holder, {0.0f, 0.0f, width, size});
    // Switched off before the component is added, so the component never sits on an active
    // template.
    holder->SetActive(false);
    auto* row = holder->AddComponent<ItemActionRow>();
    row->iconImage = Panel("Icon", holder->get_transform(), {0.0f, 0.0f, size, size}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    row->iconImage->set_raycastTarget(false);
    // Shown once a row has a picture to put in it.
    row->iconImage->set_enabled(false);
    // The icon takes a square at the left and the two labels share the rest equally. For a width
    // of 220 and a size of 20, each label is 100 wide, the name starting at 20 and the value at
    // 120.
    const float half = (width - size) / 2.0f;
    row->nameLabel = Label("Name", holder->get_transform(), {size, 0.0f, half, size}, "");
    row->valueLabel = Label("Value", holder->get_transform(), {size + half, 0.0f, half, size}, "");
    for (VantoEngine::UI::Text* text : {row->nameLabel, row->valueLabel})
    {
        text->set_color(Theme::kTextColour);
        text->set_raycastTarget(false);
    }
    return row;
}
// A relation icon template (inactive): the item's picture over a button-coloured square (the tap target,
// which stays when an item has no picture), a mark while it is not completed and the link mark, its tap
// opening the tree on the item.
ItemRelationIcon* RelationIconTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float size = Theme::kItemCardRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("RelationIcon", parent, {0.0f, 0.0f, size, size}, Theme::kButtonColour);
    // This relies on PushButton having put an Image on the button's own object; the result is used
    // without a null check.
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    button->get_gameObject()->SetActive(false);
    auto* relation = button->get_gameObject()->AddComponent<ItemRelationIcon>();
    // The picture is a child laid over the button's own image, so hiding it leaves the coloured
    // square in place.
    relation->iconImage =
        Panel("Picture", button->get_transform(), {0.0f, 0.0f, size, size}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    relation->iconImage->set_raycastTarget(false);
    // Each mark is a third of the side, so the two cannot overlap: with a size of 30, the link
    // mark covers 0 to 10 across and the other 20 to 30.
    const float mark = size / 3.0f;
    relation->notCompletedMark =
        Panel("NotCompleted", button->get_transform(), {size - mark, 0.0f, mark, mark}, Theme::kCostShortColour, sprite)
            ->get_gameObject();
    relation->linkMark =
        Panel("Link", button->get_transform(), {0.0f, 0.0f, mark, mark}, Theme::kHintMarkerColour, sprite)
            ->get_gameObject();
    // The fields hold the marks' objects, so their images are fetched again here. With the picture
    // and both marks out of the raycast, the button's own image is what takes the tap.
    for (VantoEngine::GameObject* marker : {relation->notCompletedMark, relation->linkMark})
        marker->GetComponent<VantoEngine::UI::Image>()->set_raycastTarget(false);
    // The handler is given by name, so renaming ItemRelationIcon's click means changing this
    // string as well. The same holds for the other Bind calls.
    Bind(button, relation, "OnClick");
    return relation;
}
} // namespace

ItemEntryCard* BuildItemEntryCard(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = PushButton("ItemEntryCard", parent, rect, Theme::kItemOpenColour);
    // The background shows the display state as it is: no tint over it.
    button->set_transition(VantoEngine::UI::TransitionKind::None);
    auto* card = button->get_gameObject()->AddComponent<ItemEntryCard>();
    card->background = button->GetComponent<VantoEngine::UI::Image>();
    card->background->set_sprite(sprite);
    // The button already starts in the open colour; the card gets all three colours so that it can
    // change the background when the state changes.
    card->colourOpen = Theme::kItemOpenColour;
    card->colourDone = Theme::kItemDoneColour;
    card->colourReverted = Theme::kItemRevertedColour;
    // The icon is a square two rows high, kept 4 from the edges. With rows of 20 in a card 100
    // high, it is 40 wide and its y is 100 - 40 - 4 = 56.
    const float icon = Theme::kItemCardRowHeight * 2.0f;
    card->icon = Panel("Icon", button->get_transform(), {4.0f, rect.get_height() - icon - 4.0f, icon, icon},
                       {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    card->icon->set_raycastTarget(false);
    VantoEngine::GameObject* rows = RectObject("Rows", button->get_transform());
    // The 12 is three gaps of 4: before the icon, between icon and rows, and after the rows. In a
    // card 300 wide with an icon of 40, the rows start at 48, are 248 wide and end at 296.
    const float width = rect.get_width() - icon - 12.0f;
    Place(rows, {icon + 8.0f, 4.0f, width, rect.get_height() - 8.0f});
    card->indentLayout = StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(rows);
    // Each row shows and hides itself; the card lays out only those shown.
    card->nameText = CardRow("Name", rows->get_transform(), width);
    card->descriptionText = CardRow("Description", rows->get_transform(), width);
    // The description is toggled through its whole holder, not just its text, so that the stack
    // closes up when it is hidden.
    card->descriptionObject = card->descriptionText->get_transform()->get_parent()->get_gameObject();
    card->statusText = CardRow("Status", rows->get_transform(), width, "item.card.status");
    // This field and the row fields after it hold the figure's text, not the holder; the caption
    // is a separate object under the same holder.
    card->moneyRow = CardRow("Money", rows->get_transform(), width, "item.card.money");
    card->actionPointRow = CardRow("ActionPoints", rows->get_transform(), width, "item.card.points");
    card->effectRowA = CardRow("EffectA", rows->get_transform(), width, "item.card.moneyMonthly");
    card->effectRowB = CardRow("EffectB", rows->get_transform(), width, "item.card.pointsMonthly");
    card->poolRow = CardRow("Pool", rows->get_transform(), width, "item.card.pool");
    card->durationRow = CardRow("Duration", rows->get_transform(), width, "item.card.days");
    card->stagePointsRow = CardRow("StagePoints", rows->get_transform(), width, "item.card.stagePoints");
    // Created after the text rows under the same parent, so the relation icons come below the
    // stage points in the stack. The icons themselves run side by side in a layout of their own.
    VantoEngine::GameObject* relations = RectObject("Relations", rows->get_transform());
    Place(relations, {0.0f, 0.0f, width, Theme::kItemCardRowHeight});
    StackOfOwnSizes<VantoEngine::UI::HorizontalLayoutGroup>(relations);
    card->relationContainer = relations;
    // The template hangs under the button rather than in the relations holder, which keeps it out
    // of the layout that arranges the copies.
    card->relationIconPrefab = RelationIconTemplate(button->get_transform(), sprite);
    // Action rows go into the same stack as the fixed rows, which is why their template below is
    // made with the stack's width.
    card->actionParent = rows->get_transform();
    card->actionRowPrefab = ActionRowTemplate(button->get_transform(), width, sprite);
    const float marker = Theme::kItemCardMarkerSize;
    const float inset = Theme::kItemCardMarkerInset;
    // Both markers share one x and sit at opposite ends in y. In a card of 300 by 100 with a
    // marker of 16 and an inset of 4, x is 280 for both, and y is 4 for this one and 80 for the
    // other.
    card->revokeMarker =
        Panel("RevokeMarker", button->get_transform(), {rect.get_width() - inset - marker, inset, marker, marker},
              Theme::kHintMarkerColour, sprite)
            ->get_gameObject();
    card->revokeMarker->SetActive(false);
    card->definitionMarker =
        Panel("DefinitionMarker", button->get_transform(),
              {rect.get_width() - inset - marker, rect.get_height() - inset - marker, marker, marker},
              Theme::kItemMarkedColour, sprite)
            ->get_gameObject();
    card->definitionMarker->SetActive(false);
    Bind(button, card, "OnClick");
    // The main button runs the same start or revoke; its caption says which.
    const float row = Theme::kItemCardRowHeight;
    // The button ends one inset short of the revoke marker. With the same numbers and a button 80
    // wide, x is 300 - 8 - 16 - 80 = 196, so it ends at 276 and the marker begins at 280.
    card->mainButton = PushButton("Main", button->get_transform(),
                                  {rect.get_width() - 2.0f * inset - marker - Theme::kItemCardButtonWidth, inset,
                                   Theme::kItemCardButtonWidth, row},
                                  {1.0f, 1.0f, 1.0f, 1.0f});
    card->mainButton->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // As with the background, no transition tint is mixed in, so the colour set on the image is
    // the one seen.
    card->mainButton->set_transition(VantoEngine::UI::TransitionKind::None);
    card->mainButtonCaption =
        InertLabel("Caption", card->mainButton->get_transform(), {0.0f, 0.0f, Theme::kItemCardButtonWidth, row});
    card->mainButtonCaption->set_color(Theme::kRunCaptionColour);
    card->mainButtonCaption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    card->enabledColour = Theme::kUsableColour;
    card->disabledColour = Theme::kUnusableColour;
    // Both buttons name the same method on the same card, so a change to the card's click changes
    // both.
    Bind(card->mainButton, card, "OnClick");
    return card;
}

// Builds the chip's look and click only. Its entry and owner window are not set here, so they have
// to be given to the chip afterwards.
ItemFocusButton* BuildItemChip(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = PushButton("EntryChip", parent, rect, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* chip = button->get_gameObject()->AddComponent<ItemFocusButton>();
    // A margin of 4 runs all round. For a chip of 160 by 40, the icon is 32, and the name starts
    // at 40 and is 116 wide, ending at 156.
    const float icon = rect.get_height() - 8.0f;
    chip->iconImage =
        Panel("Icon", button->get_transform(), {4.0f, 4.0f, icon, icon}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    chip->nameText =
        Label("Name", button->get_transform(), {icon + 8.0f, 4.0f, rect.get_width() - icon - 12.0f, icon}, "");
    chip->nameText->set_color(Theme::kTextColour);
    Bind(button, chip, "OnClick");
    return chip;
}

ActionMessageItem* BuildActionRow(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                  VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, rect);
    holder->SetActive(false);
    auto* row = holder->AddComponent<ActionMessageItem>();
    const float size = rect.get_height();
    // The icon and the flag each take a square at one end, and the two texts share what is left.
    // For a row of 300 by 30, the title covers 30 to 150, the detail 150 to 270 and the flag 270
    // to 300.
    const float half = (rect.get_width() - 2.0f * size) / 2.0f;
    row->icon = Panel("Icon", holder->get_transform(), {0.0f, 0.0f, size, size}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    row->titleText = Label("Title", holder->get_transform(), {size, 0.0f, half, size}, "");
    row->detailText = Label("Detail", holder->get_transform(), {size + half, 0.0f, half, size}, "");
    row->titleText->set_color(Theme::kTextColour);
    row->detailText->set_color(Theme::kTextColour);
    row->flagImage = Panel("Flag", holder->get_transform(), {rect.get_width() - size, 0.0f, size, size},
                           {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The flag's holder is the image's own object, so switching it off hides the picture with it.
    row->flagObject = row->flagImage->get_gameObject();
    // An empty holder over the same square as the icon, hidden to begin with.
    row->marker = RectObject("Marker", holder->get_transform());
    Place(row->marker, {0.0f, 0.0f, size, size});
    row->marker->SetActive(false);
    row->tooltipEnabled = true;
    return row;
}
} // namespace Game::Authoring
