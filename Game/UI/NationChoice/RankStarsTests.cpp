// A row of rank stars: the first `count` star objects shown, the rest hidden; a missing star is the
// null-reference failure.
#include <gtest/gtest.h>

#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/NationChoice/RankStars.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace rankstarstests
{
using VantoEngine::GameObject;

// Builds rows of star objects and reads their active flags back, so the tests compare the visible
// result.
class RankStarsTest : public screentestsupport::ScreenTest
{
protected:
    // Relies on AddComponent having run Construct, which makes the list the stars are appended to.
    Game::RankStars* Stars(int32_t count)
    {
        GameObject* row = Keep(GameObject::New(scriptrt::StringNew("Stars")));
        auto* stars = row->AddComponent<Game::RankStars>();
        for (int32_t i = 0; i < count; ++i)
            stars->stars->Add(Keep(GameObject::New(scriptrt::StringNew("Star"))));
        return stars;
    }
    // Gives one flag per star in list order; it reads through each pointer, so it does not suit a
    // row holding a null.
    static std::vector<bool> Shown(Game::RankStars* stars)
    {
        std::vector<bool> shown;
        for (int32_t i = 0; i < stars->stars->Count(); ++i)
            shown.push_back((*stars->stars)[i]->get_activeSelf());
        return shown;
    }
};

TEST_F(RankStarsTest, TheFirstCountStarsShowAndTheRestHide)
{
    Game::RankStars* stars = Stars(5);
    stars->ShowStars(3);
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), Shown(stars));
    // Going from three stars to one must also hide the second and third again, here through the
    // base Refresh and its stored count.
    stars->starCount = 1;
    stars->Refresh();
    EXPECT_EQ((std::vector<bool>{true, false, false, false, false}), Shown(stars));
    // Nine is past the row's five stars: all of them show, and nothing beyond the list is read.
    stars->ShowStars(9);
    EXPECT_EQ((std::vector<bool>(5, true)), Shown(stars));
}

TEST_F(RankStarsTest, AMissingStarIsANullReference)
{
    Game::RankStars* stars = Stars(2);
    // The null star lands at index 2, outside the count of 1, and still raises: ShowStars checks
    // the stars it hides as well as those it shows.
    stars->stars->Add(nullptr);
    EXPECT_EQ("NullReferenceException: a star object is null.",
              gametestsupport::RaisedBy([&] { stars->ShowStars(1); }));
}
} // namespace rankstarstests
