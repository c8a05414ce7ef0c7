#pragma once

// Shows one page of a set by id: every page whose id matches is shown, every other hidden; the last
// match becomes the current page. An id no page has hides them all and keeps the current page. Main
// thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
// A page of a page switcher: its object and its id.
class SwitchedPage : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SwitchedPage)
public:
    int32_t id = 0;
};

class PageSwitcher : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PageSwitcher)
public:
    // Scene data.
    scriptrt::List<SwitchedPage*>* pages = nullptr;
    // State.
    int32_t currentId = 0;
    SwitchedPage* currentPage = nullptr;

    void ShowPage(int32_t id);
    int32_t GetCurrentId() const { return currentId; }
    SwitchedPage* GetCurrentPage() const { return currentPage; }
};
} // namespace Game
