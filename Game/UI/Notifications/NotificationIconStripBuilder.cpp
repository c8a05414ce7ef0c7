// The HUD's icon strip right of the war-effort button: the icon prefabs of the alerts it shows (the war
// effort's batches, the council's notices about a nation and its election notice, the integration
// program's notice, a running construction, the bloc's policy being established, a registry order in its
// preparation, a notice about a nation, and last any alert that carries a message) and its standing icons
// (the integration program's picks, the player's job slots).

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Notifications/BlocPolicyNotificationIcon.h"
#include "Game/UI/Notifications/ConstructionNotificationIcon.h"
#include "Game/UI/Notifications/ElectionNotificationIcon.h"
#include "Game/UI/Notifications/IntegrationNotificationIcon.h"
#include "Game/UI/Notifications/IntegrationPicksNotificationIcon.h"
#include "Game/UI/Notifications/ItemJobNotificationIcon.h"
#include "Game/UI/Notifications/JobSlotsNotificationIcon.h"
#include "Game/UI/Notifications/MessageNotificationIcon.h"
#include "Game/UI/Notifications/NationNotificationIcon.h"
#include "Game/UI/Notifications/NotificationIconStrip.h"
#include "Game/UI/Notifications/NotificationsBuilder.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Notifications/ResolutionNotificationIcon.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarEffortBatchIcon.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Masking/RectMask2D.h"

