/*
 * At start, an object within the margin of one map edge is instantiated again one world width
 * away, so that it also stands beyond the opposite edge. SideOf picks the edge, and Start turns
 * that into a signed offset and places the copy; objects farther inside get none.
 */
#include "Game/Rules/Map/EdgeClone.h"

#include "Game/Model/World/MapExtent.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
int32_t EdgeClone::SideOf(float x, const MapExtent& extent)
{
    if (x > extent.GetEastX() - extent.GetMargin())
        return 1;
    if (x < extent.GetWestX() + extent.GetMargin())
        return 2;
    return 0;
}

void EdgeClone::Start()
{
    VantoEngine::GameObject* original = get_gameObject();
    if (scriptrt::StringToUTF8(original->get_name()) == kCloneName)
        return;
    const MapExtent* extent = MapExtent::GetInstance();
    if (extent == nullptr)
        return;
    VantoEngine::Transform* transform = get_transform();
    const int32_t side = SideOf(transform->get_position().x, *extent);
    if (side == 0)
        return;
    // The copy goes away from the near edge: with a width of 100, an object at x = 48 (side 1)
    // gets its copy at x = -52.
    const float offset = side == 1 ? -extent->GetWidth() : extent->GetWidth();
    m_Clone = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(original);
    // This name is what makes the copy's own Start return early.
    m_Clone->set_name(scriptrt::StringNew(kCloneName));
    VantoEngine::Transform* copy = m_Clone->get_transform();
    copy->SetParent(transform->get_parent(), false);
    copy->set_position(transform->get_position() + VantoEngine::Vector3::get_right() * offset);
    copy->set_rotation(transform->get_rotation());
    copy->set_localScale(transform->get_localScale());
}

SCRIPTRT_CLASS(EdgeClone, "Game.dll", "Game", "EdgeClone", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&EdgeClone::Start>("Start");
}
} // namespace Game
