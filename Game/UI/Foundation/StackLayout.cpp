#include "Game/UI/Foundation/StackLayout.h"

#include <algorithm>

#include "Game/Model/Base/Checked.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void StackLayout::Awake()
{
    if (!VantoEngine::IsAlive(container))
        container = GetComponent<WidgetKit::KitWidget>();
    if (excluded == nullptr)
        excluded = scriptrt::List<VantoEngine::Transform*>::New();
}

void StackLayout::Update()
{
    VantoEngine::Transform* own = get_transform();
    if (!own->get_hasChanged())
        return;
    Relayout();
    own->set_hasChanged(false);
}

void StackLayout::SetHorizontal(bool value)
{
    horizontal = value;
    Relayout();
}

bool StackLayout::IsExcluded(VantoEngine::Transform* child) const
{
    if (excluded == nullptr)
        return false;
    for (int32_t i = 0; i < excluded->Count(); ++i)
        if ((*excluded)[i] == child)
            return true;
    return false;
}

void StackLayout::Place(WidgetKit::KitWidget* child, VantoEngine::Vector2 offset, VantoEngine::Vector2 size)
{
    // Anchored to the own rectangle's top-left corner with a top-left pivot: the corner stays put when the
    // container grows or shrinks around the children.
    auto* rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(child->get_transform());
    const VantoEngine::Vector2 topLeft{AnchorRelative::Left, AnchorRelative::Top};
    rect->set_anchorMin(topLeft);
    rect->set_anchorMax(topLeft);
    rect->set_pivot(topLeft);
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition({offset.x, -offset.y});
}

void StackLayout::Relayout()
{
    VantoEngine::Transform* own = get_transform();
    scriptrt::TypedArray<WidgetKit::KitWidget*>* widgets = GetComponentsInChildren<WidgetKit::KitWidget>();
    const auto gap = static_cast<float>(spacing);
    float along = 0.0f;
    float across = 0.0f;
    bool first = true;
    for (size_t i = 0; i < widgets->Length(); ++i)
    {
        WidgetKit::KitWidget* child = (*widgets)[i];
        VantoEngine::Transform* transform = child->get_transform();
        if (transform->get_parent() != own || IsExcluded(transform))
            continue;
        if (auto* nested = child->GetComponent<StackLayout>(); VantoEngine::IsAlive(nested))
            nested->Relayout();
        const VantoEngine::Vector2 size = child->get_size();
        const float start = first ? 0.0f : along + gap;
        Place(child, horizontal ? VantoEngine::Vector2{start, 0.0f} : VantoEngine::Vector2{0.0f, start}, size);
        along = start + (horizontal ? size.x : size.y);
        across = std::max(across, horizontal ? size.y : size.x);
        first = false;
    }
    WidgetKit::KitWidget* sized = VantoEngine::IsAlive(container) ? container : GetComponent<WidgetKit::KitWidget>();
    const float width = horizontal ? along : across;
    const float height = horizontal ? across : along;
    Checked::Ref(sized, "the stack's container")
        .set_size({std::max(width, static_cast<float>(minWidth)), std::max(height, static_cast<float>(minHeight))});
}

SCRIPTRT_CLASS(StackLayout, "Game.dll", "Game", "StackLayout", VantoEngine::NovaBehaviour)
{
    using Self = StackLayout;
    c.AddField("extraReference", &Self::extraReference);
    c.AddField("horizontal", &Self::horizontal);
    c.AddField("container", &Self::container);
    c.AddField("minWidth", &Self::minWidth);
    c.AddField("minHeight", &Self::minHeight);
    c.AddField("spacing", &Self::spacing);
    c.AddField("excluded", &Self::excluded);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::Relayout>("Relayout");
    c.AddMethod<&Self::SetHorizontal>("SetHorizontal");
}
} // namespace Game
