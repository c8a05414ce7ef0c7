// The category items' screens: the army item holds the unit list and the order queue (WarBuilder); the
// provinces item holds the province list of the player's nation (its
// count, a check box that lists them, one button per province gliding the camera to it); the fronts item
// opens the war-effort window, whose war overview holds a card per war the player fights; the budget item
// holds the Budget screen (NationBuilder); the relations item opens the nation directory.

#include "Game/UI/Hud/CategoryContentBuilder.h"

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/UiNavigator.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationDirectoryWindow.h"
#include "Game/UI/Projects/ProjectsBuilder.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
constexpr const char* kProvinceCountKey = "category.provinces.count";
constexpr const char* kProvinceListKey = "category.provinces.list";
constexpr const char* kFrontsTextKey = "category.fronts.text";
constexpr const char* kRelationsTextKey = "category.relations.text";
constexpr float kLine = 28.0f;
constexpr float kGap = 8.0f;
// The province buttons, two to a row.
constexpr int32_t kProvinceColumns = 2;

VantoEngine::UI::Text* LeftCaption(VantoEngine::Transform* parent, VantoEngine::Rect rect, const char* key)
{
    VantoEngine::UI::Text* caption = KeyedCaption(parent, rect, key);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return caption;
}

ProvinceListItem* ProvinceItemTemplate(VantoEngine::Transform* templates, float width, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect whole{0.0f, 0.0f, width, kLine - 4.0f};
    VantoEngine::UI::Button* button = PushButton("Province", templates, whole, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* item = button->get_gameObject()->AddComponent<ProvinceListItem>();
    item->provinceNameText = InertLabel("Name", button->get_transform(), {8.0f, 0.0f, width - 16.0f, kLine - 4.0f});
    Bind(button, item, "OnClick");
    return item;
}

// The count and the check box on the first row; the list below, filled while the box is ticked.
void ProvincesContent(VantoEngine::Transform* content, VantoEngine::Rect area, VantoEngine::Sprite* sprite)
{
    const float row = area.get_yMax() - kLine;
    LeftCaption(content, {area.get_x(), row, 160.0f, kLine}, kProvinceCountKey);
    VantoEngine::UI::Text* count = InertLabel("Count", content, {area.get_x() + 168.0f, row, 48.0f, kLine});
    count->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    const VantoEngine::Rect box{area.get_x() + 232.0f, row + 2.0f, kLine - 4.0f, kLine - 4.0f};
    WidgetKit::KitToggle* toggle = KitCheckBox("List", content, box, sprite);
    LeftCaption(content, {box.get_xMax() + kGap, row, area.get_xMax() - box.get_xMax() - kGap, kLine},
                kProvinceListKey);
    const float cell = (area.get_width() - kGap) / kProvinceColumns;
    VantoEngine::GameObject* list =
        Column("Provinces", content, {area.get_x(), area.get_y(), area.get_width(), row - kGap - area.get_y()},
               {cell, kLine - 4.0f}, 4.0f);
    auto* grid = list->GetComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_constraintCount(kProvinceColumns);
    grid->set_spacing({kGap, 4.0f});
    grid->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    auto* panel = list->AddComponent<ProvinceListPanel>();
    panel->provinceCountText = count;
    panel->expandToggle = toggle->GetComponent<VantoEngine::UI::Toggle>();
    Bind(toggle->onChange, panel, "OnToggleChanged");
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", content));
    panel->provinceItemPrefab = ProvinceItemTemplate(templates->get_transform(), cell, sprite);
    content->get_gameObject()->AddComponent<NavigationEntry>()->id = kNavigateToProvinceList;
}

// A line on what the window holds and the button that opens it.
void FrontsContent(VantoEngine::Transform* content, VantoEngine::Rect area, VantoEngine::Sprite* sprite)
{
    const float row = area.get_yMax() - kLine;
    LeftCaption(content, {area.get_x(), row, area.get_width(), kLine}, kFrontsTextKey);
    VantoEngine::UI::Button* open = CaptionedButton("OpenWarEffort", Keys::kWarEffortTitleKey, content,
                                                    {area.get_x(), row - kGap - Theme::kNoticeButtonHeight,
                                                     2.0f * Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
                                                    nullptr, nullptr, sprite);
    Bind(open, open->get_gameObject()->AddComponent<WarEffortButton>(), "OnClick");
}

// A line on the directory and the button that opens it.
void RelationsContent(VantoEngine::Transform* content, VantoEngine::Rect area, VantoEngine::Sprite* sprite)
{
    const float row = area.get_yMax() - kLine;
    LeftCaption(content, {area.get_x(), row, area.get_width(), kLine}, kRelationsTextKey);
    VantoEngine::UI::Button* open = CaptionedButton("OpenNationDirectory", Keys::kNationDirectoryTitleKey, content,
                                                    {area.get_x(), row - kGap - Theme::kNoticeButtonHeight,
                                                     2.0f * Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
                                                    nullptr, nullptr, sprite);
    Bind(open, open->get_gameObject()->AddComponent<NationDirectoryButton>(), "OnClick");
}

constexpr struct
{
    const char* key;
    void (*build)(VantoEngine::Transform*, VantoEngine::Rect, VantoEngine::Sprite*);
} kContents[] = {
    {"category.nation.item1", NationBuilder::BuildOverviewContent},
    {"category.nation.item2", NationBuilder::BuildEconomyContent},
    {"category.nation.item3", NationBuilder::BuildBudgetContent},
    {"category.nation.item4", WarBuilder::BuildUnitsContent},
    {"category.nation.item5", ProvincesContent},
    {"category.war.item1", FrontsContent},
    {"category.nation.item8", ProjectsBuilder::BuildProgramsContent},
    {"category.diplomacy.item1", RelationsContent},
};
} // namespace

void BuildCategoryContent(VantoEngine::GameObject* content, const std::string& key, VantoEngine::Rect area,
                          VantoEngine::Sprite* sprite)
{
    for (const auto& screen : kContents)
        if (key == screen.key)
            screen.build(content->get_transform(), area, sprite);
}
} // namespace Game::Authoring
