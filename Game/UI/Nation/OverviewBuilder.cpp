// The category window's Overview screen, two pages under the buttons at the end of its heading: the shown
// nation's figures (civilisations, its state set's level and its three level modules, rank and enemies),
// and its identity (flag, name, primary civilisation and traits); the level panel window the modules'
// buttons open.

#include <iterator>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/PageSwitcher.h"
#include "Game/UI/Hud/NationBadge.h"
#include "Game/UI/Hud/NationTraitList.h"
#include "Game/UI/Nation/CategoryBar.h"
#include "Game/UI/Nation/CivilisationListLabel.h"
#include "Game/UI/Nation/LevelBarsPanels.h"
#include "Game/UI/Nation/LevelPanel.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationCivilisationWidget.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "Game/UI/Nation/NationLevelPanel.h"
#include "Game/UI/Nation/NationOverviewPanel.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/NationWarListLabel.h"
#include "Game/UI/Nation/RankLabel.h"
#include "Packages/WidgetKit/KitHoverSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Text keys, not display text: they go to the caption and button helpers, and kMissingKey goes to
// the tooltip of the sign beside the level buttons.
constexpr const char* kCivilisationsKey = "category.overview.civilisations";
constexpr const char* kTraitsKey = "category.overview.traits";
constexpr const char* kWarsKey = "category.overview.wars";
constexpr const char* kRankKey = "category.overview.rank";
constexpr const char* kLevelKey = "category.overview.level";
constexpr const char* kBudgetKey = "category.overview.budget";
constexpr const char* kCapabilityKey = "category.overview.capability";
constexpr const char* kRatiosKey = "category.overview.ratios";
constexpr const char* kRaiseKey = "level.panel.raise";
constexpr const char* kLowerKey = "level.panel.lower";
constexpr const char* kMissingKey = "level.panel.missing";
constexpr const char* kHighestKey = "level.bars.highest";
constexpr const char* kLowestKey = "level.bars.lowest";
constexpr const char* kLevelPanelTitleKey = "level.panel.title";
// Indexed by the module number 0 to 2, together with kModuleRows. Both the Overview's module rows
// and the level panel's pages use the two arrays, so they must keep the same order and length.
constexpr const char* kModuleKeys[] = {"module.driftA", "module.driftB", "module.driftC"};
constexpr const char* kModuleRows[] = {"FirstModule", "SecondModule", "ThirdModule"};
// The state set's levels 0, 1 and 2: the bar's value and a marker for each.
constexpr float kLevelBarValues[] = {0.0f, 0.5f, 1.0f};

// Every caption has the same width, so values placed at kOverviewCaptionWidth line up in one
// column from row to row.
void Caption(VantoEngine::Transform* parent, float x, float y, const char* key)
{
    VantoEngine::UI::Text* caption =
        KeyedCaption(parent, {x, y, Theme::kOverviewCaptionWidth, Theme::kOverviewLine}, key);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
}

// Makes a left-aligned label one line high and hands it back, so that the caller can store it in
// the field of the component that owns it.
VantoEngine::UI::Text* Number(const char* name, VantoEngine::Transform* parent, float x, float y, float width)
{
    VantoEngine::UI::Text* number = InertLabel(name, parent, {x, y, width, Theme::kOverviewLine});
    number->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return number;
}

// Coordinates grow upwards and y is the row's lower edge. The row takes over the area's left
// offset, so its children are placed from x 0 and must not add the area's x again.
VantoEngine::GameObject* Row(const char* name, VantoEngine::Transform* content, VantoEngine::Rect area, float y)
{
    VantoEngine::GameObject* row = RectObject(name, content);
    Place(row, {area.get_x(), y, area.get_width(), Theme::kOverviewLine});
    return row;
}

void CivilisationsRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y)
{
    VantoEngine::GameObject* row = Row("Civilisations", content, area, y);
    Caption(row->get_transform(), 0.0f, 0.0f, kCivilisationsKey);
    auto* names = row->AddComponent<CivilisationListLabel>();
    // The names take all the width right of the caption. With an area 400 wide and a caption of
    // 120 they get 280.
    names->label = Number("Names", row->get_transform(), Theme::kOverviewCaptionWidth, 0.0f,
                          area.get_width() - Theme::kOverviewCaptionWidth);
}

// The shown nation's flag and name, then the name of its primary civilisation.
void IdentityRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* row = Row("Identity", content, area, y);
    VantoEngine::Transform* at = row->get_transform();
    auto* badge = row->AddComponent<NationBadge>();
    badge->flagImage = Panel("Flag", at, {0.0f, 0.0f, Theme::kOverviewFlagWidth, Theme::kOverviewLine},
                             {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The flag is only a picture here, so it is kept from catching the pointer.
    badge->flagImage->set_raycastTarget(false);
    const float nameX = Theme::kOverviewFlagWidth + 4.0f;
    // The civilisation starts where a caption and one number would end. The nation's name is given
    // exactly the space between the flag and this point, so a change to the flag's width moves the
    // name's left edge but not the civilisation.
    const float civilisationX = Theme::kOverviewCaptionWidth + Theme::kOverviewNumberWidth;
    badge->label = Number("Name", at, nameX, 0.0f, civilisationX - nameX);
    // The civilisation gets an object of its own inside the row, with its own component and label,
    // because the row object already carries the badge.
    VantoEngine::GameObject* civilisation = RectObject("Civilisation", at);
    const float civilisationWidth = area.get_width() - civilisationX;
    Place(civilisation, {civilisationX, 0.0f, civilisationWidth, Theme::kOverviewLine});
    auto* primary = civilisation->AddComponent<NationCivilisationWidget>();
    primary->label = Number("Name", civilisation->get_transform(), 0.0f, 0.0f, civilisationWidth);
}

// The traits, a line each (a long name wraps onto the next), over every line left below the identity row.
void TraitsRow(VantoEngine::Transform* content, VantoEngine::Rect area, float top)
{
    VantoEngine::GameObject* row = RectObject("Traits", content);
    // Here top is the block's upper edge, unlike the y of the one-line rows, which is a lower
    // edge. With the area starting at 10 and top at 210 the block is 200 high and ends at the
    // area's bottom.
    const float height = top - area.get_y();
    Place(row, {area.get_x(), area.get_y(), area.get_width(), height});
    // The caption is lifted to the block's first line, to stand level with the first trait, as the
    // list is aligned to the upper left.
    Caption(row->get_transform(), 0.0f, height - Theme::kOverviewLine, kTraitsKey);
    auto* traits = row->AddComponent<NationTraitList>();
    traits->label =
        InertLabel("Names", row->get_transform(),
                   {Theme::kOverviewCaptionWidth, 0.0f, area.get_width() - Theme::kOverviewCaptionWidth, height});
    traits->label->set_alignment(VantoEngine::TextAnchor::UpperLeft);
}

// The player's ranking position, and the score (the kind-1 module) with the month's income.
void RankRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y)
{
    VantoEngine::GameObject* row = Row("Rank", content, area, y);
    Caption(row->get_transform(), 0.0f, 0.0f, kRankKey);
    // Position and score share what the caption leaves: 400 wide with a caption of 120 gives 140
    // each.
    const float half = (area.get_width() - Theme::kOverviewCaptionWidth) / 2.0f;
    auto* rank = row->AddComponent<RankLabel>();
    rank->formatKey = scriptrt::StringNew(RankLabel::kDefaultFormatKey);
    rank->label = Number("Position", row->get_transform(), Theme::kOverviewCaptionWidth, 0.0f, half);
    // The score has its own holder, so that the rank and the score are two components on two
    // objects, each with its own label.
    VantoEngine::GameObject* scoreHolder = RectObject("Score", row->get_transform());
    Place(scoreHolder, {Theme::kOverviewCaptionWidth + half, 0.0f, half, Theme::kOverviewLine});
    auto* score = scoreHolder->AddComponent<ModuleValueLabel>();
    score->showIncome = true;
    score->label = Number("Value", scoreHolder->get_transform(), 0.0f, 0.0f, half);
}

