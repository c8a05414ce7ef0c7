/*
 * Builds the save and load window with its two row templates, the saving notice and the in-game
 * menu as trees of UI objects, and stores the parts their components need in those components'
 * fields. Rectangles are x, y, width and height measured from the parent's lower left corner, so a
 * larger y is higher up. Buttons reach their component through a method name given as text. The
 * save window and the notice are finished with their root inactive and the row templates are
 * inactive too, so building them puts nothing on screen. Each row template is built after the
 * list, whose inner width it takes.
 */
#include "Game/UI/SaveLoad/SaveLoadBuilder.h"

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/SaveLoad/CloudSaveLoadWindow.h"
#include "Game/UI/SaveLoad/CloudSaveRow.h"
#include "Game/UI/SaveLoad/GameMenuWindow.h"
#include "Game/UI/SaveLoad/SaveLoadTheme.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "Game/UI/SaveLoad/SavingNoticeWindow.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/ContentSizeFitter.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
namespace SaveLoadTheme = Theme;

// Makes a button with fixed caption text and binds its click to a method of the target. The method
// is plain text that the compiler can't match against the target's type, so renaming a handler
// such as AskDelete means changing the string here as well. Captions that come from a localization
// key go through CaptionedButton instead.
VantoEngine::UI::Button* SaveLoadButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                        VantoEngine::Sprite* sprite, VantoEngine::Object* target, const char* method,
                                        const char* caption)
{
    VantoEngine::UI::Button* button = TextButton(name, parent, rect, SaveLoadTheme::kButtonColour, sprite, caption);
    Bind(button, target, method);
    return button;
}

// For controls the factory creates without a parent. The parent is set first because the rectangle
// is relative to it, and the false argument keeps the control's local values instead of preserving
// its old place in the world.
void PlaceChild(VantoEngine::GameObject* child, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    child->get_transform()->SetParent(parent, false);
    Place(child, rect);
}

