#pragma once

// A text of nation names, one per line: cleared, then appended to a nation at a time in one of two
// styles (0: plain, 1: the second colour). Beside it the display of two nation lists in one such label
// (found on its object at start): the first list in style 0, then the second in style 1. Main thread only.

#include <cstdint>
#include <span>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;

class NationListLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationListLabel)
public:
    static constexpr const char* kSecondStyleOpening = "<color=#9a9a9a>";
    static constexpr const char* kSecondStyleClosing = "</color>";
    static constexpr const char* kLineSeparator = "\n";

    // Scene data.
    VantoEngine::UI::Text* text = nullptr;

    // Nothing without a text.
    void Clear();
    // The nation's name on a line of its own below the text's; a nation without a definition adds
    // nothing. A style other than 1 is plain.
    void AddNation(const Nation* nation, int32_t style);
};

class NationListPairLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationListPairLabel)
public:
    // State, found at start.
    NationListLabel* label = nullptr;

    void Start();
    // Nothing without a label.
    void Show(std::span<Nation* const> first, std::span<Nation* const> second);
};
} // namespace Game