// The shown nation's enemies, a line per war, over two lines of the overview.
void WarsRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y)
{
    VantoEngine::GameObject* row = RectObject("Wars", content);
    const float height = 2.0f * Theme::kOverviewLine;
    // The caller's y is the lower edge of the first line. The block starts one line further down,
    // so its upper line falls on y and the second hangs below it; the caption is therefore at one
    // line's height inside the block.
    Place(row, {area.get_x(), y - Theme::kOverviewLine, area.get_width(), height});
    KeyedCaption(row->get_transform(), {0.0f, Theme::kOverviewLine, Theme::kOverviewCaptionWidth, Theme::kOverviewLine},
                 kWarsKey)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    auto* wars = row->AddComponent<NationWarListLabel>();
    wars->label =
        InertLabel("Enemies", row->get_transform(),
                   {Theme::kOverviewCaptionWidth, 0.0f, area.get_width() - Theme::kOverviewCaptionWidth, height});
    wars->label->set_alignment(VantoEngine::TextAnchor::UpperLeft);
}

// The level's bar with a marker over it per level, the raise and lower buttons and the sign that shows
// what the next level still lacks; the budget, capability and ratio rows below it.
NationLevelPanel* LevelRows(VantoEngine::Transform* content, VantoEngine::Rect area, float y, float step,
                            VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject("Level", content);
    // One holder covers four rows. It starts three steps below y, so the local height 3 * step is
    // the caller's y again. With a step of 24 and y at 300 the holder starts at 228, and the rows
    // lie at 72, 48, 24 and 0 inside it.
    Place(holder, {area.get_x(), y - 3.0f * step, area.get_width(), 3.0f * step + Theme::kOverviewLine});
    auto* panel = holder->AddComponent<NationLevelPanel>();
    panel->okColour = Theme::kLevelMetColour;
    panel->lackColour = Theme::kLevelShortColour;
    VantoEngine::Transform* at = holder->get_transform();
    float rowY = 3.0f * step;
    Caption(at, 0.0f, rowY, kLevelKey);
    const float barX = Theme::kOverviewCaptionWidth;
    // Centred in the line and then lowered by 4, which leaves room for the markers that stand
    // above the bar.
    const float barY = rowY + (Theme::kOverviewLine - Theme::kOverviewBarHeight) / 2.0f - 4.0f;
    panel->levelBar =
        NamedBar("LevelBar", at, {barX, barY, Theme::kOverviewBarWidth, Theme::kOverviewBarHeight}, sprite);
    const size_t levels = std::size(kLevelBarValues);
    // Values and markers are filled in the same loop, so index i means level i in both. A level
    // added to kLevelBarValues gets its value and its marker from here without another change.
    panel->levelBarValues = scriptrt::NewArray<float>(levels);
    panel->levelMarkers = scriptrt::List<VantoEngine::GameObject*>::New();
    for (size_t i = 0; i < levels; ++i)
    {
        (*panel->levelBarValues)[i] = kLevelBarValues[i];
        // The marker's own size is taken off the bar's width, so that the last one ends flush with
        // the bar. For a bar 100 wide and a marker of 10 they start at 0, 45 and 90 from the bar's
        // left edge.
        const float markerX = barX + kLevelBarValues[i] * (Theme::kOverviewBarWidth - Theme::kOverviewMarkerSize);
        VantoEngine::UI::Image* marker = Panel(
            "Marker", at,
            {markerX, barY + Theme::kOverviewBarHeight + 2.0f, Theme::kOverviewMarkerSize, Theme::kOverviewMarkerSize},
            Theme::kToggleOnColour, sprite);
        marker->set_raycastTarget(false);
        panel->levelMarkers->Add(marker->get_gameObject());
    }
    // From here x runs to the right across the same line: raise, lower, then the sign, each placed
    // after the width of the one before and a gap of 4.
    float x = barX + Theme::kOverviewBarWidth + 8.0f;
    panel->levelUpButton = CaptionedButton(
        "Raise", kRaiseKey, at, {x, rowY, Theme::kOverviewButtonWidth, Theme::kOverviewLine}, panel, "LevelUp", sprite);
    x += Theme::kOverviewButtonWidth + 4.0f;
    panel->levelDownButton =
        CaptionedButton("Lower", kLowerKey, at, {x, rowY, Theme::kOverviewButtonWidth, Theme::kOverviewLine}, panel,
                        "LevelDown", sprite);
    x += Theme::kOverviewButtonWidth + 4.0f;
    // As wide as it is high, since it holds a single character. The panel keeps the tooltip and
    // not the button, and the tooltip and the hover source sit on the button's own object.
    VantoEngine::UI::Button* missing = TextButton("Missing", at, {x, rowY, Theme::kOverviewLine, Theme::kOverviewLine},
                                                  Theme::kLevelShortColour, sprite, "!");
    panel->requirementsTip = missing->get_gameObject()->AddComponent<HoverTooltip>();
    panel->requirementsTip->key = scriptrt::StringNew(kMissingKey);
    missing->get_gameObject()->AddComponent<WidgetKit::KitHoverSource>();

    // Each further row goes one step down; after three steps rowY is back at 0, the holder's lower
    // edge. A fifth row would need a taller holder and a larger offset in FiguresPage.
    rowY -= step;
    Caption(at, 0.0f, rowY, kBudgetKey);
    panel->budgetLabel = Number("Budget", at, barX, rowY, 2.0f * Theme::kOverviewNumberWidth);
    rowY -= step;
    Caption(at, 0.0f, rowY, kCapabilityKey);
    // The row captioned with the capability key is written through the panel's scoreLabel field.
    panel->scoreLabel = Number("Capability", at, barX, rowY, 2.0f * Theme::kOverviewNumberWidth);
    rowY -= step;
    Caption(at, 0.0f, rowY, kRatiosKey);
    // The two ratios share one line, one number's width each, where the budget and the capability
    // each take both widths.
    panel->ratioLabel = Number("Ratio", at, barX, rowY, Theme::kOverviewNumberWidth);
    panel->nationRatioLabel =
        Number("NationRatio", at, barX + Theme::kOverviewNumberWidth, rowY, Theme::kOverviewNumberWidth);
    return panel;
}

