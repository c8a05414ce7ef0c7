/*
 * Resolves a nation to display text through its definition, with a fallback at each missing link.
 */
#include "Game/Model/Nations/NationName.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"

namespace Game
{
scriptrt::String* NationName(const Nation* nation)
{
    if (nation == nullptr)
        return scriptrt::StringNew("");
    const NationDefinition* definition = nation->GetDefinition();
    if (definition == nullptr)
        return const_cast<Nation*>(nation)->GetDisplayName();
    // A definition that has no name gives empty text, not the nation's indexed name.
    return definition->displayName != nullptr ? definition->displayName : scriptrt::StringNew("");
}
} // namespace Game
