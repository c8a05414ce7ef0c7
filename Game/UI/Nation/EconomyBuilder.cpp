// The level decision window in the main canvas, a queued window whose answers are buttons made from
// one sleeping prefab, and the category window's Economy screen.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Nation/CategoryBar.h"
#include "Game/UI/Nation/EconomyFiguresLabel.h"
#include "Game/UI/Nation/EconomyPanel.h"
#include "Game/UI/Nation/LevelOptionButton.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationLevelWindow.h"
#include "Game/UI/Nation/NationRateLabels.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/PopulationGrowthLabel.h"
#include "Game/UI/Nation/ResourceLabels.h"
#include "Game/UI/Nation/StandardFundsButton.h"
#include "Game/UI/Nation/TotalCategoryPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// These are text table keys for the captions and the two captioned buttons. The figures beside
// them carry no key, because their components write them.
constexpr const char* kCashKey = "category.economy.cash";
constexpr const char* kStandardFundsKey = "category.economy.funds";
constexpr const char* kBalanceKey = "category.economy.balance";
constexpr const char* kPopulationGrowthKey = "category.economy.population";
constexpr const char* kDecideKey = "category.economy.decide";
constexpr const char* kStageKey = "category.economy.stage";
constexpr const char* kThresholdsKey = "category.economy.thresholds";
constexpr const char* kTierKey = "category.economy.tier";
constexpr const char* kRateKey = "category.economy.rate";
constexpr const char* kRatiosKey = "category.economy.ratios";
// Both arrays are indexed by the category number, so they must stay the same length and in the
// same order as the 0 to 2 loop in BuildEconomyContent.
constexpr const char* kCategoryKeys[] = {"module.driftA", "module.driftB", "module.driftC"};
constexpr const char* kCategoryNames[] = {"FirstCategory", "SecondCategory", "ThirdCategory"};

// The caption is narrower than its column by kEconomyCaptionGap, so a long text ends before the
// figure that starts at kEconomyCaptionWidth.
VantoEngine::UI::Text* RowCaption(VantoEngine::Transform* parent, float x, float y, const char* key)
{
    VantoEngine::UI::Text* caption =
        KeyedCaption(parent, {x, y, Theme::kEconomyCaptionWidth - Theme::kEconomyCaptionGap, Theme::kEconomyLine}, key);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return caption;
}

// Makes the empty left-aligned text for one figure. It takes no key, so the caller has to store
// the result in a component's field, or nothing will ever fill it.
VantoEngine::UI::Text* RowNumber(const char* name, VantoEngine::Transform* parent, float x, float y)
{
    VantoEngine::UI::Text* number = InertLabel(name, parent, {x, y, Theme::kEconomyNumberWidth, Theme::kEconomyLine});
    number->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return number;
}

