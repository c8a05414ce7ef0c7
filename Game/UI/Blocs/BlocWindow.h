#pragma once

// The bloc of the player's nation: the relation a nation must keep with the leader to join, the members
// with their flags (the leader has no row), and the bloc manager's policies (bloc projects), one row
// each. The selected policy shows its name, description, icon, threshold change, effects, days and
// progress, and one action button whose caption follows its state: start while available, cancel while
// being established, end once active (not usable while it cools down). The button hands the policy to
// the bloc manager, which ignores a player that does not lead. The debug view adds the relations, the
// members' status and the bloc score. A leader with an active leadership picks the nations it invites on
// the map from here. The window closes when its bloc falls to one member. Main thread
// only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Image;
class Selectable;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ActionMessageItem;
class Bloc;
class BlocLeadership;
class BlocManager;
class BlocMemberRow;
class BlocPolicyRow;
class BlocProject;
class NationActionDefinition;

class BlocWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocWindow)
public:
    // The one number format of the window's figures (threshold, threshold change, score), and the score's
    // suffix.
    static constexpr const char* kNumberFormat = "G4";
    static constexpr const char* kScoreSuffix = "%";
    // An effect whose parameter is this name is shown only in the debug view.
    static constexpr const char* kDebugOnlyParameter = "debugOnly";

    // Scene data.
    VantoEngine::UI::Text* thresholdLabel = nullptr;
    VantoEngine::Transform* policyRowParent = nullptr;
    BlocPolicyRow* policyRowPrefab = nullptr;
    VantoEngine::Transform* memberRowParent = nullptr;
    BlocMemberRow* memberRowPrefab = nullptr;
    VantoEngine::UI::Text* policyNameLabel = nullptr;
    VantoEngine::UI::Text* policyDescriptionLabel = nullptr;
    VantoEngine::UI::Image* policyIcon = nullptr;
    VantoEngine::UI::Text* thresholdChangeLabel = nullptr;
    VantoEngine::UI::Image* progressFill = nullptr;
    VantoEngine::UI::Text* daysLabel = nullptr;
    VantoEngine::Transform* effectParent = nullptr;
    ActionMessageItem* effectPrefab = nullptr;
    VantoEngine::GameObject* debugObject = nullptr;
    VantoEngine::UI::Text* scoreLabel = nullptr;
    VantoEngine::UI::Image* scoreFill = nullptr;
    VantoEngine::UI::Selectable* actionButton = nullptr;
    VantoEngine::UI::Text* actionLabel = nullptr;
    // Shown while the player's bloc leadership is active: its nations to invite are picked on the map.
    VantoEngine::GameObject* inviteButton = nullptr;
    scriptrt::String* startKey = nullptr;
    scriptrt::String* cancelKey = nullptr;
    scriptrt::String* endKey = nullptr;
    // State.
    scriptrt::List<ActionMessageItem*>* effectLines = nullptr;
    scriptrt::List<BlocPolicyRow*>* policyRows = nullptr;
    scriptrt::List<BlocMemberRow*>* memberRows = nullptr;
    Bloc* shownBloc = nullptr;
    BlocPolicyRow* selectedRow = nullptr;
    BlocProject* selectedPolicy = nullptr;
    scriptrt::String* startText = nullptr;
    scriptrt::String* cancelText = nullptr;
    scriptrt::String* endText = nullptr;
    // The catalogue the policy rows show: a new game's manager brings its own.
    scriptrt::List<BlocProject*>* rowCatalogue = nullptr;

    void RegisterWithPanelManager() override;
    // The lists and the caption keys' defaults, then the base's wake; the captions' texts.
    void Wake() override;
    // The policy rows; the debug object shown only in the debug view.
    void OnStart() override;
    // Selects the first row when nothing is selected yet, then the player's bloc modules afresh.
    void OnShowing() override;
    void RefreshContent() override;

    // The window from the panel registry opened on the player's bloc; nothing while the player has none.
    static void OpenForPlayer();
    // Stores the bloc and refreshes the members.
    void SetBloc(Bloc* bloc);
    Bloc* GetBloc() const { return shownBloc; }
    void SelectRow(BlocPolicyRow* row);
    BlocPolicyRow* GetSelectedRow() const { return selectedRow; }
    // The selected policy handed to the bloc manager.
    void OnClickAction();
    // The invitation picker over the player's active leadership, this window shown again after it.
    void OnClickInvite();
    void RefreshMembers();

    // Debug option 1 shows the relations, the members' status and the score, unless the special mode is on.
    static bool IsDebugView();
    // The session's bloc manager; null without a session or a manager.
    static BlocManager* GetManager();
    // The lines of the definitions, made from the prefab under the parent as needed (the surplus hidden);
    // a definition of the debug-only parameter has its line only in the debug view. A row's lines are
    // marked as row lines.
    static void FillEffects(scriptrt::List<ActionMessageItem*>& lines,
                            scriptrt::List<NationActionDefinition*>* definitions, VantoEngine::Transform* parent,
                            ActionMessageItem* prefab, bool rowMode);
    // The value in the window's number format.
    static scriptrt::String* FormatNumber(float value);

private:
    BlocPolicyRow* AddPolicyRow();
    BlocMemberRow* AddMemberRow();
    void BuildPolicyRows();
    // The last row whose policy is being established; none when no policy is.
    BlocPolicyRow* FindRunningRow() const;
    void RefreshSelected();
    void RefreshStatus(BlocPolicyRow* runningRow);
    void RefreshScore();
    void SetActionInteractable(bool flag);
    // The player's active bloc leadership, while the player leads the shown bloc; none otherwise.
    BlocLeadership* PlayerLeadership() const;
    void ShowProgress(float fill, bool shown);
};
} // namespace Game
