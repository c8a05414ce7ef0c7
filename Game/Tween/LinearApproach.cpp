// The linear approach functions: a step toward a target at a fraction of the remaining difference per
// second, so the approach slows as it nears the target and overshoots when speed · delta time exceeds 1.

#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
float TweenEngine::FloatToward(float current, float target, float speed)
{
    return current + (target - current) * speed * VantoEngine::Time::get_deltaTime();
}

VantoEngine::Vector2 TweenEngine::Vector2Toward(VantoEngine::Vector2 current, VantoEngine::Vector2 target, float speed)
{
    return (target - current) * speed * VantoEngine::Time::get_deltaTime() + current;
}

VantoEngine::Vector3 TweenEngine::Vector3Toward(VantoEngine::Vector3 current, VantoEngine::Vector3 target, float speed)
{
    return (target - current) * speed * VantoEngine::Time::get_deltaTime() + current;
}

VantoEngine::Rect TweenEngine::RectToward(VantoEngine::Rect current, VantoEngine::Rect target, float speed)
{
    return VantoEngine::Rect::New(FloatToward(current.get_x(), target.get_x(), speed),
                                  FloatToward(current.get_y(), target.get_y(), speed),
                                  FloatToward(current.get_width(), target.get_width(), speed),
                                  FloatToward(current.get_height(), target.get_height(), speed));
}
} // namespace Game
