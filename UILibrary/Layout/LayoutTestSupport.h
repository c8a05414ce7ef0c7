#pragma once

// What the layout tests share: rectangles of a given size, a layout element giving fixed sizes, and
// where a rectangle sits inside its parent, measured from the parent's left and top edges as the
// groups place children.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Layout/LayoutElement.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace uilibrarytests
{
// A rectangle's place in its parent: left and top insets, width and height.
struct LayoutPlacement
{
    float left;
    float top;
    float width;
    float height;
};

class LayoutEngineTest : public UICanvasEngineTest
{
protected:
    explicit LayoutEngineTest(const char* assembly) : UICanvasEngineTest(assembly) {}

    static VantoEngine::RectTransform* RectOf(VantoEngine::GameObject* object)
    {
        return static_cast<VantoEngine::RectTransform*>(object->get_transform());
    }
    // A rectangle of the size under the parent (a root when none).
    VantoEngine::GameObject* Sized(const char* name, VantoEngine::Vector2 size,
                                   VantoEngine::GameObject* parent = nullptr)
    {
        VantoEngine::GameObject* object = MakeRectObject(name, parent);
        RectOf(object)->set_sizeDelta(size);
        return object;
    }
    // A child whose layout element gives the min and preferred width (negative: no opinion).
    VantoEngine::UI::LayoutElement* Element(const char* name, VantoEngine::GameObject* parent, float minWidth,
                                            float preferredWidth)
    {
        auto* element = AddBehaviour<VantoEngine::UI::LayoutElement>(MakeRectObject(name, parent));
        element->set_minWidth(minWidth);
        element->set_preferredWidth(preferredWidth);
        return element;
    }
    // From the parent's left and top edges.
    static LayoutPlacement PlacementOf(VantoEngine::RectTransform* rect)
    {
        const VantoEngine::Rect own = rect->get_rect();
        auto* parent = static_cast<VantoEngine::RectTransform*>(rect->get_parent());
        const VantoEngine::Rect outer = parent->get_rect();
        const VantoEngine::Vector3 at = rect->get_localPosition();
        const float left = at.x + own.m_XMin - outer.m_XMin;
        const float top = (outer.m_YMin + outer.m_Height) - (at.y + own.m_YMin + own.m_Height);
        return {left, top, own.m_Width, own.m_Height};
    }
    static int32_t QueuedLayoutJobs()
    {
        return VantoEngine::UI::CanvasRebuildRegistry::get_instance()->m_LayoutQueue->get_Count();
    }
};
} // namespace uilibrarytests
