#include "Game/UI/Title/OptionsWindow.h"

#include <string>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/LanguageEntry.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Tutorials/TutorialOptionToggle.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Slider.h"

namespace Game
{
namespace
{
void OptionsLanguageChosen(OptionsWindow* window, int32_t index)
{
    window->ChooseLanguage(index);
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
    // The player's one display mode: the window as it is.
    resolutions = scriptrt::List<scriptrt::String*>::New();
    const std::string mode =
        std::to_string(VantoEngine::Screen::get_width()) + " x " + std::to_string(VantoEngine::Screen::get_height());
    resolutions->Add(scriptrt::StringNew(mode.c_str()));
    if (VantoEngine::IsAlive(resolutionChoice))
    {
        resolutionChoice->ClearOptions();
        resolutionChoice->AddOptions(resolutions);
    }
}

void OptionsWindow::OnShowing()
{
    GameWindowBase::OnShowing();
    if (VantoEngine::IsAlive(tutorialOption))
        tutorialOption->Sync();
    // The volumes as they are, set without a report: opening changes nothing.
    if (FloatSettings* settings = NationComponent::GetSettings())
    {
        if (VantoEngine::IsAlive(masterVolumeSlider))
            masterVolumeSlider->Set(FloatSettings::GetMasterVolume(), false);
        if (VantoEngine::IsAlive(musicVolumeSlider))
            musicVolumeSlider->Set(settings->GetMusicVolume(), false);
    }
}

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
    SceneFlow::ChooseLanguage(index);
}

SCRIPTRT_CLASS(OptionsWindow, "Game.dll", "Game", "OptionsWindow", GameWindowBase)
{
    c.AddField("languageChoice", &OptionsWindow::languageChoice);
    c.AddField("resolutionChoice", &OptionsWindow::resolutionChoice);
    c.AddField("tutorialOption", &OptionsWindow::tutorialOption);
    c.AddField("masterVolumeSlider", &OptionsWindow::masterVolumeSlider);
    c.AddField("musicVolumeSlider", &OptionsWindow::musicVolumeSlider);
    c.AddMethod<&OptionsWindow::Close>("Close");
    c.AddMethod<&OptionsWindow::OnMasterVolume>("OnMasterVolume");
    c.AddMethod<&OptionsWindow::OnMusicVolume>("OnMusicVolume");
}
} // namespace Game
