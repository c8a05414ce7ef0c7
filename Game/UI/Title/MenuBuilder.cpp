/*
 * Builds the title scene's interface in code. BuildTitle makes the shared flat sprite, then the
 * panel registry, the title canvas with its button column, and the window templates, and gathers
 * them in a MenuObjects. Activate wakes that object's roots while its prefabs stay asleep, and
 * Destroy tears down both along with the sprite. Fields and click handlers are wired while the
 * objects sleep, so the wiring has to be finished before Activate is called. The options window
 * and the loading screen have builders of their own, so that the game scene, the scene flow and
 * the transition scene can build them too.
 */
#include "Game/UI/Title/MenuBuilder.h"
#include "Game/UI/Projects/ProjectsBuilder.h"

#include <string>

#include "Game/Data/SceneFlow.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameInputModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PlatformRemover.h"
#include "Game/UI/Foundation/SoundHookup.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Nation/TipOverlay.h"
#include "Game/UI/Popups/PopupsBuilder.h"
#include "Game/UI/SaveLoad/SaveLoadBuilder.h"
#include "Game/UI/Title/CreditsWindow.h"
#include "Game/UI/Title/DismissibleNoticeWindow.h"
#include "Game/UI/Title/LanguageRow.h"
#include "Game/UI/Title/LanguageWindow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MainMenuScreen.h"
#include "Game/UI/Title/MenuPlatform.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/Title/PersistentObject.h"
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
#include "ScriptingAPI/UI/CanvasGroup.h"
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
// The windows the panel registry's own screens reach, on the registry's main canvas: the title's
// registry carries them as the game scene's does, so that a message or a tooltip finds its window.
VantoEngine::GameObject* RegistryMainCanvas(VantoEngine::Sprite* sprite)
{
    // The build order is the order of the children, and later children draw over earlier ones, so
    // the backdrop has to come first.
    VantoEngine::GameObject* main = ScaledCanvas("MenuCanvas", Theme::kMainCanvasOrder);
    main->AddComponent<WindowCatalog>();
    main->AddComponent<WindowQueue>();
    HudBuilder::BuildBackdrop(main->get_transform(), sprite);
    HudBuilder::BuildQueuedWindows(main->get_transform(), sprite);
    PopupsBuilder::BuildPopupWindow(main->get_transform(), sprite);
    HudBuilder::BuildTooltipPanel(main->get_transform(), sprite);
    PopupsBuilder::BuildEventReportWindow(main->get_transform(), sprite);
    // The title's Load opens it through the registry's slot.
    SaveLoadBuilder::Build(main->get_transform(), sprite);
    return main;
}

// Reads made.flatSprite, so the sprite must be set before this is called. The manager's object is
// put to sleep before the component is added, so PanelManager wakes with its canvas fields already
// filled. The new objects are listed in made, but the manager itself is only returned, and the
// caller stores it in made.panels.
PanelManager* Registry(MenuObjects& made)
{
    VantoEngine::GameObject* ui = Asleep(VantoEngine::GameObject::New(scriptrt::StringNew("UI")));
    auto* panels = ui->AddComponent<PanelManager>();
    panels->mainCanvasPrefab = RegistryMainCanvas(made.flatSprite);
    // Each canvas sorts one step above the one before it, so whatever opens on the third covers
    // the second, and the second covers the main one.
    panels->secondCanvasPrefab = ScaledCanvas("SecondCanvas", Theme::kMainCanvasOrder + 1);
    panels->thirdCanvasPrefab = ScaledCanvas("ThirdCanvas", Theme::kMainCanvasOrder + 2);
    // Unlike the other three canvases, this one is listed as a root: Activate wakes this very
    // object, and the field points at its Canvas component, not at a template to copy.
    VantoEngine::GameObject* hud = ScaledCanvas("HudCanvas", Theme::kHudCanvasOrder);
    panels->hudCanvas = hud->GetComponent<VantoEngine::Canvas>();
    made.roots.push_back(ui);
    made.roots.push_back(hud);
    // Listed apart from the roots so that Activate leaves them asleep, while Destroy still finds
    // them.
    made.prefabs.insert(made.prefabs.end(),
                        {panels->mainCanvasPrefab, panels->secondCanvasPrefab, panels->thirdCanvasPrefab});
    return panels;
}

