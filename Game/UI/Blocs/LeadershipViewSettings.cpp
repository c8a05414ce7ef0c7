/*
 * Makes listed values and their text, gives a new settings object its caption and an empty nation
 * list, and finds the player's leadership through the current session. The registrations at the
 * end publish the fields to the script runtime under their own names.
 */
#include "Game/UI/Blocs/LeadershipViewSettings.h"

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocLeadership.h"

namespace Game
{
LeadershipViewValue* LeadershipViewValue::New(int32_t value)
{
    auto* made = static_cast<LeadershipViewValue*>(scriptrt::ObjectNew(StaticClass()));
    made->value = value;
    return made;
}

scriptrt::String* LeadershipViewValue::ToText() const
{
    // The number is written in plain decimal with its sign, so -3 gives "Value -3".
    return scriptrt::StringNew((std::string(kTextPrefix) + std::to_string(value)).c_str());
}

LeadershipViewSettings::LeadershipViewSettings()
    : caption(scriptrt::StringNew(kCaption)), shownNations(scriptrt::List<Nation*>::New())
{
}

BlocLeadership* LeadershipViewSettings::GetPlayerLeadership()
{
    const Nation* player = GameSession::GetPlayerNationStatic();
    // The alive check comes first, so OfNation is asked only about a live nation and a missing
    // player gives null.
    return Nation::IsAlive(player) ? BlocLeadership::OfNation(player) : nullptr;
}

SCRIPTRT_CLASS(LeadershipViewValue, "Game.dll", "Game", "LeadershipViewValue", scriptrt::ManagedObject)
{
    c.AddField("value", &LeadershipViewValue::value);
}

SCRIPTRT_CLASS(LeadershipViewSettings, "Game.dll", "Game", "LeadershipViewSettings", VantoEngine::NovaBehaviour)
{
    c.AddField("caption", &LeadershipViewSettings::caption);
    c.AddField("shareStep", &LeadershipViewSettings::shareStep);
    c.AddField("fullShare", &LeadershipViewSettings::fullShare);
    c.AddField("shownNations", &LeadershipViewSettings::shownNations);
}
} // namespace Game
