/*
 * Joins the names of the shown nation's shared traits into one text and puts it in the label. The
 * text is rebuilt from nothing on each refresh, so no trait of a formerly shown nation remains.
 */
#include "Game/UI/Hud/NationTraitList.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NationTraitList::Refresh()
{
    if (!ShowsNation(usePlayerNation))
        return;
    Nation& nation = Checked::Ref(GetNation(), "the shown nation");
    const NationDefinition& definition = Checked::Ref(nation.GetDefinition(), "the nation's definition");
    m_Lines.clear();
    for (const NamedDefinition* trait : definition.GetSharedTraitList())
    {
        if (trait == nullptr || ScreenText::IsNullOrEmpty(trait->displayName))
            continue;
        // The break goes before each name but the first: A, an unnamed trait and B give A, one
        // break, B.
        if (!m_Lines.empty())
            m_Lines += u'\n';
        m_Lines += ScreenText::Chars(trait->displayName);
    }
    if (VantoEngine::IsAlive(label))
        label->set_text(scriptrt::StringNewUTF16(m_Lines.data(), m_Lines.size()));
}

SCRIPTRT_CLASS(NationTraitList, "Game.dll", "Game", "NationTraitList", ShownNationWidget) {}
} // namespace Game