// Returned asleep; BuildTitle adds it to the roots, so input starts together with the title
// canvas.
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
    // The caption starts 12 units past the slider's right end and shares its bottom edge and
    // height, so the middle-left alignment puts the words level with the slider.
    VantoEngine::UI::Text* caption = KeyedCaption(
        panel, {rect.get_xMax() + 12.0f, rect.get_y(), Theme::kOptionsCaptionWidth, rect.get_height()}, captionKey);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // Gives each caption an object name of its own, such as "MasterVolumeCaption" for the slider
    // "MasterVolume".
    caption->get_gameObject()->set_name(scriptrt::StringNew((std::string(name) + "Caption").c_str()));
    VantoEngine::UI::Slider* slider = ThemedSlider(name, panel, rect, sprite);
    // The range is set before the value, so that 1 lies within it when it is set. The false leaves
    // out the change callback: the slider starts full without reporting a change.
    slider->set_minimum(0.0f);
    slider->set_maximum(1.0f);
    slider->Set(1.0f, false);
    return slider;
}
} // namespace

namespace
{
// The options window's right column: the resolution choice, the full-screen switch and, in play, the
// autosave interval's row with its two step buttons.
void BuildOptionsScreenColumn(OptionsWindow* options, VantoEngine::Transform* panel, VantoEngine::Sprite* sprite,
                              bool inGame)
{
    const float x = Theme::kOptionsColumnX;
    const float width = Theme::kOptionsColumnWidth;
    const float row = Theme::kOptionsDropdownHeight;
    // The bottom edge of the current row. Rects are measured upwards from the panel's bottom, so
    // the column is laid out from the top down by lowering y before each new row.
    float y = Theme::kOptionsToggleY;
    // The screen's controls in one object that spans the panel, which touch input hides.
    VantoEngine::GameObject* screen = RectObject("Screen", panel);
    Stretch(screen);
    options->desktopOnlyObject = screen;
    // From here the parent is the Screen object, so the caption, dropdown and check box below are
    // hidden with it.
    panel = screen->get_transform();
    VantoEngine::UI::Text* caption = KeyedCaption(panel, {x, y, width, row}, "menu.resolution");
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    caption->get_gameObject()->set_name(scriptrt::StringNew("ResolutionCaption"));
    // Leaves 8 units between the rows. With a row height of 30 and y at 300, the dropdown's bottom
    // is at 262 and its top at 292, 8 below the caption.
    y -= row + 8.0f;
    options->resolutionChoice = ThemedDropdown("Resolution", panel, {x, y, width, row}, sprite);
    // The check box may be of another height than a row, so the gap above it is row + 16 - box,
    // which is 16 only when the two are equal.
    y -= row + 16.0f;
    const float box = Theme::kOptionsToggleSize;
    options->fullScreenToggle = KitCheckBox("FullScreen", panel, {x, y, box, box}, sprite);
    Bind(options->fullScreenToggle->onChange, options, "OnFullScreenChanged");
    VantoEngine::UI::Text* full =
        KeyedCaption(panel, {x + box + 12.0f, y, width - box - 12.0f, box}, "menu.fullScreen");
    full->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    full->get_gameObject()->set_name(scriptrt::StringNew("FullScreenCaption"));
    // On the title the column ends here. The autosave row, the four display check boxes and the
    // ResetHints button are not made, and their fields in the window are left as they were.
    if (!inGame)
        return;
    // Back to the window's own panel, so that the rows below stay visible when the Screen object
    // is hidden.
    panel = screen->get_transform()->get_parent();
    y -= row + 24.0f;
    VantoEngine::GameObject* option = RectObject("Autosave", panel);
    Place(option, {x, y, width, row});
    options->optionObject = option;
    // The step buttons are squares as wide as the row is high, and the label takes what lies
    // between them. In a row 200 wide and 30 high, Previous covers 0 to 30, the label 30 to 170
    // and Next 170 to 200. These positions are relative to the Autosave object, not to the panel.
    const float step = row;
    VantoEngine::UI::Button* previous =
        TextButton("Previous", option->get_transform(), {0.0f, 0.0f, step, row}, Theme::kButtonColour, sprite, "<");
    Bind(previous, options, "OnPreviousOption");
    options->optionLabel = Label("Label", option->get_transform(), {step, 0.0f, width - 2.0f * step, row}, "");
    options->optionLabel->set_color(Theme::kTextColour);
    options->optionLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    VantoEngine::UI::Button* next =
        TextButton("Next", option->get_transform(), {width - step, 0.0f, step, row}, Theme::kButtonColour, sprite, ">");
    Bind(next, options, "OnNextOption");

    // One check box of the display group. The method is bound by its name as text, so it must
    // match a method of OptionsWindow exactly. The field is the address of the window's pointer,
    // which lets the loop store each new toggle in its own member.
    struct DisplayOption
    {
        const char* name;
        const char* captionKey;
        const char* method;
        WidgetKit::KitToggle** field;
    };
    const DisplayOption displayOptions[] = {
        {"DepthEffect", "menu.depthEffect", "OnDepthChanged", &options->depthToggle},
        {"Shadows", "menu.shadows", "OnShadowsChanged", &options->shadowsToggle},
        {"TerrainDetail", "menu.terrainDetail", "OnTerrainDetailChanged", &options->terrainDetailToggle},
        {"Decorations", "menu.decorations", "OnDecorationsChanged", &options->decorationsToggle},
    };
    const float size = Theme::kOptionsDisplayToggleSize;
    // Added once, to set the group apart from the autosave row; the loop then lowers y by a full
    // step before each box, the first one included.
    y -= 10.0f;
    for (const DisplayOption& display : displayOptions)
    {
        y -= Theme::kOptionsDisplayRowStep;
        WidgetKit::KitToggle* toggle = KitCheckBox(display.name, panel, {x, y, size, size}, sprite);
        Bind(toggle->onChange, options, display.method);
        *display.field = toggle;
        VantoEngine::UI::Text* label =
            KeyedCaption(panel, {x + size + 12.0f, y, width - size - 12.0f, size}, display.captionKey);
        label->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
        label->get_gameObject()->set_name(scriptrt::StringNew((std::string(display.name) + "Caption").c_str()));
    }
    // Placed by the theme and not by y, so a further line in the table above moves the rows but
    // not this button.
    MenuButton("ResetHints", panel, Theme::OptionsResetHintsRect(), sprite, options, "OnResetHints", "menu.resetHints");
}
} // namespace

