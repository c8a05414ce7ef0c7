/*
 * Formats a view ID as log text, with the level prefix shown for scene IDs only.
 */
#include "Runtime/Networking/NetworkViewID.h"

#include <cstdio>

std::string NetworkViewID::Describe() const
{
    char text[128];
    if (IsScene())
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", id, levelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", id);
    return text;
}