// Builds one category's row as an object of its own, with the CategoryBar on it and everything
// else as its children. The children are therefore placed from the row's corner, not from the
// area's. The category indexes the two arrays above without a check, so it must be 0, 1 or 2.
void CategoryRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y, int32_t category,
                 VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* row = RectObject(kCategoryNames[category], content);
    Place(row, {area.get_x(), y, area.get_width(), Theme::kEconomyLine});
    auto* bar = row->AddComponent<CategoryBar>();
    bar->category = category;
    VantoEngine::Transform* at = row->get_transform();
    RowCaption(at, 0.0f, 0.0f, kCategoryKeys[category]);
    bar->valueLabel = RowNumber("Numbers", at, Theme::kEconomyCaptionWidth, 0.0f);
    // The bars end where the two card buttons begin, at the row's right end.
    const float size = Theme::kEconomyLine;
    const float barX = Theme::kEconomyCaptionWidth + Theme::kEconomyNumberWidth;
    // Two square buttons, each with a gap before it, are taken off the right end. With an area 600
    // wide, columns of 150 and 100, a line of 24 and a gap of 4, the bars start at 250 and are 600
    // - 250 - 56 = 294 wide. The cards then stand at 548 and 576, and the second ends exactly at
    // 600.
    const float barWidth = area.get_width() - barX - 2.0f * (size + Theme::kEconomyGap);
    const float middle = Theme::kEconomyLine / 2.0f;
    // The level bar stands on the row's middle line and the limit bar hangs 2 units below it. For
    // a line of 24 and bars 6 high they cover 12 to 18 and 4 to 10. The bar height plus 2 must not
    // exceed half a line, or the limit bar drops out of the row.
    bar->levelBar = Bar(at, {barX, middle, barWidth, Theme::kEconomyBarHeight}, sprite, nullptr, true);
    // Bar takes no name, so both bars are renamed afterwards to tell them apart in the object
    // tree.
    bar->levelBar->get_gameObject()->set_name(scriptrt::StringNew("LevelBar"));
    bar->limitBar = Bar(at, {barX, middle - Theme::kEconomyBarHeight - 2.0f, barWidth, Theme::kEconomyBarHeight},
                        sprite, nullptr, true);
    bar->limitBar->get_gameObject()->set_name(scriptrt::StringNew("LimitBar"));
    // The component's cards: the full one, then the short one.
    const float cardX = barX + barWidth + Theme::kEconomyGap;
    // The click handler is given by its name as a string, so renaming the method on CategoryBar
    // means changing the string here too. The compiler will not notice a mismatch.
    Bind(TextButton("FullCard", at, {cardX, 0.0f, size, size}, Theme::kButtonColour, sprite, "i"), bar,
         "OnFullCardClicked");
    Bind(TextButton("SimpleCard", at, {cardX + size + Theme::kEconomyGap, 0.0f, size, size}, Theme::kButtonColour,
                    sprite, "?"),
         bar, "OnSimpleCardClicked");
}
// The stage's name, the component total over the total of targets, their bars and the two marks where
// the stage changes, each bar a thin line under the one before.
void StageRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y, VantoEngine::Sprite* sprite)
{
    // The caption hangs on the content and is offset by the area's left edge. The row object
    // starts after the caption column, so the x values of its children count from there.
    RowCaption(content, area.get_x(), y, kStageKey);
    VantoEngine::GameObject* row = RectObject("Stage", content);
    Place(row, {area.get_x() + Theme::kEconomyCaptionWidth, y, area.get_width() - Theme::kEconomyCaptionWidth,
                Theme::kEconomyLine});
    auto* panel = row->AddComponent<TotalCategoryPanel>();
    VantoEngine::Transform* at = row->get_transform();
    panel->label = RowNumber("Name", at, 0.0f, 0.0f);
    // The level and the limit share one number column, half each, which is why the bars can start
    // after two number widths and not three.
    const float half = Theme::kEconomyNumberWidth / 2.0f;
    panel->levelLabel = InertLabel("Level", at, {Theme::kEconomyNumberWidth, 0.0f, half, Theme::kEconomyLine});
    panel->limitLabel = InertLabel("Limit", at, {Theme::kEconomyNumberWidth + half, 0.0f, half, Theme::kEconomyLine});
    const float barX = 2.0f * Theme::kEconomyNumberWidth;
    // The row is already narrower than the area by the caption, so subtracting the caption and
    // barX makes the bars end at the row's right edge.
    const float barWidth = area.get_width() - Theme::kEconomyCaptionWidth - barX;
    const float thin = Theme::kEconomyBarHeight / 2.0f;
    const char* names[] = {"LevelBar", "LimitBar", "FirstMark", "SecondMark"};
    VantoEngine::UI::Slider* bars[4] = {};
    // Heights count upwards from the row's bottom, so a larger i lies lower. With a line of 24 and
    // bars 3 thick, the bars stand at 20, 16, 12 and 8, one unit apart. Four times the thickness
    // plus one has to fit in the line.
    for (int32_t i = 0; i < 4; ++i)
        bars[i] =
            NamedBar(names[i], at,
                     {barX, Theme::kEconomyLine - static_cast<float>(i + 1) * (thin + 1.0f), barWidth, thin}, sprite);
    // The fields are matched to the bars by index, so the order here must follow the names array
    // above.
    panel->levelBar = bars[0];
    panel->limitBar = bars[1];
    panel->firstMarkBar = bars[2];
    panel->secondMarkBar = bars[3];
}

