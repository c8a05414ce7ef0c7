#pragma once

// The council window's view of a vote under way: its title (a repeal's marked) and description, the
// proposer, the nation calling a repeal, the nations it names, its days left, its support against the
// share it needs, the members for and against it (each flag explaining that member's vote in its
// tooltip), and what the player may do: support it or take the support back (a member that is not the
// vote's party), lobby for it (the vote's party, its costs against what the player has) and withdraw
// it. Every percentage goes through the council's one guarded support figure. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
class Graphic;
class Image;
class Slider;
class Text;
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class ActiveResolutionRow;
class NationFlagButton;
class NationFlagLabel;
class Resolution;

// A have-and-need pair: its root shown while the need is above 0, the have capped at the need and shown
// in the colour given until it is met.
class CostCounter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CostCounter)
public:
    static CostCounter* New(VantoEngine::GameObject* root, VantoEngine::UI::Text* label);

    VantoEngine::GameObject* root = nullptr;
    VantoEngine::UI::Text* label = nullptr;

    void ShowHaveNeed(int32_t have, int32_t need, VantoEngine::Color colour) const;
    // Shown while the count is above 0.
    void ShowCount(int32_t count) const;
};

class ResolutionMemberFlag : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ResolutionMemberFlag)
public:
    static constexpr const char* kScoreKey = "council.vote.score";

    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    // State.
    Nation* member = nullptr;
    Resolution* resolution = nullptr;

    void SetData(Nation* nation, Resolution* shown);
    // The member's vote explained: its reasons and its score; nothing for the player or the vote's party.
    bool FillTooltip() override;
    // Glides the map camera to the member's capital and selects it.
    void OnClick();
};

class ResolutionView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ResolutionView)
public:
    static constexpr const char* kSupportFormat = "{0}% / {1}%";

    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    NationFlagLabel* proposerFlag = nullptr;
    VantoEngine::UI::Text* daysLeftLabel = nullptr;
    VantoEngine::UI::Text* supportLabel = nullptr;
    // The support share as 0..1; its colour graphic green once the share would pass, else red.
    VantoEngine::UI::Slider* supportSlider = nullptr;
    VantoEngine::UI::Graphic* supportColourGraphic = nullptr;
    VantoEngine::GameObject* nonSupporterParent = nullptr;
    VantoEngine::GameObject* supporterParent = nullptr;
    ResolutionMemberFlag* memberFlagPrefab = nullptr;
    VantoEngine::UI::Toggle* supportToggle = nullptr;
    VantoEngine::GameObject* targetsRoot = nullptr;
    scriptrt::List<NationFlagButton*>* targetFlags = nullptr;
    VantoEngine::GameObject* repealerRoot = nullptr;
    NationFlagLabel* repealerFlag = nullptr;
    VantoEngine::UI::Button* lobbyButton = nullptr;
    VantoEngine::UI::Text* lobbyChanceLabel = nullptr;
    VantoEngine::UI::Text* lobbyBonusLabel = nullptr;
    CostCounter* moneyCounter = nullptr;
    CostCounter* actionPointCounter = nullptr;
    CostCounter* cooldownCounter = nullptr;
    // State.
    scriptrt::String* daysText = nullptr;
    scriptrt::String* repealTitleText = nullptr;
    GameList<ResolutionMemberFlag*> nonSupporterFlags;
    GameList<ResolutionMemberFlag*> supporterFlags;
    Resolution* currentResolution = nullptr;

    void Awake();
    // False (the view as it was) for a row without a resolution.
    bool Show(ActiveResolutionRow* row);
    void OnSupportToggled(bool on);
    void OnClickLobby();
    void OnClickWithdraw();
    void ConfirmWithdraw();

private:
    void RebuildMemberFlags(VantoEngine::GameObject* parent, GameList<ResolutionMemberFlag*>& flags, bool wantSupport);
    void RefreshLobbying(bool playerIsParty);
    void Reshow();
};
} // namespace Game
