/*
 * Fetches a nation's tier from the current session and activates that many star objects. The
 * subclasses' Refresh stores the tier in `starCount` before showing it, while the base Refresh
 * shows the stored count again. A null session, world cycle or war manager raises through
 * Checked::Ref, leaving the stars as they were.
 */
#include "Game/UI/NationChoice/RankStars.h"

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// Registered as the script constructor, so ShowStars has a list to walk before any star is added.
void RankStars::Construct()
{
    stars = scriptrt::List<VantoEngine::GameObject*>::New();
}

void RankStars::ShowStars(int32_t count)
{
    // A count of zero or less hides the whole row, and one beyond the list's length shows all of
    // it.
    for (int32_t i = 0; i < stars->Count(); ++i)
        SetActiveIfChanged(&Checked::Ref((*stars)[i], "a star object"), i < count);
}

void IndexRankStars::Refresh()
{
    const GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    starCount = Checked::Ref(session.GetWorldCycle(), "the world cycle").GetRankTier(GetNation());
    ShowStars(starCount);
}

void WarRankStars::Refresh()
{
    const GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    starCount = Checked::Ref(session.GetWarManager(), "the war manager").GetStrengthTier(GetNation());
    ShowStars(starCount);
}

SCRIPTRT_CLASS(RankStars, "Game.dll", "Game", "RankStars", NationComponent)
{
    c.AddField("stars", &RankStars::stars);
    c.AddMethod<&RankStars::Construct>(".ctor");
}

SCRIPTRT_CLASS(IndexRankStars, "Game.dll", "Game", "IndexRankStars", RankStars) {}

SCRIPTRT_CLASS(WarRankStars, "Game.dll", "Game", "WarRankStars", RankStars) {}
} // namespace Game
