/*
 * Fills the kit council's resolution rows and runs their information popup. Init looks up the
 * session, council and player, and the later calls work from those stored pointers. SetResolution
 * writes a row's fixed texts and flag, then calls Refresh for what changes over time: whether the
 * resolution is in force and its days left. ShowInfo hides the window behind a popup whose close
 * action brings it back.
 */
#include "Game/UI/Council/CouncilWidgetBase.h"

#include <algorithm>
#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Council/CouncilTexts.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilWindowKit.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
// The popup kind of the kit screens' information popup.
constexpr int32_t kCouncilInfoPopupKind = 15;

// Runs when the popup closes, by which time the widget may have been destroyed, so it is checked
// before use.
void CouncilWidgetReopen(CouncilWidgetBase* widget)
{
    if (VantoEngine::IsAlive(widget))
        widget->ReopenWindow();
}
} // namespace

// The title comes last because GetTexts reads the manager set just above it. Without a session the
// player is null.
void CouncilWidgetBase::Init()
{
    session = GameSession::GetCurrent();
    manager = ResolutionManager::GetCurrent();
    player = session != nullptr ? session->GetPlayerNation() : nullptr;
    titleText = CouncilScreenText::Display(CouncilTexts::KeyOf(GetTexts(), CouncilTexts::kWidgetTitle));
}

// A council destroyed after Init stored it counts as none, the same as one that was null from the
// start.
CouncilTexts* CouncilWidgetBase::GetTexts() const
{
    return VantoEngine::IsAlive(manager) ? manager->GetTexts() : nullptr;
}

// Takes the text before the title, while ShowMessage takes the title first; keep the two straight
// when changing either call.
void CouncilWidgetBase::ShowInfoPopup(scriptrt::String* text, scriptrt::String* title)
{
    SetWindowOpen(false);
    auto* reopen = static_cast<PopupAction*>(
        scriptrt::DelegateFromFunction<&CouncilWidgetReopen>(PopupAction::StaticClass(), this));
    // The popup's kind is its icon number; the council texts give its style.
    PopupWindow::ShowMessage(reopen, title, text, kCouncilInfoPopupKind,
                             CouncilTexts::InfoPopupStyleOf(GetTexts()) != 0, nullptr, nullptr);
}

void CouncilWidgetBase::SetWindowOpen(bool open)
{
    if (!VantoEngine::IsAlive(window))
        return;
    if (open)
        window->Open();
    else
        window->Hide();
}

// Given null, it clears the pointer and returns: the labels and the flag are left alone and
// Refresh is not called.
void CouncilResolutionRow::SetResolution(Resolution* shown)
{
    resolution = shown;
    if (resolution == nullptr)
        return;
    // A proposer that is no longer alive counts as none, so neither its name nor its definition is
    // read.
    Nation* proposer = Nation::IsAlive(resolution->Proposer) ? resolution->Proposer : nullptr;
    const NationDefinition* definition = proposer != nullptr ? proposer->GetDefinition() : nullptr;
    if (proposerLabel != nullptr)
        proposerLabel->set_text(proposer != nullptr ? NationName(proposer) : scriptrt::StringNew(""));
    if (proposerFlag != nullptr && definition != nullptr)
        proposerFlag->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    if (nameLabel != nullptr)
        nameLabel->set_text(resolution->Name);
    // A virtual call, so a derived row's own Refresh also runs, with the resolution and texts
    // already in place.
    Refresh();
}

void CouncilResolutionRow::Refresh()
{
    RefreshInactive();
    RefreshDuration();
}

void CouncilResolutionRow::RefreshInactive()
{
    if (resolution == nullptr || !VantoEngine::IsAlive(manager))
    {
        inactive = true;
        return;
    }
    // Compared by pointer, so another resolution of the same kind does not count. One that is
    // still being voted on, and so not in this list, is inactive too.
    const GameList<Resolution*>& inForce = manager->InForce;
    inactive = std::find(inForce.begin(), inForce.end(), resolution) == inForce.end();
}

void CouncilResolutionRow::RefreshDuration()
{
    if (durationLabel == nullptr)
        return;
    // Being timed implies a resolution, which is why the code below the early return can read its
    // days unchecked. With 30 days left and a key whose text is "days" the label reads "30 days".
    const bool timed = resolution != nullptr && resolution->HasDuration;
    NationComponent::SetActiveIfChanged(durationLabel->get_gameObject(), timed);
    if (!timed)
        return;
    // A row made from its prefab gives an unset key back as an empty text.
    const bool ownKey = durationKey != nullptr && !scriptrt::StringToUTF8(durationKey).empty();
    scriptrt::String* key = ownKey ? durationKey : CouncilTexts::KeyOf(GetTexts(), CouncilTexts::kDays);
    const std::string text = std::to_string(resolution->DaysLeft) + kDurationSeparator +
                             scriptrt::StringToUTF8(CouncilScreenText::Display(key));
    durationLabel->set_text(scriptrt::StringNew(text.c_str()));
}

void CouncilResolutionRow::ShowInfo()
{
    // A missing description becomes an empty text, while the name is passed on as it is.
    if (resolution != nullptr)
        ShowInfoPopup(resolution->Description != nullptr ? resolution->Description : scriptrt::StringNew(""),
                      resolution->Name);
}

// The window is scene data and is registered; the other fields are state that Init fills at run
// time.
SCRIPTRT_CLASS(CouncilWidgetBase, "Game.dll", "Game", "CouncilWidgetBase", VantoEngine::NovaBehaviour)
{
    c.AddField("window", &CouncilWidgetBase::window);
}

// Registers the row's scene fields, and ShowInfo by name. The resolution and the inactive flag are
// left out, as SetResolution and Refresh set them.
SCRIPTRT_CLASS(CouncilResolutionRow, "Game.dll", "Game", "CouncilResolutionRow", CouncilWidgetBase)
{
    using Self = CouncilResolutionRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("proposerLabel", &Self::proposerLabel);
    c.AddField("proposerFlag", &Self::proposerFlag);
    c.AddField("durationLabel", &Self::durationLabel);
    c.AddField("durationKey", &Self::durationKey);
    c.AddMethod<&Self::ShowInfo>("ShowInfo");
}
} // namespace Game
