// A two-level item tree page drawn by the engine on OpenGL ES (Mesa headless) at 256×192: the elbow
// connector from the root to its second child in the connector colour where the layout puts its
// segments, and the nodes' faces in their states' colours. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioItemDataTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Items/ItemTreeBuilder.h"
#include "Game/UI/Items/ItemTreeLayout.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Items/TreeConnector.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace itemtreepixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class ItemTreePixelTest : public Game::Testing::HudPixelTest
{
protected:
    static constexpr int kSmallWidth = 256;
    static constexpr int kSmallHeight = 192;
    ItemTreePixelTest() : HudPixelTest(kSmallWidth, kSmallHeight) {}

    Game::ItemNode* Node(const char* key, int32_t level)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew(key);
        node->name = node->key;
        node->level = level;
        return node;
    }
};

TEST_F(ItemTreePixelTest, TheElbowIsDrawnInTheConnectorColourAndEachNodeInItsStatesColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = StartSessionWithPlayer();
    Game::NationItemModule* module = Game::NationItemModule::Of(player->GetItemModule());
    module->entries.clear();

    // One tree: a root with two children; the root completed, its children locked and reverted.
    auto* scenario = Keep("Scenario")->AddComponent<Game::ScenarioDefinition>();
    Game::ScenarioItemData* itemData = itemdatatestsupport::GiveItemData(*scenario);
    Game::ItemCategory* category = Game::ItemCategory::New();
    category->key = scriptrt::StringNew("tree");
    category->nodes = scriptrt::List<Game::ItemNode*>::New();
    for (Game::ItemNode* node : {Node("a", 0), Node("b", 1), Node("c", 1)})
        category->nodes->Add(node);
    category->OnAfterDeserialize();
    itemData->categories->Add(category);
    const int32_t statuses[] = {Game::NationItemEntry::kStatusCompleted, 0, Game::NationItemEntry::kStatusRevoked};
    for (int32_t i = 0; i < 3; ++i)
    {
        Game::NationItemEntry* entry = Game::NationItemEntry::NewTemplate((*category->nodes)[i]);
        entry->nation = player;
        entry->status = statuses[i];
        entry->available = i != 1;
        module->entries.push_back(entry);
        module->entriesByKey.Set(entry->GetName(), entry);
    }
    VantoEngine::GameObject* pages = Game::Authoring::BuildItemTreePages(*scenario);
    ASSERT_NE(nullptr, pages);
    m_Objects.push_back(pages);
    BuildHud();

    // The page at the canvas's top left, 16 pixels in, drawn at half size.
    VantoEngine::GameObject* canvas = Game::Authoring::Canvas("Tree");
    m_Objects.push_back(canvas);
    auto* page = VantoEngine::Object::Instantiate<Game::ItemTreeLayout>(
        (*scenario->itemPagePrefabs)[0]->GetComponent<Game::ItemTreeLayout>(), canvas->get_transform());
    auto* rect = static_cast<VantoEngine::RectTransform*>(page->get_transform());
    rect->set_anchoredPosition({16.0f, -16.0f});
    rect->set_localScale({0.5f, 0.5f, 1.0f});
    page->BindToPlayer(nullptr);
    m_Driver->Frames(2);
    Draw();

    // In the page's units (y down from its top): a node is w × h; c stands one indent right and one
    // spacing below a. The elbow leaves a's right edge at its middle, bends half way across, and enters
    // c's left edge at its middle.
    const float w = Theme::kItemTreeNodeWidth;
    const float h = Theme::kItemTreeNodeHeight;
    const float t = Theme::kItemTreeConnectorThickness;
    const float startY = h / 2.0f;
    const float endY = Theme::kItemTreeSpacing + h / 2.0f;
    const float bendX = w + (Theme::kItemTreeIndent - w) / 2.0f;
    const auto screen = [](float x, float y) {
        return std::pair<int, int>{static_cast<int>(16.0f + x * 0.5f),
                                   static_cast<int>(kSmallHeight - 16.0f - y * 0.5f)};
    };
    const uilibrarytests::PixelRGB line = OpaquePixel(Theme::kItemTreeConnectorColour);
    const struct
    {
        float x;
        float y;
        const char* what;
    } segments[] = {
        {(w + bendX) / 2.0f, startY + t / 2.0f, "the first segment"},
        {bendX + t / 2.0f, (startY + endY) / 2.0f, "the crossing"},
        {(bendX + Theme::kItemTreeIndent) / 2.0f, endY + t / 2.0f, "the end segment"},
    };
    for (const auto& segment : segments)
    {
        const auto [x, y] = screen(segment.x, segment.y);
        for (int dy : {-1, 0, 1})
            if (dy == 0 || segment.what == std::string("the crossing"))
                ExpectPixel(x, y + dy, line, 2, segment.what);
    }
    const struct
    {
        float x;
        float y;
        VantoEngine::Color colour;
        const char* what;
    } faces[] = {
        {w / 2.0f, h / 2.0f, Theme::kItemTreeDoneColour, "the completed root"},
        {Theme::kItemTreeIndent + w / 2.0f, h / 2.0f, Theme::kItemTreeOtherColour, "the locked child"},
        {Theme::kItemTreeIndent + w / 2.0f, endY, Theme::kItemTreeOtherColour, "the reverted child"},
    };
    for (const auto& face : faces)
    {
        const auto [x, y] = screen(face.x, face.y);
        ExpectPixel(x, y, OpaquePixel(face.colour), 2, face.what);
    }
}
} // namespace itemtreepixeltests
