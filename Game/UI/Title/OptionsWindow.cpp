/*
 * Fills the options window's controls from the stored settings and turns the player's changes into
 * calls that apply and store them. OnStart builds the language and resolution choices and attaches
 * their listeners; OnShowing then refreshes the controls from the current state at each opening.
 * Setting a control from code can reach the same handler as a tap, so the code raises m_Syncing
 * around such updates, and the choice and toggle handlers return early while it is up. The
 * resolution path runs through m_Resolutions, which decides what is offered, and through the
 * stored preferences, which decide what is selected.
 */
#include "Game/UI/Title/OptionsWindow.h"

#include <string>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/ScreenModeSettings.h"
#include "Game/Data/Text/LanguageEntry.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/MapViewOptions.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Tutorials/TutorialOptionToggle.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Bridges the dropdown's event to the window: the listener carries the window pointer, and the
// chosen option's index arrives as the language index.
void OptionsLanguageChosen(OptionsWindow* window, int32_t index)
{
    window->ChooseLanguage(index);
}
void OptionsResolutionChosen(OptionsWindow* window, int32_t index)
{
    window->OnResolutionChanged(index);
}
// Only the size is filled in; the refresh rate stays as the Resolution type constructs it. The
// result serves as the fallback wherever no valid stored size or matching entry is found.
VantoEngine::Resolution OptionsCurrentResolution()
{
    VantoEngine::Resolution current;
    current.m_Width = VantoEngine::Screen::get_width();
    current.m_Height = VantoEngine::Screen::get_height();
    return current;
}
// Touch input with no pointer seen: the screen is the device's own. The shell answers as the phone
// platform, so the session's touch flag alone would also hide the controls in a window used with a mouse.
bool OptionsOnTouchDevice()
{
    return DisplaySettings::SessionUsesTouchInput() && !VantoEngine::Input::get_mousePresent();
}
// A display option's value for its toggle, applied and stored.
int32_t OptionsToggleValue(WidgetKit::KitToggle* toggle)
{
    // On gives 1 and off gives 0. ShowDisplayOptions reads the settings back with "> 0", so both
    // directions agree on what counts as on.
    return toggle->get_value() ? 1 : 0;
}
// Null when either the panel manager or its backdrop is not alive, so callers need just one null
// check.
ModalBackdrop* OptionsBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = VantoEngine::IsAlive(panels) ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}
} // namespace

void OptionsWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetOptionsWindow(this);
}

void OptionsWindow::OnStart()
{
    GameWindowBase::OnStart();
    if (VantoEngine::IsAlive(languageChoice))
    {
        // The languages pointer stays null without a text table, and the loop then adds nothing:
        // the choice is emptied rather than left with the options it had in the scene.
        auto* names = scriptrt::List<scriptrt::String*>::New();
        TextTable* texts = TextTable::GetInstance();
        TextTable::LanguageArray* languages = VantoEngine::IsAlive(texts) ? texts->GetLanguages() : nullptr;
        for (size_t i = 0; languages != nullptr && i < languages->Length(); ++i)
            if (LanguageEntry* entry = (*languages)[i]; VantoEngine::IsAlive(entry))
                names->Add(entry->GetDisplayName());
        languageChoice->ClearOptions();
        languageChoice->AddOptions(names);
        // Shows the language in use, chosen before the listener hears, so that opening chooses nothing.
        if (VantoEngine::IsAlive(texts))
            languageChoice->set_value(texts->GetChosenLanguage());
        languageChoice->get_onValueChanged()->AddListener(
            VantoEngine::EventAction<int32_t>::FromFunction<&OptionsLanguageChosen>(this));
    }
    // Built before the listener is attached below, so filling the choice cannot reach
    // OnResolutionChanged as if the player had picked something.
    BuildResolutionOptions(ScreenModeSettings::GetInstance().GetResolutions());
    if (VantoEngine::IsAlive(resolutionChoice))
        resolutionChoice->get_onValueChanged()->AddListener(
            VantoEngine::EventAction<int32_t>::FromFunction<&OptionsResolutionChosen>(this));
}

void OptionsWindow::BuildResolutionOptions(std::span<const VantoEngine::Resolution> reported)
{
    // Build must come first: it makes the entries and finds the largest mode, against which
    // Rebuild judges shapes in full screen. Rebuild is called here for the enabled flags it sets;
    // the resolution it returns is not applied, so building the list leaves the display as it is.
    m_Resolutions.Build(reported, OptionsCurrentResolution());
    const VantoEngine::Resolution stored = ResolutionChoice::ReadStored(OptionsCurrentResolution());
    m_Resolutions.Rebuild(ResolutionChoice::ReadStoredFullScreen(VantoEngine::Screen::get_fullScreen()), stored);
    ShowResolutionOptions();
}

