#pragma once

// One row of a list of wars: the attacker's flag and up to two more of its bloc's members, the
// defender's flag (its bloc leader's when it has a bloc) and up to two more of the defender's bloc, and
// a line naming both sides. A click on the row's button opens the peace talks of the war for its
// attacker; the row changes nothing else. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;
class War;

class WarListEntry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarListEntry)
public:
    // The line naming both sides ({0} the attacker, {1} the defender).
    static constexpr const char* kLineKey = "war.list.entry";

    // Scene data.
    VantoEngine::GameObject* buttonObject = nullptr;
    VantoEngine::UI::Image* attackerImage = nullptr;
    VantoEngine::UI::Image* attackerMemberImageA = nullptr;
    VantoEngine::UI::Image* attackerMemberImageB = nullptr;
    VantoEngine::UI::Image* defenderImage = nullptr;
    VantoEngine::UI::Image* defenderMemberImageA = nullptr;
    VantoEngine::UI::Image* defenderMemberImageB = nullptr;
    VantoEngine::UI::Text* label = nullptr;
    // State.
    War* war = nullptr;

    void SetWar(War* shown)
    {
        war = shown;
        Show();
    }
    void Show();
    // The peace talks of the war for its attacker, when the clicked object is the row's button.
    void OnClick(VantoEngine::GameObject* clicked);

private:
    // The second and third nations of the bloc list on the two images; an image without its nation is
    // hidden.
    static void ShowMembers(const Nation* nation, VantoEngine::UI::Image* first, VantoEngine::UI::Image* second);
};
} // namespace Game
