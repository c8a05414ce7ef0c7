#include "Game/UI/Hud/HudBuilder.h"

#include <string>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Notifications/PopupIconLibrary.h"
#include "Game/UI/ActionRing/ActionRingBuilder.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Blocs/BlocMapWindow.h"
#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/UI/Council/CouncilBuilder.h"
#include "Game/UI/Foundation/GameInputModule.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/SafeAreaLayout.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/DailyValueGraph.h"
#include "Game/UI/Hud/DateAndDisplayOptions.h"
#include "Game/UI/Hud/DateLabel.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Hud/HudWidget.h"
#include "Game/UI/Hud/ResourceHotkeys.h"
#include "Game/UI/Hud/SpendingLabels.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Items/ItemWindow.h"
#include "Game/UI/Items/ItemsBuilder.h"
#include "Game/UI/Map/MapModeWindow.h"
#include "Game/UI/Map/MapModeWindowBuilder.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationDetailWindow.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/Notifications/NotificationsBuilder.h"
#include "Game/UI/Objectives/ObjectivesBuilder.h"
#include "Game/UI/Objectives/ScenarioResultBuilder.h"
#include "Game/UI/Peace/PeaceBuilder.h"
#include "Game/UI/Popups/PopupsBuilder.h"
#include "Game/UI/Projects/ProjectsBuilder.h"
#include "Game/UI/Provinces/ProvincesBuilder.h"
#include "Game/UI/SaveLoad/GameMenuWindow.h"
#include "Game/UI/SaveLoad/SaveLoadBuilder.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/Tutorials/TutorialsBuilder.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarSettlementWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/CanvasScaler.h"
#include "UILibrary/Layout/ContentSizeFitter.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/LayoutElement.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
constexpr int32_t kFlatSpriteSize = 4;
// The time bar keeps to the screen's top right corner.
constexpr Anchors kTopRight{Keep::End, Keep::End};

// The holder a set of the catalogue's windows is made under, stretched over the canvas and fitted to the
// screen's safe area.
VantoEngine::Transform* WindowSetHolder(const char* name, VantoEngine::Transform* canvas)
{
    VantoEngine::GameObject* holder = RectObject(name, canvas);
    Stretch(holder);
    holder->AddComponent<SafeAreaLayout>();
    return holder->get_transform();
}
} // namespace

void HudObjects::Activate() const
{
    ActivateRoots(roots);
}

void HudObjects::Destroy()
{
    DestroyBuilt(panels, roots, prefabs);
    // The registry made the scene's display settings when none existed; they go with it.
    if (DisplaySettings::HasInstance())
        VantoEngine::Object::DestroyImmediate(DisplaySettings::GetInstance()->get_gameObject());
    // The flat sprite, the icons and their textures are assets of their own, which no object's destruction
    // takes.
    std::vector<VantoEngine::Sprite*> sprites = icons;
    sprites.push_back(flatSprite);
    for (VantoEngine::Sprite* sprite : sprites)
    {
        if (!VantoEngine::IsAlive(sprite))
            continue;
        VantoEngine::Texture2D* texture = sprite->get_texture();
        VantoEngine::Object::DestroyImmediate(sprite);
        if (VantoEngine::IsAlive(texture))
            VantoEngine::Object::DestroyImmediate(texture);
    }
    *this = {};
}

VantoEngine::Sprite* HudBuilder::FlatSprite()
{
    return SolidSprite({1.0f, 1.0f, 1.0f, 1.0f}, "Flat");
}

