/*
 * Lays out one tree of items as widgets joined by connectors, and in play ties those widgets to
 * the player's entries. The nodes list is the lasting record; a key map is made from it on first
 * use and renewed before binding or replacing. Building walks the definitions top down and makes
 * what the map lacks, while replacing a widget makes its successor first, moves nodes and line
 * ends onto it, then destroys the old one. In play one module listener passes entry changes to the
 * bound widgets, and it must be taken off before the page goes.
 */
#include "Game/UI/Items/ItemTreeLayout.h"

#include <algorithm>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemEntryButton.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Items/TreeConnector.h"
#include "Game/UI/Nation/StageCard.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
namespace
{
scriptrt::String* LayoutMessage(const char* format, const scriptrt::String* value)
{
    return ScreenText::Fill(ScreenText::Utf16(format), ScreenText::Chars(value));
}

VantoEngine::RectTransform* LayoutRectOf(VantoEngine::Component* component)
{
    return component != nullptr ? VantoEngine::TryCast<VantoEngine::RectTransform>(component->get_transform())
                                : nullptr;
}

void LayoutDestroyObject(VantoEngine::Component* component)
{
    if (!VantoEngine::IsAlive(component))
        return;
    VantoEngine::GameObject* gameObject = component->get_gameObject();
    gameObject->get_transform()->SetParent(nullptr);
    VantoEngine::Object::DestroyImmediate(gameObject);
}

// The node's place under the page; its anchored position is written too, since that is what the scene
// stores (the page's pivot and the node's anchors are both at the top left, so the two agree).
void PlaceNode(VantoEngine::RectTransform* rect, VantoEngine::Vector3 at)
{
    rect->set_localPosition(at);
    rect->set_anchoredPosition({at.x, at.y});
}

void LayoutNodeClicked(NationItemEntry* entry, void* context)
{
    auto* window = static_cast<ItemTreeWindow*>(context);
    if (VantoEngine::IsAlive(window))
        window->OnNodeClicked(entry);
}
} // namespace

ItemTreeNode* ItemTreeNode::New(scriptrt::String* key, ItemEntryButton* widget)
{
    auto* node = static_cast<ItemTreeNode*>(scriptrt::ObjectNew(StaticClass()));
    node->key = key;
    node->nodeWidget = widget;
    return node;
}

void ItemTreeLayout::Construct()
{
    treeId = scriptrt::StringNew("");
    connectors = scriptrt::List<TreeConnector*>::New();
    nodeWidgetsToReplace = scriptrt::List<ItemEntryButton*>::New();
    // AddNode, PruneNodes and HandOver count this list without a null test, so it has to exist
    // from construction on.
    nodes = scriptrt::List<ItemTreeNode*>::New();
}

void ItemTreeLayout::OnDestroy()
{
    // The module holds this page as a bare context pointer, so the listener has to go before the
    // page does.
    Unsubscribe();
}

void ItemTreeLayout::Unsubscribe()
{
    if (boundModule != nullptr)
        boundModule->RemoveEntryChangedHandler(&OnModuleEntryChanged, this);
    boundModule = nullptr;
}

// Nodes put into the list past AddNode become findable only here. TryAdd leaves a key already in
// the map alone, so of two nodes with the key roads the earlier in the list wins; null nodes and
// null keys are left out.
void ItemTreeLayout::RebuildMap()
{
    nodeMap.Clear();
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i)
        if (ItemTreeNode* node = (*nodes)[i]; node != nullptr && node->key != nullptr)
            nodeMap.TryAdd(node->key, node);
    mapBuilt = true;
}

ItemTreeNode* ItemTreeLayout::TryGetNode(const scriptrt::String* key)
{
    // The first use builds the map and later calls rely on it, so whoever changes the list
    // directly must call RebuildMap.
    if (!mapBuilt)
        RebuildMap();
    ItemTreeNode** found = key != nullptr ? nodeMap.Find(const_cast<scriptrt::String*>(key)) : nullptr;
    return found != nullptr ? *found : nullptr;
}

