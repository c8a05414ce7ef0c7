/*
 * Shows the player's army figures and a row for each running batch, and opens the trade window.
 * Init looks up the army once, subscribes to its order events, refreshes and then creates the
 * window hidden; Refresh and SyncRows work on that stored module and return at once without it.
 * Rows change by two paths: the events add or remove one straight away, while Refresh, through
 * SyncRows, updates progress and drops the rows of finished batches. OnDestroy takes back both
 * subscriptions.
 */
#include "Game/UI/War/WarEffortPanel.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/War/WarEffortBatchRow.h"
#include "Game/UI/War/WarEffortTradeWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The panel follows a purchase at once: with the days paused no periodic refresh would show the batch's
// row (its container opens only in a refresh) nor the budget it took.
void PanelOrderAdded(scriptrt::ManagedObject* listener, ArmyOrder* order)
{
    // The cast holds because Init registers the panel itself as the listener. AddRow is needed
    // before the refresh since SyncRows fills in rows only when there are none: with two rows up,
    // a third batch gets its row here.
    auto* panel = static_cast<WarEffortPanel*>(listener);
    panel->AddRow(order);
    panel->Refresh();
}

void PanelOrderRemoved(scriptrt::ManagedObject* listener, ArmyOrder* order)
{
    static_cast<WarEffortPanel*>(listener)->RemoveRow(order);
}

void PanelText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    // Set only when it differs, so a refresh with unchanged figures leaves the label untouched.
    if (label != nullptr && !scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}

void DropBatchRow(WarEffortBatchRow* row)
{
    if (!VantoEngine::IsAlive(row))
        return;
    // Detached first, so the row leaves the container's children at once, whenever the destruction
    // itself takes effect.
    row->get_transform()->SetParent(nullptr, false);
    VantoEngine::Object::Destroy(row->get_gameObject());
}
} // namespace

void WarEffortPanel::Construct()
{
    titleKey = scriptrt::StringNew(Keys::kWarEffortPanelTitleKey);
    poolFormat = scriptrt::StringNew(Keys::kHaveNeedFormat);
}

void WarEffortPanel::Init()
{
    PlayerPanelBase::Init();
    // Without a text table the key itself serves as the title.
    titleText = VantoEngine::IsAlive(texts) && titleKey != nullptr ? texts->Get(titleKey) : titleKey;
    PanelText(titleLabel, titleText);
    module = Nation::IsAlive(playerNation) ? ArmyModule::Of(playerNation->GetKind24Module()) : nullptr;
    rows.clear();
    if (module != nullptr)
    {
        module->orderAdded.Add(this, &PanelOrderAdded);
        module->orderRemoved.Add(this, &PanelOrderRemoved);
    }
    Refresh();
    // Kept last, as a missing prefab ends Init here; the rest of the panel is set up by then.
    if (!VantoEngine::IsAlive(tradeWindowPrefab))
        return;
    tradeWindow = VantoEngine::Object::Instantiate(tradeWindowPrefab, get_transform()->get_root(), false);
    VantoEngine::Transform* placed = tradeWindow->get_transform();
    placed->set_localPosition({0.0f, 0.0f, 0.0f});
    placed->set_localScale({1.0f, 1.0f, 1.0f});
    tradeWindow->get_gameObject()->SetActive(true);
    tradeWindow->Hide();
}

void WarEffortPanel::OnEnable()
{
    if (initialised)
        Refresh();
}

void WarEffortPanel::OnDestroy()
{
    if (module != nullptr)
    {
        // Must name the same listener and function as the Add calls in Init, or the army would go
        // on calling a destroyed panel.
        module->orderAdded.Remove(this, &PanelOrderAdded);
        module->orderRemoved.Remove(this, &PanelOrderRemoved);
    }
}

