#pragma once

// The enemies of the shown nation, one line per war in the order of its war list: the label text, a
// separator and the enemy's name (its bloc's name when it belongs to one). Shown only while the nation is
// at war; at peace the label is hidden with its old text kept. The label, not this component, is hidden,
// so the holder still reaches the component on its next refresh and can show the list again.

#include <string>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class Nation;

class NationWarListLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationWarListLabel)
public:
    static constexpr const char* kLineKey = "nation.wars.line";
    static constexpr const char16_t* kSeparator = u": ";

    // The list's text for the nation: every line, the last included, ends with a line break.
    static std::u16string ListText(Nation& nation, std::u16string_view lineText);

    // Nothing without a shown nation or a label.
    void Refresh() override;
};
} // namespace Game
