#include "Game/UI/Title/MenuBuilder.h"

#include <string>
#include <tuple>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameInputModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowEdge.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/NationChoice/NationChoiceTheme.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/NationChoice/NationEntry.h"
#include "Game/UI/NationChoice/NationVariantPanel.h"
#include "Game/UI/NationChoice/RankStars.h"
#include "Game/UI/NationChoice/ScenarioEntry.h"
#include "Game/UI/SaveLoad/GameMenuWindow.h"
#include "Game/UI/SaveLoad/SaveLoadBuilder.h"
#include "Game/UI/SaveLoad/SaveLoadTheme.h"
#include "Game/UI/Title/DismissibleNoticeWindow.h"
#include "Game/UI/Title/LanguageRow.h"
#include "Game/UI/Title/LanguageWindow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MainMenuScreen.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/Title/TitleTheme.h"
#include "Game/UI/Title/VersionLabel.h"
#include "Game/UI/Title/WebLinkButton.h"
#include "Game/UI/Tutorials/TutorialOptionToggle.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/CanvasScaler.h"
#include "UILibrary/Layout/ContentSizeFitter.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// A menu button captioned with the text of its key; without a key the caption is left to the code that
// fills the button (a language row's name).
VantoEngine::UI::Button* MenuButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Sprite* sprite, VantoEngine::Object* target, const char* method,
                                    const char* captionKey)
{
    if (captionKey != nullptr)
        return CaptionedButton(name, captionKey, parent, rect, target, method, sprite);
    VantoEngine::UI::Button* button = PushButton(name, parent, rect, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Label("Caption", button->get_transform(), {0.0f, 0.0f, rect.get_width(), rect.get_height()}, "")
        ->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    if (target != nullptr)
        Bind(button, target, method);
    return button;
}

// A window object stretched over its parent with its shown state on a hidden child root holding a
// panel of that rectangle; the panel's transform is given back.
template <class Window>
Window* PanelWindow(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect panel,
                    VantoEngine::Sprite* sprite, VantoEngine::Transform*& content)
{
    auto* window = WindowRoot<Window>(name, parent);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    content = WindowPanel(root->get_transform(), panel, Theme::kWindowColour, sprite)->get_transform();
    root->SetActive(false);
    window->root = root;
    return window;
}

template <class Stars>
Stars* StarRow(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* row = RectObject(name, parent);
    Place(row, rect);
    auto* stars = row->AddComponent<Stars>();
    stars->usePlayerNation = false;
    for (int i = 0; i < 3; ++i)
        stars->stars->Add(Panel("Star", row->get_transform(),
                                {i * (rect.get_height() + 4.0f), 0.0f, rect.get_height(), rect.get_height()},
                                Theme::kToggleOnColour, sprite)
                              ->get_gameObject());
    return stars;
}

// The windows the panel registry's own screens reach, on the registry's main canvas: the title's
// registry carries them as the game scene's does, so that a message or a tooltip finds its window.
VantoEngine::GameObject* RegistryMainCanvas(VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* main = ScaledCanvas("MenuCanvas", Theme::kMainCanvasOrder);
    main->AddComponent<WindowCatalog>();
    main->AddComponent<WindowQueue>();
    HudBuilder::BuildBackdrop(main->get_transform(), sprite);
    HudBuilder::BuildQueuedWindows(main->get_transform(), sprite);
    HudBuilder::BuildPopupWindow(main->get_transform(), sprite);
    HudBuilder::BuildTooltipPanel(main->get_transform(), sprite);
    HudBuilder::BuildEventReportWindow(main->get_transform(), sprite);
    // The title's Load opens it through the registry's slot.
    SaveLoadBuilder::Build(main->get_transform(), sprite);
    return main;
}

PanelManager* Registry(MenuObjects& made)
{
    VantoEngine::GameObject* ui = Asleep(VantoEngine::GameObject::New(scriptrt::StringNew("UI")));
    auto* panels = ui->AddComponent<PanelManager>();
    panels->mainCanvasPrefab = RegistryMainCanvas(made.flatSprite);
    panels->secondCanvasPrefab = ScaledCanvas("SecondCanvas", Theme::kMainCanvasOrder + 1);
    panels->thirdCanvasPrefab = ScaledCanvas("ThirdCanvas", Theme::kMainCanvasOrder + 2);
    VantoEngine::GameObject* hud = ScaledCanvas("HudCanvas", Theme::kHudCanvasOrder);
    panels->hudCanvas = hud->GetComponent<VantoEngine::Canvas>();
    made.roots.push_back(ui);
    made.roots.push_back(hud);
    made.prefabs.insert(made.prefabs.end(),
                        {panels->mainCanvasPrefab, panels->secondCanvasPrefab, panels->thirdCanvasPrefab});
    return panels;
}

VantoEngine::GameObject* EventSystemObject()
{
    VantoEngine::GameObject* events = Asleep(VantoEngine::GameObject::New(scriptrt::StringNew("EventSystem")));
    // As in the game scene: no key moves a selection between controls or presses the selected one.
    events->AddComponent<VantoEngine::UI::EventSystem>()->set_navigationEventsEnabled(false);
    events->AddComponent<GameInputModule>();
    return events;
}

// A slider of 0 to 1 in its row of the options window, its caption at its right.
VantoEngine::UI::Slider* VolumeSlider(VantoEngine::Transform* panel, int32_t row, const char* name,
                                      const char* captionKey, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect rect = Theme::OptionsVolumeSliderRect(row);
    VantoEngine::UI::Text* caption = KeyedCaption(
        panel, {rect.get_xMax() + 12.0f, rect.get_y(), Theme::kOptionsCaptionWidth, rect.get_height()}, captionKey);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    caption->get_gameObject()->set_name(scriptrt::StringNew((std::string(name) + "Caption").c_str()));
    VantoEngine::UI::Slider* slider = ThemedSlider(name, panel, rect, sprite);
    slider->set_minimum(0.0f);
    slider->set_maximum(1.0f);
    slider->Set(1.0f, false);
    return slider;
}
} // namespace

