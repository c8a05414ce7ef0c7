// The construction window of a building on a province, over the main canvas's centre.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "Game/UI/Provinces/ProvinceTerrainTooltip.h"
#include "Game/UI/Provinces/ProvincesBuilder.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// A figure row: its holder (what the window shows and hides) and the caption before its value.
VantoEngine::UI::Text* ConstructionFigure(const char* name, const char* key, VantoEngine::Transform* panel, float y,
                                          VantoEngine::GameObject*& row)
{
    // The width matches the one BuildConstructionWindow uses for its own rows only while
    // Theme::ConstructionRect is kConstructionWidth wide, since the two are worked out separately.
    const float width = Theme::kConstructionWidth - 2.0f * Theme::kConstructionMargin;
    // row is a reference to one of the window's figureRow fields, so the holder is stored there
    // directly. The holder is placed in panel coordinates, but the caption and value inside it
    // start from its own corner at 0, 0; switching the holder off therefore takes both away
    // together.
    row = RectObject(name, panel);
    Place(row, {Theme::kConstructionMargin, y, width, Theme::kConstructionRowHeight});
    return CaptionedValue("Value", key, row->get_transform(), {0.0f, 0.0f, width, Theme::kConstructionRowHeight},
                          width / 2.0f);
}
} // namespace

// Builds the window from the top down. y is the bottom edge of the current row and shrinks as rows
// are added, while the buttons are measured up from the panel's bottom. For example, with a height
// of 400, a margin of 10 and rows of 20, the title sits at 370, the icon at 346 and the first
// figure at 322.
void ProvincesBuilder::BuildConstructionWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ConstructionRect();
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<ProvinceConstructionWindow>("ProvinceConstructionWindow", canvas, area,
                                                              Theme::kWindowColour, sprite, &panel);
    // The keys are stored rather than the texts: ShowNew and ShowExisting look the title up each
    // time they fill the window.
    window->newTitleKey = scriptrt::StringNew(Keys::kConstructionNewTitleKey);
    window->existingTitleKey = scriptrt::StringNew(Keys::kConstructionExistingTitleKey);
    window->enoughColour = Theme::kConstructionEnoughColour;
    window->shortColour = Theme::kConstructionShortColour;
    const float margin = Theme::kConstructionMargin;
    const float row = Theme::kConstructionRowHeight;
    const float width = area.get_width() - 2.0f * margin;
    float y = area.get_height() - margin - row;
    window->titleText = ValueText("Title", panel, {margin, y, width, row});
    y -= row + 4.0f;
    window->icon = Panel("Icon", panel, {margin, y, row, row}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The name gives up row + 8 on both sides, on the left for the icon and on the right for the
    // terrain square.
    window->nameText = ValueText("Name", panel, {margin + row + 8.0f, y, width - 2.0f * (row + 8.0f), row});
    // The terrain has no picture of its own in the data: a tinted square stands for it.
    VantoEngine::UI::Image* terrain =
        Panel("Terrain", panel, {margin + width - row, y, row, row}, Theme::kConstructionTerrainColour, sprite);
    window->terrainTooltip = terrain->get_gameObject()->AddComponent<ProvinceTerrainTooltip>();
    y -= row + 4.0f;
    // The call returns the value text and fills the holder through its last argument. The four
    // rows have fixed places, so one that the window hides leaves a gap and the rest do not move
    // up.
    window->figureTextA = ConstructionFigure("Money", "construction.money", panel, y, window->figureRowA);
    y -= row;
    window->figureTextB = ConstructionFigure("Points", Keys::kRingConstructionPointsKey, panel, y, window->figureRowB);
    y -= row;
    window->figureTextC = ConstructionFigure("Budget", Keys::kRingConstructionPoolKey, panel, y, window->figureRowC);
    y -= row;
    window->figureTextD = ConstructionFigure("Days", "construction.days", panel, y, window->figureRowD);
    y -= row + 4.0f;
    const float effectsHeight = Theme::kConstructionEffectRows * row;
    VantoEngine::GameObject* effects = RectObject("Effects", panel);
    // y is the bottom of a single row here, so the top of the box is y + row and its bottom lies
    // effectsHeight below that. With y at 100, rows of 20 and three of them, the box runs from 60
    // to 120.
    Place(effects, {margin, y - effectsHeight + row, width, effectsHeight});
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(effects);
    window->effectParent = effects->get_transform();
    // This is the template TakeEffectLine clones. It hangs on the panel and not under Effects, so
    // it takes no slot in the stack, and it stays inactive because it is never shown itself.
    window->effectLinePrefab = ValueText("EffectLine", panel, {0.0f, 0.0f, width, row});
    window->effectLinePrefab->set_raycastTarget(false);
    window->effectLinePrefab->get_gameObject()->SetActive(false);
    y -= effectsHeight;
    VantoEngine::GameObject* prerequisite = RectObject("Prerequisite", panel);
    Place(prerequisite, {margin, y, width, row + 8.0f});
    window->prerequisiteContainer = prerequisite;
    window->prerequisiteChip = BuildItemChip(prerequisite->get_transform(), {0.0f, 0.0f, width, row + 8.0f}, sprite);
    prerequisite->SetActive(false);
    // Two slots and the margin between them fill the width: with a width of 300 and a margin of 10
    // each slot is 145, the left from 10 to 155 and the right from 165 to 310.
    const float button = (width - margin) / 2.0f;
    // The handler is given by name, and that name has to match the one registered with AddMethod
    // for the window class. The same holds for OnClickCancel and Hide below.
    window->buildButton = CaptionedButton("Build", Keys::kConstructionBuildKey, panel, {margin, margin, button, row},
                                          window, "OnClickBuild", sprite);
    DarkCaption(window->buildButton);
    // Cancel takes the same rectangle as Build; ShowButtons shows one of them at a time.
    window->cancelButton = CaptionedButton("Cancel", Keys::kConstructionCancelKey, panel, {margin, margin, button, row},
                                           window, "OnClickCancel", sprite);
    // The right-hand slot. The window keeps the object and not the text, because the caption added
    // below is its child and is switched with it.
    window->busyIndicator = ValueText("Busy", panel, {margin * 2.0f + button, margin, button, row})->get_gameObject();
    window->busyIndicator->GetComponent<VantoEngine::UI::Text>()->set_text(scriptrt::StringNew(""));
    KeyedCaption(window->busyIndicator->get_transform(), {0.0f, 0.0f, button, row}, Keys::kConstructionBusyKey);
    window->busyIndicator->SetActive(false);
    CornerCloseButton(panel, {area.get_width(), area.get_height()}, sprite, window, "Hide");
}
} // namespace Game::Authoring
