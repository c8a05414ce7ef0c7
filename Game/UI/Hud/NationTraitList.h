#pragma once

// The shown nation's trait names, one a line; a trait without a name leaves no blank line.

#include <string>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class NationTraitList : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationTraitList)
public:
    void Refresh() override;

private:
    std::u16string m_Lines;
};
} // namespace Game