OptionsWindow* MenuBuilder::BuildOptionsWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                               bool withLanguage)
{
    VantoEngine::Transform* panel = nullptr;
    auto* options = PanelWindow<OptionsWindow>("OptionsWindow", parent, Theme::WindowRect(), sprite, panel);
    const VantoEngine::Rect area = Theme::WindowRect();
    KeyedCaption(panel, {16.0f, area.get_height() - 48.0f, area.get_width() - 32.0f, 32.0f}, "menu.options")
        ->get_gameObject()
        ->set_name(scriptrt::StringNew("Title"));
    // The tutorials' on/off choice: a check box beside its caption.
    const VantoEngine::Rect box = Theme::OptionsTutorialToggleRect();
    VantoEngine::UI::Text* tutorials = KeyedCaption(
        panel, {box.get_xMax() + 12.0f, box.get_y(), Theme::kOptionsCaptionWidth, Theme::kOptionsToggleSize},
        "menu.tutorials");
    tutorials->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    tutorials->get_gameObject()->set_name(scriptrt::StringNew("TutorialsCaption"));
    WidgetKit::KitToggle* toggle = KitCheckBox("Tutorials", panel, box, sprite);
    options->tutorialOption = toggle->get_gameObject()->AddComponent<TutorialOptionToggle>();
    options->tutorialOption->toggle = toggle;
    Bind(toggle->onChange, options->tutorialOption, "OnToggleChanged");
    options->masterVolumeSlider = VolumeSlider(panel, 0, "MasterVolume", "menu.masterVolume", sprite);
    BindWithArgument(options->masterVolumeSlider->get_valueChanged(), options, "OnMasterVolume");
    options->musicVolumeSlider = VolumeSlider(panel, 1, "MusicVolume", "menu.musicVolume", sprite);
    BindWithArgument(options->musicVolumeSlider->get_valueChanged(), options, "OnMusicVolume");
    MenuButton("Close", panel, {16.0f, 16.0f, Theme::kMenuButtonWidth, Theme::kMenuButtonHeight}, sprite, options,
               "Close", "menu.close");
    // The language can change after the first launch, on the title only: the change reloads the texts by
    // going back to the title, which in play would drop the unsaved game.
    if (!withLanguage)
        return options;
    const VantoEngine::Rect choice = Theme::OptionsLanguageDropdownRect();
    VantoEngine::UI::Text* language = KeyedCaption(
        panel, {choice.get_xMax() + 12.0f, choice.get_y(), Theme::kOptionsCaptionWidth, choice.get_height()},
        "menu.language");
    language->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    language->get_gameObject()->set_name(scriptrt::StringNew("LanguageCaption"));
    options->languageChoice = ThemedDropdown("Language", panel, choice, sprite);
    return options;
}