// The totals at which stages 1 and 2 begin.
void ThresholdRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y)
{
    RowCaption(content, area.get_x(), y, kThresholdsKey);
    const char* names[] = {"FirstThreshold", "SecondThreshold"};
    // The position counts from 1 because the component is given that number as it stands, while
    // the names array and the column offset need it less one. Position 1 lies right after the
    // caption and position 2 one number width further on.
    for (int32_t position = 1; position <= 2; ++position)
    {
        VantoEngine::GameObject* cell = RectObject(names[position - 1], content);
        Place(cell, {area.get_x() + Theme::kEconomyCaptionWidth +
                         static_cast<float>(position - 1) * Theme::kEconomyNumberWidth,
                     y, Theme::kEconomyNumberWidth, Theme::kEconomyLine});
        auto* label = cell->AddComponent<StageThresholdLabel>();
        label->position = position;
        label->label = RowNumber("Value", cell->get_transform(), 0.0f, 0.0f);
    }
}
// The economic tier's name, the output ratio over the tier's threshold, and the tier's second value.
void TierRow(VantoEngine::Transform* content, VantoEngine::Rect area, float y)
{
    RowCaption(content, area.get_x(), y, kTierKey);
    VantoEngine::GameObject* row = RectObject("Tier", content);
    // The row spans everything right of the caption, and its three texts share that width. With an
    // area 600 wide, a caption of 150 and numbers of 100, the name takes 0 to 100, the figures 100
    // to 350 and the second value 350 to 450, the row's end.
    Place(row, {area.get_x() + Theme::kEconomyCaptionWidth, y, area.get_width() - Theme::kEconomyCaptionWidth,
                Theme::kEconomyLine});
    auto* figures = row->AddComponent<EconomyFiguresLabel>();
    VantoEngine::Transform* at = row->get_transform();
    figures->label = RowNumber("Name", at, 0.0f, 0.0f);
    // The ratio over the threshold takes what the name and the second value leave.
    const float ratioWidth = area.get_width() - Theme::kEconomyCaptionWidth - 2.0f * Theme::kEconomyNumberWidth;
    VantoEngine::UI::Text* ratio =
        InertLabel("Figures", at, {Theme::kEconomyNumberWidth, 0.0f, ratioWidth, Theme::kEconomyLine});
    ratio->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    figures->figuresText = ratio;
    figures->secondText = RowNumber("Second", at, Theme::kEconomyNumberWidth + ratioWidth, 0.0f);
}
} // namespace

