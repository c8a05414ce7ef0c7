#pragma once

// The scene's pictures of the popup icon numbers: pairs of a number and a sprite, searched front to
// back (the first match wins). One instance.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class PopupIconLibrary : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PopupIconLibrary)
public:
    // Scene data: iconNumbers[i] shows sprites[i].
    scriptrt::List<int32_t>* iconNumbers = nullptr;
    scriptrt::List<VantoEngine::Sprite*>* sprites = nullptr;

    void Awake();
    void OnDestroy();

    static PopupIconLibrary* GetInstance();
    // The sprite of the first pair of the number; none when no pair has it.
    VantoEngine::Sprite* Find(int32_t iconNumber) const;

private:
    static inline PopupIconLibrary* s_Instance = nullptr;
};
} // namespace Game
