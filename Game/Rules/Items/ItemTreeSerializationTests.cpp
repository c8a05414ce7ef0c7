// The scenario's item trees as the engine's serialization copies them (a scenario prefab instantiated
// at set-up, a bundle read at start, a description read as JSON): a tree of any depth comes through
// whole, without the serializer's depth warning, and a stored tree whose levels cannot be a tree is
// reported when the data is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/GameTestSupport.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Serialization/JsonUtility.h"
#include "Testing/LogCapture.h"

namespace
{
using Game::ItemCategory;
using Game::ItemNode;

class ItemTreeSerializationTest : public gametestsupport::GameEngineTest
{
protected:
    static ItemNode* ItemTreeNode(const std::string& key)
    {
        ItemNode* node = ItemNode::New();
        node->key = scriptrt::StringNew(key.c_str());
        node->prerequisiteKeys->Add(scriptrt::StringNew("root"));
        return node;
    }

    // The deepest node's depth below the category, following the first child each time.
    static int32_t ItemTreeDepth(const ItemCategory& category)
    {
        int32_t depth = 0;
        const ItemNode* node = category.rootNodes->Count() > 0 ? (*category.rootNodes)[0] : nullptr;
        while (node != nullptr && node->children != nullptr && node->children->Count() > 0)
        {
            node = (*node->children)[0];
            ++depth;
        }
        return depth;
    }
};

TEST_F(ItemTreeSerializationTest, ADeepTreeComesThroughTheEnginesCopyWholeAndWithoutADepthWarning)
{
    constexpr int32_t kDepth = 12;
    Game::ScenarioItemData* data = Game::ScenarioItemData::New();
    ItemCategory* category = ItemCategory::New();
    category->key = scriptrt::StringNew("deep");
    ItemNode* parent = ItemTreeNode("root");
    category->rootNodes->Add(parent);
    category->rootNodes->Add(ItemTreeNode("second root"));
    for (int32_t level = 1; level <= kDepth; ++level)
    {
        ItemNode* child = ItemTreeNode("level " + std::to_string(level));
        parent->children->Add(child);
        parent = child;
    }
    parent->prerequisiteKeys->Add(scriptrt::StringNew("level 1"));
    data->categories->Add(category);

    LogCapture log;
    auto* copied = VantoEngine::Object::Instantiate<Game::ScenarioItemData>(data);
    ASSERT_NE(nullptr, copied);
    ASSERT_EQ(1, copied->categories->Count());
    const ItemCategory& read = *(*copied->categories)[0];
    EXPECT_EQ(kDepth, ItemTreeDepth(read));
    EXPECT_EQ(kDepth + 2, read.CountNodes());
    const ItemNode* deepest = read.FindNode(scriptrt::StringNew(("level " + std::to_string(kDepth)).c_str()));
    ASSERT_NE(nullptr, deepest);
    ASSERT_EQ(2, deepest->prerequisiteKeys->Count()) << "the deepest node keeps its lists";
    EXPECT_EQ("level 1", gametestsupport::Utf8((*deepest->prerequisiteKeys)[1]));
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find("Serialization depth limit")) << message.text;
    std::vector<std::string> problems;
    copied->Validate(problems);
    EXPECT_TRUE(problems.empty());
    VantoEngine::Object::DestroyImmediate(copied);
}
// Stored levels that cannot be a tree: a first node below level 0, a node two levels under the one
// before it, a level past the most a tree may have. Each is left out of the linked tree with what hangs
// below it, and the check at load names it; the nodes around it stay.
TEST_F(ItemTreeSerializationTest, StoredLevelsThatCannotBeATreeAreLeftOutAndNamed)
{
    struct Stored
    {
        const char* key;
        int32_t level;
    };
    const Stored stored[] = {{"first", 1},
                             {"root", 0},
                             {"child", 1},
                             {"skipping", 3},
                             {"below", 4},
                             {"grandchild", 2},
                             {"far", ItemCategory::kMaximumLevels},
                             {"other", 0}};
    ItemCategory* category = ItemCategory::New();
    category->key = scriptrt::StringNew("broken");
    for (const Stored& entry : stored)
    {
        ItemNode* node = ItemNode::New();
        node->key = scriptrt::StringNew(entry.key);
        node->level = entry.level;
        category->nodes->Add(node);
    }
    category->OnAfterDeserialize();
    Game::ScenarioItemData* data = Game::ScenarioItemData::New();
    data->categories->Add(category);
    std::vector<std::string> problems;
    data->Validate(problems);
    std::vector<std::string> named;
    for (const std::string& problem : problems)
        named.push_back(problem.substr(problem.find("item \"")));
    EXPECT_EQ(4u, problems.size());
    for (const char* key : {"first", "skipping", "below", "far"})
        EXPECT_TRUE(std::ranges::any_of(named, [key](const std::string& problem)
                                        { return problem.starts_with(std::string("item \"") + key + "\""); }))
            << key;
    EXPECT_EQ(2, category->rootNodes->Count());
    EXPECT_EQ(4, category->CountNodes()) << "root, child, grandchild and other";
    EXPECT_EQ(1, category->FindNode(scriptrt::StringNew("child"))->children->Count());
    EXPECT_EQ(nullptr, category->FindNode(scriptrt::StringNew("below")));
}
// A designer's description gives the tree as the stored list, each node with its level: read as JSON it
// links whole at any depth, with no depth warning (a nested description was cut a few levels down and
// warned at every start).
TEST_F(ItemTreeSerializationTest, ADescribedTreeOfAnyDepthStartsWholeWithoutADepthWarning)
{
    constexpr int32_t kDepth = 20;
    std::string nodes;
    for (int32_t level = 0; level <= kDepth; ++level)
        nodes += std::string(level > 0 ? "," : "") + R"({"key": "level )" + std::to_string(level) +
                 R"(", "prerequisiteKeys": ["level 0"], "level": )" + std::to_string(level) + "}";
    nodes += R"(, {"key": "second root", "level": 0})";
    const std::string json = R"({"key": "deep", "nodes": [)" + nodes + "]}";
    LogCapture log;
    auto* category = VantoEngine::JsonUtility::FromJson<ItemCategory>(scriptrt::StringNew(json.c_str()));
    ASSERT_NE(nullptr, category);
    Game::ScenarioItemData* data = Game::ScenarioItemData::New();
    data->categories->Add(category);
    const ItemCategory& read = *(*data->categories)[0];
    EXPECT_EQ(kDepth, ItemTreeDepth(read));
    EXPECT_EQ(2, read.rootNodes->Count());
    EXPECT_EQ(kDepth + 2, read.CountNodes());
    const ItemNode* deepest = read.FindNode(scriptrt::StringNew(("level " + std::to_string(kDepth)).c_str()));
    ASSERT_NE(nullptr, deepest);
    ASSERT_EQ(1, deepest->prerequisiteKeys->Count()) << "the deepest node keeps its lists";
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find("Serialization depth limit")) << message.text;
    std::vector<std::string> problems;
    data->Validate(problems);
    EXPECT_TRUE(problems.empty());
}
// The browser's hidden flags come from data: a tree's "shown" and an item's "hidden", read from a
// description and kept by the engine's copy; an item without the flag is shown.
TEST_F(ItemTreeSerializationTest, TheHiddenFlagsOfTreesAndItemsAreReadAndCopied)
{
    const char* json = R"({"key": "t", "shown": false, "nodes": [
        {"key": "a", "level": 0, "hidden": true}, {"key": "b", "level": 1}, {"key": "c", "level": 0}]})";
    auto* category = VantoEngine::JsonUtility::FromJson<ItemCategory>(scriptrt::StringNew(json));
    ASSERT_NE(nullptr, category);
    Game::ScenarioItemData* data = Game::ScenarioItemData::New();
    data->categories->Add(category);
    auto* copy = VantoEngine::Object::Instantiate<Game::ScenarioItemData>(data);
    for (const Game::ScenarioItemData* read : {data, copy})
    {
        ASSERT_NE(nullptr, read);
        const ItemCategory& tree = *(*read->categories)[0];
        EXPECT_FALSE(tree.shown);
        EXPECT_TRUE(tree.FindNode(scriptrt::StringNew("a"))->hidden);
        EXPECT_FALSE(tree.FindNode(scriptrt::StringNew("b"))->hidden) << "a child keeps its own flag";
        EXPECT_FALSE(tree.FindNode(scriptrt::StringNew("c"))->hidden);
    }
    VantoEngine::Object::DestroyImmediate(copy);
}
} // namespace