// Refills the dropdown from the enabled entries and selects the stored resolution. The texts are
// kept in `resolutions` in the dropdown's order, because OnResolutionChanged gets an index alone
// and has to turn it back into a text. Without a live dropdown the list is still rebuilt.
void OptionsWindow::ShowResolutionOptions()
{
    resolutions = scriptrt::List<scriptrt::String*>::New();
    const VantoEngine::Resolution stored = ResolutionChoice::ReadStored(OptionsCurrentResolution());
    // Stays 0, the first option, when no offered text equals the stored resolution's.
    int32_t shown = 0;
    for (const std::string& option : m_Resolutions.Options())
    {
        // The stored resolution's own text: the entries' order is not the choice's sorted one.
        if (option == ResolutionChoice::OptionText(stored))
            shown = resolutions->Count();
        resolutions->Add(scriptrt::StringNew(option.c_str()));
    }
    if (!VantoEngine::IsAlive(resolutionChoice))
        return;
    // Clearing, adding and selecting can each change the dropdown's value. With the flag down,
    // OnResolutionChanged would store and apply whatever value was passing through.
    m_Syncing = true;
    resolutionChoice->ClearOptions();
    resolutionChoice->AddOptions(resolutions);
    resolutionChoice->set_value(shown);
    m_Syncing = false;
}

void OptionsWindow::OnShowing()
{
    GameWindowBase::OnShowing();
    // In play the game behind is dimmed and blocked while the window is up.
    if (ModalBackdrop* backdrop = OptionsBackdrop(); inGame && !m_BackdropHeld && backdrop != nullptr)
    {
        // The flag goes up only when a backdrop was really opened, so repeated showings open it
        // once and OnHiding closes it just when this window holds it.
        backdrop->Open();
        m_BackdropHeld = true;
    }
    // Guards OnFullScreenChanged, which would otherwise store a resolution and switch the
    // display's mode merely because the window opened.
    m_Syncing = true;
    if (VantoEngine::IsAlive(fullScreenToggle))
        fullScreenToggle->set_value(ResolutionChoice::ReadStoredFullScreen(VantoEngine::Screen::get_fullScreen()));
    m_Syncing = false;
    // Raises and lowers m_Syncing itself, so the flag is down again when it returns; the language
    // update that follows has to raise it anew.
    ShowResolutionOptions();
    // Shown as it is, without a report: opening chooses nothing.
    m_Syncing = true;
    if (TextTable* texts = TextTable::GetInstance();
        VantoEngine::IsAlive(texts) && VantoEngine::IsAlive(languageChoice))
        languageChoice->set_value(texts->GetChosenLanguage());
    m_Syncing = false;
    ShowRestartNote();
    RefreshOption();
    ShowDisplayOptions();
    if (VantoEngine::IsAlive(desktopOnlyObject))
        desktopOnlyObject->SetActive(!OptionsOnTouchDevice());
    if (VantoEngine::IsAlive(tutorialOption))
        tutorialOption->Sync();
    // The volumes as they are, set without a report: opening changes nothing.
    if (FloatSettings* settings = NationComponent::GetSettings())
    {
        // The second argument, false, suppresses the slider's change event, so the volume handlers
        // are not called and m_Syncing is not needed here.
        if (VantoEngine::IsAlive(masterVolumeSlider))
            masterVolumeSlider->Set(FloatSettings::GetMasterVolume(), false);
        if (VantoEngine::IsAlive(musicVolumeSlider))
            musicVolumeSlider->Set(settings->GetMusicVolume(), false);
    }
}

void OptionsWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    if (!m_BackdropHeld)
        return;
    // Cleared before the lookup, so the hold is dropped even if the backdrop has gone in the
    // meantime, and the next showing can take it again.
    m_BackdropHeld = false;
    if (ModalBackdrop* backdrop = OptionsBackdrop())
        backdrop->Close();
}

// Passing false also stores the value as the player's preference, whereas a call with true changes
// the volume without storing it. Nothing happens while there are no settings.
void OptionsWindow::OnMasterVolume(float value)
{
    if (NationComponent::GetSettings() != nullptr)
        FloatSettings::SetMasterVolume(false, value);
}

void OptionsWindow::OnMusicVolume(float value)
{
    if (NationComponent::GetSettings() != nullptr)
        FloatSettings::SetMusicVolume(value);
}