// Builds the template row for one save slot. The float named button is a button's width, not a
// control. Columns are laid out from the right edge inwards, so a change to one width moves
// everything to its left.
SaveSlotItem* BuildSlotItem(VantoEngine::Transform* holder, float width, VantoEngine::Sprite* sprite)
{
    const float height = SaveLoadTheme::kSaveLoadItemHeight;
    const float button = SaveLoadTheme::kSaveLoadButtonWidth;
    const float margin = SaveLoadTheme::kSaveLoadMargin / 2.0f;
    VantoEngine::UI::Image* back =
        Panel("SaveSlotItem", holder, {0.0f, 0.0f, width, height}, SaveLoadTheme::kWindowColour, sprite);
    VantoEngine::GameObject* prefab = back->get_gameObject();
    // The pivot is the upper left corner, so the row hangs down and to the right from its
    // position, as the list stacks it.
    RectOf(prefab)->set_pivot({0.0f, 1.0f});
    auto* item = prefab->AddComponent<SaveSlotItem>();
    VantoEngine::Transform* row = prefab->get_transform();
    // Text, then the upload button (shown where there is a cloud store), the main action and delete.
    const float upload = SaveLoadTheme::kSaveLoadUploadWidth;
    // Two buttons, the upload button and five gaps are taken off the width. With width 600, button
    // 100, upload 80 and margin 10 the text gets 270: text 10 to 280, upload 290 to 370, action
    // 380 to 480, delete 490 to 590, leaving 10 at the right.
    const float textWidth = width - 2.0f * button - upload - 5.0f * margin;
    item->nameLabel = Label("Name", row, {margin, height / 2.0f, textWidth / 2.0f, height / 2.0f}, "");
    item->slotTextLabel =
        Label("SlotText", row, {margin + textWidth / 2.0f, height / 2.0f, textWidth / 2.0f, height / 2.0f}, "");
    item->infoLabel = Label("Info", row, {margin, 0.0f, textWidth, height / 2.0f}, "");
    // This label and the next have rectangles of no size and empty text, so they take no room in
    // the row, but the item's fields still point at real labels.
    item->thirdLabel = Label("Third", row, {margin, 0.0f, 0.0f, 0.0f}, "");
    item->fifthLabel = Label("Fifth", row, {margin, 0.0f, 0.0f, 0.0f}, "");
    for (VantoEngine::UI::Text* text :
         {item->nameLabel, item->slotTextLabel, item->infoLabel, item->thirdLabel, item->fifthLabel})
    {
        text->set_color(SaveLoadTheme::kTextColour);
        // The labels let pointer events through, so a press or drag on the text isn't caught by
        // the text itself.
        text->set_raycastTarget(false);
    }
    // The marker starts 16 left of the text area's right end and is 12 wide, so it stops 4 short
    // of it, and its top edge is 8 below the row's. It lies over the end of the slot text's
    // rectangle, so a long text there can run under it.
    item->packMarker =
        Panel("PackMarker", row, {width - 2.0f * button - upload - 4.0f * margin - 16.0f, height - 20.0f, 12.0f, 12.0f},
              SaveLoadTheme::kToggleOffColour, sprite)
            ->get_gameObject();
    // A child of the marker, inset by 2 on each side (12 - 2 * 2 = 8), so the marker's colour
    // stays visible as a frame and hiding the marker hides the indicator too.
    item->packIndicator = Panel("Indicator", item->packMarker->get_transform(), {2.0f, 2.0f, 8.0f, 8.0f},
                                SaveLoadTheme::kToggleOnColour, sprite)
                              ->get_gameObject();
    const float buttonHeight = height - 2.0f * margin;
    VantoEngine::UI::Button* main =
        SaveLoadButton("Action", row, {width - 2.0f * button - 2.0f * margin, margin, button, buttonHeight}, sprite,
                       item, "OnMainClicked", "");
    // The action button is made with an empty caption, and its label is kept so that the words can
    // be set per slot. The label is found by its child name, so this string must match the name
    // the button helper gives it.
    item->actionLabel =
        main->get_transform()->Find(scriptrt::StringNew("Caption"))->GetComponent<VantoEngine::UI::Text>();
    item->firstButton = main;
    item->secondButton = SaveLoadButton("Delete", row, {width - button - margin, margin, button, buttonHeight}, sprite,
                                        item, "AskDelete", "X");
    item->uploadButton = CaptionedButton("Upload", Keys::kCloudSaveUploadKey, row,
                                         {width - 2.0f * button - upload - 3.0f * margin, margin, upload, buttonHeight},
                                         item, "OnUploadClicked", sprite);
    // The upload button has its own inactive state inside the template, so activating a copied row
    // does not reveal it. It has to be switched on separately.
    item->uploadButton->get_gameObject()->SetActive(false);
    // Done last, when the row is complete. A copy of an inactive template starts inactive as well,
    // so whoever makes one must activate it.
    prefab->SetActive(false);
    return item;
}

// A row of the cloud tab: the entry's name over its date, then download and delete.
CloudSaveRow* BuildCloudRow(VantoEngine::Transform* holder, float width, VantoEngine::Sprite* sprite)
{
    // Height and button width are the same constants as the slot row's, because both kinds of row
    // go into one grid with a single cell size.
    const float height = SaveLoadTheme::kSaveLoadItemHeight;
    const float button = SaveLoadTheme::kSaveLoadButtonWidth;
    const float margin = SaveLoadTheme::kSaveLoadMargin / 2.0f;
    VantoEngine::UI::Image* back =
        Panel("CloudSaveRow", holder, {0.0f, 0.0f, width, height}, SaveLoadTheme::kWindowColour, sprite);
    VantoEngine::GameObject* prefab = back->get_gameObject();
    RectOf(prefab)->set_pivot({0.0f, 1.0f});
    auto* row = prefab->AddComponent<CloudSaveRow>();
    VantoEngine::Transform* place = prefab->get_transform();
    // There is no upload column here, so only four gaps are taken off. With width 600, button 100
    // and margin 10 the text gets 360 and ends at 370, one gap before the download button at 380.
    const float textWidth = width - 2.0f * button - 4.0f * margin;
    row->nameLabel = Label("Name", place, {margin, height / 2.0f, textWidth, height / 2.0f}, "");
    row->dateLabel = Label("Date", place, {margin, 0.0f, textWidth, height / 2.0f}, "");
    for (VantoEngine::UI::Text* text : {row->nameLabel, row->dateLabel})
    {
        text->set_color(SaveLoadTheme::kTextColour);
        text->set_raycastTarget(false);
    }
    const float buttonHeight = height - 2.0f * margin;
    row->downloadButton = CaptionedButton("Download", Keys::kCloudSaveDownloadKey, place,
                                          {width - 2.0f * button - 2.0f * margin, margin, button, buttonHeight}, row,
                                          "OnDownloadClicked", sprite);
    row->deleteButton = SaveLoadButton("Delete", place, {width - button - margin, margin, button, buttonHeight}, sprite,
                                       row, "OnDeleteClicked", "X");
    prefab->SetActive(false);
    return row;
}
} // namespace