// Builds the window from back to front: the root with its panel, the cover, the header, the column
// for the answers and the sleeping button that serves as their pattern. The finished parts are
// handed over through the window's fields headerLabel, buttonParent and buttonPrefab. No answer is
// placed in the column here.
void NationBuilder::BuildNationLevelWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    // The call fills in panel through its last argument, so nothing may be parented to panel
    // before it. The cover goes under the root instead, because it has to reach beyond the panel.
    auto* window = WindowWithRoot<NationLevelWindow>("NationLevelWindow", canvas, Theme::LevelDecisionRect(),
                                                     Theme::kWindowColour, sprite, &panel);
    window->queueMode = 1;
    // A modal window: a clear cover over the whole screen, under the panel, takes the taps, drags and
    // wheel that would reach the map behind it (nothing dims, the screen behind stays as it is).
    VantoEngine::UI::Image* cover = Panel("Cover", window->root->get_transform(), {0.0f, 0.0f, 0.0f, 0.0f},
                                          Theme::kLevelDecisionCoverColour, sprite);
    // The cover was made with an empty rectangle, and it is this call that gives it the size of
    // its parent.
    Stretch(cover->get_gameObject());
    // Later siblings lie on top. The cover is created after the panel, so without this step it
    // would cover the answers and take their taps.
    cover->get_transform()->SetAsFirstSibling();
    const VantoEngine::Rect rect = Theme::LevelDecisionRect();
    const float inner = rect.get_width() - 2.0f * Theme::kLevelDecisionMargin;
    // Heights count from the panel's bottom, so the header's top edge ends one margin below the
    // panel's top.
    const float headerY = rect.get_height() - Theme::kLevelDecisionMargin - Theme::kLevelDecisionHeaderHeight;
    window->headerLabel =
        InertLabel("Header", panel, {Theme::kLevelDecisionMargin, headerY, inner, Theme::kLevelDecisionHeaderHeight});
    window->headerLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    // The column starts one margin above the bottom and ends one margin under the header. In a
    // panel 300 high with a margin of 20 and a header of 40, headerY is 240, and the column is 200
    // high, from 20 to 220.
    VantoEngine::GameObject* answers = Column(
        "Answers", panel,
        {Theme::kLevelDecisionMargin, Theme::kLevelDecisionMargin, inner, headerY - 2.0f * Theme::kLevelDecisionMargin},
        {inner, Theme::kLevelDecisionButtonHeight}, Theme::kLevelDecisionGap);
    // Filling from the upper corner puts the first answer at the top of the column. The result of
    // GetComponent is used unchecked, so Column has to keep adding a GridLayoutGroup.
    answers->GetComponent<VantoEngine::UI::GridLayoutGroup>()->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    window->buttonParent = answers->get_transform();
    // The holder is put to sleep and not the button itself. The pattern stays hidden through its
    // parent, while a copy placed under buttonParent no longer has a sleeping parent.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", panel));
    VantoEngine::UI::Button* button =
        PushButton("Answer", templates->get_transform(), {0.0f, 0.0f, inner, Theme::kLevelDecisionButtonHeight},
                   Theme::kButtonColour);
    // PushButton takes no sprite, so it is set on the button's image afterwards.
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* answer = button->get_gameObject()->AddComponent<LevelOptionButton>();
    // The caption is inset by 8 on both sides, hence the 16 taken off its width.
    answer->caption =
        InertLabel("Caption", button->get_transform(), {8.0f, 0.0f, inner - 16.0f, Theme::kLevelDecisionButtonHeight});
    answer->caption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    // The click goes to the component on the button's own object, so the pattern carries its
    // handler with it.
    Bind(button, answer, "OnClick");
    window->buttonPrefab = answer;
}