VantoEngine::Sprite* HudBuilder::SolidSprite(VantoEngine::Color colour, const char* name)
{
    VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(kFlatSpriteSize, kFlatSpriteSize);
    const auto count = static_cast<size_t>(kFlatSpriteSize * kFlatSpriteSize);
    scriptrt::TypedArray<VantoEngine::Color>* pixels = scriptrt::NewArray<VantoEngine::Color>(count);
    for (size_t i = 0; i < count; ++i)
        (*pixels)[i] = colour;
    texture->SetPixels(pixels);
    texture->Apply();
    VantoEngine::Sprite* sprite =
        VantoEngine::Sprite::Create(texture, VantoEngine::Rect::New(0.0f, 0.0f, kFlatSpriteSize, kFlatSpriteSize),
                                    VantoEngine::Vector2{0.5f, 0.5f});
    sprite->set_name(scriptrt::StringNew(name));
    return sprite;
}

TimeControlBar* HudBuilder::BuildTimeBar(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                         std::vector<VantoEngine::Sprite*>& icons)
{
    VantoEngine::GameObject* holder = RectObject("TimeBar", hudCanvas);
    Stretch(holder);
    auto* bar = holder->AddComponent<TimeControlBar>();
    static constexpr const char* kNames[] = {"Pause", "Normal", "Fast"};
    static constexpr const char* kClicks[] = {"OnSpeedButtonA", "OnSpeedButtonB", "OnSpeedButtonC"};
    static constexpr Icon kIcons[] = {Icon::Pause, Icon::Play, Icon::Fast};
    StateToggle* toggles[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        VantoEngine::UI::Button* button =
            PushButton(kNames[i], holder->get_transform(), Theme::SpeedToggleRect(i), Theme::kToggleOffColour);
        PlaceAnchored(button->get_gameObject(), Theme::SpeedToggleRect(i), kTopRight);
        button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
        VantoEngine::Transform* place = button->get_transform();
        const VantoEngine::Rect whole{0.0f, 0.0f, Theme::kSpeedToggleSize, Theme::kSpeedToggleSize};
        toggles[i] = button->get_gameObject()->AddComponent<StateToggle>();
        icons.push_back(IconSprite(kIcons[i]));
        IconStates(toggles[i], place, whole, sprite, icons.back());
        Bind(button, bar, kClicks[i]);
    }
    bar->pauseToggle = toggles[0];
    bar->normalToggle = toggles[1];
    bar->fastToggle = toggles[2];
    // The clock's date beside the toggles that run it, on a backdrop of the toggles' colour that, as the
    // toggles do, keeps the clicks on it from the map under it.
    const VantoEngine::Rect dateRect = Theme::DateLabelRect();
    VantoEngine::UI::Image* backdrop =
        Panel("Date", holder->get_transform(), dateRect, Theme::kToggleOffColour, sprite);
    PlaceAnchored(backdrop->get_gameObject(), dateRect, kTopRight);
    const float graphTop = Theme::kDailyGraphFoot + Theme::kDailyGraphHeight;
    VantoEngine::UI::Text* date =
        Label("Text", backdrop->get_transform(),
              {Theme::kDateTextInset, graphTop, dateRect.get_width() - 2.0f * Theme::kDateTextInset,
               dateRect.get_height() - graphTop},
              "");
    date->set_color(Theme::kTextColour);
    date->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    date->set_raycastTarget(false);
    date->get_gameObject()->AddComponent<DateLabel>()->label = date;
    VantoEngine::GameObject* graphObject = RectObject("DailyGraph", backdrop->get_transform());
    Place(graphObject, {Theme::kDateTextInset, Theme::kDailyGraphFoot,
                        dateRect.get_width() - 2.0f * Theme::kDateTextInset, Theme::kDailyGraphHeight});
    auto* graph = graphObject->AddComponent<DailyValueGraph>();
    graph->rawImage = graphObject->AddComponent<VantoEngine::UI::RawImage>();
    graph->rawImage->set_raycastTarget(false);
    graph->width = Theme::kDailyGraphDays;
    graph->height = Theme::kDailyGraphRows;
    // The block's own label is left unset: the date has one writer.
    backdrop->get_gameObject()->AddComponent<DateAndDisplayOptions>();
    return bar;
}

