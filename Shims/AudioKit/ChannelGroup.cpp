/*
 * Manages the tree of channel groups and the unit chain inside each group. Channels and child
 * groups feed a group's mix, and the result leaves through head, which is the fader until addDSP
 * puts caller units in front of it. The parent and children links and the unit connections
 * describe the same tree, so they have to change together under the system lock. Releasing a group
 * hands its contents to its parent or the master group.
 */
#include "Shims/AudioKit/ChannelGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Shims/AudioKit/Internal/Kit.h"

using namespace audiokit;
using namespace audiokit::detail;

// Holds the system lock until the method returns. The group must not have been released, because
// its memory is read to find that lock.
#define AUDIOKIT_GROUP(group)                                                                                          \
    GroupImpl& group = *static_cast<GroupImpl*>(this);                                                                 \
    std::lock_guard groupGuard(group.system->lock)

namespace
{
// The walk starts at group itself, so a group counts as its own ancestor. If B is inside A,
// IsAncestor(A, B) is true and addGroup refuses to put A into B.
bool IsAncestor(const GroupImpl* candidate, const GroupImpl* group)
{
    for (; group; group = group->parent)
        if (group == candidate)
            return true;
    return false;
}

// Cuts the head's outputs even when there is no parent, so the group can be connected elsewhere
// without feeding two places.
void Detach(GroupImpl& group)
{
    if (group.parent)
    {
        KitVector<GroupImpl*>& siblings = group.parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &group), siblings.end());
        group.parent = nullptr;
    }
    DisconnectAll(group.head, false, true);
}
} // namespace

Result ChannelGroup::release()
{
    GroupImpl& group = *static_cast<GroupImpl*>(this);
    SystemImpl& system = *group.system;
    std::lock_guard guard(system.lock);
    if (&group == system.master)
        return kErrInvalidParam;
    // Its channels and child groups move to its parent (or the master group).
    GroupImpl* heir = group.parent ? group.parent : system.master;
    // Slots in any state are moved, so none keeps a pointer to the group being released.
    for (ChannelSlot* slot : system.slots)
        if (slot->group == &group)
            PlaceChannel(*slot, heir);
    // Detach erases the child from this same vector, which is what ends the loop. Taking from the
    // back means children A, B arrive at the heir as B, A.
    while (!group.children.empty())
    {
        GroupImpl* child = group.children.back();
        Detach(*child);
        child->parent = heir;
        heir->children.push_back(child);
        (void)Connect(heir->mix, child->head, nullptr);
    }
    Detach(group);
    // Units of the caller's stay the caller's: they leave the chain but are not released.
    while (group.head != group.fader)
        RemoveFromChain(group.head);
    // Fader and mix are the group's own units, deleted once the caller's units have left the
    // chain.
    DeleteUnit(system, group.fader);
    DeleteUnit(system, group.mix);
    system.groups.erase(std::remove(system.groups.begin(), system.groups.end(), &group), system.groups.end());
    // A block being rendered may still use the group, so the object is set aside instead of
    // deleted.
    if (system.rendering)
        system.retiredGroups.push_back(&group);
    else
        Delete(&group);
    return kOk;
}

Result ChannelGroup::getSystemObject(System** system)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(system);
    *system = group.system;
    return kOk;
}

// Refuses groups of another system, the master group and anything that would form a cycle. Adding
// an existing child again moves it to the end of the list.
Result ChannelGroup::addGroup(ChannelGroup* child)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(child);
    GroupImpl& added = *static_cast<GroupImpl*>(child);
    if (added.system != group.system || &added == group.system->master || IsAncestor(&added, &group))
        return kErrInvalidParam;
    Detach(added);
    added.parent = &group;
    group.children.push_back(&added);
    return Connect(group.mix, added.head, nullptr);
}

Result ChannelGroup::getParentGroup(ChannelGroup** parent)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(parent);
    *parent = group.parent;
    return kOk;
}

Result ChannelGroup::getNumGroups(int* count)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(count);
    *count = int(group.children.size());
    return kOk;
}

Result ChannelGroup::getGroup(int index, ChannelGroup** child)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(child);
    if (index < 0 || size_t(index) >= group.children.size())
        return kErrInvalidParam;
    *child = group.children[size_t(index)];
    return kOk;
}

// Counts only playing channels placed directly in this group, not those in child groups.
Result ChannelGroup::getNumChannels(int* count)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(count);
    *count = int(std::count_if(group.system->slots.begin(), group.system->slots.end(),
                               [&](const ChannelSlot* slot)
                               { return slot->state == ChannelSlot::State::kPlaying && slot->group == &group; }));
    return kOk;
}