void ItemTreeLayout::BindToPlayer(ItemTreeWindow* window)
{
    // Only a game in play has a player with items: the title's trees, and a game still being set up,
    // have none to bind (the window binds its pages again when it is shown in play).
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr && session->GetGameState() == GameSession::kStatePlaying
                         ? GetSessionPlayerNation()
                         : nullptr;
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    // Renewed even when there is nothing to bind, so the title's pages can still be searched by
    // key.
    RebuildMap();
    if (items == nullptr)
        return;
    // The old listener goes first: a page bound again would otherwise be told of each change
    // twice.
    Unsubscribe();
    boundWidgets.clear();
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i)
    {
        ItemTreeNode* node = (*nodes)[i];
        if (node == nullptr || !VantoEngine::IsAlive(node->nodeWidget))
            continue;
        NationItemEntry* entry = items->FindState(node->key);
        if (entry == nullptr)
        {
            VantoEngine::Debug::LogWarning(LayoutMessage(kNoEntryFormat, node->key));
            continue;
        }
        ItemEntryButton* widget = node->nodeWidget;
        widget->treeNode = true;
        widget->SetEntry(entry);
        boundWidgets.push_back(widget);
        if (window != nullptr)
            widget->AddSelectedHandler(&LayoutNodeClicked, window);
    }
    // One listener for the page: it tells each bound widget, which refreshes when the entry is its own
    // or one it depends on.
    boundModule = items;
    items->AddEntryChangedHandler(&OnModuleEntryChanged, this);
}

void ItemTreeLayout::OnModuleEntryChanged(ItemRegistryEntry* entry, void* context)
{
    auto* layout = static_cast<ItemTreeLayout*>(context);
    // The kind is asked before the cast below: the module reports registry entries, and only an
    // item-like one may be taken for a NationItemEntry.
    if (!VantoEngine::IsAlive(layout) || entry == nullptr || !entry->IsItemLike())
        return;
    auto* changed = static_cast<NationItemEntry*>(entry);
    for (ItemEntryButton* widget : layout->boundWidgets)
        if (VantoEngine::IsAlive(widget))
            widget->OnEntryChanged(changed);
}

void ItemTreeLayout::RaiseChanged()
{
    for (ItemEntryButton* widget : boundWidgets)
        if (VantoEngine::IsAlive(widget))
            widget->Refresh();
}

bool ItemTreeLayout::ResolveCatalog()
{
    if (catalog != nullptr)
        return true;
    // The first test ends the condition when there is no scenario, so GetItemData is not called on
    // null; each lack has its own warning.
    if (GameLog::WarnIfNull(scenario, kNoScenarioWarning) ||
        GameLog::WarnIfNull(scenario->GetItemData(), kNoCatalogWarning))
        return false;
    catalog = scenario->GetItemData();
    return true;
}

ItemCategory* ItemTreeLayout::FindTree()
{
    ItemCategory* tree = catalog != nullptr ? catalog->FindCategory(treeId) : nullptr;
    if (tree == nullptr)
        VantoEngine::Debug::LogError(LayoutMessage(kNoTreeFormat, treeId));
    return tree;
}

void ItemTreeLayout::Build()
{
    if (!ResolveCatalog())
        return;
    if (ItemCategory* tree = FindTree())
        LayoutNodes(tree->rootNodes, nullptr);
}

void ItemTreeLayout::AddNode(ItemTreeNode* node)
{
    for (int32_t i = 0; i < nodes->Count(); ++i)
        if ((*nodes)[i] == node)
            return;
    nodes->Add(node);
    nodeMap.TryAdd(node->key, node);
}