void OptionsWindow::ChooseLanguage(int32_t index)
{
    if (m_Syncing)
        return;
    // On the title the scene flow takes over the whole change, so the restart note is not touched
    // on this path.
    if (!inGame)
    {
        SceneFlow::ChooseLanguage(index);
        return;
    }
    // In play a reload would go back to the title and drop the game: the choice waits for the next start.
    if (TextTable* texts = TextTable::GetInstance(); VantoEngine::IsAlive(texts))
        texts->SetLanguage(index);
    ShowRestartNote();
}

// Compares the chosen language with the loaded one each time, so choosing the loaded language
// again in play hides the note. On the title inGame is false and the note stays hidden.
void OptionsWindow::ShowRestartNote()
{
    TextTable* texts = TextTable::GetInstance();
    if (VantoEngine::IsAlive(restartNote))
        restartNote->SetActive(inGame && VantoEngine::IsAlive(texts) &&
                               texts->GetChosenLanguage() != texts->GetLoadedLanguage());
}

// Applies and stores the option at this index. The index is checked against the list last shown,
// and the text found there is looked up among the entries, since the dropdown's sorted order
// differs from the entries' order. For example, index 0 may be "1280 x 720" while the display
// reported that mode third.
void OptionsWindow::OnResolutionChanged(int32_t index)
{
    if (m_Syncing || resolutions == nullptr || index < 0 || index >= resolutions->Count())
        return;
    const VantoEngine::Resolution chosen =
        m_Resolutions.Chosen(scriptrt::StringToUTF8((*resolutions)[index]), OptionsCurrentResolution());
    // The mode comes from the stored preference, with the screen's present state as the fallback,
    // so a change of size keeps the window or full screen the player chose.
    const bool fullScreen = ResolutionChoice::ReadStoredFullScreen(VantoEngine::Screen::get_fullScreen());
    ResolutionChoice::Store(chosen);
    ScreenModeSettings::SetAndSave(chosen.m_Width, chosen.m_Height, fullScreen);
}

// Switches between window and full screen and moves the resolution along if it is not allowed
// there. With modes 1024 x 768, 1280 x 720 and 1920 x 1080 and no refresh rates, a stored 1024 x
// 768 has the wrong shape for full screen, so the target becomes 1280 x 720, the first allowed
// larger entry. Going back to a window enables every entry and keeps the stored size.
void OptionsWindow::OnFullScreenChanged()
{
    if (m_Syncing || !VantoEngine::IsAlive(fullScreenToggle))
        return;
    const bool on = fullScreenToggle->get_value();
    ScreenModeSettings::SetFullScreen(on);
    const VantoEngine::Resolution target =
        m_Resolutions.Rebuild(on, ResolutionChoice::ReadStored(OptionsCurrentResolution()));
    // Must precede ShowResolutionOptions, which reads the stored resolution back to pick the
    // selected option; in the other order it would look for the previous one.
    ResolutionChoice::Store(target);
    ShowResolutionOptions();
    VantoEngine::Screen::SetResolution(target.m_Width, target.m_Height, on);
    // Two frames on, once the display has changed mode, the size is asked again. The panel manager runs it: it
    // outlives this window's closing.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager")
        .StartCoroutine(ScreenModeSettings::SwitchFullScreen(on));
}

void OptionsWindow::OnNextOption()
{
    // Without a current session there is nothing to step, and RefreshOption then hides the row.
    if (GameSession* session = GameSession::GetCurrent())
        session->NextAutosaveOption();
    RefreshOption();
}

void OptionsWindow::OnPreviousOption()
{
    if (GameSession* session = GameSession::GetCurrent())
        session->PreviousAutosaveOption();
    RefreshOption();
}

// Shows the autosave row only when the current session has an option, then writes its text. An
// interval of 3 puts "3" into the "every" text; an interval of 0 or less shows the "off" text, and
// the number goes unused.
void OptionsWindow::RefreshOption()
{
    GameSession* session = GameSession::GetCurrent();
    AutosaveOption* option = session != nullptr ? session->GetAutosaveOption() : nullptr;
    if (VantoEngine::IsAlive(optionObject))
        optionObject->SetActive(option != nullptr);
    if (option == nullptr || !VantoEngine::IsAlive(optionLabel))
        return;
    const std::u16string months = ScreenText::Utf16(std::to_string(option->intervalMonths));
    optionLabel->set_text(
        option->intervalMonths > 0
            ? ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(scriptrt::StringNew(Keys::kAutosaveEveryKey))),
                               months)
            : TextTable::LookUp(scriptrt::StringNew(Keys::kAutosaveOffKey)));
}

