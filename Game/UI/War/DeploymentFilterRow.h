#pragma once

// One war front in the deployment filter: the side the units fight against and how many of them stand
// committed there.

#include <cstdint>
#include <string>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class WarFront;

class DeploymentFilterRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DeploymentFilterRow)
public:
    // Scene data.
    VantoEngine::UI::Text* opponentLabel = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
    // State.
    WarFront* front = nullptr;
    // The count shown, so that an unchanged refresh writes no text (-1: none shown yet).
    int32_t shownCount = -1;

    void Show(WarFront* shownFront, const std::string& opponent, int32_t count);
};
} // namespace Game