Result ChannelGroup::getChannel(int index, Channel** channel)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(channel);
    *channel = nullptr;
    // index-- runs only for matching slots, because && stops earlier on the others. With index 1
    // the first match lowers it to 0 and the second is returned. Indexes shift as channels start
    // and end.
    for (ChannelSlot* slot : group.system->slots)
        if (slot->state == ChannelSlot::State::kPlaying && slot->group == &group && index-- == 0)
        {
            *channel = slot;
            return kOk;
        }
    return kErrInvalidParam;
}

Result ChannelGroup::setPitch(float pitch)
{
    AUDIOKIT_GROUP(group);
    if (!(pitch >= 0.0f) || !std::isfinite(pitch))
        return kErrInvalidParam;
    group.pitch = pitch;
    return kOk;
}

Result ChannelGroup::getPitch(float* pitch)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(pitch);
    *pitch = group.pitch;
    return kOk;
}

// Puts a caller's unit at the output end of the chain: adding A, then B, gives fader, A, B, parent
// mix. The returned connection is the link from the old head into the new unit.
Result ChannelGroup::addDSP(DSP* dsp, DSPConnection** connection)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(dsp);
    Unit& unit = *static_cast<Unit*>(dsp);
    if (unit.system != group.system || unit.kind != Unit::Kind::kUser)
        return kErrInvalidParam;
    // Has to come before the head is read, as the unit may already be in this chain or even be its
    // head.
    RemoveFromChain(&unit);
    // The new unit takes the head's place towards the parent and reads the old head.
    Unit* oldHead = group.head;
    // The targets are copied because disconnecting the old head changes its outputs list.
    KitVector<Unit*> targets;
    for (ConnectionImpl* link : oldHead->outputs)
        targets.push_back(link->output);
    DisconnectAll(oldHead, false, true);
    ConnectionImpl* made = nullptr;
    if (const Result result = Connect(&unit, oldHead, &made); result != kOk)
        return result;
    for (Unit* target : targets)
        (void)Connect(target, &unit, nullptr);
    unit.group = &group;
    group.head = &unit;
    if (connection)
        *connection = made;
    return kOk;
}

Result ChannelGroup::getDSPHead(DSP** dsp)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(dsp);
    *dsp = group.head;
    return kOk;
}

Result ChannelGroup::setVolume(float volume)
{
    AUDIOKIT_GROUP(group);
    if (!(volume >= 0) || std::isinf(volume))
        return kErrInvalidParam;
    group.volume = volume;
    return kOk;
}

Result ChannelGroup::getVolume(float* volume)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(volume);
    *volume = group.volume;
    return kOk;
}

// Only the group's flag changes; its channels keep their own paused flags.
Result ChannelGroup::setPaused(bool paused)
{
    AUDIOKIT_GROUP(group);
    group.paused = paused;
    return kOk;
}

Result ChannelGroup::getPaused(bool* paused)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(paused);
    *paused = group.paused;
    return kOk;
}

Result ChannelGroup::setMute(bool mute)
{
    AUDIOKIT_GROUP(group);
    group.mute = mute;
    return kOk;
}

Result ChannelGroup::getMute(bool* mute)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(mute);
    *mute = group.mute;
    return kOk;
}

Result ChannelGroup::setAudibilityFactor(float factor)
{
    AUDIOKIT_GROUP(group);
    if (!(factor >= 0))
        return kErrInvalidParam;
    group.audibility = factor;
    return kOk;
}

Result ChannelGroup::getAudibilityFactor(float* factor)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(factor);
    *factor = group.audibility;
    return kOk;
}

Result ChannelGroup::getName(char* name, int nameLength)
{
    AUDIOKIT_GROUP(group);
    if (!name || nameLength <= 0)
        return kErrInvalidParam;
    // strncpy adds no terminator when the name is too long, so the last byte is set by hand:
    // "Music" with nameLength 4 becomes "Mus".
    std::strncpy(name, group.name, size_t(nameLength) - 1);
    name[nameLength - 1] = 0;
    return kOk;
}

// Climbs from each channel's group through the parents, so channels in nested groups stop as well.
Result ChannelGroup::stop()
{
    GroupImpl& group = *static_cast<GroupImpl*>(this);
    std::unique_lock guard(group.system->lock);
    for (ChannelSlot* slot : group.system->slots)
        for (const GroupImpl* owner = slot->group; owner; owner = owner->parent)
            if (owner == &group)
            {
                EndChannel(*group.system, *slot);
                DeliverChannelEnd(*group.system, *slot, guard);
                // Delivery may have reset the slot, so the climb must not go on from it.
                break;
            }
    return kOk;
}

Result ChannelGroup::setUserData(void* userData)
{
    AUDIOKIT_GROUP(group);
    group.userData = userData;
    return kOk;
}

Result ChannelGroup::getUserData(void** userData)
{
    AUDIOKIT_GROUP(group);
    AUDIOKIT_OUT(userData);
    *userData = group.userData;
    return kOk;
}