void OptionsWindow::ShowDisplayOptions()
{
    // Shown as stored, without a report: opening applies nothing.
    m_Syncing = true;
    // Pairs each toggle with the function that reads its setting, so all four are shown by the
    // same loop. A toggle that is not alive is skipped, and its setting is not read.
    const struct
    {
        WidgetKit::KitToggle* toggle;
        int32_t (*read)();
    } shown[] = {{depthToggle, &MapViewOptions::GetDepthSetting},
                 {shadowsToggle, &MapViewOptions::GetShadowSetting},
                 {terrainDetailToggle, &EffectPool::GetTerrainDetail},
                 {decorationsToggle, &EffectPool::GetDecorations}};
    for (const auto& option : shown)
        if (VantoEngine::IsAlive(option.toggle))
            option.toggle->set_value(option.read() > 0);
    m_Syncing = false;
}

// Ignored while ShowDisplayOptions is setting the toggles, so that only a change made by the
// player is applied and stored. The three handlers below follow the same rule.
void OptionsWindow::OnDepthChanged()
{
    if (!m_Syncing && VantoEngine::IsAlive(depthToggle))
        MapViewOptions::ApplyDepthSetting(OptionsToggleValue(depthToggle), true);
}

void OptionsWindow::OnShadowsChanged()
{
    if (!m_Syncing && VantoEngine::IsAlive(shadowsToggle))
        MapViewOptions::ApplyShadowSetting(OptionsToggleValue(shadowsToggle), true);
}

void OptionsWindow::OnTerrainDetailChanged()
{
    if (!m_Syncing && VantoEngine::IsAlive(terrainDetailToggle))
        EffectPool::SetTerrainDetail(OptionsToggleValue(terrainDetailToggle), true);
}

void OptionsWindow::OnDecorationsChanged()
{
    if (!m_Syncing && VantoEngine::IsAlive(decorationsToggle))
        EffectPool::SetDecorations(OptionsToggleValue(decorationsToggle), true);
}

void OptionsWindow::OnResetHints()
{
    // Does nothing when the session has no tutorial manager.
    if (TutorialManager* manager = TutorialManager::OfSession())
        manager->ResetSeen();
}

// Registers the scene-set fields and the handlers under the names the script runtime uses for
// them. ChooseLanguage and OnResolutionChanged are absent because OnStart connects them in code;
// `resolutions` and the private members are working state and are not registered either.
SCRIPTRT_CLASS(OptionsWindow, "Game.dll", "Game", "OptionsWindow", GameWindowBase)
{
    c.AddField("languageChoice", &OptionsWindow::languageChoice);
    c.AddField("resolutionChoice", &OptionsWindow::resolutionChoice);
    c.AddField("tutorialOption", &OptionsWindow::tutorialOption);
    c.AddField("masterVolumeSlider", &OptionsWindow::masterVolumeSlider);
    c.AddField("musicVolumeSlider", &OptionsWindow::musicVolumeSlider);
    c.AddField("fullScreenToggle", &OptionsWindow::fullScreenToggle);
    c.AddField("restartNote", &OptionsWindow::restartNote);
    c.AddField("optionObject", &OptionsWindow::optionObject);
    c.AddField("optionLabel", &OptionsWindow::optionLabel);
    c.AddField("depthToggle", &OptionsWindow::depthToggle);
    c.AddField("shadowsToggle", &OptionsWindow::shadowsToggle);
    c.AddField("terrainDetailToggle", &OptionsWindow::terrainDetailToggle);
    c.AddField("decorationsToggle", &OptionsWindow::decorationsToggle);
    c.AddField("desktopOnlyObject", &OptionsWindow::desktopOnlyObject);
    c.AddField("inGame", &OptionsWindow::inGame);
    c.AddMethod<&OptionsWindow::Close>("Close");
    c.AddMethod<&OptionsWindow::OnMasterVolume>("OnMasterVolume");
    c.AddMethod<&OptionsWindow::OnMusicVolume>("OnMusicVolume");
    c.AddMethod<&OptionsWindow::OnFullScreenChanged>("OnFullScreenChanged");
    c.AddMethod<&OptionsWindow::OnNextOption>("OnNextOption");
    c.AddMethod<&OptionsWindow::OnPreviousOption>("OnPreviousOption");
    c.AddMethod<&OptionsWindow::OnDepthChanged>("OnDepthChanged");
    c.AddMethod<&OptionsWindow::OnShadowsChanged>("OnShadowsChanged");
    c.AddMethod<&OptionsWindow::OnTerrainDetailChanged>("OnTerrainDetailChanged");
    c.AddMethod<&OptionsWindow::OnDecorationsChanged>("OnDecorationsChanged");
    c.AddMethod<&OptionsWindow::OnResetHints>("OnResetHints");
}
} // namespace Game
