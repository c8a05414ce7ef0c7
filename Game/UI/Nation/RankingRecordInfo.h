#pragma once

// The text of one level record of the world cycle manager, found by its id when the object starts: a
// title line, then the player's record value, the record's shown figure, a note, and its two
// percentages. Without a text on its object or without the record it leaves the text as it is.
// Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
}

namespace Game
{
class KeyedEntry;
class Nation;

class RankingRecordInfo : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RankingRecordInfo)
public:
    // The figures are whole numbers.
    static constexpr int32_t kDecimals = 0;

    // Scene data.
    int32_t recordId = 0;
    // Found on start.
    VantoEngine::UI::Text* textBlock = nullptr;

    void Start();
    // The six lines of the record for the nation (the player's on start), joined by line breaks.
    static scriptrt::String* Describe(const KeyedEntry& record, Nation* nation);
};
} // namespace Game
