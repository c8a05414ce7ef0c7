#pragma once

// The civilisations of the shown nation's traits (its cultures), each named once, one per line, in the
// order the traits first bring them.

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class CivilisationListLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(CivilisationListLabel)
public:
    // Nothing without a shown nation or a label; a nation without a definition shows an empty text.
    void Refresh() override;
};
} // namespace Game
