#pragma once

// The player nation's ranking position in a label, rewritten only when the position changes: the text is
// not rebuilt every frame. The last shown rank starts at -1, never a real rank, so the first frame with
// a nation always writes, and so does the first frame after the session's player nation changes. Main
// thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
}

namespace Game
{
class Nation;

class RankLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RankLabel)
public:
    static constexpr const char* kDefaultFormatKey = "nation.rank.format";

    // Scene data: the label, and the key of its format (one argument, the rank).
    VantoEngine::UI::Text* label = nullptr;
    scriptrt::String* formatKey = nullptr;
    // State.
    Nation* nation = nullptr;
    int32_t lastShownRank = -1;

    // Engine messages.
    void Start();
    void Update();

    // Writes the label for the rank unless it is the one shown; true when it wrote.
    bool ShowRank(int32_t rank);
};
} // namespace Game