// Builds the cloud-capable window but returns it as the base type, so callers that need only the
// plain save window don't depend on the cloud one. The area's position is used only to place the
// panel; everything inside is measured from the panel's own corner.
SaveLoadWindow* SaveLoadBuilder::Build(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = SaveLoadTheme::SaveLoadRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = SaveLoadTheme::kSaveLoadMargin;
    const float rowHeight = SaveLoadTheme::kSaveLoadRowHeight;
    auto* window = WindowRoot<CloudSaveLoadWindow>("SaveLoadWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), area, SaveLoadTheme::kWindowColour, sprite)->get_transform();
    // Only the root sleeps; the window object, which carries the component, is left as it is.
    // Later parts are added beneath this inactive root.
    root->SetActive(false);
    window->root = root;

    // Title and cloud section share equally what the close button and three margins leave. With
    // width 700, margin 20 and row height 40 each gets 300: title 20 to 320, cloud 320 to 620,
    // close button 640 to 680.
    const float titleWidth = (width - 3.0f * margin - rowHeight) / 2.0f;
    window->titleLabel = Label("Title", panel, {margin, height - margin - rowHeight, titleWidth, rowHeight}, "");
    window->titleLabel->set_color(SaveLoadTheme::kTextColour);
    SaveLoadButton("Close", panel, {width - margin - rowHeight, height - margin - rowHeight, rowHeight, rowHeight},
                   sprite, window, "Hide", "X");

    // Despite the name this is the lower edge of the name row. With height 500, margin 20 and row
    // height 40 it is 380: the row spans 380 to 420 and the title row 440 to 480.
    const float rowTop = height - 2.0f * (margin + rowHeight);
    window->saveRow = RectObject("SaveRow", panel);
    Place(window->saveRow, {margin, rowTop, width - 2.0f * margin, rowHeight});
    const VantoEngine::UI::ControlFactoryResources resources = FactoryResources(sprite);
    VantoEngine::GameObject* field = VantoEngine::UI::ControlFactory::CreateInputField(resources);
    field->set_name(scriptrt::StringNew("Name"));
    // The field and the save button, with one margin between them, add up exactly to the row's
    // width of width - 2 * margin.
    const float fieldWidth = width - 3.0f * margin - SaveLoadTheme::kSaveLoadButtonWidth;
    PlaceChild(field, window->saveRow->get_transform(), {0.0f, 0.0f, fieldWidth, rowHeight});
    window->nameField = field->GetComponent<VantoEngine::UI::InputField>();
    BindWithArgument(window->nameField->get_onValueChanged(), window, "OnNameChanged");
    CaptionedButton("Save", "menu.save", window->saveRow->get_transform(),
                    {fieldWidth + margin, 0.0f, SaveLoadTheme::kSaveLoadButtonWidth, rowHeight}, window, "SaveTyped",
                    sprite);

    // The list fills the panel below the name row, its bar at the right; items stack down from its top.
    // Made under the sleeping root, so that nothing lays it out before the scene is written.
    const float listWidth = width - 2.0f * margin;
    // One margin stays free below the list and one above it: with the name row's lower edge at 380
    // and margin 20 the height is 340, so the list spans 20 to 360.
    const float listHeight = rowTop - 2.0f * margin;
    // The scrollbar's width comes off the rows, so the bar stands beside them and never covers
    // their delete buttons.
    const float itemWidth = listWidth - SaveLoadTheme::kSaveLoadScrollbarWidth;
    VantoEngine::GameObject* content =
        VerticalScrollArea("List", "Content", panel, {margin, margin, itemWidth, listHeight});
    auto* grid = content->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // The grid gives its children this size whatever their own rectangle says. Both row builders
    // work out their inner positions from the same width and height, so the three must change
    // together.
    grid->set_cellSize({itemWidth, SaveLoadTheme::kSaveLoadItemHeight});
    grid->set_spacing({0.0f, 4.0f});
    grid->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    grid->set_constraintCount(1);
    VantoEngine::GameObject* bar = VantoEngine::UI::ControlFactory::CreateScrollbar(resources);
    bar->set_name(scriptrt::StringNew("Scrollbar"));
    PlaceChild(bar, panel, {margin + itemWidth, margin, SaveLoadTheme::kSaveLoadScrollbarWidth, listHeight});
    window->scrollbar = bar->GetComponent<VantoEngine::UI::Scrollbar>();
    // Placed upright already: the turn keeps the rectangles (turning them would lay the bar across the window).
    window->scrollbar->ChangeDirection(VantoEngine::UI::ScrollbarDirection::Upward, false);
    // The scroll rectangle is looked up on the content's direct parent; an object put between the
    // two would break this lookup.
    content->get_transform()->get_parent()->GetComponent<VantoEngine::UI::ScrollRect>()->set_verticalBar(
        window->scrollbar);
    window->itemParent = content->get_transform();
    // The template hangs from the window and not from the list's content, so the content's
    // children are rows only.
    window->itemPrefab = BuildSlotItem(window->get_transform(), itemWidth, sprite);

    // The cloud section beside the title: its title and the mark of a store in use. Its slots share the
    // one list.
    VantoEngine::GameObject* cloud = RectObject("Cloud", panel);
    Place(cloud, {margin + titleWidth, height - margin - rowHeight, titleWidth, rowHeight});
    window->cloudTitleText =
        Label("Title", cloud->get_transform(),
              {rowHeight, 0.0f, titleWidth - rowHeight - SaveLoadTheme::kSaveLoadTabWidth, rowHeight}, "");
    window->cloudTitleText->set_color(SaveLoadTheme::kTextColour);
    // A square of half the row height, centred in the space left of the cloud title: for a row of
    // 40 it starts at 10, 10 and is 20 wide. Both marks use it and so cover each other; only one
    // of them is meant to show at a time.
    const VantoEngine::Rect mark{rowHeight / 4.0f, rowHeight / 4.0f, rowHeight / 2.0f, rowHeight / 2.0f};
    window->cloudShownObject =
        Panel("InUse", cloud->get_transform(), mark, SaveLoadTheme::kToggleOnColour, sprite)->get_gameObject();
    window->cloudHiddenObject =
        Panel("NotInUse", cloud->get_transform(), mark, SaveLoadTheme::kToggleOffColour, sprite)->get_gameObject();
    // The tab switch at the section's right, captioned with the other tab's title.
    VantoEngine::UI::Button* tab = SaveLoadButton(
        "Tab", cloud->get_transform(),
        {titleWidth - SaveLoadTheme::kSaveLoadTabWidth, 0.0f, SaveLoadTheme::kSaveLoadTabWidth, rowHeight}, sprite,
        window, "ToggleTab", "");
    window->tabLabel =
        tab->get_transform()->Find(scriptrt::StringNew("Caption"))->GetComponent<VantoEngine::UI::Text>();
    // The same object as itemParent, so slot rows and cloud rows are siblings in one grid. Code
    // that clears or counts the content's children meets both kinds.
    window->cloudListParent = content->get_transform();
    window->cloudRowPrefab = BuildCloudRow(window->get_transform(), itemWidth, sprite);
    return window;
}

// The saving notice, a small bar at the top of the main canvas while a game is written.
void SaveLoadBuilder::BuildSavingNoticeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::SavingNoticeRect();
    auto* window = WindowRoot<SavingNoticeWindow>("SavingNoticeWindow", canvas);
    // Opts this window out of closing on the escape key.
    window->closesOnEscape = false;
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    // At the screen's top middle.
    VantoEngine::UI::Image* panel =
        WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite, {Keep::Centre, Keep::End});
    VantoEngine::UI::Text* text =
        Label("Text", panel->get_transform(), {0.0f, 0.0f, area.get_width(), area.get_height()}, "");
    text->set_color(Theme::kTextColour);
    // The label is made empty, and this component carries both the label and the key its words
    // come from, so no language's text is fixed here.
    auto* localized = text->get_gameObject()->AddComponent<LocalizedText>();
    localized->text = text;
    localized->key = scriptrt::StringNew(Keys::kSavingNoticeKey);
    root->SetActive(false);
    window->root = root;
}

