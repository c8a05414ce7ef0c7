/*
 * Ties one toggle of the row to a briefing entry, or to the scenario's ending, and passes its
 * on/off events to the owning panel. Awake adds the listener; Init or InitScenario stores the data
 * and fills in icon and title. The event carries no choice of its own: the panel scans its toggles
 * through IsShown and IsOn and reads entry from the one it finds.
 */
#include "Game/UI/NationChoice/BriefingToggle.h"

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/BriefingEntry.h"
#include "Game/UI/NationChoice/NationBriefingPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void BriefingToggled(BriefingToggle* shown, bool isOn)
{
    shown->OnValueChanged(isOn);
}

void ShowIcon(VantoEngine::UI::Image* icon, VantoEngine::Object* picture)
{
    // A picture that does not cast to Sprite leaves the icon's present sprite in place.
    if (auto* sprite = VantoEngine::TryCast<VantoEngine::Sprite>(picture);
        VantoEngine::IsAlive(icon) && sprite != nullptr)
        icon->set_sprite(sprite);
}
} // namespace

void BriefingToggle::Awake()
{
    if (VantoEngine::IsAlive(toggle) && toggle->m_OnValueChanged != nullptr)
        toggle->m_OnValueChanged->AddListener(VantoEngine::EventAction<bool>::FromFunction<&BriefingToggled>(this));
}

void BriefingToggle::Init(BriefingEntry* shown, NationDefinition* of, NationBriefingPanel* owner,
                          ScenarioDefinition* in)
{
    // The state is stored before the null check, so a reused toggle drops its earlier entry even
    // when the new one is null.
    entry = shown;
    definition = of;
    panel = owner;
    scenario = in;
    if (shown == nullptr)
        return;
    ShowIcon(icon, shown->icon);
    if (VantoEngine::IsAlive(label))
        label->set_text(TextTable::LookUp(shown->titleKey));
}

void BriefingToggle::InitScenario(NationBriefingPanel* owner, ScenarioDefinition* in)
{
    // The scenario's toggle has no entry; the panel shows its default texts for it.
    entry = nullptr;
    panel = owner;
    scenario = in;
    const ScenarioEnding* ending = in != nullptr ? in->ending : nullptr;
    if (ending == nullptr)
        return;
    ShowIcon(icon, ending->endObject);
    if (VantoEngine::IsAlive(label) && ending->title != nullptr)
        label->set_text(ending->title);
}

// The new value is ignored because the panel reads the current state of its toggles, so switching
// off triggers the same scan as switching on.
void BriefingToggle::OnValueChanged(bool)
{
    if (VantoEngine::IsAlive(panel))
        panel->ShowSelectedEntry();
}

bool BriefingToggle::IsShown()
{
    return get_gameObject()->get_activeSelf();
}

bool BriefingToggle::IsOn()
{
    return VantoEngine::IsAlive(toggle) && toggle->get_isOn();
}

void BriefingToggle::SetShown(bool shown)
{
    if (get_gameObject()->get_activeSelf() != shown)
        get_gameObject()->SetActive(shown);
}

SCRIPTRT_CLASS(BriefingToggle, "Game.dll", "Game", "BriefingToggle", VantoEngine::NovaBehaviour)
{
    using Self = BriefingToggle;
    c.AddField("toggle", &Self::toggle);
    c.AddField("icon", &Self::icon);
    c.AddField("label", &Self::label);
    c.AddMethod<&Self::Awake>("Awake");
}
} // namespace Game