namespace
{
DismissibleNoticeWindow* BuildNoticeWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    // The size of the title's other windows, which covers the button column: a smaller box would leave a
    // strip of a button showing, and taking taps, above it.
    VantoEngine::Transform* panel = nullptr;
    auto* notice = PanelWindow<DismissibleNoticeWindow>("NoticeWindow", parent, Theme::WindowRect(), sprite, panel);
    const float width = Theme::WindowRect().get_width();
    KeyedCaption(panel, {16.0f, 80.0f, width - 32.0f, Theme::WindowRect().get_height() - 96.0f}, "menu.notice.text")
        ->get_gameObject()
        ->set_name(scriptrt::StringNew("Text"));
    MenuButton("Dismiss", panel, {16.0f, 16.0f, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, sprite, notice,
               "Dismiss", "menu.dismiss");
    MenuButton("Quit", panel,
               {width - 16.0f - Theme::kPopupCellWidth, 16.0f, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, sprite,
               notice, "QuitApplication", "menu.quit");
    return notice;
}

LanguageWindow* BuildLanguageWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    auto* language = PanelWindow<LanguageWindow>("LanguageWindow", parent, Theme::PopupRect(), sprite, panel);
    // The rows in a centred column, their prototype asleep among them.
    VantoEngine::GameObject* list = RectObject("Languages", panel);
    Place(list, Theme::LanguageListRect());
    auto* grid = list->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_cellSize({Theme::kPopupCellWidth, Theme::kPopupCellHeight});
    grid->set_spacing({0.0f, Theme::kLanguageRowGap});
    language->rowParent = list->get_transform();
    VantoEngine::UI::Button* button =
        MenuButton("Row", list->get_transform(), {0.0f, 0.0f, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, sprite,
                   nullptr, nullptr, nullptr);
    auto* row = button->get_gameObject()->AddComponent<LanguageRow>();
    row->nameLabel =
        button->get_transform()->Find(scriptrt::StringNew("Caption"))->GetComponent<VantoEngine::UI::Text>();
    // The language's flag, a square at the row's left edge.
    constexpr float flagInset = 4.0f;
    constexpr float flagSize = Theme::kPopupCellHeight - 2.0f * flagInset;
    row->iconImage = Panel("Flag", button->get_transform(), {flagInset, flagInset, flagSize, flagSize},
                           {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    row->iconImage->set_raycastTarget(false);
    Bind(button, row, "OnClick");
    button->get_gameObject()->SetActive(false);
    language->rowPrototype = row;
    return language;
}
} // namespace

void MenuObjects::Activate() const
{
    ActivateRoots(roots);
}

void MenuObjects::Destroy() const
{
    DestroyBuilt(panels, roots, prefabs);
    // The loading screen survives scene loads, so no root takes it.
    if (LoadingScreen* loading = LoadingScreen::GetInstance())
        VantoEngine::Object::DestroyImmediate(loading->get_gameObject());
    if (VantoEngine::IsAlive(flatSprite))
    {
        VantoEngine::Texture2D* texture = flatSprite->get_texture();
        VantoEngine::Object::DestroyImmediate(flatSprite);
        if (VantoEngine::IsAlive(texture))
            VantoEngine::Object::DestroyImmediate(texture);
    }
}

LoadingScreen* MenuBuilder::BuildLoadingScreen(VantoEngine::Transform* parent)
{
    // Awake, so that the title's copy becomes the instance; the cover stays hidden until shown.
    VantoEngine::GameObject* canvas = Canvas("LoadingScreen");
    if (parent != nullptr)
        canvas->get_transform()->SetParent(parent);
    canvas->GetComponent<VantoEngine::Canvas>()->set_sortingOrder(Theme::kLoadingCanvasOrder);
    auto* scaler = canvas->GetComponent<VantoEngine::UI::CanvasScaler>();
    scaler->set_scaleMode(VantoEngine::UI::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({Theme::kReferenceWidth, Theme::kReferenceHeight});
    auto* loading = canvas->AddComponent<LoadingScreen>();
    VantoEngine::GameObject* cover = RectObject("Cover", canvas->get_transform());
    Stretch(cover);
    auto* image = cover->AddComponent<VantoEngine::UI::RawImage>();
    image->set_color(Theme::kTitleBackgroundColour);
    Label("Text", cover->get_transform(), {0.0f, Theme::kReferenceHeight / 2.0f - 20.0f, Theme::kReferenceWidth, 40.0f},
          "Loading");
    cover->SetActive(false);
    loading->panel = cover;
    return loading;
}

MenuObjects MenuBuilder::BuildTitle()
{
    MenuObjects made;
    made.flatSprite = HudBuilder::FlatSprite();
    made.panels = Registry(made);

    VantoEngine::GameObject* canvas = ScaledCanvas("TitleCanvas", Theme::kMainCanvasOrder - 1);
    VantoEngine::Transform* title = canvas->get_transform();
    VantoEngine::GameObject* backgroundObject = RectObject("Background", title);
    Stretch(backgroundObject);
    auto* background = backgroundObject->AddComponent<VantoEngine::UI::RawImage>();
    background->set_color(Theme::kTitleBackgroundColour);
    // The name, the intro and the button column stay one group in the screen's middle.
    const VantoEngine::Rect nameRect{0.0f, Theme::kReferenceHeight - 140.0f, Theme::kReferenceWidth, 60.0f};
    const VantoEngine::Rect introRect{0.0f, Theme::kReferenceHeight - 180.0f, Theme::kReferenceWidth, 32.0f};
    VantoEngine::UI::Text* name = Label("Title", title, nameRect, "Vanto Nations");
    PlaceAnchored(name->get_gameObject(), nameRect, {Keep::Span, Keep::Centre});
    name->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    name->set_fontSize(Theme::kTitleFontSize);
    VantoEngine::UI::Text* intro = Label("Intro", title, introRect, "");
    PlaceAnchored(intro->get_gameObject(), introRect, {Keep::Span, Keep::Centre});
    intro->set_alignment(VantoEngine::TextAnchor::MiddleCenter);

    VantoEngine::GameObject* mainPanel = RectObject("MainPanel", title);
    PlaceAnchored(mainPanel, Theme::TitleColumnRect(Theme::kTitleButtonCount), {Keep::Centre, Keep::Centre});
    auto* grid = mainPanel->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_cellSize({Theme::kTitleButtonWidth, Theme::kTitleButtonHeight});
    grid->set_spacing({0.0f, Theme::kTitleButtonGap});

    // The screen wakes when the scene does: its fields are set before then.
    auto* screen = canvas->AddComponent<MainMenuScreen>();
    VantoEngine::Transform* column = mainPanel->get_transform();
    const VantoEngine::Rect cell{0.0f, 0.0f, Theme::kTitleButtonWidth, Theme::kTitleButtonHeight};
    screen->continueButton = MenuButton("Continue", column, cell, made.flatSprite, screen, "Continue", "menu.continue");
    screen->loadButton = MenuButton("Load", column, cell, made.flatSprite, screen, "OpenLoadWindow", "menu.load");
    MenuButton("NewGame", column, cell, made.flatSprite, screen, "StartNewGame", "menu.newgame");
    MenuButton("Options", column, cell, made.flatSprite, screen, "OpenOptions", "menu.options");
    screen->touchOnlyButtonA =
        MenuButton("Leaderboards", column, cell, made.flatSprite, screen, "ShowLeaderboards", "menu.leaderboards")
            ->get_gameObject();
    VantoEngine::UI::Button* web =
        MenuButton("WebPage", column, cell, made.flatSprite, nullptr, nullptr, "menu.webpage");
    web->get_gameObject()->AddComponent<WebLinkButton>()->linkAddress = scriptrt::StringNew(kWebPageAddress);
    screen->touchOnlyButtonB = web->get_gameObject();
    MenuButton("Notice", column, cell, made.flatSprite, screen, "OpenExtraWindow", "menu.notice");
    screen->quitButton = MenuButton("Quit", column, cell, made.flatSprite, screen, "Quit", "menu.quit");
    screen->background = background;
    screen->mainPanel = mainPanel;
    screen->buttonGrid = grid;
    screen->introObject = intro->get_gameObject();
    auto* version =
        Label("Version", title, {12.0f, 12.0f, 400.0f, 24.0f}, "")->get_gameObject()->AddComponent<VersionLabel>();
    version->versionText = version->GetComponent<VantoEngine::UI::Text>();

    // The menu's window prefabs, asleep in the scene.
    VantoEngine::GameObject* prefabs = Asleep(RectObject("MenuWindows", nullptr));
    // The options and the notice wait their turn in the window queue, so that each is its current window
    // while shown and Escape closes it; the game's options stay outside, over the game menu, which Escape
    // reaches on its own.
    OptionsWindow* options = MenuBuilder::BuildOptionsWindow(prefabs->get_transform(), made.flatSprite, true);
    options->queueMode = 1;
    screen->windowPrefabA = options;
    screen->windowObject = BuildLoadingScreen(prefabs->get_transform());
    DismissibleNoticeWindow* notice = BuildNoticeWindow(prefabs->get_transform(), made.flatSprite);
    notice->queueMode = 1;
    screen->extraWindowPrefab = notice;
    screen->languageWindowPrefab = BuildLanguageWindow(prefabs->get_transform(), made.flatSprite);
    made.screen = screen;

    made.roots.push_back(canvas);
    made.roots.push_back(EventSystemObject());
    made.prefabs.push_back(prefabs);
    return made;
}

MenuObjects MenuBuilder::BuildTransition()
{
    MenuObjects made;
    LoadingScreen* loading = BuildLoadingScreen(nullptr);
    // The transition scene shows nothing else while the next scene loads.
    loading->panel->SetActive(true);
    made.roots.push_back(loading->get_gameObject());
    return made;
}

NationChoiceWindow* MenuBuilder::BuildNationChoiceWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                                         VantoEngine::Sprite* star)
{
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        PanelWindow<NationChoiceWindow>("NationChoiceWindow", parent, Theme::ChoicePanelRect(), sprite, panel);
    // Over the whole screen; in it the scenarios keep to the top left, the nation grid
    // and what rates the focused nation to the top middle, the back and play buttons to their bottom corners.
    PlaceAnchored(panel->get_gameObject(), Theme::ChoicePanelRect(), {Keep::Span, Keep::Span});
    const VantoEngine::Vector2 panelSize{Theme::ChoicePanelRect().get_width(), Theme::ChoicePanelRect().get_height()};
    // The map shows through the panel and takes its taps (a province picks its nation); only the HUD's two
    // strips, at the top and the bottom, are covered, so that none of its controls shows or acts before play.
    auto* clear = panel->GetComponent<VantoEngine::UI::Image>();
    clear->set_color({0.0f, 0.0f, 0.0f, 0.0f});
    clear->set_raycastTarget(false);
    VantoEngine::Object::DestroyImmediate(panel->GetComponent<WindowEdge>());
    const VantoEngine::Rect topStrip{0.0f, Theme::kChoiceContentTop, Theme::kReferenceWidth,
                                     Theme::kReferenceHeight - Theme::kChoiceContentTop};
    const VantoEngine::Rect bottomStrip{0.0f, 0.0f, Theme::kReferenceWidth, Theme::kChoiceBottomStripHeight};
    for (const auto& [name, rect, edge] :
         {std::tuple{"TopStrip", topStrip, Keep::End}, std::tuple{"BottomStrip", bottomStrip, Keep::Start}})
        PlaceAnchored(Panel(name, panel, rect, Theme::kWindowColour, sprite)->get_gameObject(), rect,
                      {Keep::Span, edge}, panelSize);
    const Anchors topMiddle{Keep::Centre, Keep::End};
    const auto keep = [&panelSize](VantoEngine::GameObject* placed, VantoEngine::Rect rect, Anchors anchors)
    { PlaceAnchored(placed, rect, anchors, panelSize); };
    window->warningTitleKey = scriptrt::StringNew("choice.warning.title");
    window->weakNationKey = scriptrt::StringNew("choice.warning.weak");
    window->blocKey = scriptrt::StringNew("choice.warning.bloc");

    // The scenario buttons in a column on the left, their prototype asleep among them.
    VantoEngine::GameObject* scenarios = RectObject("Scenarios", panel);
    keep(scenarios, Theme::ChoiceScenarioRect(), {Keep::Start, Keep::End});
    auto* scenarioGrid = scenarios->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    scenarioGrid->set_cellSize({Theme::kChoiceScenarioWidth, Theme::kChoiceScenarioHeight});
    scenarioGrid->set_spacing({0.0f, 8.0f});
    window->scenarioParent = scenarios->get_transform();
    const VantoEngine::Rect scenarioCell{0.0f, 0.0f, Theme::kChoiceScenarioWidth, Theme::kChoiceScenarioHeight};
    VantoEngine::UI::Button* scenarioButton =
        PushButton("ScenarioEntry", scenarios->get_transform(), scenarioCell, Theme::kButtonColour);
    scenarioButton->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* scenarioEntry = scenarioButton->get_gameObject()->AddComponent<ScenarioEntry>();
    // The selected look tints a mark along the button's left edge, so its texts stay on the button's colour.
    scenarioEntry->tint = Panel("Mark", scenarioButton->get_transform(),
                                {0.0f, 0.0f, 6.0f, Theme::kChoiceScenarioHeight}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    scenarioEntry->titleLabel =
        Label("Title", scenarioButton->get_transform(), {8.0f, 24.0f, Theme::kChoiceScenarioWidth - 16.0f, 28.0f}, "");
    scenarioEntry->yearLabel =
        Label("Year", scenarioButton->get_transform(), {8.0f, 4.0f, Theme::kChoiceScenarioWidth - 16.0f, 20.0f}, "");
    scenarioButton->get_gameObject()->SetActive(false);
    window->scenarioPrototype = scenarioEntry;

    // The nation grid, its prototype asleep in it.
    VantoEngine::GameObject* nations = RectObject("Nations", panel);
    keep(nations, Theme::ChoiceGridRect(), topMiddle);
    window->nationGrid = nations->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    window->nationGrid->set_cellSize({Theme::kChoiceNationWidth, Theme::kChoiceNationHeight});
    window->narrowPadding = Padding(Theme::kChoiceNarrowPadding);
    window->widePadding = Padding(Theme::kChoiceWidePadding);
    window->narrowSpacing = Theme::kChoiceNarrowSpacing;
    window->wideSpacing = Theme::kChoiceWideSpacing;
    const VantoEngine::Rect nationCell{0.0f, 0.0f, Theme::kChoiceNationWidth, Theme::kChoiceNationHeight};
    VantoEngine::UI::Button* nationButton =
        PushButton("NationEntry", nations->get_transform(), nationCell, Theme::kButtonColour);
    nationButton->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* nationEntry = nationButton->get_gameObject()->AddComponent<NationEntry>();
    // The flag keeps to the cell's edge so that the name's longest word ("Elsanischer") fits beside it whole.
    nationEntry->flag =
        Panel("Flag", nationButton->get_transform(), {4.0f, 12.0f, 24.0f, 24.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    nationEntry->nameLabel = Label("Name", nationButton->get_transform(),
                                   {31.0f, 0.0f, Theme::kChoiceNationWidth - 33.0f, Theme::kChoiceNationHeight}, "");
    nationButton->get_gameObject()->SetActive(false);
    window->nationPrototype = nationEntry;

    // The focused nation's two ratings above the grid, the variant controls and panel beside them.
    const VantoEngine::Rect firstStars{260.0f, 600.0f, 120.0f, 24.0f};
    const VantoEngine::Rect secondStars{400.0f, 600.0f, 120.0f, 24.0f};
    window->firstRating = StarRow<IndexRankStars>("IndexStars", panel, firstStars, star);
    keep(window->firstRating->get_gameObject(), firstStars, topMiddle);
    window->secondRating = StarRow<WarRankStars>("WarStars", panel, secondStars, star);
    keep(window->secondRating->get_gameObject(), secondStars, topMiddle);
    for (const auto& [rect, name, key] : {std::tuple{firstStars, "IndexStarsCaption", "choice.rating.index"},
                                          std::tuple{secondStars, "WarStarsCaption", "choice.rating.war"}})
    {
        const VantoEngine::Rect above{rect.get_x(), rect.get_yMax() + 2.0f, rect.get_width(),
                                      Theme::kChoiceRatingCaptionHeight};
        VantoEngine::UI::Text* caption = KeyedCaption(panel, above, key);
        caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
        caption->get_gameObject()->set_name(scriptrt::StringNew(name));
        keep(caption->get_gameObject(), above, topMiddle);
    }
    VantoEngine::GameObject* variants = RectObject("Variants", panel);
    keep(variants, {560.0f, 590.0f, 420.0f, 44.0f}, topMiddle);
    MenuButton("NextVariant", variants->get_transform(), {0.0f, 0.0f, 120.0f, 44.0f}, sprite, window, "NextVariant",
               "choice.variant.next");
    window->variantText = Label("Text", variants->get_transform(), {128.0f, 0.0f, 292.0f, 44.0f}, "");
    variants->SetActive(false);
    window->variantControls = variants;
    VantoEngine::GameObject* variantPanel = RectObject("VariantPanel", panel);
    keep(variantPanel, {560.0f, 640.0f, 420.0f, 40.0f}, topMiddle);
    variantPanel->AddComponent<NationVariantPanel>();

    keep(MenuButton("Play", panel, Theme::ChoicePlayRect(), sprite, window, "Play", "choice.play")->get_gameObject(),
         Theme::ChoicePlayRect(), {Keep::End, Keep::Start});
    MenuButton("Back", panel, Theme::ChoiceBackRect(), sprite, window, "BackToMainMenu", "choice.back");
    return window;
}

GameMenuWindow* MenuBuilder::BuildGameMenuWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    auto* menu = PanelWindow<GameMenuWindow>("GameMenuWindow", parent, Theme::GameMenuRect(), sprite, panel);
    menu->sortOrder = Theme::kGameMenuSortOrder;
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
    constexpr int gap = static_cast<int>(Theme::kMenuButtonGap);
    column->set_padding(Padding({gap, gap, gap, gap}));
    panel->get_gameObject()->AddComponent<VantoEngine::UI::ContentSizeFitter>()->set_verticalFit(
        VantoEngine::UI::FitMode::PreferredSize);
    const VantoEngine::Rect cell{0.0f, 0.0f, Theme::kMenuButtonWidth, Theme::kMenuButtonHeight};
    for (int i = 0; i < Theme::kMenuButtonCount; ++i)
    {
        VantoEngine::UI::Button* button =
            MenuButton(kButtons[i].name, panel, cell, sprite, menu, kButtons[i].method, kButtons[i].captionKey);
        if (i == 1)
            menu->saveButton = button;
        if (i == 4)
            menu->platformButton = button;
    }
    return menu;
}
} // namespace Game::Authoring
