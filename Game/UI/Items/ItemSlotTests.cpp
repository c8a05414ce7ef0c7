// An item slot shows the item's picture and its name from the text table, and an empty slot neither.

#include <gtest/gtest.h>

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemSlot.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace itemslottests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class ItemSlotTest : public screentestsupport::ScreenTest
{
};

// Fills one slot and then empties the same slot, with a private text table standing in as the
// shared instance. The checks are EXPECTs, which do not leave the body on failure, so the restore
// and the destroys at the end still run.
TEST_F(ItemSlotTest, AnItemShowsItsPictureAndNameAndNoneClearsBoth)
{
    GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
    tableObject->SetActive(false); // not woken: it loads no language
    auto* table = tableObject->AddComponent<Game::TextTable>();
    table->texts = Game::TextDictionary::New();
    table->texts->Add(scriptrt::StringNew("item.mill"), scriptrt::StringNew("Water mill"));
    // The instance is shared beyond this test, so the earlier one is remembered before it is
    // replaced.
    Game::TextTable* previous = Game::TextTable::GetInstance();
    Game::TextTable::SetInstance(table);

    GameObject* holder = Keep(Game::Authoring::RectObject("Slot", ScreenCanvas()->get_transform()));
    auto* slot = holder->AddComponent<Game::ItemSlot>();
    slot->SetPictureImage(Game::Authoring::Panel("Picture", holder->get_transform(), {0, 0, 32, 32}, {}));
    // The label starts as "old", so the name check passes only if SetItem really writes the text.
    slot->SetNameLabel(Game::Authoring::Label("Name", holder->get_transform(), {36, 0, 80, 20}, "old"));
    VantoEngine::Sprite* sprite = Game::Authoring::HudBuilder::FlatSprite();
    Game::ItemRegistryEntry* mill = Game::ItemRegistryEntry::New();
    // The slot gets the key, not the name: "item.mill" is looked up in the table above and gives
    // "Water mill".
    mill->nameKey = scriptrt::StringNew("item.mill");
    mill->iconObject = sprite;

    slot->SetItem(mill);
    EXPECT_EQ(mill, slot->GetItem());
    EXPECT_EQ(sprite, slot->GetPictureImage()->get_sprite());
    EXPECT_EQ("Water mill", Utf8(slot->GetNameLabel()->get_text()));
    // Clearing comes after a filled state, so the null and empty checks cannot pass on untouched
    // defaults.
    slot->SetItem(nullptr);
    EXPECT_EQ(nullptr, slot->GetItem());
    EXPECT_EQ(nullptr, slot->GetPictureImage()->get_sprite());
    EXPECT_EQ("", Utf8(slot->GetNameLabel()->get_text()));

    Game::TextTable::SetInstance(previous);
    // The texture is fetched first because the sprite is the only way to it here, and the next
    // line destroys the sprite.
    VantoEngine::Texture2D* texture = sprite->get_texture();
    VantoEngine::Object::DestroyImmediate(sprite);
    VantoEngine::Object::DestroyImmediate(texture);
}
} // namespace itemslottests
