/*
 * Reads one integer preference as a strict switch, so a stored 2 or -1 counts as off just like 0.
 */
#include "Game/Data/SpecialMode.h"

#include "Game/Data/Keys.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace Game
{
bool SpecialMode::IsOn()
{
    scriptrt::String* key = scriptrt::StringNew(Keys::kSpecialModePreference);
    if (!VantoEngine::PlayerPrefs::HasKey(key))
    {
        VantoEngine::PlayerPrefs::SetInt(key, 0);
        return false;
    }
    return VantoEngine::PlayerPrefs::GetInt(key, 0) == 1;
}
} // namespace Game