// Makes the window for both scenes. On the title, inGame is false and the right column stops after
// the full-screen switch; in play it goes on to the autosave and display rows. The window is a
// child of the given parent and its queueMode is left for the caller to set.
OptionsWindow* MenuBuilder::BuildOptionsWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                               bool onTitle)
{
    // WindowWithRoot fills this in through the pointer. The controls go on this panel and not on
    // the window's parent, so the window has to be made before them.
    VantoEngine::Transform* panel = nullptr;
    auto* options = WindowWithRoot<OptionsWindow>("OptionsWindow", parent, Theme::OptionsWindowRect(),
                                                  Theme::kWindowColour, sprite, &panel);
    const VantoEngine::Rect area = Theme::OptionsWindowRect();
    options->inGame = !onTitle;
    // The caption is 32 high and starts 48 below the panel's top, which leaves a margin of 16
    // above it, as at its sides.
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
    // The handler is a component on the check box's own object, not the options window, so the
    // toggle's change is bound to that component and the window only keeps a reference to it.
    options->tutorialOption = toggle->get_gameObject()->AddComponent<TutorialOptionToggle>();
    options->tutorialOption->toggle = toggle;
    Bind(toggle->onChange, options->tutorialOption, "OnToggleChanged");
    options->masterVolumeSlider = VolumeSlider(panel, 0, "MasterVolume", "menu.masterVolume", sprite);
    // Bound after VolumeSlider has set the starting value, so that first value of 1 never reaches
    // the window's handler.
    BindWithArgument(options->masterVolumeSlider->get_valueChanged(), options, "OnMasterVolume");
    options->musicVolumeSlider = VolumeSlider(panel, 1, "MusicVolume", "menu.musicVolume", sprite);
    BindWithArgument(options->musicVolumeSlider->get_valueChanged(), options, "OnMusicVolume");
    // Takes the third slider position, below the numbering of the two volumes at 0 and 1. A
    // further volume slider needs another row number, or it would lie on top of this one.
    ProjectsBuilder::BuildProgramsSwitchRow(panel, Theme::OptionsVolumeSliderRect(2), sprite);
    MenuButton("Close", panel, {16.0f, 16.0f, Theme::kMenuButtonWidth, Theme::kMenuButtonHeight}, sprite, options,
               "Close", "menu.close");
    BuildOptionsScreenColumn(options, panel, sprite, !onTitle);
    const VantoEngine::Rect choice = Theme::OptionsLanguageDropdownRect();
    VantoEngine::UI::Text* language = KeyedCaption(
        panel, {choice.get_xMax() + 12.0f, choice.get_y(), Theme::kOptionsCaptionWidth, choice.get_height()},
        "menu.language");
    language->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    language->get_gameObject()->set_name(scriptrt::StringNew("LanguageCaption"));
    options->languageChoice = ThemedDropdown("Language", panel, choice, sprite);
    // In play a new language waits for the next start: the note under the choice says so.
    VantoEngine::UI::Text* note = KeyedCaption(panel,
                                               {choice.get_x(), choice.get_y() - Theme::kOptionsNoteHeight,
                                                area.get_width() / 2.0f, Theme::kOptionsNoteHeight},
                                               "menu.restartNote");
    // The note's bottom is its own height below the dropdown's bottom, so its top edge touches the
    // dropdown.
    note->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    note->get_gameObject()->set_name(scriptrt::StringNew("RestartNote"));
    // Starts hidden. The window keeps the object and not the text, since it is the object that is
    // switched on and off.
    note->get_gameObject()->SetActive(false);
    options->restartNote = note->get_gameObject();
    return options;
}

