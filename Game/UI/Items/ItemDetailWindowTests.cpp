// The item detail window opens with an item's picture and its description under the window's own
// title or a title the caller names, and opens nothing for no item.

#include <gtest/gtest.h>

#include <utility>

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemDetailWindow.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace itemdetailwindowtests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class ItemDetailWindowTest : public screentestsupport::ScreenTest
{
};

// Runs one window through four calls in a row, so each check depends on the state the call before
// left behind. The text table is replaced by one with three known entries, which makes the
// expected strings independent of the game's language data.
TEST_F(ItemDetailWindowTest, AnItemOpensWithItsPictureAndDescriptionUnderTheDefaultOrTheNamedTitle)
{
    Session();
    GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
    tableObject->SetActive(false); // not woken: it loads no language
    auto* table = tableObject->AddComponent<Game::TextTable>();
    table->texts = Game::TextDictionary::New();
    for (auto [key, text] : {std::pair{Game::ItemDetailWindow::kDefaultTitleKey, "About the item"},
                             std::pair{"item.mill.text", "Grinds grain"}, std::pair{"title.works", "Works"}})
        table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
    Game::TextTable* previous = Game::TextTable::GetInstance();
    // The table instance is shared by the whole process, so the previous one is kept and put back
    // at the end; otherwise later tests would look their texts up in this one.
    Game::TextTable::SetInstance(table);

    GameObject* holder = Keep(Game::Authoring::RectObject("Detail", ScreenCanvas()->get_transform()));
    auto* window = holder->AddComponent<Game::ItemDetailWindow>();
    window->panel = Game::Authoring::RectObject("Panel", holder->get_transform());
    window->panelTween = window->panel->AddComponent<WidgetKit::KitTween>();
    // The KitLabel is added to the same object as the plain text, and the checks below read the
    // result back through GetText().
    auto kitLabel = [window](const char* name)
    {
        return Game::Authoring::Label(name, window->panel->get_transform(), {0, 0, 120, 20}, "")
            ->get_gameObject()
            ->AddComponent<WidgetKit::KitLabel>();
    };
    window->titleLabel = kitLabel("Title");
    window->bodyLabel = kitLabel("Body");
    window->pictureImage = Game::Authoring::Panel("Picture", window->panel->get_transform(), {0, 0, 32, 32}, {});
    VantoEngine::Sprite* sprite = Game::Authoring::HudBuilder::FlatSprite();
    Game::ItemRegistryEntry* mill = Game::ItemRegistryEntry::New();
    mill->descriptionKey = scriptrt::StringNew("item.mill.text");
    mill->iconObject = sprite;

    // The null call comes first, while the window has never been opened: after a successful show,
    // the hidden state could no longer prove that nothing happened.
    window->ShowItem(nullptr);
    EXPECT_EQ(Game::TweenedWindow::kHidden, window->GetState()) << "no item opens nothing";
    window->ShowItem(mill);
    // No frame runs between the call and this check, so the state is still opening rather than
    // open.
    EXPECT_EQ(Game::TweenedWindow::kOpening, window->GetState());
    EXPECT_EQ("About the item", Utf8(window->titleLabel->GetText()->get_text()));
    EXPECT_EQ("Grinds grain", Utf8(window->bodyLabel->GetText()->get_text()));
    EXPECT_EQ(sprite, window->pictureImage->get_sprite());
    window->ShowItemWithTitle(scriptrt::StringNew("title.works"), mill);
    EXPECT_EQ("Works", Utf8(window->titleLabel->GetText()->get_text()));
    // A loaded scene gives the unset default key back empty: the default title still shows.
    window->defaultTitleKey = scriptrt::StringNew("");
    // The title reads "Works" from the call before, so finding "About the item" again shows that
    // the empty key fell back to the default and that the title was really rewritten.
    window->ShowItem(mill);
    EXPECT_EQ("About the item", Utf8(window->titleLabel->GetText()->get_text()));

    Game::TextTable::SetInstance(previous);
    // The texture is fetched while the sprite still exists, since it is reached through it;
    // destroying a sprite doesn't destroy its texture, so each needs its own call.
    VantoEngine::Texture2D* texture = sprite->get_texture();
    VantoEngine::Object::DestroyImmediate(sprite);
    VantoEngine::Object::DestroyImmediate(texture);
}
} // namespace itemdetailwindowtests