// A level module's two bars (level over limit) with their numbers and two buttons: the first and third
// modules' open the level panel, the second's the card about the levels.
template <class Bars>
Bars* ModuleRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y, int32_t module,
                VantoEngine::Sprite* sprite, const char* firstMethod, const char* secondMethod)
{
    VantoEngine::GameObject* row = Row(kModuleRows[module], content, area, y);
    VantoEngine::Transform* at = row->get_transform();
    Caption(at, 0.0f, 0.0f, kModuleKeys[module]);
    auto* panel = row->AddComponent<Bars>();
    const float barX = Theme::kOverviewCaptionWidth;
    const float middle = Theme::kOverviewLine / 2.0f;
    // The level bar lies above the line's middle and the limit bar below it, each 1 away, which
    // leaves a gap of 2. With a line of 24 and bars 8 high they cover 13 to 21 and 3 to 11.
    panel->levelBar =
        NamedBar("LevelBar", at, {barX, middle + 1.0f, Theme::kOverviewBarWidth, Theme::kOverviewBarHeight}, sprite);
    panel->limitBar = NamedBar(
        "LimitBar", at,
        {barX, middle - Theme::kOverviewBarHeight - 1.0f, Theme::kOverviewBarWidth, Theme::kOverviewBarHeight}, sprite);
    const float numberX = barX + Theme::kOverviewBarWidth + 4.0f;
    // Level and limit split one number's width, so the pair takes as much room as a single figure
    // elsewhere on the page.
    const float half = Theme::kOverviewNumberWidth / 2.0f;
    panel->levelLabel = Number("Level", at, numberX, 0.0f, half);
    panel->limitLabel = Number("Limit", at, numberX + half, 0.0f, half);
    // A null first method means a row without buttons; the second method is then not looked at.
    // Otherwise both must be given, as both buttons are built.
    if (firstMethod == nullptr)
        return panel;
    float x = numberX + Theme::kOverviewNumberWidth;
    CaptionedButton("Highest", kHighestKey, at, {x, 0.0f, Theme::kOverviewButtonWidth, Theme::kOverviewLine}, panel,
                    firstMethod, sprite);
    x += Theme::kOverviewButtonWidth + 4.0f;
    CaptionedButton("Lowest", kLowestKey, at, {x, 0.0f, Theme::kOverviewButtonWidth, Theme::kOverviewLine}, panel,
                    secondMethod, sprite);
    return panel;
}
} // namespace