void WarEffortPanel::Refresh()
{
    if (module == nullptr)
        return;
    PanelText(pointsLabel, ScreenText::Number(module->GetPoints()));
    PanelText(amountLabel, ScreenText::Number(module->GetScaledAmount()));
    const int32_t capacity = module->GetCapacity();
    // The upper bound is raised to at least 0 because std::clamp needs low <= high, which a
    // negative capacity would break. With capacity 8, a free budget of 12 shows as 8 and one of -3
    // as 0.
    const int32_t free = std::clamp(BudgetModule::FreeOf(playerNation), 0, std::max(capacity, 0));
    const scriptrt::String* format = poolFormat != nullptr ? poolFormat : scriptrt::StringNew(Keys::kHaveNeedFormat);
    PanelText(poolLabel, ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(ScreenText::Number(free)),
                                          ScreenText::Chars(ScreenText::Number(capacity))));
    const bool running = !module->orders.empty();
    if (rowContainer != nullptr)
        NationComponent::SetActiveIfChanged(rowContainer->get_gameObject(), running);
    if (running)
        SyncRows();
    for (int32_t i = 0; extraWidgets != nullptr && i < extraWidgets->Count(); ++i)
        if (NationComponent* widget = (*extraWidgets)[i]; VantoEngine::IsAlive(widget))
            widget->Refresh();
}

void WarEffortPanel::SyncRows()
{
    if (module == nullptr)
        return;
    if (rows.empty())
        for (ArmyOrder* batch : GameList<ArmyOrder*>(module->orders))
            AddRow(batch);
    for (size_t i = rows.size(); i-- > 0;)
    {
        WarEffortBatchRow* row = rows[i];
        ArmyOrder* batch = VantoEngine::IsAlive(row) ? row->GetBatch() : nullptr;
        // The pointer is looked for among the army's orders before anything is read through it, so
        // a batch already gone from there is not touched.
        const bool listed =
            batch != nullptr && std::find(module->orders.begin(), module->orders.end(), batch) != module->orders.end();
        // A batch with 1 day left keeps its row; at 0, or once cancelled, the row goes even while
        // the army still lists the batch.
        if (listed && !batch->cancelled && batch->daysLeft > 0)
        {
            row->RefreshProgress();
            continue;
        }
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        DropBatchRow(row);
    }
}

void WarEffortPanel::AddRow(ArmyOrder* batch)
{
    if (batch == nullptr || !VantoEngine::IsAlive(rowPrefab) || rowContainer == nullptr)
        return;
    // Needed because the same batch can arrive both from the event and from SyncRows. A destroyed
    // row does not count.
    for (WarEffortBatchRow* row : rows)
        if (VantoEngine::IsAlive(row) && row->GetBatch() == batch)
            return;
    auto* row = VantoEngine::Object::Instantiate(rowPrefab, rowContainer, false);
    row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    row->get_gameObject()->SetActive(true);
    row->SetBatch(batch);
    rows.push_back(row);
    row->RefreshProgress();
}

void WarEffortPanel::RemoveRow(ArmyOrder* batch)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (VantoEngine::IsAlive(rows[i]) && rows[i]->GetBatch() == batch)
        {
            WarEffortBatchRow* row = rows[i];
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            DropBatchRow(row);
            // AddRow allows one live row per batch, so the first match is enough, and the shifted
            // indexes are not used again.
            return;
        }
}

void WarEffortPanel::OpenTradeWindow(bool buying)
{
    if (!VantoEngine::IsAlive(tradeWindow))
        return;
    tradeWindow->SetBuyMode(buying);
    tradeWindow->Show();
}

SCRIPTRT_CLASS(WarEffortPanel, "Game.dll", "Game", "WarEffortPanel", PlayerPanelBase)
{
    using Self = WarEffortPanel;
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("poolFormat", &Self::poolFormat);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("pointsLabel", &Self::pointsLabel);
    c.AddField("amountLabel", &Self::amountLabel);
    c.AddField("poolLabel", &Self::poolLabel);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowContainer", &Self::rowContainer);
    c.AddField("extraWidgets", &Self::extraWidgets);
    c.AddField("tradeWindowPrefab", &Self::tradeWindowPrefab);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::OpenBuyWindow>("OpenBuyWindow");
    c.AddMethod<&Self::OpenReleaseWindow>("OpenReleaseWindow");
}
} // namespace Game
