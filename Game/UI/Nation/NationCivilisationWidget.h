#pragma once

// The name of the shown nation's primary civilisation (its first trait's), or the empty text.

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class NationCivilisationWidget : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationCivilisationWidget)
public:
    // Nothing without a shown nation or a label; the text is written only when it changes.
    void Refresh() override;
};
} // namespace Game
