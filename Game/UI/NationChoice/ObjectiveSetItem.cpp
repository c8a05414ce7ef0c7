/*
 * Turns an objective set, or a scenario's default entry, into a picture, a title and a lock state,
 * then colours the toggle to match. Both setups end in ApplyLook, which reads `locked`, so the
 * lock has to be decided before it runs. A change of the toggle goes through the listener to
 * OnClick and on to the owner's ApplyChoice, which reads the title and the set back from the item.
 */
#include "Game/UI/NationChoice/ObjectiveSetItem.h"

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/NationChoice/ObjectiveSetPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The new value is ignored: switching off reports just as switching on does, and the panel works
// out the choice from the toggles themselves.
void ObjectiveSetToggled(ObjectiveSetItem* item, bool)
{
    item->OnClick();
}

const AvailabilityFilter& SessionFilter()
{
    const GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    return Checked::Ref(session.GetAvailabilityFilter(), "the session's availability filter");
}
} // namespace

void ObjectiveSetItem::Awake()
{
    if (VantoEngine::IsAlive(toggle) && toggle->m_OnValueChanged != nullptr)
        toggle->m_OnValueChanged->AddListener(VantoEngine::EventAction<bool>::FromFunction<&ObjectiveSetToggled>(this));
}

// Leaves `definition` and `owner` as they are, so the caller sets both; a pooled item would
// otherwise keep those of its last use.
void ObjectiveSetItem::SetupDefault(ScenarioDefaultEntry* entry, ScenarioDefinition* scenario)
{
    const ScenarioDefaultEntry& shown = Checked::Ref(entry, "the scenario's default entry");
    // A pooled item may still hold an earlier nation's set, which the panel would store as the
    // choice.
    objectiveSet = nullptr;
    Checked::Ref(picture, "the objective-set item's picture").set_sprite(shown.GetPicture());
    title = shown.GetTitle();
    Checked::Ref(label, "the objective-set item's label").set_text(title);
    const bool noHelp = Checked::Ref(scenario, "the scenario").IsTutorial();
    // In a tutorial the test stops before SessionFilter, so neither a session nor a filter is
    // needed.
    locked = !noHelp && SessionFilter().IsEnabled();
    ApplyLook();
}

void ObjectiveSetItem::Setup(ScenarioGoals* set, NationDefinition* of, ObjectiveSetPanel* panel,
                             ScenarioDefinition* scenario)
{
    objectiveSet = set;
    definition = of;
    owner = panel;
    const ScenarioGoals& shown = Checked::Ref(set, "the objective set");
    Checked::Ref(picture, "the objective-set item's picture").set_sprite(shown.GetPicture());
    title = TextTable::LookUp(shown.GetTitleKey());
    Checked::Ref(label, "the objective-set item's label").set_text(title);
    const ScenarioDefinition& in = Checked::Ref(scenario, "the scenario");
    // In a tutorial neither the filter nor the nation definition is looked at, so a null
    // definition raises only outside one.
    locked = !in.IsTutorial() &&
             !SessionFilter().IsAllowed(shown.GetName(), Checked::Ref(of, "the nation definition").key, in.GetKey());
    ApplyLook();
}

// Writes both colours whether locked or not, so a reused item that was locked before gets its open
// look back.
void ObjectiveSetItem::ApplyLook()
{
    VantoEngine::UI::Toggle& shown = Checked::Ref(toggle, "the objective-set item's toggle");
    VantoEngine::Color face = kOpenFace;
    VantoEngine::Color check = kOpenCheck;
    if (locked)
    {
        const AvailabilityFilter& filter = SessionFilter();
        face = filter.GetLockedColour();
        check = filter.GetLockedAccentColour();
    }
    Checked::Ref(shown.get_targetImage(), "the objective-set toggle's image").set_color(face);
    Checked::Ref(shown.m_Graphic, "the objective-set toggle's check").set_color(check);
}

void ObjectiveSetItem::OnClick()
{
    if (VantoEngine::IsAlive(owner))
        owner->ApplyChoice();
}

SCRIPTRT_CLASS(ObjectiveSetItem, "Game.dll", "Game", "ObjectiveSetItem", VantoEngine::NovaBehaviour)
{
    using Self = ObjectiveSetItem;
    c.AddField("toggle", &Self::toggle);
    c.AddField("picture", &Self::picture);
    c.AddField("label", &Self::label);
    c.AddMethod<&Self::Awake>("Awake");
}
} // namespace Game