// Goes through one level of siblings, and from each into its children with that node as parent. A
// new child i stands at the parent's x plus indent and its y less i times verticalSpacing: with
// both at 20, the third child (i = 2) of a parent at (20, -40) goes to (40, -80). Null definitions
// are passed over but still take up an index, leaving their row empty.
void ItemTreeLayout::LayoutNodes(scriptrt::List<ItemNode*>* definitions, ItemTreeNode* parent)
{
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
    {
        ItemNode* definition = (*definitions)[i];
        if (definition == nullptr)
            continue;
        if (!mapBuilt)
            RebuildMap();
        // A node already known by its key skips the making and placing, so its position and lines
        // stay; only its definition is bound again and its children visited.
        ItemTreeNode* node = TryGetNode(definition->key);
        if (node == nullptr && nodePrefab != nullptr)
        {
            auto* widget = VantoEngine::Object::Instantiate<ItemEntryButton>(nodePrefab, get_transform());
            VantoEngine::RectTransform* rect = LayoutRectOf(widget);
            rect->set_anchorMin({0.0f, 1.0f});
            rect->set_anchorMax({0.0f, 1.0f});
            rect->set_localPosition({0.0f, 0.0f, 0.0f});
            widget->get_gameObject()->set_name(definition->key);
            node = ItemTreeNode::New(definition->key, widget);
            AddNode(node);
            const float down = verticalSpacing * static_cast<float>(i);
            // A parent whose widget is gone cannot give a position, so its new children are placed
            // like roots, without a connector.
            if (parent != nullptr && VantoEngine::IsAlive(parent->nodeWidget))
            {
                VantoEngine::RectTransform* parentRect = LayoutRectOf(parent->nodeWidget);
                if (connectorPrefab != nullptr)
                {
                    auto* connector = VantoEngine::Object::Instantiate<TreeConnector>(connectorPrefab, get_transform());
                    connector->from = parentRect;
                    connector->to = rect;
                    connectors->Add(connector);
                }
                // Read from where the parent stands now: under a parent moved to (500, -300) a new
                // first child goes to (520, -300) with an indent of 20.
                const VantoEngine::Vector3 at = parentRect->get_localPosition();
                PlaceNode(rect, {at.x + indent, at.y - down, at.z});
            }
            else
                PlaceNode(rect, {0.0f, -down, 0.0f});
        }
        // Without a prefab a missing node cannot be made, and its whole subtree is left out with
        // it.
        if (node == nullptr)
            continue;
        if (VantoEngine::IsAlive(node->nodeWidget))
            node->nodeWidget->BindDefinition(definition);
        LayoutNodes(definition->children, node);
    }
}

void ItemTreeLayout::PruneNodes()
{
    if (!ResolveCatalog())
        return;
    ItemCategory* tree = FindTree();
    // Without the tree no node could be judged, so nothing is removed.
    if (tree == nullptr)
        return;
    // From the end to the start, so RemoveAt shifts only the entries already looked at.
    for (int32_t i = nodes->Count() - 1; i >= 0; --i)
    {
        ItemTreeNode* node = (*nodes)[i];
        if (node != nullptr && VantoEngine::IsAlive(node->nodeWidget) && tree->FindNode(node->key) != nullptr)
            continue;
        if (node != nullptr)
        {
            LayoutDestroyObject(node->nodeWidget);
            nodeMap.Remove(node->key);
        }
        nodes->RemoveAt(i);
    }
}

scriptrt::List<TreeConnector*>* ItemTreeLayout::ConnectorsInUse()
{
    // A filled list limits the work to its lines; an empty one means those found under the page,
    // gathered in a new list so that connectors itself stays empty.
    if (connectors->Count() > 0)
        return connectors;
    auto* all = scriptrt::List<TreeConnector*>::New();
    scriptrt::TypedArray<TreeConnector*>* found = GetComponentsInChildren<TreeConnector>(true);
    for (size_t i = 0; i < found->Length(); ++i)
        all->Add((*found)[i]);
    return all;
}