namespace
{
// A page of the Overview: stretched over the content, so that its rows keep the content's coordinates.
VantoEngine::Transform* OverviewPage(const char* name, VantoEngine::Transform* content, PageSwitcher& pages, int32_t id)
{
    VantoEngine::GameObject* page = RectObject(name, content);
    // Rows are placed by the content's area, so a page with any other extent would shift them.
    Stretch(page);
    auto* switched = page->AddComponent<SwitchedPage>();
    switched->id = id;
    pages.pages->Add(switched);
    // Only the page whose id is already the switcher's current one starts visible, so currentId
    // and the page list must be set before the first call.
    page->SetActive(id == pages.currentId);
    return page->get_transform();
}

void FiguresPage(VantoEngine::Transform* page, VantoEngine::Rect area, VantoEngine::Sprite* sprite)
{
    // Rows are laid from the top down, y being the lower edge of the next one. Together they need
    // 11 lines and 9 gaps of height: with a line of 20 and a gap of 4 that is 256.
    const float step = Theme::kOverviewLine + Theme::kOverviewGap;
    float y = area.get_yMax() - Theme::kOverviewLine;
    CivilisationsRow(page, area, y);
    y -= step;
    LevelRows(page, area, y, step, sprite);
    // The level block fills four rows, so four steps are skipped; this number has to follow the
    // row count in LevelRows.
    y -= 4.0f * step;
    // The method names are plain strings that the compiler does not check against the panel type,
    // so renaming one of those methods means changing it here as well.
    ModuleRow<LevelBarsPanel>(page, area, y, 0, sprite, "OpenAtMaximum", "OpenAtMinimum");
    y -= step;
    ModuleRow<SecondCategoryPanel>(page, area, y, 1, sprite, "OnFirstButton", "OnSecondButton");
    y -= step;
    ModuleRow<LevelBarsPanelC>(page, area, y, 2, sprite, "OnClickFirstInfo", "OnClickSecondInfo");
    y -= step;
    RankRow(page, area, y);
    y -= step;
    WarsRow(page, area, y);
}

void IdentityPage(VantoEngine::Transform* page, VantoEngine::Rect area, VantoEngine::Sprite* sprite)
{
    const float y = area.get_yMax() - Theme::kOverviewLine;
    IdentityRow(page, area, y, sprite);
    // Passes the upper edge of the space left, one gap below the identity row, and not a row's
    // lower edge.
    TraitsRow(page, area, y - Theme::kOverviewGap);
}
} // namespace