void HudBuilder::BuildHudWidgets(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite, GameHud* hud)
{
    VantoEngine::GameObject* prefabs = RectObject("WidgetPrefabs", hudCanvas);
    prefabs->SetActive(false);
    const VantoEngine::Rect rect = Theme::SpendingWidgetRect();

    VantoEngine::GameObject* spending = RectObject("SpendingWidget", prefabs->get_transform());
    Place(spending, {0.0f, 0.0f, rect.get_width(), rect.get_height()});
    Stretch(spending);
    spending->AddComponent<HudWidget>()->slot = 0;
    VantoEngine::UI::Button* open = PushButton(
        "Open", spending->get_transform(), {0.0f, 0.0f, rect.get_width(), rect.get_height()}, Theme::kToggleOffColour);
    open->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Stretch(open->get_gameObject());
    const float inset = Theme::kDateTextInset;
    const float marker = Theme::kSpendingMarkerSize;
    const float half = (rect.get_width() - 3.0f * inset - marker) / 2.0f;
    VantoEngine::UI::Image* mark =
        Panel("Marker", open->get_transform(), {inset, (rect.get_height() - marker) / 2.0f, marker, marker},
              Theme::kHintMarkerColour, sprite);
    mark->set_raycastTarget(false);
    VantoEngine::UI::Text* value =
        Label("Value", open->get_transform(), {2.0f * inset + marker, 0.0f, half, rect.get_height()}, "");
    VantoEngine::UI::Text* charge =
        Label("Charge", open->get_transform(), {2.0f * inset + marker + half, 0.0f, half, rect.get_height()}, "");
    for (VantoEngine::UI::Text* text : {value, charge})
    {
        text->set_color(Theme::kTextColour);
        text->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
        text->set_raycastTarget(false);
    }
    auto* valueLabel = value->get_gameObject()->AddComponent<SpendingValueLabel>();
    valueLabel->label = value;
    valueLabel->marker = mark->get_gameObject();
    charge->get_gameObject()->AddComponent<SpendingEffectLabel>()->label = charge;
    Bind(open, valueLabel, "OnOpenClicked");

    VantoEngine::GameObject* place = RectObject("SpendingAnchor", hudCanvas);
    PlaceAnchored(place, rect, kTopRight);
    place->AddComponent<HudWidgetAnchor>()->widgetKind = 0;
    hud->anchors = scriptrt::List<HudWidgetAnchor*>::New();
    hud->anchors->Add(place->GetComponent<HudWidgetAnchor>());
    hud->widgetPrefabs = scriptrt::List<HudWidgetPrefab*>::New();
    auto* holder = static_cast<HudWidgetPrefab*>(scriptrt::ObjectNew(HudWidgetPrefab::StaticClass()));
    holder->prefab = spending;
    hud->widgetPrefabs->Add(holder);

    static_assert(Theme::kResourceShortcuts[0].moduleKind == TreasuryModule::kKind);
    auto* shortcuts = hudCanvas->get_gameObject()->AddComponent<ResourceHotkeys>();
    shortcuts->entries = scriptrt::List<ResourceHotkey*>::New();
    for (const Theme::ResourceShortcut& shortcut : Theme::kResourceShortcuts)
    {
        auto* entry = static_cast<ResourceHotkey*>(scriptrt::ObjectNew(ResourceHotkey::StaticClass()));
        entry->keyCode = shortcut.keyCode;
        entry->moduleKind = shortcut.moduleKind;
        entry->stateSetSlot = shortcut.stateSetSlot;
        entry->amount = shortcut.amount;
        shortcuts->entries->Add(entry);
    }
    hud->resourceHotkeys = shortcuts;
}

void HudBuilder::BuildBackdrop(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* backdrop = WindowRoot<ModalBackdrop>("ModalBackdrop", canvas);
    VantoEngine::GameObject* root = RectObject("Root", backdrop->get_transform());
    Stretch(root);
    VantoEngine::UI::Image* dim = Panel("Dim", root->get_transform(), {0, 0, 0, 0}, Theme::kBackdropColour, sprite);
    Stretch(dim->get_gameObject());
    root->SetActive(false);
    backdrop->root = root;
}

