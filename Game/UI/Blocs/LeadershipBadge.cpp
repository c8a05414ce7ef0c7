/*
 * Gives the badge its starting count pattern and an empty key list, then keeps whichever
 * leadership it is handed and passes that leadership's nation to the display.
 */
#include "Game/UI/Blocs/LeadershipBadge.h"

#include "Game/Data/Keys.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/UI/Nation/NationFlagLabel.h"

namespace Game
{
void LeadershipBadge::Construct()
{
    countFormat = scriptrt::StringNew(Keys::kOneValueFormat);
    textKeys = scriptrt::List<scriptrt::String*>::New();
}

void LeadershipBadge::SetLeadership(BlocLeadership* shown)
{
    // Stored before the display is looked at, so GetLeadership answers even without a live
    // display; null is stored too and makes no call on it.
    leadership = shown;
    if (shown != nullptr && VantoEngine::IsAlive(display))
        display->SetNation(shown->GetNation());
}

SCRIPTRT_CLASS(LeadershipBadge, "Game.dll", "Game", "LeadershipBadge", VantoEngine::NovaBehaviour)
{
    using Self = LeadershipBadge;
    c.AddField("countFormat", &Self::countFormat);
    c.AddField("firstLimit", &Self::firstLimit);
    c.AddField("secondLimit", &Self::secondLimit);
    c.AddField("textKeys", &Self::textKeys);
    c.AddField("display", &Self::display);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