void NationBuilder::BuildOverviewContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                         VantoEngine::Sprite* sprite)
{
    auto* panel = content->get_gameObject()->AddComponent<NationOverviewPanel>();
    panel->pages = content->get_gameObject()->AddComponent<PageSwitcher>();
    // The list and the current id come before the pages, since OverviewPage adds to the one and
    // compares with the other.
    panel->pages->pages = scriptrt::List<SwitchedPage*>::New();
    panel->pages->currentId = NationOverviewPanel::kFiguresPage;
    FiguresPage(OverviewPage("FiguresPage", content, *panel->pages, NationOverviewPanel::kFiguresPage), area, sprite);
    IdentityPage(OverviewPage("IdentityPage", content, *panel->pages, NationOverviewPanel::kIdentityPage), area,
                 sprite);
    // In the heading over the area, at its right end.
    const float side = Theme::kOverviewPageButtonSize;
    const float buttonY = area.get_yMax() + 16.0f;
    // Leaves room for two square buttons and the 4 between them. With the right end at 500 and a
    // side of 20 they cover 456 to 476 and 480 to 500.
    float x = area.get_xMax() - 2.0f * side - 4.0f;
    panel->figuresButton =
        TextButton("FiguresButton", content, {x, buttonY, side, side}, Theme::kButtonColour, sprite, "1");
    Bind(panel->figuresButton, panel, "ShowFigures");
    // The figures page is the one shown at the start, so its button begins disabled to match
    // currentId.
    panel->figuresButton->set_interactable(false);
    x += side + 4.0f;
    panel->identityButton =
        TextButton("IdentityButton", content, {x, buttonY, side, side}, Theme::kButtonColour, sprite, "2");
    Bind(panel->identityButton, panel, "ShowIdentity");
}

void NationBuilder::BuildLevelPanel(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* frame = nullptr;
    const VantoEngine::Rect rect = Theme::LevelPanelRect();
    // Fills in frame, the parent of everything below, so it has to run before any of the other
    // calls.
    auto* window = WindowWithRoot<LevelPanel>("LevelPanel", canvas, rect, Theme::kWindowColour, sprite, &frame);
    const float margin = 16.0f;
    const float inner = rect.get_width() - 2.0f * margin;
    // The title is 40 narrower than the inner width, which keeps it clear of the close button in
    // the corner.
    KeyedCaption(frame, {margin, rect.get_height() - margin - 32.0f, inner - 40.0f, 32.0f}, kLevelPanelTitleKey);
    CornerCloseButton(frame, {rect.get_width(), rect.get_height()}, sprite, window, "Hide");
    window->pageSwitcher = window->get_gameObject()->AddComponent<PageSwitcher>();
    window->pageSwitcher->pages = scriptrt::List<SwitchedPage*>::New();
    // The three pages lie on top of each other in the same place, each with the bars of one
    // module.
    for (int32_t module = 0; module < 3; ++module)
    {
        VantoEngine::GameObject* page = RectObject(kModuleRows[module], frame);
        // The height taken off is the two margins and 40 for the title, which is 32 high, so 8
        // stay free between title and page.
        Place(page, {margin, margin, inner, rect.get_height() - 2.0f * margin - 40.0f});
        VantoEngine::Transform* at = page->get_transform();
        VantoEngine::UI::Text* name =
            KeyedCaption(at, {0.0f, Theme::kOverviewLine + 8.0f, inner, Theme::kOverviewLine}, kModuleKeys[module]);
        name->get_gameObject()->set_name(scriptrt::StringNew("Name"));
        auto* bar = page->AddComponent<CategoryBar>();
        // The same number picks the bar's category, the page's id and its texts, so a page opened
        // by id shows the bars of that module.
        bar->category = module;
        bar->valueLabel = Number("Numbers", at, 0.0f, 0.0f, Theme::kOverviewNumberWidth);
        const float barX = Theme::kOverviewNumberWidth + 8.0f;
        const float barWidth = inner - barX;
        const float middle = Theme::kOverviewLine / 2.0f;
        bar->levelBar = NamedBar("LevelBar", at, {barX, middle + 1.0f, barWidth, Theme::kOverviewBarHeight}, sprite);
        bar->limitBar =
            NamedBar("LimitBar", at,
                     {barX, middle - Theme::kOverviewBarHeight - 1.0f, barWidth, Theme::kOverviewBarHeight}, sprite);
        // All three pages start hidden and no current page is set here; which one appears is
        // decided when the window is opened.
        page->SetActive(false);
        auto* switched = page->AddComponent<SwitchedPage>();
        switched->id = module;
        window->pageSwitcher->pages->Add(switched);
    }
}
} // namespace Game::Authoring
