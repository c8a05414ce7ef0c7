#include "Game/UI/Foundation/DrawOrder.h"

#include <algorithm>
#include <vector>

#include "Game/UI/Foundation/SafeAreaLayout.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::DrawOrder
{
namespace
{
// The object's line of ancestors from its root down to itself.
std::vector<VantoEngine::Transform*> LineOf(VantoEngine::Transform* node)
{
    std::vector<VantoEngine::Transform*> line;
    for (; VantoEngine::IsAlive(node); node = node->get_parent())
        line.push_back(node);
    std::reverse(line.begin(), line.end());
    return line;
}

// The uppermost canvas of the line; none when no object of it carries one.
VantoEngine::Canvas* RootCanvasOf(const std::vector<VantoEngine::Transform*>& line, size_t& depth)
{
    for (depth = 0; depth < line.size(); ++depth)
        if (auto* canvas = line[depth]->GetComponent<VantoEngine::Canvas>(); VantoEngine::IsAlive(canvas))
            return canvas;
    return nullptr;
}
} // namespace

bool IsDrawnUnder(VantoEngine::Transform* lower, VantoEngine::Transform* upper)
{
    const std::vector<VantoEngine::Transform*> first = LineOf(lower);
    const std::vector<VantoEngine::Transform*> second = LineOf(upper);
    size_t firstDepth = 0;
    size_t secondDepth = 0;
    VantoEngine::Canvas* firstCanvas = RootCanvasOf(first, firstDepth);
    VantoEngine::Canvas* secondCanvas = RootCanvasOf(second, secondDepth);
    if (firstCanvas == nullptr || secondCanvas == nullptr)
        return false;
    if (firstCanvas != secondCanvas)
        return firstCanvas->get_sortingOrder() < secondCanvas->get_sortingOrder();
    for (size_t i = firstDepth + 1; i < first.size() && i < second.size(); ++i)
        if (first[i] != second[i])
            return first[i]->GetSiblingIndex() < second[i]->GetSiblingIndex();
    // One lies inside the other: the inner one is drawn over its ancestor.
    return first.size() < second.size();
}

namespace
{
// The canvas child holding the object and, when that child is a window holder, the holder's child holding it.
std::vector<VantoEngine::Transform*> PlacedLine(VantoEngine::Transform* object)
{
    const std::vector<VantoEngine::Transform*> line = LineOf(object);
    size_t depth = 0;
    std::vector<VantoEngine::Transform*> placed;
    if (RootCanvasOf(line, depth) == nullptr || depth + 1 >= line.size())
        return placed;
    placed.push_back(line[depth + 1]);
    if (IsWindowHolder(line[depth + 1]) && depth + 2 < line.size())
        placed.push_back(line[depth + 2]);
    return placed;
}
} // namespace

bool IsWindowHolder(VantoEngine::Transform* node)
{
    return VantoEngine::IsAlive(node) && VantoEngine::IsAlive(node->GetComponent<SafeAreaLayout>());
}

VantoEngine::Transform* CanvasChildOf(VantoEngine::Transform* object)
{
    const std::vector<VantoEngine::Transform*> placed = PlacedLine(object);
    return placed.empty() ? nullptr : placed.front();
}

void BringToFront(VantoEngine::Transform* object)
{
    for (VantoEngine::Transform* node : PlacedLine(object))
        node->SetAsLastSibling();
}

void SendToBack(VantoEngine::Transform* object)
{
    const std::vector<VantoEngine::Transform*> placed = PlacedLine(object);
    for (VantoEngine::Transform* node : placed)
        node->SetAsFirstSibling();
    if (!placed.empty())
        KeepUnderWindowsFirst(placed.front()->get_parent());
}

void PlaceJustUnder(VantoEngine::Transform* lower, VantoEngine::Transform* upper)
{
    if (!VantoEngine::IsAlive(lower) || !VantoEngine::IsAlive(upper) || lower == upper ||
        lower->get_parent() != upper->get_parent())
        return;
    // Taken out first, lower leaves upper one place down when it stood before it.
    const int32_t at = upper->GetSiblingIndex();
    lower->SetSiblingIndex(std::max(0, lower->GetSiblingIndex() < at ? at - 1 : at));
}

void KeepUnderWindowsFirst(VantoEngine::Transform* parent)
{
    if (!VantoEngine::IsAlive(parent))
        return;
    if (VantoEngine::Transform* under = parent->Find(scriptrt::StringNew(kUnderWindowsName)))
        under->SetAsFirstSibling();
}
} // namespace Game::DrawOrder