GameMenuWindow* MenuBuilder::BuildGameMenuWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    // Filled in by the call below through its last argument, and not usable before it.
    VantoEngine::Transform* panel = nullptr;
    auto* menu = WindowWithRoot<GameMenuWindow>("GameMenuWindow", parent, Theme::GameMenuRect(), Theme::kWindowColour,
                                                sprite, &panel);
    menu->sortOrder = Theme::kGameMenuSortOrder;
    // The row order is the order on screen, and the loop below also picks out two rows by index,
    // so inserting or moving a row means changing those numbers. More rows than kMenuButtonCount
    // won't compile, while fewer would leave null names for the loop to pass on.
    static constexpr struct
    {
        const char* name;
        const char* method;
        const char* captionKey;
    } kButtons[Theme::kMenuButtonCount] = {{"Resume", "Resume", "menu.resume"},
                                           {"Save", "Save", "menu.save"},
                                           {"Load", "Load", "menu.load"},
                                           {"Options", "OpenOptions", "menu.options"},
                                           {"Leaderboards", "ShowLeaderboards", "menu.leaderboards"},
                                           {"Exit", "ExitToMainMenu", "menu.exit"}};
    // One column that closes up over a button hidden on this platform, in a panel as tall as the shown
    // buttons and kept in the screen's middle as it shrinks.
    const VantoEngine::Rect area = Theme::GameMenuRect();
    Centre(panel->get_gameObject(), area.get_width(), area.get_height());
    auto* column = panel->get_gameObject()->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    column->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    column->set_constraintCount(1);
    column->set_cellSize({Theme::kMenuButtonWidth, Theme::kMenuButtonHeight});
    column->set_spacing({0.0f, Theme::kMenuButtonGap});
    // Padding takes whole numbers, so a fractional gap is cut off here but not in the spacing: 7.5
    // would give 7 around the column and 7.5 between buttons.
    constexpr int gap = static_cast<int>(Theme::kMenuButtonGap);
    column->set_padding(Padding({gap, gap, gap, gap}));
    // Only the height follows the content; the width stays the area's. For n shown buttons it is n
    // * height + (n + 1) * gap: with height 40 and gap 10, six buttons need 310 and five need 260.
    panel->get_gameObject()->AddComponent<VantoEngine::UI::ContentSizeFitter>()->set_verticalFit(
        VantoEngine::UI::FitMode::PreferredSize);
    // One rectangle serves every button, since the grid sets the real positions.
    const VantoEngine::Rect cell{0.0f, 0.0f, Theme::kMenuButtonWidth, Theme::kMenuButtonHeight};
    for (int i = 0; i < Theme::kMenuButtonCount; ++i)
    {
        VantoEngine::UI::Button* button =
            MenuButton(kButtons[i].name, panel, cell, sprite, menu, kButtons[i].method, kButtons[i].captionKey);
        // Index 1 is the Save row and index 4 the Leaderboards row of the table. The menu keeps
        // these two so that it can change them later; the others need no field because their
        // clicks are already bound.
        if (i == 1)
            menu->saveButton = button;
        if (i == 4)
            menu->platformButton = button;
    }
    return menu;
}
} // namespace Game::Authoring