void ItemTreeLayout::ReplaceConnectors()
{
    RebuildMap();
    // This can be the connectors list itself. Its entries are swapped in place below, so the count
    // and the index stay right while it is walked.
    scriptrt::List<TreeConnector*>* list = ConnectorsInUse();
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        TreeConnector* old = (*list)[i];
        if (!VantoEngine::IsAlive(old))
            continue;
        auto* fresh = VantoEngine::Object::Instantiate<TreeConnector>(
            &Checked::Ref(connectorPrefab, "the connector prefab"), get_transform());
        fresh->get_transform()->SetAsFirstSibling();
        // The line's ends and settings are copied while the old one still exists; a new connector
        // setting has to be added here or it falls back to the prefab's.
        fresh->from = old->from;
        fresh->to = old->to;
        fresh->horizontalFirst = old->horizontalFirst;
        fresh->bendRatio = old->bendRatio;
        fresh->fromSide = old->fromSide;
        fresh->fromFraction = old->fromFraction;
        fresh->toSide = old->toSide;
        fresh->toFraction = old->toFraction;
        fresh->align = old->align;
        // The page's list names the connector that now stands for the old one.
        for (int32_t j = 0; j < connectors->Count(); ++j)
            if ((*connectors)[j] == old)
                (*connectors)[j] = fresh;
        LayoutDestroyObject(old);
    }
}

ItemEntryButton* ItemTreeLayout::SuccessorOf(ItemEntryButton* old)
{
    // Only makes the new widget; the old one keeps its nodes until HandOver, which has to follow.
    auto* fresh = VantoEngine::Object::Instantiate<ItemEntryButton>(&Checked::Ref(nodePrefab, "the node prefab"),
                                                                    get_transform());
    VantoEngine::RectTransform* rect = LayoutRectOf(fresh);
    rect->set_anchorMin({0.0f, 1.0f});
    rect->set_anchorMax({0.0f, 1.0f});
    PlaceNode(rect, old->get_transform()->get_localPosition());
    fresh->get_gameObject()->set_name(old->get_gameObject()->get_name());
    fresh->get_transform()->SetAsFirstSibling();
    fresh->treeNode = true;
    return fresh;
}

void ItemTreeLayout::HandOver(ItemEntryButton* old, ItemEntryButton* fresh)
{
    // No break at the first match: two nodes may hold the same widget, and both have to take the
    // new one.
    for (int32_t i = 0; i < nodes->Count(); ++i)
        if (ItemTreeNode* node = (*nodes)[i]; node != nullptr && node->nodeWidget == old)
            node->nodeWidget = fresh;
    // Every line under the page, listed or not, and one ending on a picture inside the widget too:
    // left on the old widget it would end on nothing once that is gone.
    auto follow = [&](VantoEngine::RectTransform*& end)
    {
        // WidgetHolding climbs the parents, so this works only while the old widget still hangs
        // under the page; that is why it is destroyed last.
        if (VantoEngine::IsAlive(end) && WidgetHolding(end) == old)
            end = LayoutRectOf(fresh);
    };
    scriptrt::TypedArray<TreeConnector*>* lines = GetComponentsInChildren<TreeConnector>(true);
    for (size_t i = 0; i < lines->Length(); ++i)
    {
        follow((*lines)[i]->from);
        follow((*lines)[i]->to);
    }
    LayoutDestroyObject(old);
}

void ItemTreeLayout::ReplaceNodeWidgets()
{
    RebuildMap();
    // Chosen first and replaced afterwards, each widget once: if two nodes share one, a second
    // pass would ask a destroyed widget for its place and name.
    std::vector<ItemEntryButton*> replaced;
    auto choose = [&](ItemEntryButton* widget)
    {
        if (VantoEngine::IsAlive(widget) && std::find(replaced.begin(), replaced.end(), widget) == replaced.end())
            replaced.push_back(widget);
    };
    if (nodeWidgetsToReplace->Count() == 0)
        for (const auto& [key, node] : nodeMap)
            choose(node->nodeWidget);
    for (int32_t i = 0; i < nodeWidgetsToReplace->Count(); ++i)
    {
        ItemEntryButton* listed = (*nodeWidgetsToReplace)[i];
        for (const auto& [key, node] : nodeMap)
            if (node->nodeWidget == listed)
            {
                choose(listed);
                break;
            }
    }
    for (ItemEntryButton* old : replaced)
        HandOver(old, SuccessorOf(old));
}

