/*
 * Fills one row's two labels and skips a write when the text on screen already fits, so a refresh
 * that changes nothing leaves both labels alone.
 */
#include "Game/UI/War/DeploymentFilterRow.h"

#include <string>

#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void DeploymentFilterRow::Show(WarFront* shownFront, const std::string& opponent, int32_t count)
{
    // The name follows the side's controller, which may change while the front stays.
    if (VantoEngine::IsAlive(opponentLabel) &&
        (opponentLabel->get_text() == nullptr || scriptrt::StringToUTF8(opponentLabel->get_text()) != opponent))
        opponentLabel->set_text(scriptrt::StringNew(opponent.c_str()));
    // Compared before the two fields are stored below, or no change would ever be seen. The same
    // front going from 5 to 7 writes the count; 5 again does not.
    if ((shownFront != front || count != shownCount) && VantoEngine::IsAlive(countLabel))
        countLabel->set_text(ScreenText::Number(count));
    front = shownFront;
    shownCount = count;
}

SCRIPTRT_CLASS(DeploymentFilterRow, "Game.dll", "Game", "DeploymentFilterRow", VantoEngine::NovaBehaviour)
{
    c.AddField("opponentLabel", &DeploymentFilterRow::opponentLabel);
    c.AddField("countLabel", &DeploymentFilterRow::countLabel);
}
} // namespace Game
