#pragma once

#include "Shims/AudioKit/Types.h"

// A node of the mix tree: its channels and child groups are summed, then its volume, mute and pause
// apply, then its effect chain (addDSP puts a unit at the head, after the earlier ones in the signal
// flow). Pausing a group holds its channels where they are; muting lets them run silently.
namespace audiokit
{
class ChannelGroup
{
public:
    Result release();
    Result getSystemObject(System** system);
    Result addGroup(ChannelGroup* group);
    Result getParentGroup(ChannelGroup** group);
    Result getNumGroups(int* count);
    Result getGroup(int index, ChannelGroup** group);
    Result getNumChannels(int* count);
    // The index-th playing channel of the group itself (not of its children).
    Result getChannel(int index, Channel** channel);
    Result addDSP(DSP* dsp, DSPConnection** connection);
    Result getDSPHead(DSP** dsp);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    // Scales the playback rate of every channel below the group (1: unchanged).
    Result setPitch(float pitch);
    Result getPitch(float* pitch);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    // Weighs the group's channels when the kit picks which channels are real; not a gain.
    Result setAudibilityFactor(float factor);
    Result getAudibilityFactor(float* factor);
    Result getName(char* name, int nameLength);
    Result stop();
    Result setUserData(void* userData);
    Result getUserData(void** userData);

protected:
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};
} // namespace audiokit