namespace
{
DismissibleNoticeWindow* BuildNoticeWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    // The size of the title's other windows, which covers the button column: a smaller box would leave a
    // strip of a button showing, and taking taps, above it.
    VantoEngine::Transform* panel = nullptr;
    auto* notice = WindowWithRoot<DismissibleNoticeWindow>("NoticeWindow", parent, Theme::WindowRect(),
                                                           Theme::kWindowColour, sprite, &panel);
    const float width = Theme::WindowRect().get_width();
    // The text runs from 80 up to 16 below the panel's top: 80 + (height - 96) = height - 16. The
    // space under it is for the two buttons, which stand 16 above the bottom.
    KeyedCaption(panel, {16.0f, 80.0f, width - 32.0f, Theme::WindowRect().get_height() - 96.0f}, "menu.notice.text")
        ->get_gameObject()
        ->set_name(scriptrt::StringNew("Text"));
    MenuButton("Dismiss", panel, {16.0f, 16.0f, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, sprite, notice,
               "Dismiss", "menu.dismiss");
    // Set in from the right by the same 16 that Dismiss has on the left, so the two sit in
    // opposite corners.
    MenuButton("Quit", panel,
               {width - 16.0f - Theme::kPopupCellWidth, 16.0f, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, sprite,
               notice, "QuitApplication", "menu.quit");
    return notice;
}

// Builds the list and one finished but inactive row, which the window receives as rowPrototype
// together with rowParent, the place for its copies.
LanguageWindow* BuildLanguageWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    auto* language = WindowWithRoot<LanguageWindow>("LanguageWindow", parent, Theme::PopupRect(), Theme::kWindowColour,
                                                    sprite, &panel);
    // The rows in a centred column, their prototype asleep among them.
    VantoEngine::GameObject* list = RectObject("Languages", panel);
    Place(list, Theme::LanguageListRect());
    // The grid sets the position and size of its children, so the rect given to the row below has
    // no lasting effect. An inactive child takes no cell, and so the sleeping prototype leaves no
    // gap in the list.
    auto* grid = list->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_cellSize({Theme::kPopupCellWidth, Theme::kPopupCellHeight});
    grid->set_spacing({0.0f, Theme::kLanguageRowGap});
    language->rowParent = list->get_transform();
    // Made with no target, method or caption key: the LanguageRow that handles the click can only
    // be added once the button exists, so it is bound further down, and the row's label shows a
    // language's name and not a fixed caption.
    VantoEngine::UI::Button* button =
        MenuButton("Row", list->get_transform(), {0.0f, 0.0f, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, sprite,
                   nullptr, nullptr, nullptr);
    auto* row = button->get_gameObject()->AddComponent<LanguageRow>();
    // Looks up the button's text by its object name, so MenuButton has to make a child called
    // "Caption" even when it is given no key.
    row->nameLabel =
        button->get_transform()->Find(scriptrt::StringNew("Caption"))->GetComponent<VantoEngine::UI::Text>();
    // The language's flag, a square at the row's left edge.
    constexpr float flagInset = 4.0f;
    // The inset is taken off both top and bottom: a cell 40 high gives a flag of 32 with 4 around
    // it.
    constexpr float flagSize = Theme::kPopupCellHeight - 2.0f * flagInset;
    // White as the tint leaves the colours of whatever sprite the image shows unchanged.
    row->iconImage = Panel("Flag", button->get_transform(), {flagInset, flagInset, flagSize, flagSize},
                           {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The flag lies over the button; without this it would be the thing a tap hits, in place of
    // the button under it.
    row->iconImage->set_raycastTarget(false);
    Bind(button, row, "OnClick");
    button->get_gameObject()->SetActive(false);
    language->rowPrototype = row;
    return language;
}
} // namespace

// Wakes the roots only. Call it once all fields are set, since components wake here and may read
// them.
void MenuObjects::Activate() const
{
    ActivateRoots(roots);
}

// Takes down what the builders made, in order: first the objects that draw with the flat sprite,
// then the sprite and its texture. Ends by resetting this to an empty value, so no pointers to
// destroyed objects are left behind.
void MenuObjects::Destroy()
{
    DestroyBuilt(panels, roots, prefabs);
    // The loading screen survives scene loads, so no root takes it.
    if (LoadingScreen* loading = LoadingScreen::GetInstance())
        VantoEngine::Object::DestroyImmediate(loading->get_gameObject());
    // BuildTransition makes no flat sprite, so there may be none to destroy here.
    if (VantoEngine::IsAlive(flatSprite))
    {
        // Destroying a sprite does not destroy its texture, and a destroyed sprite can no longer
        // be asked for it, so the texture is fetched first.
        VantoEngine::Texture2D* texture = flatSprite->get_texture();
        VantoEngine::Object::DestroyImmediate(flatSprite);
        if (VantoEngine::IsAlive(texture))
            VantoEngine::Object::DestroyImmediate(texture);
    }
    *this = {};
}

namespace
{
// Keys for the texts, not the texts themselves; each becomes one TipEntry in the overlay's list.
constexpr const char* kTipKeys[] = {"tips.pause", "tips.bloc", "tips.stages"};

// The run's tip overlay on the loading screen's canvas (so that the one instance both keep goes with
// it): the title over a random tip in a band below the cover's text, shown while the cover is.
void BuildTips(VantoEngine::GameObject* canvas, VantoEngine::Transform* cover)
{
    const float line = Theme::kLoadingTipLine;
    // The band is two lines high and its top lies 40 below the middle, 20 under the cover's text,
    // which ends 20 below the middle. With a reference height of 720 and lines of 30, the band
    // runs from 260 to 320 and the text starts at 340.
    const VantoEngine::Rect bandRect{0.0f, Theme::kReferenceHeight / 2.0f - 40.0f - 2.0f * line, Theme::kReferenceWidth,
                                     2.0f * line};
    VantoEngine::GameObject* band = RectObject("Tips", cover);
    PlaceAnchored(band, bandRect, {Keep::Span, Keep::Centre});
    // The alphas of nested groups multiply: this one fades the title and the tip together, while
    // the title's own group below fades the title alone.
    auto* tipGroup = band->AddComponent<VantoEngine::CanvasGroup>();
    VantoEngine::UI::Text* title = Label("Title", band->get_transform(), {0.0f, line, bandRect.get_width(), line}, "");
    PlaceAnchored(title->get_gameObject(), {0.0f, line, bandRect.get_width(), line}, {Keep::Span, Keep::Start});
    auto* titleGroup = title->get_gameObject()->AddComponent<VantoEngine::CanvasGroup>();
    VantoEngine::UI::Text* tip = Label("Tip", band->get_transform(), {0.0f, 0.0f, bandRect.get_width(), line}, "");
    PlaceAnchored(tip->get_gameObject(), {0.0f, 0.0f, bandRect.get_width(), line}, {Keep::Span, Keep::Start});
    for (VantoEngine::UI::Text* text : {title, tip})
    {
        text->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
        text->set_raycastTarget(false);
    }
    // Sits on the canvas and not on the band, because the cover above the band is switched off
    // between loads and would take the component with it.
    auto* overlay = canvas->AddComponent<TipOverlay>();
    overlay->groupA = tipGroup;
    overlay->groupB = titleGroup;
    overlay->tipLabel = tip;
    overlay->titleLabel = title;
    for (const char* key : kTipKeys)
        overlay->tips->Add(TipEntry::New(scriptrt::StringNew(key)));
}
} // namespace

// With no parent the screen is live at once. Under a sleeping parent it is a dormant template,
// which is how BuildTitle and BuildFlowLoadingScreen use it.
LoadingScreen* MenuBuilder::BuildLoadingScreen(VantoEngine::Transform* parent)
{
    // Awake, so that the title's copy becomes the instance; the cover stays hidden until shown.
    VantoEngine::GameObject* canvas = Canvas("LoadingScreen");
    // Has to happen before the components are added: under a sleeping parent PersistentObject and
    // LoadingScreen then do not wake, and the template does not become the instance.
    if (parent != nullptr)
        canvas->get_transform()->SetParent(parent);
    canvas->GetComponent<VantoEngine::Canvas>()->set_sortingOrder(Theme::kLoadingCanvasOrder);
    auto* scaler = canvas->GetComponent<VantoEngine::UI::CanvasScaler>();
    // This canvas has to be awake from the start and is not made by ScaledCanvas, so its scaling
    // is set here. The rects below are in units of this reference size.
    scaler->set_scaleMode(VantoEngine::UI::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({Theme::kReferenceWidth, Theme::kReferenceHeight});
    // Every scene load shows it, so it outlives the scene it came with.
    canvas->AddComponent<PersistentObject>();
    auto* loading = canvas->AddComponent<LoadingScreen>();
    VantoEngine::GameObject* cover = RectObject("Cover", canvas->get_transform());
    Stretch(cover);
    auto* image = cover->AddComponent<VantoEngine::UI::RawImage>();
    image->set_color(Theme::kTitleBackgroundColour);
    // Its fade-out runs on this group's alpha.
    cover->AddComponent<VantoEngine::CanvasGroup>();
    // Across the middle at any screen shape; only the cover itself catches taps, so that a fading cover
    // lets them all through.
    const VantoEngine::Rect textRect{0.0f, Theme::kReferenceHeight / 2.0f - 20.0f, Theme::kReferenceWidth, 40.0f};
    VantoEngine::UI::Text* text = Label("Text", cover->get_transform(), textRect, "Loading");
    PlaceAnchored(text->get_gameObject(), textRect, {Keep::Span, Keep::Centre});
    text->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    text->set_raycastTarget(false);
    BuildTips(canvas, cover->get_transform());
    // Only the cover is hidden. The LoadingScreen component is on the canvas above it, so it stays
    // active and can show the cover through its panel field.
    cover->SetActive(false);
    loading->panel = cover;
    return loading;
}

// Puts a dormant loading screen into the flow and returns the sleeping object that holds it. The
// caller owns that holder and must keep it for as long as the flow uses persistentPrefab, since
// destroying it destroys the template as well.
VantoEngine::GameObject* MenuBuilder::BuildFlowLoadingScreen(SceneFlow& flow)
{
    VantoEngine::GameObject* holder = Asleep(RectObject("FlowPrefabs", nullptr));
    flow.persistentPrefab = BuildLoadingScreen(holder->get_transform())->get_gameObject();
    return holder;
}

// Returns the whole title, still to be woken with Activate. The sprite comes first because the
// registry and the windows draw with it.
MenuObjects MenuBuilder::BuildTitle()
{
    MenuObjects made;
    made.flatSprite = HudBuilder::FlatSprite();
    made.panels = Registry(made);

    // One step below the registry's main canvas, so that the windows opened there cover the title
    // and its buttons.
    VantoEngine::GameObject* canvas = ScaledCanvas("TitleCanvas", Theme::kMainCanvasOrder - 1);
    VantoEngine::Transform* title = canvas->get_transform();
    VantoEngine::GameObject* backgroundObject = RectObject("Background", title);
    Stretch(backgroundObject);
    auto* background = backgroundObject->AddComponent<VantoEngine::UI::RawImage>();
    background->set_color(Theme::kTitleBackgroundColour);
    // The name, the intro and the button column stay one group in the screen's middle.
    const VantoEngine::Rect nameRect{0.0f, Theme::kReferenceHeight - 140.0f, Theme::kReferenceWidth, 60.0f};
    // The name spans from 140 to 80 below the top and the intro from 180 to 148, which leaves 8
    // between them.
    const VantoEngine::Rect introRect{0.0f, Theme::kReferenceHeight - 180.0f, Theme::kReferenceWidth, 32.0f};
    VantoEngine::UI::Text* name = Label("Title", title, nameRect, "Vanto Nations");
    PlaceAnchored(name->get_gameObject(), nameRect, {Keep::Span, Keep::Centre});
    name->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    name->set_fontSize(Theme::kTitleFontSize);
    VantoEngine::UI::Text* intro = Label("Intro", title, introRect, "");
    PlaceAnchored(intro->get_gameObject(), introRect, {Keep::Span, Keep::Centre});
    intro->set_alignment(VantoEngine::TextAnchor::MiddleCenter);

    VantoEngine::GameObject* mainPanel = RectObject("MainPanel", title);
    // The column's rect is worked out from kTitleButtonCount and not from the buttons made below,
    // so adding or removing one calls for the same change to that constant.
    PlaceAnchored(mainPanel, Theme::TitleColumnRect(Theme::kTitleButtonCount), {Keep::Centre, Keep::Centre});
    auto* grid = mainPanel->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_cellSize({Theme::kTitleButtonWidth, Theme::kTitleButtonHeight});
    grid->set_spacing({0.0f, Theme::kTitleButtonGap});

    // The screen wakes when the scene does: its fields are set before then.
    auto* screen = canvas->AddComponent<MainMenuScreen>();
    VantoEngine::Transform* column = mainPanel->get_transform();
    // The same rect serves for all the buttons, as the grid places them; their order on screen is
    // the order in which they are made here.
    const VantoEngine::Rect cell{0.0f, 0.0f, Theme::kTitleButtonWidth, Theme::kTitleButtonHeight};
    screen->continueButton = MenuButton("Continue", column, cell, made.flatSprite, screen, "Continue", "menu.continue");
    screen->loadButton = MenuButton("Load", column, cell, made.flatSprite, screen, "OpenLoadWindow", "menu.load");
    MenuButton("NewGame", column, cell, made.flatSprite, screen, "StartNewGame", "menu.newgame");
    MenuButton("Options", column, cell, made.flatSprite, screen, "OpenOptions", "menu.options");
    screen->touchOnlyButtonA =
        MenuButton("Leaderboards", column, cell, made.flatSprite, screen, "ShowLeaderboards", "menu.leaderboards")
            ->get_gameObject();
    // The leaderboards are the phone's game service: a desktop player has none to show.
    auto* remover = screen->touchOnlyButtonA->AddComponent<PlatformRemover>();
    for (const int32_t code : MenuPlatform::kDesktopPlayers)
        remover->AddPlatform(code);
    VantoEngine::UI::Button* web =
        MenuButton("WebPage", column, cell, made.flatSprite, nullptr, nullptr, "menu.webpage");
    web->get_gameObject()->AddComponent<WebLinkButton>()->linkAddress = scriptrt::StringNew(kWebPageAddress);
    // Kept beside the leaderboards button for the screen to reach, but without a PlatformRemover
    // of its own.
    screen->touchOnlyButtonB = web->get_gameObject();
    MenuButton("Notice", column, cell, made.flatSprite, screen, "OpenExtraWindow", "menu.notice");
    // Over the title's buttons, opened at once by its own button.
    CreditsWindow* credits = MenuBuilder::BuildCreditsWindow(canvas->get_transform(), made.flatSprite);
    // The button calls the credits window directly and not the screen, which is why the window is
    // built before it, in the midst of the column.
    MenuButton("Credits", column, cell, made.flatSprite, credits, "Open", "menu.credits");
    screen->quitButton = MenuButton("Quit", column, cell, made.flatSprite, screen, "Quit", "menu.quit");
    // The title may wake before the session's sound settings: the column and the credits get their clicks
    // once the settings are ready.
    mainPanel->AddComponent<SoundHookup>();
    // The credits window is a child of the canvas and not of the button column, so the hookup on
    // the column does not reach it and it needs one of its own.
    canvas->AddComponent<SoundHookupOnTarget>()->target = credits;
    screen->background = background;
    screen->mainPanel = mainPanel;
    screen->buttonGrid = grid;
    screen->introObject = intro->get_gameObject();
    auto* version =
        Label("Version", title, {12.0f, 12.0f, 400.0f, 24.0f}, "")->get_gameObject()->AddComponent<VersionLabel>();
    // The component sits on the label's own object, so the text it writes to is found right beside
    // it.
    version->versionText = version->GetComponent<VantoEngine::UI::Text>();

    // The menu's window prefabs, asleep in the scene.
    VantoEngine::GameObject* prefabs = Asleep(RectObject("MenuWindows", nullptr));
    // The options and the notice wait their turn in the window queue, so that each is its current window
    // while shown and Escape closes it; the game's options stay outside, over the game menu, which Escape
    // reaches on its own.
    OptionsWindow* options = MenuBuilder::BuildOptionsWindow(prefabs->get_transform(), made.flatSprite, true);
    options->queueMode = 1;
    screen->windowPrefabA = options;
    // Built under the sleeping holder, so this copy does not wake or become the instance here.
    screen->windowObject = BuildLoadingScreen(prefabs->get_transform());
    DismissibleNoticeWindow* notice = BuildNoticeWindow(prefabs->get_transform(), made.flatSprite);
    notice->queueMode = 1;
    screen->extraWindowPrefab = notice;
    screen->languageWindowPrefab = BuildLanguageWindow(prefabs->get_transform(), made.flatSprite);
    made.screen = screen;

    // The credits window goes with the canvas, being its child.
    made.roots.push_back(canvas);
    made.roots.push_back(EventSystemObject());
    // One entry covers the options, loading, notice and language windows, since all of them are
    // children of this holder.
    made.prefabs.push_back(prefabs);
    return made;
}

// Makes only a loading screen: no registry, no sprite and no menu screen. With no parent it is
// awake as soon as it is built.
MenuObjects MenuBuilder::BuildTransition()
{
    MenuObjects made;
    LoadingScreen* loading = BuildLoadingScreen(nullptr);
    // The transition scene shows nothing else while the next scene loads.
    loading->panel->SetActive(true);
    // Listed as a root, so that Activate and Destroy treat it like the title's objects.
    made.roots.push_back(loading->get_gameObject());
    return made;
}
} // namespace Game::Authoring
