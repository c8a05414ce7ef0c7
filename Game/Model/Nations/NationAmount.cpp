/*
 * Creates nation and amount pairs through the script runtime and registers their class with it,
 * both fields by name; New stores its arguments unchecked, a null nation included.
 */
#include "Game/Model/Nations/NationAmount.h"

#include "Game/Model/Nations/Nation.h"

namespace Game
{
NationAmount* NationAmount::New(Nation* nation, int32_t amount)
{
    auto* made = static_cast<NationAmount*>(scriptrt::ObjectNew(StaticClass()));
    made->nation = nation;
    made->amount = amount;
    return made;
}

SCRIPTRT_CLASS(NationAmount, "Game.dll", "Game", "NationAmount", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("nation", &NationAmount::nation);
    c.AddField("amount", &NationAmount::amount);
}
} // namespace Game
