#include "Game/UI/War/WarNoticeWindow.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/War/AllocationPreset.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
constexpr VantoEngine::Color kNoticeWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::u16string NoticeDecimal(int32_t value)
{
    return ScreenText::Utf16(std::to_string(value));
}

int32_t NoticeValueOf(NationModule* module)
{
    IntValueModule* value = IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

GameClock& NoticeClock()
{
    return Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the current game session").GetClock(),
                        "the game clock");
}

void SetAcceptable(VantoEngine::UI::Selectable* button, bool acceptable)
{
    if (!VantoEngine::IsAlive(button))
        return;
    if (VantoEngine::UI::Graphic* graphic = button->get_targetGraphic())
        graphic->set_color(acceptable ? kNoticeWhite : WarNoticeWindow::kBlockedColour);
    button->set_interactable(acceptable);
}
} // namespace

void WarNoticeWindow::Wake()
{
    titleKey = TextKeyOr(titleKey, Keys::kWarNoticeTitleKey);
    if (presets == nullptr)
        presets = scriptrt::List<AllocationPreset*>::New();
    GameWindowBase::Wake();
}

void WarNoticeWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetWarNoticeWindow(this);
    if (presets != nullptr)
        for (int32_t i = 0; i < presets->Count(); ++i)
            (*presets)[i]->name = TextTable::LookUp((*presets)[i]->nameKey);
}

void WarNoticeWindow::Open(WarFront* front)
{
    link = front;
    if (VantoEngine::IsAlive(deploymentPanel))
        deploymentPanel->SetLink(front);
    const std::string name = WarFront::GetOpponentName(front->GetSecondSide());
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(
            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(titleKey)), std::u16string(name.begin(), name.end())));
    HideDetails();
    const War* war = front->GetWar();
    const Nation* attacker = war != nullptr ? war->GetAttacker() : nullptr;
    // A player who paused to start a war of its own finds the clock as it left it.
    resumeOnClose = attacker != nullptr && attacker->IsPlayer() ? !NoticeClock().IsPaused() : true;
    openCount = 0;
    ShowCurrentPreset();
    Show();
}

void WarNoticeWindow::HideDetails()
{
    NationComponent::SetActiveIfChanged(detailsObject, false);
    SetAcceptable(acceptButton, true);
    NationComponent::SetActiveIfChanged(acceptHint, false);
}

void WarNoticeWindow::ShowDetails()
{
    NationComponent::SetActiveIfChanged(detailsObject, true);
    Nation* player = GetPlayerNation();
    if (link != nullptr)
    {
        if (VantoEngine::IsAlive(countLabel))
            countLabel->set_text(
                scriptrt::StringNew(std::to_string(link->GetTransferDelay() + link->GetExtraPreparation()).c_str()));
        NationStateSet* states = player != nullptr ? player->GetStateSet() : nullptr;
        ShowRequirement(firstRequirementLabel, link->GetWarCost1(),
                        states != nullptr ? NoticeValueOf(states->GetTreasury()) : 0, false);
        ShowRequirement(secondRequirementLabel, link->GetWarCost2(),
                        player != nullptr ? NoticeValueOf(player->GetPrimaryModule()) : 0, true);
        if (VantoEngine::IsAlive(preparationLabel))
            preparationLabel->set_text(
                ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kWarNoticePreparationFormatKey)),
                                 NoticeDecimal(link->GetExtraPreparation())));
        SetAcceptable(acceptButton, link->CanAttackerAfford());
    }
    NationComponent::SetActiveIfChanged(acceptHint, true);
}

void WarNoticeWindow::ShowRequirement(VantoEngine::UI::Text* label, int32_t required, int32_t available,
                                      bool markShortage)
{
    if (!VantoEngine::IsAlive(label))
        return;
    VantoEngine::Transform* parent = label->get_transform()->get_parent();
    VantoEngine::GameObject* row = parent != nullptr ? parent->get_gameObject() : nullptr;
    if (required == 0)
    {
        NationComponent::SetActiveIfChanged(row, false);
        return;
    }
    NationComponent::SetActiveIfChanged(row, true);
    label->set_color(available < required && markShortage ? kShortageColour : kNoticeWhite);
    label->set_text(ScreenText::Fill(ScreenText::Utf16(kBadgeRatioFormat), NoticeDecimal(std::min(available, required)),
                                     NoticeDecimal(required)));
}

void WarNoticeWindow::ReleaseLink()
{
    link = nullptr;
    if (VantoEngine::IsAlive(deploymentPanel))
        deploymentPanel->SetLink(nullptr);
}

void WarNoticeWindow::Accept()
{
    if (link != nullptr)
    {
        link->Start();
        ReleaseLink();
    }
    ReleaseClock();
    // Another nation's war runs on once the notice is answered, though the war manager stopped the clock
    // for it; never under a window that still holds it.
    if (resumeOnClose && NoticeClock().GetHoldCount() == 0)
        NoticeClock().Resume();
    Hide();
}

void WarNoticeWindow::OnShowing()
{
    GameWindowBase::OnShowing();
    HoldClock();
}

void WarNoticeWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    ReleaseClock();
}

void WarNoticeWindow::Decline()
{
    if (link != nullptr)
    {
        if (War* war = link->GetWar())
            war->CloseLink();
        ReleaseLink();
    }
    Hide();
}

AllocationPreset* WarNoticeWindow::GetCurrentPreset() const
{
    if (presets == nullptr || presetIndex < 0 || presetIndex >= presets->Count())
        return nullptr;
    return (*presets)[presetIndex];
}

void WarNoticeWindow::ShowCurrentPreset()
{
    if (const AllocationPreset* preset = GetCurrentPreset(); preset != nullptr && VantoEngine::IsAlive(presetLabel))
        presetLabel->set_text(preset->name);
}

void WarNoticeWindow::ApplyCurrentPreset()
{
    const AllocationPreset* preset = GetCurrentPreset();
    if (preset == nullptr)
        return;
    Checked::Ref(deploymentPanel, "the deployment panel").SetAllToFraction(preset->fraction);
    AdvancePreset();
}

void WarNoticeWindow::AdvancePreset()
{
    const int32_t count = presets != nullptr ? presets->Count() : 0;
    presetIndex = presetIndex + 1 >= count ? 0 : presetIndex + 1;
    ShowCurrentPreset();
}

SCRIPTRT_CLASS(WarNoticeWindow, "Game.dll", "Game", "WarNoticeWindow", GameWindowBase)
{
    using Self = WarNoticeWindow;
    c.AddField("detailsObject", &Self::detailsObject);
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("firstRequirementLabel", &Self::firstRequirementLabel);
    c.AddField("secondRequirementLabel", &Self::secondRequirementLabel);
    c.AddField("preparationLabel", &Self::preparationLabel);
    c.AddField("deploymentPanel", &Self::deploymentPanel);
    c.AddField("acceptButton", &Self::acceptButton);
    c.AddField("acceptHint", &Self::acceptHint);
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("presetLabel", &Self::presetLabel);
    c.AddField("presets", &Self::presets);
    c.AddMethod<&Self::ShowDetails>("ShowDetails");
    c.AddMethod<&Self::Accept>("Accept");
    c.AddMethod<&Self::Decline>("Decline");
    c.AddMethod<&Self::ApplyCurrentPreset>("ApplyCurrentPreset");
}
} // namespace Game
