// An item strip takes the kit grid of its own object at wake, never a child's, and shows seven items
// until told otherwise.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Items/ItemStrip.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace itemstriptests
{
using VantoEngine::GameObject;

class ItemStripTest : public screentestsupport::ScreenTest
{
protected:
    // A strip whose child has a grid, with or without a grid of its own; woken last.
    Game::ItemStrip* Strip(bool ownGrid)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Strip")));
        holder->SetActive(false);
        GameObject* child = GameObject::New(scriptrt::StringNew("Child"));
        child->get_transform()->SetParent(holder->get_transform(), false);
        child->AddComponent<WidgetKit::KitGrid>();
        if (ownGrid)
            m_Grid = holder->AddComponent<WidgetKit::KitGrid>();
        auto* strip = holder->AddComponent<Game::ItemStrip>();
        holder->SetActive(true);
        return strip;
    }

    WidgetKit::KitGrid* m_Grid = nullptr;
};

TEST_F(ItemStripTest, TheStripTakesTheGridOfItsOwnObjectOnly)
{
    Game::ItemStrip* strip = Strip(true);
    EXPECT_EQ(m_Grid, strip->grid);
    ASSERT_NE(nullptr, strip->items);
    EXPECT_EQ(0, strip->items->Count());
    EXPECT_EQ(7, strip->GetItemCount());
    strip->SetItemCount(3);
    EXPECT_EQ(3, strip->GetItemCount());
    EXPECT_EQ(nullptr, Strip(false)->grid) << "a child's grid is not the strip's";
}
} // namespace itemstriptests
