/*
 * Builds the text of one ranking record and writes it once, when the object starts. Start finds
 * the text component, the record and the player's nation, then Describe joins captions from the
 * text table with formatted figures. Nothing refreshes the text later, so a figure that changes
 * afterwards keeps its old value on screen.
 */
#include "Game/UI/Nation/RankingRecordInfo.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
std::u16string_view Looked(const char* key)
{
    return ScreenText::Chars(TextTable::LookUp(key));
}

// The caption and the formatted figure are filled into the form, and the result is copied into an
// owned string, not returned as a view.
std::u16string Line(const char* form, const char* key, double figure)
{
    scriptrt::String* number = FormatNumber(figure, RankingRecordInfo::kDecimals);
    return std::u16string(ScreenText::Chars(ScreenText::Fill(form, Looked(key), ScreenText::Chars(number))));
}
} // namespace

scriptrt::String* RankingRecordInfo::Describe(const KeyedEntry& record, Nation* nation)
{
    std::u16string text(Looked(Keys::kRankingRecordTitleKey));
    // The break goes before each line, so the text does not end with one. The two shares are
    // stored as fractions and scaled here: 0.25 is written as 25 in the percent form.
    for (const std::u16string& line :
         {Line(Keys::kRankingRecordFigureForm, Keys::kRankingRecordValueKey, record.GetRecordValue(nation)),
          Line(Keys::kRankingRecordFigureForm, Keys::kRankingRecordFigureKey, record.shownFigure),
          std::u16string(Looked(Keys::kRankingRecordNoteKey)),
          Line(Keys::kRankingRecordPercentForm, Keys::kRankingRecordFirstShareKey, record.firstPercentage * 100.0),
          Line(Keys::kRankingRecordPercentForm, Keys::kRankingRecordSecondShareKey, record.secondPercentage * 100.0)})
    {
        text += u'\n';
        text += line;
    }
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

void RankingRecordInfo::Start()
{
    // This lookup replaces whatever the registered field held before.
    textBlock = GetComponent<VantoEngine::UI::Text>();
    const WorldCycleManager* manager = WorldCycleManager::GetCurrent();
    const KeyedEntry* record = manager != nullptr ? manager->FindEntryById(recordId) : nullptr;
    if (!VantoEngine::IsAlive(textBlock) || record == nullptr)
        return;
    const GameSession* session = GameSession::GetCurrent();
    // Without a session the nation is null and is passed on as such to GetRecordValue.
    textBlock->set_text(Describe(*record, session != nullptr ? session->GetPlayerNation() : nullptr));
}

SCRIPTRT_CLASS(RankingRecordInfo, "Game.dll", "Game", "RankingRecordInfo", VantoEngine::NovaBehaviour)
{
    c.AddField("recordId", &RankingRecordInfo::recordId);
    c.AddField("textBlock", &RankingRecordInfo::textBlock);
    c.AddMethod<&RankingRecordInfo::Start>("Start");
}
} // namespace Game
