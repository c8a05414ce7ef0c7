#pragma once

// The information cards the card window shows, as scene data of the HUD: simple cards (a title, a
// picture and lines of a caption, an icon and a detail) and full cards, which add extras (an icon and a
// caption). Every text is a text key, looked up when a card is shown. The HUD's manager is the current
// one while it is awake. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class InfoLine : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(InfoLine)
public:
    static InfoLine* New(const char* captionKey, VantoEngine::Sprite* icon, const char* detailKey);

    scriptrt::String* captionKey = nullptr;
    VantoEngine::Sprite* icon = nullptr;
    // A detail whose text is empty keeps its line hidden.
    scriptrt::String* detailKey = nullptr;
};

class InfoExtra : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(InfoExtra)
public:
    static InfoExtra* New(VantoEngine::Sprite* icon, const char* captionKey);

    VantoEngine::Sprite* icon = nullptr;
    scriptrt::String* captionKey = nullptr;
};

class SimpleInfoCard : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SimpleInfoCard)
public:
    // Without lines.
    static SimpleInfoCard* New(int32_t id, const char* titleKey, VantoEngine::Sprite* picture);

    int32_t id = 0;
    scriptrt::String* titleKey = nullptr;
    VantoEngine::Sprite* picture = nullptr;
    scriptrt::List<InfoLine*>* lines = nullptr;
};

class InfoCard : public SimpleInfoCard
{
    SCRIPTRT_MANAGED_CLASS(InfoCard)
public:
    // Without lines or extras.
    static InfoCard* New(int32_t id, const char* titleKey, VantoEngine::Sprite* picture);

    scriptrt::List<InfoExtra*>* extras = nullptr;
};

class InfoEntryManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(InfoEntryManager)
public:
    // The full card the Budget screen explains itself with.
    static constexpr int32_t kBudgetCardId = 3;

    // Scene data.
    scriptrt::List<InfoCard*>* cards = nullptr;
    scriptrt::List<SimpleInfoCard*>* simpleCards = nullptr;

    void Construct();
    // Engine messages.
    void Awake();
    void OnDestroy();

    // The awake HUD's manager, or none.
    static InfoEntryManager* GetCurrent();
    // The first card of the list with the id, or none.
    InfoCard* FindCard(int32_t id) const;
    SimpleInfoCard* FindSimpleCard(int32_t id) const;
};
} // namespace Game
