#pragma once

// One channel's bar of alerts: the channel's icon with its tooltip at the channel's place, an item per
// alert of the channel in a strip that slides open when the bar is tapped and closed again (a fixed
// step a frame), a badge with the alerts that came while it was closed, and the items of expired
// alerts removed. The bar shows only while it holds an item. Main thread only.

#include <cstdint>
#include <utility>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class RectTransform;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
class KitGrid;
class KitTween;
} // namespace WidgetKit

namespace Game
{
class HoverTooltip;
class Notification;
class NotificationHandler;
class NotificationItem;
class NotificationManager;
class NotificationStyleCatalogue;

class NotificationBar : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NotificationBar)
public:
    // Scene data.
    int32_t channel = 0;
    // The sliding strip; its anchored x is the bar's offset.
    VantoEngine::RectTransform* strip = nullptr;
    bool useFixedWidth = false;
    int32_t fixedWidth = 0;
    int32_t margin = 30;
    int32_t restOffset = 0;
    int32_t step = 0; // pixels a frame while sliding
    WidgetKit::KitGrid* grid = nullptr;
    WidgetKit::KitTween* badgeTween = nullptr;
    // Shown only while the bar holds items.
    VantoEngine::GameObject* barRoot = nullptr;
    // The unseen count's object and its label.
    VantoEngine::GameObject* badge = nullptr;
    VantoEngine::UI::Text* badgeLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    HoverTooltip* hoverTip = nullptr;
    // State.
    int32_t minimumOffset = -1;
    int32_t itemWidth = -1;
    int32_t visibleWidth = 0;
    bool expanded = false;
    int32_t unseenCount = 0;
    NotificationManager* manager = nullptr;
    NotificationStyleCatalogue* styleCatalogue = nullptr;

    // Engine messages. Start takes the session's manager and its catalogue, the widths, and listens to
    // the manager's two events (each runs Refresh) while the bar is enabled.
    void Start();
    void OnEnable();
    void OnDisable();
    // The strip's slide.
    void Update();

    // New items, expired ones gone, the bar shown or hidden, the badge.
    void Refresh();
    void AddItems();
    void RemoveExpired();
    void UpdateVisibility();
    void UpdateBadge();
    // The bar's tap.
    void ToggleExpanded();
    // A new alert while collapsed.
    void CountUnseen();
    void SetChannel(int32_t value);
    // The channel's record: the icon, the place under the stack and the tooltip.
    void ApplyChannel();
    int32_t GetOffset() const;
    void SetOffset(int32_t offset);
    // The style's own item prefab, else the catalogue's default.
    VantoEngine::GameObject* GetPrefab(int32_t style) const;
    void SlideOpen(int32_t target, int32_t pixels);
    void SlideClosed(int32_t target, int32_t pixels);

    int32_t GetItemCount() const { return static_cast<int32_t>(m_Items.size()); }
    NotificationItem* GetItem(int32_t index) const { return m_Items[static_cast<size_t>(index)].second; }
    NotificationItem* FindItem(const Notification* notification) const;
    bool IsExpanded() const { return expanded; }
    int32_t GetUnseenCount() const { return unseenCount; }
    int32_t GetMinimumOffset() const { return minimumOffset; }

private:
    void Subscribe(bool join);
    void Animate();

    using ItemPair = std::pair<Notification*, NotificationItem*>;
    GameList<ItemPair> m_Items;
    NotificationHandler* m_Changed = nullptr;
    NotificationManager* m_Subscribed = nullptr;
    bool m_Started = false;
};
} // namespace Game
