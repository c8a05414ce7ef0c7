/*
 * Allocates a pair through the script runtime and fills both fields, which the registration below
 * makes known to that runtime by name.
 */
#include "Game/UI/Foundation/ValuePair.h"

namespace Game
{
ValuePair* ValuePair::New(scriptrt::ManagedObject* object, float value)
{
    auto* pair = static_cast<ValuePair*>(scriptrt::ObjectNew(StaticClass()));
    pair->object = object;
    pair->value = value;
    return pair;
}

SCRIPTRT_CLASS(ValuePair, "Game.dll", "Game", "ValuePair", scriptrt::ManagedObject)
{
    c.AddField("object", &ValuePair::object);
    c.AddField("value", &ValuePair::value);
}
} // namespace Game
