#pragma once

// The downloadable content packs the game knows of, in the order they were installed: each has a name
// and may carry a picture (for the title screen and the credits) and sections of the credits. Screens listen to its
// loaded event (an integer status, 1 when a pack finished loading) and read the pack that loaded. The first manager is
// the instance. Main thread only.

#include <cstdint>
#include <vector>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Texture;
} // namespace VantoEngine

namespace Game
{
class CreditsSectionRecord;

class InstalledPack : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(InstalledPack)
public:
    scriptrt::String* name = nullptr;
    VantoEngine::Texture* picture = nullptr;
    // None for a pack that carries no credits.
    scriptrt::List<CreditsSectionRecord*>* credits = nullptr;

    static InstalledPack* New(const char* name, VantoEngine::Texture* picture);
};

class ContentPackManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ContentPackManager)
public:
    using LoadedHandler = void (*)(VantoEngine::Object* listener, int32_t status);

    // Scene data.
    scriptrt::List<InstalledPack*>* packs = nullptr;
    // State: the index of the pack that loaded last (-1: none).
    int32_t currentPack = -1;

    void Awake();
    void OnDestroy();

    // The live instance, or none.
    static ContentPackManager* GetInstance();

    int32_t GetPackCount() const { return packs != nullptr ? packs->Count() : 0; }
    InstalledPack* GetPack(int32_t index) const { return (*packs)[index]; }
    InstalledPack* GetCurrentPack() const;
    // The pack's pictures for the credits: its one picture, or none without one.
    scriptrt::List<VantoEngine::Texture*>* GetPictureEntries(int32_t index) const;
    // The pack's sections of the credits; empty for a pack that carries none.
    scriptrt::List<CreditsSectionRecord*>* GetCreditsSections(int32_t index) const;

    // A listener is added once; removing an absent one changes nothing.
    void AddLoadedListener(VantoEngine::Object* listener, LoadedHandler handler);
    void RemoveLoadedListener(VantoEngine::Object* listener);
    // The pack at the index becomes current (a status other than 1 leaves it), then every listener hears.
    void ReportLoaded(int32_t status, int32_t index);

private:
    struct Listener
    {
        VantoEngine::Object* listener;
        LoadedHandler handler;
    };
    std::vector<Listener> m_Listeners;
};
} // namespace Game
