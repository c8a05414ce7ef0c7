#pragma once

// The standings of a running contest: a place row (flag, place, name, economy) and a row of the place's
// reward icons for each rewarded place, the player's own row after them when the player is not among
// the rewarded, and a bar of the contest's days gone with the days left. The contest registry's panel
// requests open it (a contest started with its panel, its result, its notification) and so does the
// objectives window's contest button; it follows the contest day by day while shown, and the world's
// nations coming and going. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Contest;
class NationActionDefinition;
class RankingRow;

// One action shown as the icon and words its module gives it; the second words are its tooltip.
class ActionIcon : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ActionIcon)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* caption = nullptr;
    // State.
    scriptrt::String* tooltip = nullptr;

    void Reset();
};

// A row of action icons, pooled: icons after the last one used are hidden.
class ActionIconList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ActionIconList)
public:
    // Scene data.
    ActionIcon* iconPrefab = nullptr;
    // State.
    scriptrt::List<ActionIcon*>* icons = nullptr;

    // An icon per action in order, as its kind's module describes it for the nation; an action without
    // a module or a description shows nothing. Stops at the first hidden action.
    void Show(scriptrt::List<NationActionDefinition*>* actions, Nation* nation);
    int32_t GetShownCount() const;
    ActionIcon* GetShown(int32_t index) const;

private:
    ActionIcon* TakeIcon(int32_t index);
};

// The contest's days gone as a bar, and its days left in words.
class CompetitionProgressLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CompetitionProgressLabel)
public:
    // Scene data.
    VantoEngine::UI::Image* bar = nullptr;
    VantoEngine::UI::Text* label = nullptr;
    // State.
    Contest* contest = nullptr;
    scriptrt::String* format = nullptr; // looked up once

    void Refresh();
};

class RankingWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(RankingWindow)
public:
    static constexpr int32_t kWindowOrder = 900;

    // Scene data.
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::GameObject* headerObject = nullptr; // shown in the alternate mode
    RankingRow* rowPrefab = nullptr;
    ActionIconList* actionRowPrefab = nullptr;
    VantoEngine::Transform* rowParent = nullptr;
    VantoEngine::Transform* actionRowParent = nullptr;
    VantoEngine::UI::Text* firstText = nullptr;
    VantoEngine::UI::Text* secondText = nullptr;
    CompetitionProgressLabel* progressLabel = nullptr;
    VantoEngine::GameObject* notEntryObject = nullptr;
    VantoEngine::GameObject* entryObject = nullptr;
    ActionIconList* entryActions = nullptr;
    // State.
    scriptrt::List<RankingRow*>* rows = nullptr;
    scriptrt::List<ActionIconList*>* actionRows = nullptr;
    bool alternateMode = false;
    Contest* competition = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnDestroy() override;
    // Engine message: enabled, the world registry's nation list followed (held once); a change of it
    // refreshes the standings while they are shown.
    void OnEnable();

    // The contest's standings under the title (the contest kept when none is given), then opened.
    using GameWindowBase::Show;
    void Show(Contest* contest, scriptrt::String* title, bool alternate);
    void Refresh(bool alternate);
    // Follows the contest each day while shown.
    void RefreshContent() override;

    // The rows in use, in place order.
    int32_t GetShownRowCount() const;
    RankingRow* GetRow(int32_t index) const;
    ActionIconList* GetActionRow(int32_t index) const;
    Contest* GetContest() const { return competition; }

    static RankingWindow* Registered();

private:
    static void OnPanelRequested(scriptrt::ManagedObject* listener, Contest* contest);
    static void OnNationListChanged(scriptrt::ManagedObject* listener, Nation* nation);
    void Listen();
    RankingRow* RowAt(int32_t index);
    ActionIconList* ActionRowAt(int32_t index);
    void HideFrom(int32_t rowsFrom, int32_t actionRowsFrom);
};

// The objectives window's button that asks for the first running contest's standings, putting the item
// tree away first.
class RankButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(RankButton)
public:
    void OnClick();
};
} // namespace Game