void HudBuilder::BuildTooltipPanel(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const float line = Theme::kTooltipLineHeight;
    // The line and separator templates sleep beside the panel, which copies them as it needs. A line is
    // its icon (shown only with a sprite) and its text side by side, as wide as the text.
    VantoEngine::GameObject* linePrefab = RectObject("TooltipLine", canvas);
    Place(linePrefab, {0.0f, 0.0f, line, line});
    auto* lineLayout = linePrefab->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    lineLayout->set_controlChildrenHeight(false);
    lineLayout->set_expandChildrenWidth(false);
    lineLayout->set_expandChildrenHeight(false);
    lineLayout->set_spacing(4.0f);
    auto* tooltipLine = linePrefab->AddComponent<TooltipLine>();
    tooltipLine->icon =
        Panel("Icon", linePrefab->get_transform(), {0.0f, 0.0f, line, line}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    tooltipLine->icon->get_gameObject()->AddComponent<VantoEngine::UI::LayoutElement>()->set_preferredWidth(line);
    VantoEngine::UI::Text* text = Label("Text", linePrefab->get_transform(), {0.0f, 0.0f, line, line}, "");
    text->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    tooltipLine->SetLabel(text);
    linePrefab->SetActive(false);
    VantoEngine::GameObject* separator =
        Panel("TooltipSeparator", canvas, {0.0f, 0.0f, line, 2.0f}, Theme::kTextColour, sprite)->get_gameObject();
    separator->AddComponent<VantoEngine::UI::LayoutElement>()->set_preferredHeight(2.0f);
    separator->SetActive(false);
    // The panel is as large as its lines, and hangs from its top left corner at the point it is shown at
    // (under a button placed by its bottom left corner), which the panel's own keeping on screen assumes.
    VantoEngine::GameObject* holder = RectObject("TooltipPanel", canvas);
    Place(holder, {0.0f, 0.0f, line, line});
    RectOf(holder)->set_pivot({0.0f, 1.0f});
    auto* background = holder->AddComponent<VantoEngine::UI::Image>();
    background->set_sprite(sprite);
    background->set_color(Theme::kHoverColour);
    auto* lines = holder->AddComponent<VantoEngine::UI::VerticalLayoutGroup>();
    lines->set_padding(Padding(Theme::kTooltipPadding));
    lines->set_expandChildrenHeight(false);
    auto* fitter = holder->AddComponent<VantoEngine::UI::ContentSizeFitter>();
    fitter->set_horizontalFit(VantoEngine::UI::FitMode::PreferredSize);
    fitter->set_verticalFit(VantoEngine::UI::FitMode::PreferredSize);
    auto* panel = holder->AddComponent<TooltipPanel>();
    panel->linePrefab = tooltipLine;
    panel->headerPrefab = tooltipLine;
    panel->separatorPrefab = separator;
}

void HudBuilder::BuildQueuedWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::WindowRect();
    const VantoEngine::Color colour = Theme::kWindowColour;
    // The windows the time bar asks about; their content comes with their own screens. The item window
    // waits its turn in the queue and stops the game while it is up.
    auto* item = WindowWithRoot<ItemWindow>("ItemWindow", canvas, area, colour, sprite);
    item->queueMode = 1;
    item->pausesGame = true;
    // The item chips and the category menu's items page open it.
    ItemsBuilder::BuildItemTreeWindow(canvas, sprite);
    ProvincesBuilder::BuildMapPickWindows(canvas, sprite);
    ProvincesBuilder::BuildConstructionWindow(canvas, sprite);
    ProvincesBuilder::BuildBuildingList(canvas, sprite);
    ProvincesBuilder::BuildSeparatismWindow(canvas, sprite);
    ProvincesBuilder::BuildProvinceTablesWindow(canvas, sprite);
    ProjectsBuilder::BuildProjectWindow(canvas, sprite);
    WindowWithRoot<WarSettlementWindow>("WarSettlementWindow", canvas, area, colour, sprite);
    WindowWithRoot<NationDetailWindow>("NationDetailWindow", canvas, area, colour, sprite);
    WindowWithRoot<BlocMapWindow>("BlocMapWindow", canvas, area, colour, sprite);
    BlocsBuilder::BuildBlocWindow(canvas, sprite);
    WarBuilder::BuildWarDeclarationWindow(canvas, sprite);
    BlocsBuilder::BuildBlocProposalWindow(canvas, sprite);
    BlocsBuilder::BuildBlocInvitePicker(canvas, sprite);
    BlocsBuilder::BuildIntegrationWindow(canvas, sprite);
    NationBuilder::BuildCustomisationWindows(canvas, sprite);
    BlocsBuilder::BuildBlocRenameWindow(canvas, sprite);
    // Below the popup (built after these): an item's start question comes up over the window that asked it.
    ItemsBuilder::BuildItemRequestWindow(canvas, sprite);
    ItemsBuilder::BuildItemDependentsWindow(canvas, sprite);
    CouncilBuilder::BuildResolutionConfirmWindow(canvas, sprite);
}