// Lays out the Economy screen as eleven rows from the top down, with y as the bottom edge of the
// current row. Each row must be followed by one step down before the next is built. The bottom of
// the area is not checked: with a line of 24 and a gap of 4 the rows need 11 * 24 + 10 * 4 = 304
// units, and a new row needs 28 more.
void NationBuilder::BuildEconomyContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                        VantoEngine::Sprite* sprite)
{
    // The panel component sits on the content object itself, so that its refresh of the widgets
    // below it reaches the rows. It is also the click target of the level decision button further
    // down.
    auto* panel = content->get_gameObject()->AddComponent<EconomyPanel>();
    const float step = Theme::kEconomyLine + Theme::kEconomyGap;
    float y = area.get_yMax() - Theme::kEconomyLine;
    // The step is taken in the loop header, so after the third category y already stands at the
    // stage row.
    for (int32_t category = 0; category < 3; ++category, y -= step)
        CategoryRow(content, area, y, category, sprite);
    StageRow(content, area, y, sprite);
    y -= step;
    ThresholdRow(content, area, y);
    y -= step;
    TierRow(content, area, y);
    y -= step;

    RowCaption(content, area.get_x(), y, kCashKey);
    auto* cash = RectObject("Cash", content)->AddComponent<ResourceValueLabel>();
    Place(cash->get_gameObject(),
          {area.get_x() + Theme::kEconomyCaptionWidth, y, Theme::kEconomyNumberWidth, Theme::kEconomyLine});
    cash->valueText = RowNumber("Value", cash->get_transform(), 0.0f, 0.0f);
    VantoEngine::UI::Button* funds =
        PushButton("StandardFunds", content,
                   {area.get_x() + Theme::kEconomyCaptionWidth + Theme::kEconomyNumberWidth + Theme::kEconomyGap, y,
                    Theme::kEconomyFundsButtonWidth, Theme::kEconomyLine},
                   Theme::kButtonColour);
    funds->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    ButtonCaption(funds, kStandardFundsKey);
    // StandardFundsButton is both the click target and the holder of a reference to the button it
    // sits on, so both links are set here.
    auto* fundsButton = funds->get_gameObject()->AddComponent<StandardFundsButton>();
    fundsButton->button = funds;
    Bind(funds, fundsButton, "OnClick");
    y -= step;

    RowCaption(content, area.get_x(), y, kBalanceKey);
    auto* balance = RectObject("Balance", content)->AddComponent<ResourceBalanceLabel>();
    Place(balance->get_gameObject(),
          {area.get_x() + Theme::kEconomyCaptionWidth, y, Theme::kEconomyNumberWidth, Theme::kEconomyLine});
    balance->valueText = RowNumber("Value", balance->get_transform(), 0.0f, 0.0f);
    // The level decision's button at the row's right end.
    const float decideX = Theme::kEconomyCaptionWidth + Theme::kEconomyNumberWidth + Theme::kEconomyGap;
    // The offset is added to the left edge and taken off the width, so the button ends at the
    // area's right edge. The handler name must match the one EconomyPanel registers in its class
    // description.
    CaptionedButton("DecideLevel", kDecideKey, content,
                    {area.get_x() + decideX, y, area.get_width() - decideX, Theme::kEconomyLine}, panel,
                    "OpenLevelDecision", sprite);
    y -= step;

    RowCaption(content, area.get_x(), y, kPopulationGrowthKey);
    auto* growth = RectObject("PopulationGrowth", content)->AddComponent<ShownPopulationGrowthLabel>();
    Place(growth->get_gameObject(),
          {area.get_x() + Theme::kEconomyCaptionWidth, y, Theme::kEconomyNumberWidth, Theme::kEconomyLine});
    growth->label = RowNumber("Value", growth->get_transform(), 0.0f, 0.0f);
    y -= step;

    // The rate module's value, then its monthly growth with the suffix.
    RowCaption(content, area.get_x(), y, kRateKey);
    auto* rate = RectObject("Rate", content)->AddComponent<NationRateLabel>();
    // The cell is two number widths wide because it holds two figures, the growth starting where
    // the value ends.
    Place(rate->get_gameObject(),
          {area.get_x() + Theme::kEconomyCaptionWidth, y, 2.0f * Theme::kEconomyNumberWidth, Theme::kEconomyLine});
    rate->label = RowNumber("Value", rate->get_transform(), 0.0f, 0.0f);
    rate->detailLabel = RowNumber("Growth", rate->get_transform(), Theme::kEconomyNumberWidth, 0.0f);
    y -= step;

    // Debt over economy, the economic ratio and the stage's income rate, as percentages.
    RowCaption(content, area.get_x(), y, kRatiosKey);
    auto* ratios = RectObject("Ratios", content)->AddComponent<NationRatioLabels>();
    // Three figures share this cell, at offsets of zero, one and two number widths.
    Place(ratios->get_gameObject(),
          {area.get_x() + Theme::kEconomyCaptionWidth, y, 3.0f * Theme::kEconomyNumberWidth, Theme::kEconomyLine});
    ratios->label = RowNumber("Debt", ratios->get_transform(), 0.0f, 0.0f);
    ratios->secondLabel = RowNumber("Output", ratios->get_transform(), Theme::kEconomyNumberWidth, 0.0f);
    ratios->thirdLabel = RowNumber("Income", ratios->get_transform(), 2.0f * Theme::kEconomyNumberWidth, 0.0f);
}
} // namespace Game::Authoring