ItemEntryButton* ItemTreeLayout::WidgetHolding(VantoEngine::RectTransform* rect)
{
    // The nearest widget at or above the rectangle, stopping short of the page itself. A line
    // ending on a picture inside the railways widget thus belongs to railways; one ending on the
    // page gives null.
    for (VantoEngine::Transform* at = rect; at != nullptr && at != get_transform(); at = at->get_parent())
        if (auto* widget = at->GetComponent<ItemEntryButton>())
            return widget;
    return nullptr;
}

void ItemTreeLayout::RemapConnectors()
{
    RebuildMap();
    // Pairs of old and new widget, so lines that meet in one widget share one successor; a widget
    // that is already a successor answers with itself. With a single line from roads to railways
    // two pairs arise, and harbours keeps its widget.
    std::vector<std::pair<ItemEntryButton*, ItemEntryButton*>> successors;
    auto successorFor = [&](ItemEntryButton* widget) -> ItemEntryButton*
    {
        for (const auto& [old, fresh] : successors)
            if (widget == old || widget == fresh)
                return fresh;
        successors.emplace_back(widget, SuccessorOf(widget));
        return successors.back().second;
    };
    auto remap = [&](VantoEngine::RectTransform*& end)
    {
        if (ItemEntryButton* widget = VantoEngine::IsAlive(end) ? WidgetHolding(end) : nullptr)
            end = LayoutRectOf(successorFor(widget));
    };
    scriptrt::List<TreeConnector*>* lines = ConnectorsInUse();
    for (int32_t i = 0; i < lines->Count(); ++i)
        if (TreeConnector* line = (*lines)[i]; VantoEngine::IsAlive(line))
        {
            remap(line->from);
            remap(line->to);
        }
    for (const auto& [old, fresh] : successors)
        HandOver(old, fresh);
    // The new widgets have not been given their definitions yet; building binds them by key and
    // makes nodes that are missing.
    Build();
}

void ItemTreeLayout::ClearChildren()
{
    // The lists are emptied first, so none names a destroyed object; the empty map matches the
    // empty node list and needs no rebuild.
    nodeMap.Clear();
    nodes->Clear();
    connectors->Clear();
    boundWidgets.clear();
    VantoEngine::Transform* own = get_transform();
    for (int32_t count = own->get_childCount(); count > 0; --count)
    {
        // Child 0 each time, because taking a child out moves the next one up; the count is read
        // once before the loop.
        VantoEngine::GameObject* child = own->GetChild(0)->get_gameObject();
        child->get_transform()->SetParent(nullptr);
        VantoEngine::Object::DestroyImmediate(child);
    }
}

SCRIPTRT_CLASS(ItemTreeNode, "Game.dll", "Game", "ItemTreeNode", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ItemTreeNode::key);
    c.AddField("nodeWidget", &ItemTreeNode::nodeWidget);
    c.AddField("stageCard", &ItemTreeNode::stageCard);
}

SCRIPTRT_CLASS(ItemTreeLayout, "Game.dll", "Game", "ItemTreeLayout", VantoEngine::NovaBehaviour)
{
    using Self = ItemTreeLayout;
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddField("scenario", &Self::scenario);
    c.AddField("nodePrefab", &Self::nodePrefab);
    c.AddField("connectorPrefab", &Self::connectorPrefab);
    c.AddField("treeId", &Self::treeId);
    c.AddField("connectors", &Self::connectors);
    c.AddField("nodeWidgetsToReplace", &Self::nodeWidgetsToReplace);
    c.AddField("nodes", &Self::nodes);
    c.AddField("verticalSpacing", &Self::verticalSpacing);
    c.AddField("indent", &Self::indent);
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