namespace Game::Authoring
{
namespace
{
// A square button with the kind's icon inside; its tap runs the icon's Click.
template <class Icon>
Icon* SquareIcon(const char* name, VantoEngine::Transform* parent, VantoEngine::Sprite* sprite, const char* kindKey)
{
    const float size = Theme::kIconStripSquare;
    VantoEngine::UI::Button* button = PushButton(name, parent, {0.0f, 0.0f, size, size}, Theme::kButtonColour);
    VantoEngine::GameObject* object = button->get_gameObject();
    object->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* icon = object->AddComponent<Icon>();
    icon->kindKey = scriptrt::StringNew(kindKey);
    icon->iconImage = Panel("Icon", object->get_transform(), {4.0f, 4.0f, size - 8.0f, size - 8.0f},
                            Theme::kIconStripIconColour, sprite);
    icon->iconImage->set_raycastTarget(false);
    Bind(button, icon, "Click");
    return icon;
}

// A thin bar along the icon's foot that fills from the left with the icon's progress.
VantoEngine::UI::Image* ProgressBar(NotificationIcon* icon, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* bar =
        Panel("Progress", icon->get_transform(), {0.0f, 0.0f, Theme::kIconStripSquare, Theme::kIconStripProgressHeight},
              Theme::kIconStripProgressColour, sprite);
    bar->set_type(VantoEngine::UI::ImageType::Filled);
    bar->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    bar->set_fillAmount(0.0f);
    bar->set_raycastTarget(false);
    return bar;
}
} // namespace

void NotificationsBuilder::BuildIconStrip(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* stripObject = RectObject("NotificationIcons", hudCanvas);
    PlaceAnchored(stripObject, Theme::IconStripRect(), {Keep::Start, Keep::End});
    // The row keeps to the strip's right end; icons past its room are clipped at its left end.
    stripObject->AddComponent<VantoEngine::UI::RectMask2D>();
    auto* strip = stripObject->AddComponent<NotificationIconStrip>();
    VantoEngine::GameObject* row = RectObject("Icons", stripObject->get_transform());
    Stretch(row);
    auto* layout = StackOfOwnSizes<VantoEngine::UI::HorizontalLayoutGroup>(row);
    layout->set_spacing(Theme::kIconStripGap);
    layout->set_alignment(VantoEngine::UI::LayoutAlignment::UpperRight);
    strip->container = row->get_transform();

    // The standing icons stand first in the row: the picks while the player's program runs, the job slots
    // while the player's item module has any.
    auto* picks = SquareIcon<IntegrationPicksNotificationIcon>("IntegrationPicks", row->get_transform(), sprite,
                                                               Keys::kIntegrationPicksIconKey);
    picks->countLabel = InertLabel("Count", picks->get_transform(),
                                   {0.0f, 0.0f, Theme::kIconStripSquare, Theme::kIconStripSquare * 0.5f});
    picks->get_gameObject()->SetActive(false);
    auto* jobs = SquareIcon<JobSlotsNotificationIcon>("JobSlots", row->get_transform(), sprite, Keys::kJobSlotsIconKey);
    jobs->slotsLabel = InertLabel("Slots", jobs->get_transform(),
                                  {0.0f, 0.0f, Theme::kIconStripSquare, Theme::kIconStripSquare * 0.5f});
    jobs->get_gameObject()->SetActive(false);
    strip->standingIcons = scriptrt::List<NotificationIcon*>::New();
    strip->standingIcons->Add(picks);
    strip->standingIcons->Add(jobs);

    VantoEngine::Transform* templates = Asleep(RectObject("Templates", stripObject->get_transform()))->get_transform();
    strip->iconPrefabs = scriptrt::List<NotificationIcon*>::New();
    strip->iconPrefabs->Add(WarBuilder::BuildBatchIconTemplate(templates, sprite));
    auto* council =
        SquareIcon<ResolutionNotificationIcon>("CouncilNotice", templates, sprite, Keys::kCouncilNoticeIconKey);
    council->nationFlagImage =
        Panel("Flag", council->get_transform(), {0.0f, 0.0f, Theme::kIconStripSquare, Theme::kIconStripFlagHeight},
              Theme::kTextColour, sprite);
    council->nationFlagImage->set_raycastTarget(false);
    strip->iconPrefabs->Add(council);
    strip->iconPrefabs->Add(
        SquareIcon<ElectionNotificationIcon>("Election", templates, sprite, Keys::kElectionIconKey));
    auto* integration = SquareIcon<IntegrationNotificationIcon>("IntegrationNotice", templates, sprite,
                                                                Keys::kIntegrationNoticeIconKey);
    integration->flagImage =
        Panel("Flag", integration->get_transform(), {0.0f, 0.0f, Theme::kIconStripSquare, Theme::kIconStripFlagHeight},
              Theme::kTextColour, sprite);
    integration->flagImage->set_raycastTarget(false);
    strip->iconPrefabs->Add(integration);
    auto* construction =
        SquareIcon<ConstructionNotificationIcon>("Construction", templates, sprite, Keys::kConstructionIconKey);
    construction->progressImage = ProgressBar(construction, sprite);
    strip->iconPrefabs->Add(construction);
    auto* policy = SquareIcon<BlocPolicyNotificationIcon>("BlocPolicy", templates, sprite, Keys::kBlocPolicyIconKey);
    policy->progressImage = ProgressBar(policy, sprite);
    strip->iconPrefabs->Add(policy);
    auto* job = SquareIcon<ItemJobNotificationIcon>("ItemJob", templates, sprite, Keys::kItemJobIconKey);
    job->lineKey = scriptrt::StringNew(Keys::kItemJobIconDaysKey);
    // The target's flag along the foot; with it the bar stands just above it.
    VantoEngine::GameObject* badge = RectObject("Badge", job->get_transform());
    Place(badge, {0.0f, 0.0f, Theme::kIconStripSquare, Theme::kIconStripFlagHeight});
    job->badgeImage = badge->AddComponent<VantoEngine::UI::RawImage>();
    job->badgeImage->set_raycastTarget(false);
    job->badgeObject = badge;
    job->progressImage = ProgressBar(job, sprite);
    job->yWithoutBadge = job->progressImage->get_transform()->get_localPosition().y;
    job->yWithBadge = job->yWithoutBadge + Theme::kIconStripFlagHeight;
    badge->SetActive(false);
    strip->iconPrefabs->Add(job);
    auto* nation = SquareIcon<NationNotificationIcon>("NationNotice", templates, sprite, Keys::kNationNoticeIconKey);
    nation->flagImage =
        Panel("Flag", nation->get_transform(), {0.0f, 0.0f, Theme::kIconStripSquare, Theme::kIconStripFlagHeight},
              Theme::kTextColour, sprite);
    nation->flagImage->set_raycastTarget(false);
    // The points above the flag.
    nation->valueLabel =
        InertLabel("Value", nation->get_transform(),
                   {0.0f, Theme::kIconStripSquare * 0.5f, Theme::kIconStripSquare, Theme::kIconStripSquare * 0.5f});
    nation->linkKey = scriptrt::StringNew(Keys::kNationNoticeIconLink);
    strip->iconPrefabs->Add(nation);
    // Last: the classes before it take their own alerts, some of which carry a message too.
    strip->iconPrefabs->Add(SquareIcon<MessageNotificationIcon>("Message", templates, sprite, Keys::kMessageIconKey));
}
} // namespace Game::Authoring
