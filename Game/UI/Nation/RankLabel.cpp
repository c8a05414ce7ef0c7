#include "Game/UI/Nation/RankLabel.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void RankLabel::Start()
{
    const GameSession* session = GameSession::GetCurrent();
    nation = session != nullptr ? session->GetPlayerNation() : nullptr;
}

void RankLabel::Update()
{
    // A label that started before the session had its player takes the player on its first frame with one;
    // a new player (a saved game of another nation loaded onto the running one) is written at once.
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    if (nation == nullptr || (player != nullptr && player != nation))
    {
        nation = player;
        lastShownRank = -1;
    }
    if (Nation::IsAlive(nation))
        ShowRank(nation->GetRank());
}

bool RankLabel::ShowRank(int32_t rank)
{
    if (rank == lastShownRank)
        return false;
    lastShownRank = rank;
    if (VantoEngine::IsAlive(label))
    {
        const std::u16string number = ScreenText::Utf16(std::to_string(rank));
        label->set_text(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(formatKey)), number));
    }
    return true;
}

SCRIPTRT_CLASS(RankLabel, "Game.dll", "Game", "RankLabel", VantoEngine::NovaBehaviour)
{
    using Self = RankLabel;
    c.AddField("label", &Self::label);
    c.AddField("formatKey", &Self::formatKey);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
