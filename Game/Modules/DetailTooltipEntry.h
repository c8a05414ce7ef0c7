#pragma once

// One line of a module's tooltip or effects list as the panels draw it: an icon, a title, a value text
// and a days text, and the rows a line adds. A plain record: the model fills it, the panels show it.

#include <string>
#include <utility>
#include <vector>

namespace VantoEngine
{
class Object;
}

namespace Game
{
struct DetailTooltipEntry
{
    VantoEngine::Object* icon = nullptr;
    VantoEngine::Object* secondIcon = nullptr; // shown beside the icon when set
    std::string title;
    std::string valueText;
    std::string daysText;
    // Title and value of each row, in order.
    std::vector<std::pair<std::string, std::string>> rows;

    // Everything but the icons.
    void Clear()
    {
        title.clear();
        valueText.clear();
        daysText.clear();
        rows.clear();
    }
    void AddValueRow(std::string rowTitle, std::string value)
    {
        rows.emplace_back(std::move(rowTitle), std::move(value));
    }
    void SetValueText(std::string text) { valueText = std::move(text); }
    void SetTitle(std::string text) { title = std::move(text); }
    // A row of one text (no value).
    void AddRow(std::string text) { rows.emplace_back(std::move(text), std::string()); }
};
} // namespace Game
