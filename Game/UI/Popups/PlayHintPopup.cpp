/*
 * Queues one fixed hint through PopupWindow::ShowMessage, with no confirm action, picture or
 * second caption. ShowHint returns null and queues nothing unless a session exists, its state is
 * playing and the text table is there, so callers must expect null. Construct is registered as the
 * constructor and fills in both text keys that ShowHint later looks up.
 */
#include "Game/UI/Popups/PlayHintPopup.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Popups/PopupWindow.h"

namespace Game
{
void PlayHintPopup::Construct()
{
    titleKey = scriptrt::StringNew(Keys::kPlayHintTitleKey);
    textKey = scriptrt::StringNew(Keys::kPlayHintTextKey);
}

PopupMessage* PlayHintPopup::ShowHint()
{
    const GameSession* session = GameSession::GetCurrent();
    if (session == nullptr || session->GetGameState() != GameSession::kStatePlaying)
        return nullptr;
    TextTable* texts = TextTable::GetInstance();
    if (texts == nullptr)
        return nullptr;
    return PopupWindow::ShowMessage(nullptr, texts->Get(titleKey), texts->Get(textKey), kHintStyle, kHintPauses,
                                    nullptr, nullptr);
}

SCRIPTRT_CLASS(PlayHintPopup, "Game.dll", "Game", "PlayHintPopup", VantoEngine::NovaBehaviour)
{
    using Self = PlayHintPopup;
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("textKey", &Self::textKey);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ShowHint>("ShowHint");
}
} // namespace Game