HudObjects HudBuilder::Build()
{
    HudObjects made;
    made.flatSprite = FlatSprite();

    VantoEngine::GameObject* main = ScaledCanvas("MainCanvas", Theme::kMainCanvasOrder);
    auto* catalog = main->AddComponent<WindowCatalog>();
    main->AddComponent<WindowQueue>();
    // Under the backdrop, which dims it while a window asks first.
    BuildTweenSpeedSlider(main->get_transform(), made.flatSprite);
    // The nation choice under every window, dimmed by the backdrop too.
    catalog->firstHolder = WindowSetHolder("FirstSetWindows", main->get_transform());
    BuildBackdrop(main->get_transform(), made.flatSprite);
    BuildQueuedWindows(main->get_transform(), made.flatSprite);
    // Below the popups and the tooltip: the war's messages and questions come up over it.
    WarBuilder::BuildWarWindow(main->get_transform(), made.flatSprite);
    PeaceBuilder::BuildPeaceWindow(main->get_transform(), made.flatSprite);
    WarBuilder::BuildWarEffortWindow(main->get_transform(), made.flatSprite, made.icons);
    WarBuilder::BuildWarActionResultWindow(main->get_transform(), made.flatSprite);
    WarBuilder::BuildWarModuleWindow(main->get_transform(), made.flatSprite);
    WarBuilder::BuildUnitWindows(main->get_transform(), made.flatSprite);
    // Below the popup and the tooltip: the outcome of its side's action and its units' tooltips show over it.
    WarBuilder::BuildWarNoticeWindow(main->get_transform(), made.flatSprite);
    // Over the war windows, below the popup: a new member's question about its war with the player comes
    // up over the war window that the front's fighting opened.
    BlocsBuilder::BuildBlocJoinDialog(main->get_transform(), made.flatSprite);
    // Below the popup, as the level decision after it: a message raised while the period's choice waits
    // comes up over either and takes the taps.
    NationBuilder::BuildNationRecordWindow(main->get_transform(), made.flatSprite);
    NationBuilder::BuildStagesWindow(main->get_transform(), made.flatSprite);
    NationBuilder::BuildNationLevelWindow(main->get_transform(), made.flatSprite);
    NationBuilder::BuildLevelPanel(main->get_transform(), made.flatSprite);
    NationBuilder::BuildModuleOverviewWindow(main->get_transform(), made.flatSprite);
    NationBuilder::BuildNationRankingWindow(main->get_transform(), made.flatSprite);
    NationBuilder::BuildNationDirectoryWindow(main->get_transform(), made.flatSprite);
    CouncilBuilder::BuildCouncilWindow(main->get_transform(), made.flatSprite);
    // Over the queued windows, as the game menu that opens it is; below the popup, which asks its questions.
    SaveLoadBuilder::Build(main->get_transform(), made.flatSprite);
    // Below the popup: the event and the guide stay up while days run, and a message that stops the clock
    // meanwhile comes up over them and takes the taps.
    PopupsBuilder::BuildScenarioEventPopup(main->get_transform(), made.flatSprite);
    TutorialsBuilder::BuildTutorialWindow(main->get_transform(), made.flatSprite);
    ObjectivesBuilder::BuildObjectivesWindow(main->get_transform(), made.flatSprite);
    ProjectsBuilder::BuildProgramsWindow(main->get_transform(), made.flatSprite);
    ScenarioResultBuilder::BuildScenarioResultWindow(main->get_transform(), made.flatSprite);
    ScenarioResultBuilder::BuildRankingWindow(main->get_transform(), made.flatSprite);
    PopupsBuilder::BuildPopupWindow(main->get_transform(), made.flatSprite);
    ObjectivesBuilder::BuildObjectiveCompletedWindow(main->get_transform(), made.flatSprite);
    ProjectsBuilder::BuildTaskCompletedWindow(main->get_transform(), made.flatSprite);
    BuildTooltipPanel(main->get_transform(), made.flatSprite);
    PopupsBuilder::BuildEventReportWindow(main->get_transform(), made.flatSprite);
    PopupsBuilder::BuildReportWindow(main->get_transform(), made.flatSprite);
    PopupsBuilder::BuildHoverTooltipWindow(main->get_transform(), made.flatSprite);
    BuildAmountDialog(main->get_transform(), made.flatSprite);
    BuildInfoCards(main->get_transform(), made.flatSprite, made.icons);
    ItemsBuilder::BuildItemModuleWindow(main->get_transform(), made.flatSprite);
    SaveLoadBuilder::BuildSavingNoticeWindow(main->get_transform(), made.flatSprite);
    PopupsBuilder::BuildEventTestWindow(main->get_transform(), made.flatSprite);
    // The game menu and the options over every window of the canvas.
    catalog->secondHolder = WindowSetHolder("SecondSetWindows", main->get_transform());
    made.mainCanvasPrefab = main;

    VantoEngine::GameObject* hud = ScaledCanvas("HudCanvas", Theme::kHudCanvasOrder);
    BuildHudWidgets(hud->get_transform(), made.flatSprite, hud->AddComponent<GameHud>());
    BuildFrameRateMeter(hud->get_transform(), hud->GetComponent<GameHud>());
    made.timeBar = BuildTimeBar(hud->get_transform(), made.flatSprite, made.icons);
    BuildFigureBar(hud->get_transform(), made.flatSprite);
    made.mapModeWindow = MapModeWindowBuilder::BuildMapModeWindow(hud->get_transform(), made.flatSprite, made.icons);
    made.categoryMenu = BuildCategoryMenu(hud->get_transform(), made.flatSprite, made.icons);
    NationBuilder::BuildOptionChooser(hud->get_transform(), made.flatSprite);
    WarBuilder::BuildWarEffortButton(hud->get_transform(), made.flatSprite);
    NotificationsBuilder::BuildIconStrip(hud->get_transform(), made.flatSprite);
    WarBuilder::BuildUnitOrderTray(hud->get_transform(), made.flatSprite);
    ActionRingBuilder::BuildActionRings(hud->get_transform(), made.flatSprite, made.icons);
    const size_t trayIcons = made.icons.size();
    NotificationsBuilder::BuildNotificationTrays(hud->get_transform(), made.flatSprite, made.icons);
    NotificationsBuilder::BuildNotificationBars(
        hud->get_transform(), made.flatSprite,
        {made.icons.begin() + static_cast<std::ptrdiff_t>(trayIcons), made.icons.end()});
    NotificationsBuilder::BuildNotificationTicker(hud->get_transform(), made.flatSprite);
    NotificationsBuilder::BuildNotificationBanner(hud->get_transform(), made.flatSprite);
    BuildIconClusterPlate(hud->get_transform(), made.flatSprite);
    ProvincesBuilder::BuildSeparatismButton(hud->get_transform(), made.flatSprite, made.icons);
    ProvincesBuilder::BuildProvinceListButton(hud->get_transform(), made.flatSprite, made.icons);
    NationBuilder::BuildNationRankingButton(hud->get_transform(), made.flatSprite, made.icons);
    NationBuilder::BuildModuleWindowButton(hud->get_transform(), made.flatSprite, made.icons);
    NationBuilder::BuildNationActionButton(hud->get_transform(), made.flatSprite, made.icons);
    NationBuilder::BuildRelationLabel(hud->get_transform());
    ObjectivesBuilder::BuildObjectivesButton(hud->get_transform(), made.flatSprite, made.icons);
    ObjectivesBuilder::BuildObjectiveTracker(hud->get_transform(), made.flatSprite);
    CouncilBuilder::BuildCouncilButton(hud->get_transform(), made.flatSprite, made.icons);
    BlocsBuilder::BuildBlocButtons(hud->get_transform(), made.flatSprite, made.icons);
    BlocsBuilder::BuildBlocBadge(hud->get_transform(), made.flatSprite);
    NationBuilder::BuildCustomisationButton(hud->get_transform(), made.flatSprite);

    VantoEngine::GameObject* ui = Asleep(VantoEngine::GameObject::New(scriptrt::StringNew("UI")));
    // The map's province markers lie under it in the ground plane: their local x and y are the map's x and z.
    ui->get_transform()->set_rotation(VantoEngine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    made.panels = ui->AddComponent<PanelManager>();
    made.panels->mainCanvasPrefab = main;
    made.panels->secondCanvasPrefab = ScaledCanvas("SecondCanvas", Theme::kMainCanvasOrder + 1);
    made.panels->thirdCanvasPrefab = ScaledCanvas("ThirdCanvas", Theme::kMainCanvasOrder + 2);
    made.panels->hudCanvas = hud->GetComponent<VantoEngine::Canvas>();

    VantoEngine::GameObject* events = Asleep(VantoEngine::GameObject::New(scriptrt::StringNew("EventSystem")));
    // The game binds its keys itself (Space pauses, the arrows pan the map): no key moves a selection
    // between controls or presses the selected one.
    events->AddComponent<VantoEngine::UI::EventSystem>()->set_navigationEventsEnabled(false);
    events->AddComponent<GameInputModule>();

    VantoEngine::GameObject* icons = Asleep(VantoEngine::GameObject::New(scriptrt::StringNew("PopupIcons")));
    icons->AddComponent<PopupIconLibrary>();

    // The catalogue's two window sets: the nation choice before play, the game menu from its start.
    VantoEngine::GameObject* sets = Asleep(RectObject("WindowSets", nullptr));
    catalog->firstSetPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
    made.icons.push_back(IconSprite(Icon::Star));
    catalog->firstSetPrefabs->Add(
        MenuBuilder::BuildNationChoiceWindow(sets->get_transform(), made.flatSprite, made.icons.back())
            ->get_gameObject());
    catalog->secondSetPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
    catalog->secondSetPrefabs->Add(
        MenuBuilder::BuildGameMenuWindow(sets->get_transform(), made.flatSprite)->get_gameObject());
    catalog->secondSetPrefabs->Add(
        MenuBuilder::BuildOptionsWindow(sets->get_transform(), made.flatSprite, false)->get_gameObject());

    // The registry wakes first: the windows of its main canvas register with it as they wake.
    made.roots = {ui, hud, events, icons};
    made.prefabs = {main, made.panels->secondCanvasPrefab, made.panels->thirdCanvasPrefab, sets};
    return made;
}
} // namespace Game::Authoring
