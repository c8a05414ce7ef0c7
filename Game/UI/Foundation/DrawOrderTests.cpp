// Which of two UI objects the canvases draw first: across root canvases by their sorting orders, on one
// canvas by the hierarchy; a window brought to the front or sent to the back through a window holder; one
// sibling placed just under another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/SafeAreaLayout.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"

namespace draworderstests
{
using Game::Authoring::RectObject;
using Game::DrawOrder::IsDrawnUnder;

// Children take their places from the order of creation, so the order of the Child calls in a test
// is the draw order it starts from.
class DrawOrderTest : public screentestsupport::ScreenTest
{
protected:
    // The order is set on the canvas itself and need not be unique: the first test gives both Main
    // and Other the order 10 to get a tie.
    VantoEngine::Transform* CanvasOf(const char* name, int32_t order)
    {
        VantoEngine::GameObject* canvas = ScreenCanvas(name);
        canvas->GetComponent<VantoEngine::Canvas>()->set_sortingOrder(order);
        return canvas->get_transform();
    }
    static VantoEngine::Transform* Child(const char* name, VantoEngine::Transform* parent)
    {
        return RectObject(name, parent)->get_transform();
    }
};

TEST_F(DrawOrderTest, CanvasOrderComesFirstThenTheHierarchyOfOneCanvas)
{
    // Hud at 0 lies under Main at 10 whatever the hierarchy says, while Main and Other tie at 10.
    // Within Main, Early is made before Late and so is drawn first.
    VantoEngine::Transform* hud = CanvasOf("Hud", 0);
    VantoEngine::Transform* main = CanvasOf("Main", 10);
    VantoEngine::Transform* other = CanvasOf("Other", 10);
    VantoEngine::Transform* hudWindow = Child("HudWindow", hud);
    VantoEngine::Transform* early = Child("Early", main);
    // Inner sits two levels below Early, so the comparison with Late has to climb from Inner to
    // Early, the ancestor that is Late's sibling.
    VantoEngine::Transform* earlyInner = Child("Inner", Child("Panel", early));
    VantoEngine::Transform* late = Child("Late", main);
    VantoEngine::Transform* beside = Child("Beside", other);
    // One false does not tell "drawn over" from "not comparable", so some pairs are asked both
    // ways: Early and Inner give true one way and false the other, Early and Beside give false
    // twice.
    const struct
    {
        const char* what;
        VantoEngine::Transform* lower;
        VantoEngine::Transform* upper;
        bool under;
    } cases[] = {
        {"a lower canvas's object under a higher canvas's", hudWindow, early, true},
        {"a higher canvas's object over a lower canvas's", late, hudWindow, false},
        {"an earlier sibling under a later one", early, late, true},
        {"a deep child of the earlier sibling still under the later one", earlyInner, late, true},
        {"a later sibling over an earlier one's deep child", late, earlyInner, false},
        {"a parent under its child", early, earlyInner, true},
        {"a child over its parent", earlyInner, early, false},
        {"an object and itself", early, early, false},
        {"two root canvases of one order, either way", early, beside, false},
        {"two root canvases of one order, the other way", beside, early, false},
        {"an object outside any canvas", Keep(RectObject("Loose", nullptr))->get_transform(), late, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.under, IsDrawnUnder(each.lower, each.upper)) << each.what;
}

// A window in a holder comes over the canvas's other windows and over its holder's other windows; sent to the
// back it goes under them all but the canvas's under-windows child.
TEST_F(DrawOrderTest, AWindowInAHolderComesToTheFrontAndGoesToTheBackThroughIt)
{
    // Main starts as UnderWindows, Holder, Window, Plain and the holder as Held, Beside. The
    // expectations below follow from these two orders.
    VantoEngine::Transform* canvas = CanvasOf("Main", 10);
    VantoEngine::Transform* under = Child(Game::DrawOrder::kUnderWindowsName, canvas);
    VantoEngine::Transform* holder = Child("Holder", canvas);
    holder->get_gameObject()->AddComponent<Game::SafeAreaLayout>();
    VantoEngine::Transform* held = Child("Held", holder);
    VantoEngine::Transform* heldPanel = Child("Panel", held);
    VantoEngine::Transform* beside = Child("Beside", holder);
    VantoEngine::Transform* window = Child("Window", canvas);
    // A plain child of the canvas (no safe-area layout) is no holder: only it moves.
    VantoEngine::Transform* plain = Child("Plain", canvas);
    VantoEngine::Transform* plainFirst = Child("First", plain);
    Child("Second", plain);
    ASSERT_TRUE(Game::DrawOrder::IsWindowHolder(holder));
    ASSERT_FALSE(Game::DrawOrder::IsWindowHolder(plain));
    // Asked from Panel, two levels inside the holder, the answer is the holder and not Held.
    EXPECT_EQ(holder, Game::DrawOrder::CanvasChildOf(heldPanel));

    // Two levels have to move: Main becomes UnderWindows, Window, Plain, Holder and the holder
    // becomes Beside, Held. With the outer move alone Held would stay under Beside, with the inner
    // one alone under Window.
    Game::DrawOrder::BringToFront(heldPanel);
    EXPECT_TRUE(IsDrawnUnder(window, heldPanel)) << "over the canvas's other windows";
    EXPECT_TRUE(IsDrawnUnder(beside, held)) << "over its holder's other windows";
    EXPECT_EQ(0, heldPanel->GetSiblingIndex()) << "inside the window nothing moves";

    Game::DrawOrder::SendToBack(held);
    EXPECT_TRUE(IsDrawnUnder(held, window));
    EXPECT_TRUE(IsDrawnUnder(held, beside));
    EXPECT_EQ(0, under->GetSiblingIndex()) << "the under-windows child stays first";
    // The holder ends at 1 and not at 0, because UnderWindows keeps the first place and the holder
    // comes right after it.
    EXPECT_EQ(1, holder->GetSiblingIndex());

    // First stands before Second in Plain. Were Plain treated as a holder, First would become its
    // last child, at index 1.
    Game::DrawOrder::BringToFront(plainFirst);
    EXPECT_TRUE(IsDrawnUnder(window, plainFirst));
    EXPECT_EQ(0, plainFirst->GetSiblingIndex()) << "only the canvas's child moves";
}

TEST_F(DrawOrderTest, ASiblingIsPlacedJustUnderAnotherAndOtherParentsMoveNothing)
{
    VantoEngine::Transform* canvas = CanvasOf("Main", 10);
    VantoEngine::Transform* other = CanvasOf("Other", 0);
    // The numbers are sibling indices before the move. For 0 under 3, taking a out shifts d from 3
    // to 2, so a lands at 2: b c a d e. For 4 under 1, e comes from behind and b has not shifted,
    // so e lands at 1 itself: a e b c d.
    const struct
    {
        const char* what;
        int lower;
        int upper;
        const char* order;
    } cases[] = {
        {"from before it", 0, 3, "b c a d e"},  {"from after it", 4, 1, "a e b c d"},
        {"under the first", 2, 0, "c a b d e"}, {"already just under it", 1, 2, "a b c d e"},
        {"itself", 2, 2, "a b c d e"},
    };
    for (const auto& c : cases)
    {
        // A new parent for each case, so that each starts from a b c d e and not from the order
        // the case before it left.
        VantoEngine::Transform* parent = Child("Parent", canvas);
        std::vector<VantoEngine::Transform*> children;
        for (const char* name : {"a", "b", "c", "d", "e"})
            children.push_back(Child(name, parent));
        Game::DrawOrder::PlaceJustUnder(children[c.lower], children[c.upper]);
        std::string order;
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
            order +=
                (order.empty() ? "" : " ") + scriptrt::StringToUTF8(parent->GetChild(i)->get_gameObject()->get_name());
        EXPECT_EQ(c.order, order) << c.what;
    }
    VantoEngine::Transform* upper = Child("Upper", canvas);
    VantoEngine::Transform* elsewhere = Child("Elsewhere", other);
    Child("Later", other);
    // Later stands behind Elsewhere, so a move within Other would show as an index other than 0.
    Game::DrawOrder::PlaceJustUnder(elsewhere, upper);
    EXPECT_EQ(0, elsewhere->GetSiblingIndex()) << "no place among another parent's children";
}
} // namespace draworderstests
