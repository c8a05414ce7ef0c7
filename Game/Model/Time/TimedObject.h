#pragma once

// What the clock's time groups call. A member is a managed object (a behaviour or a record) that also
// derives from TimedObject and joins a group by its id:
//
//     class BlocManager : public VantoEngine::NovaBehaviour, public TimedObject
//     {
//         void Tick() override;                       // once per daily tick or interval of the group
//     };
//     clock->AddToTimeGroup(this, 0);                 // joins group 0 (a second add does nothing)
//     clock->RemoveFromTimeGroup(this, 0);            // leaves; safe during a tick
//
// A fault raised by Tick ends that member's tick only: the group logs it with the member, the group
// and the day, and ticks the other members. A member that is an engine object and has been destroyed
// is dropped at the next tick instead of being called.

namespace Game
{
class TimedObject
{
public:
    virtual void Tick() = 0;

protected:
    ~TimedObject() = default;
};
} // namespace Game
