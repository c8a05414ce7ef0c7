#pragma once

// The overlay of one province on the map: it shows the panel of the current map mode, filled for the
// province, its owner and the nation the map camera focuses, and the owner's capital flag and name.
// The panels themselves draw; the label keeps what it was asked to show. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class Province;
class ProvinceInfo;

class ProvinceLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProvinceLabel)
public:
    // State.
    int32_t mapMode = -1;    // the mode whose panel is shown; none before the first
    bool needsUpdate = true; // the content is stale: the next label update fills it even unforced
    Province* province = nullptr;
    Nation* owner = nullptr;
    Nation* focusedNation = nullptr;
    bool capitalShown = false;
    Nation* shownOwner = nullptr; // the nation whose capital flag and name the label shows

    void SetMapMode(int32_t mode) { mapMode = mode; }
    // Fills the current mode's panel; the content is fresh afterwards.
    void ShowContent(Province* shownProvince, Nation* provinceOwner, Nation* focused);
    // The owner's capital flag and name; nothing without a label or an info.
    static void ShowOwner(ProvinceLabel* label, bool isCapital, Nation* nation, const ProvinceInfo* info);

    int32_t GetMapMode() const { return mapMode; }
    bool NeedsUpdate() const { return needsUpdate; }
    void SetNeedsUpdate(bool value) { needsUpdate = value; }
    Province* GetProvince() const { return province; }
    Nation* GetOwner() const { return owner; }
    Nation* GetFocusedNation() const { return focusedNation; }
    bool IsCapitalShown() const { return capitalShown; }
    Nation* GetShownOwner() const { return shownOwner; }
};
} // namespace Game
