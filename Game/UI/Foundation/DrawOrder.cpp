#include "Game/UI/Foundation/DrawOrder.h"

#include <algorithm>
#include <vector>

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

void BringToFront(VantoEngine::Transform* object)
{
    const std::vector<VantoEngine::Transform*> line = LineOf(object);
    size_t depth = 0;
    if (RootCanvasOf(line, depth) != nullptr && depth + 1 < line.size())
        line[depth + 1]->SetAsLastSibling();
}

void KeepUnderWindowsFirst(VantoEngine::Transform* parent)
{
    if (!VantoEngine::IsAlive(parent))
        return;
    if (VantoEngine::Transform* under = parent->Find(scriptrt::StringNew(kUnderWindowsName)))
        under->SetAsFirstSibling();
}
} // namespace Game::DrawOrder
