/*
 * Renders audio block by block, pulling samples through a graph of units. RenderBlock chooses the
 * audible channels, computes their gains and calls ProcessUnit on the output unit, which recurses
 * through the inputs down to the channel units; there GenerateChannel mixes a sample, a stream or
 * a played unit. A block stamp keeps a unit from running twice in one block. While the rendering
 * flag is set, removed units and connections go to retired lists and are deleted after the walk,
 * because the recursion may still hold them.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Shims/AudioKit/Internal/Kit.h"

namespace
{
using namespace audiokit;
using namespace audiokit::detail;

// Searches upstream through the inputs. Connect asks this before it adds an edge, which keeps the
// graph free of cycles and lets this recursion end. A unit reaches itself, so joining one to
// itself is refused too.
bool Reaches(const Unit* from, const Unit* target)
{
    if (from == target)
        return true;
    for (const ConnectionImpl* connection : from->inputs)
        if (Reaches(connection->input, target))
            return true;
    return false;
}

// std::remove keeps the other connections in their order, so the remaining inputs keep their
// places relative to each other.
void Erase(KitVector<ConnectionImpl*>& list, ConnectionImpl* connection)
{
    list.erase(std::remove(list.begin(), list.end(), connection), list.end());
}

// The frame `n` of a sample or compressed sample into `out` (source channels).
void SampleFrame(ChannelSlot& slot, uint64_t n, float* out)
{
    const SoundData& data = *slot.data;
    const int channels = data.layout.channels;
    if (data.decoded)
    {
        std::memcpy(out, data.pcm.data() + n * uint64_t(channels), sizeof(float) * size_t(channels));
        return;
    }
    // A frame outside the window is decoded afresh, starting at n. Playback in order finds the
    // decoder already at n and skips the seek; a loop or a jump has to seek first. A failed seek
    // or an empty read gives silence for this frame and does not end the sound.
    if (n < slot.windowStart || n >= slot.windowStart + slot.windowFrames)
    {
        if (slot.decoder->Position() != n && !slot.decoder->Seek(n))
        {
            std::fill(out, out + channels, 0.0f);
            return;
        }
        slot.window.resize(size_t(kMaxDecodeBlockFrames) * size_t(channels));
        slot.windowStart = n;
        slot.windowFrames = slot.decoder->Read(slot.window.data(), kMaxDecodeBlockFrames);
        if (slot.windowFrames == 0)
        {
            std::fill(out, out + channels, 0.0f);
            return;
        }
    }
    std::memcpy(out, slot.window.data() + (n - slot.windowStart) * uint64_t(channels),
                sizeof(float) * size_t(channels));
}

// loopEnd is the last frame inside the loop, so equal loop points make a valid loop of one frame.
bool Looping(const ChannelSlot& slot)
{
    return (slot.mode & kLoopNormal) != 0 && slot.loopEnd >= slot.loopStart;
}

// Back into the loop however far a step went past its end.
void WrapLoop(ChannelSlot& slot)
{
    // With a loop from 2 to 5 the length is 4: position 10 becomes 2 + fmod(8, 4) = 2, and 7
    // becomes 3. The fraction survives the wrap.
    if (Looping(slot) && slot.position >= double(slot.loopEnd + 1))
    {
        const double length = double(slot.loopEnd - slot.loopStart + 1);
        slot.position = double(slot.loopStart) + std::fmod(slot.position - double(slot.loopStart), length);
    }
}

// Adds into `out` and keeps what is there, so several channels can share a buffer. The gains are
// indexed by source channel first, then by output channel.
void Accumulate(const ChannelSlot& slot, const float* frame, int sourceChannels, int outChannels, float* out)
{
    for (int o = 0; o < outChannels; ++o)
    {
        float value = 0;
        for (int s = 0; s < sourceChannels; ++s)
            value += frame[s] * slot.gains[s][o];
        out[o] += value;
    }
}

// Mixes the channel's source into `out` for frames [begin, end) of the block; false when the
// sound ran out.
bool MixSamples(SystemImpl& system, ChannelSlot& slot, float* out, unsigned begin, unsigned end)
{
    const int oc = system.outputChannels;
    const int sc = slot.data->layout.channels;
    const uint64_t frames = slot.data->layout.frames;
    // Source frames per output frame: a 48000 Hz sound under group pitches 2 and 1.5, on a 48000
    // Hz output, steps by 3.
    const double step = double(slot.frequency) * GroupPitch(slot.group) / double(system.sampleRate);
    // Holds one frame of at most eight channels, which is the limit for the layouts mixed here.
    float f0[8], f1[8];
    // Decoded samples at the output's rate from a whole frame: runs of frames copied with their gains.
    const bool aligned = slot.data->decoded && step == 1.0;
    for (unsigned i = begin; i < end;)
    {
        if (aligned && slot.position == std::floor(slot.position) && slot.position >= 0 &&
            slot.position < double(frames))
        {
            const uint64_t first = uint64_t(slot.position);
            // Inside the loop a run stops after loopEnd, otherwise at the end of the data. With a
            // loop from 2 to 5, twelve frames from position 0 are mixed as runs of 6, 4 and 2.
            const uint64_t last = Looping(slot) && first <= slot.loopEnd ? slot.loopEnd + 1 : frames;
            const unsigned run = unsigned(std::min<uint64_t>(end - i, last - first));
            const float* source = slot.data->pcm.data() + first * uint64_t(sc);
            float* target = out + size_t(i) * size_t(oc);
            for (int o = 0; o < oc; ++o)
                for (int c = 0; c < sc; ++c)
                {
                    const float gain = slot.gains[c][o];
                    if (gain == 0.0f)
                        continue;
                    for (unsigned f = 0; f < run; ++f)
                        target[size_t(f) * size_t(oc) + size_t(o)] += source[size_t(f) * size_t(sc) + size_t(c)] * gain;
                }
            i += run;
            slot.position += double(run);
            WrapLoop(slot);
            continue;
        }
        // Written as a negation so that a NaN position also counts as the end.
        if (!(slot.position >= 0) || slot.position >= double(frames))
            return false;
        const uint64_t i0 = uint64_t(slot.position);
        const float t = float(slot.position - double(i0));
        SampleFrame(slot, i0, f0);
        float frame[8];
        if (t == 0.0f)
            std::memcpy(frame, f0, sizeof(float) * size_t(sc));
        else
        {
            uint64_t i1 = i0 + 1;
            // After the loop's last frame the neighbour is the loop's first one. Where no next
            // frame exists the last is held: position 3.5 of four frames gives frame 3 unchanged.
            if (Looping(slot) && i0 == slot.loopEnd)
                i1 = slot.loopStart;
            if (i1 >= frames)
                i1 = i0;
            SampleFrame(slot, i1, f1);
            for (int c = 0; c < sc; ++c)
                frame[c] = f0[c] + (f1[c] - f0[c]) * t;
        }
        Accumulate(slot, frame, sc, oc, out + size_t(i) * size_t(oc));
        slot.position += step;
        WrapLoop(slot);
        ++i;
        if (step <= 0)
            break;
    }
    return true;
}

// A stream's frames come from its ring in order; `position` then counts the fraction between the
// ring's first two frames. False when the stream has ended.
bool MixStream(SystemImpl& system, ChannelSlot& slot, float* out, unsigned begin, unsigned end)
{
    StreamState& stream = *slot.stream;
    // The ring and its counters are shared with FillStream, which may run on the stream thread.
    std::lock_guard guard(stream.lock);
    // Until the seek is carried out nothing is taken from the ring. The channel is silent but
    // stays alive.
    if (stream.seekPending)
        return true;
    const int oc = system.outputChannels;
    const int sc = slot.data->layout.channels;
    const double step = double(slot.frequency) * GroupPitch(slot.group) / double(system.sampleRate);
    double fraction = slot.position - std::floor(slot.position);
    for (unsigned i = begin; i < end; ++i)
    {
        // Both counters run on without wrapping and only the ring index is taken modulo
        // ringFrames, so their difference is the number of frames ready.
        const size_t available = stream.writeFrame - stream.readFrame;
        if (available == 0)
            return !stream.ended; // starving: silence until the stream thread catches up
        const float* f0 = stream.ring.data() + (stream.readFrame % stream.ringFrames) * size_t(sc);
        const float* f1 =
            available > 1 ? stream.ring.data() + ((stream.readFrame + 1) % stream.ringFrames) * size_t(sc) : f0;
        float frame[8];
        for (int c = 0; c < sc; ++c)
            frame[c] = f0[c] + (f1[c] - f0[c]) * float(fraction);
        Accumulate(slot, frame, sc, oc, out + size_t(i) * size_t(oc));
        fraction += step;
        // Compared as a double first: a step of many frames need not fit a frame count.
        const size_t advance = fraction >= double(available) ? available : size_t(fraction);
        // From a fraction of 0.75, a step of 1.5 gives 2.25: two frames are consumed and 0.25 is
        // left for the next output frame.
        fraction -= double(advance);
        stream.readFrame += advance;
        // The reported position follows the source, loops included.
        double source = std::floor(slot.position) + double(advance);
        // With a loop from 10 to 99, frame 101 is reported as 10 + (101 - 99 - 1) = 11.
        if (stream.loop && source > double(stream.loopEnd))
            source = double(stream.loopStart) + (source - double(stream.loopEnd) - 1);
        slot.position = source + fraction;
    }
    return true;
}

void GenerateChannel(SystemImpl& system, ChannelSlot& slot, float* out, unsigned frames)
{
    if (slot.state != ChannelSlot::State::kPlaying || slot.paused)
        return;
    // The delays are measured against the clock at the block's start; RenderBlock advances it
    // after the walk.
    const uint64_t clock = system.dspClock.load(std::memory_order_relaxed);
    unsigned begin = 0, end = frames;
    if (slot.delayStart != 0)
    {
        if (slot.delayStart >= clock + frames)
            return;
        // A start at 1100 in a block that begins at 1000 leaves the first 100 frames silent.
        if (slot.delayStart > clock)
            begin = unsigned(slot.delayStart - clock);
    }
    bool endsHere = false, pausesHere = false;
    // An end exactly on the block's boundary is left to the next block, where it is no longer
    // ahead of the clock and `end` becomes 0.
    if (slot.delayEnd != 0 && slot.delayEnd < clock + frames)
    {
        end = slot.delayEnd > clock ? unsigned(slot.delayEnd - clock) : 0;
        endsHere = true;
    }
    if (slot.delayPause != 0 && slot.delayPause < clock + frames)
    {
        end = std::min(end, slot.delayPause > clock ? unsigned(slot.delayPause - clock) : 0u);
        pausesHere = true;
    }
    const uint64_t endMS = uint64_t(slot.delayHi[kDelayTypeEndMS]) << 32 | slot.delayLo[kDelayTypeEndMS];
    if (endMS != 0)
    {
        // This limit follows the channel's own played frames, not the clock: 10 ms at 48000 Hz is
        // 480 frames.
        const uint64_t limit = endMS * uint64_t(system.sampleRate) / 1000;
        const uint64_t left = limit > slot.playedFrames ? limit - slot.playedFrames : 0;
        if (left < uint64_t(end > begin ? end - begin : 0))
        {
            end = begin + unsigned(left);
            endsHere = true;
        }
    }
    // An end before the start would make the unsigned difference below wrap to a huge count; this
    // turns it into an empty range.
    end = std::max(end, begin);
    bool more = true;
    if (slot.playDSP)
    {
        // The unit's output is the channel's source, in the output's channels.
        const float* source = ProcessUnit(system, slot.playDSP, frames);
        const int oc = system.outputChannels;
        for (unsigned i = begin; i < end; ++i)
            Accumulate(slot, source + size_t(i) * size_t(oc), oc, oc, out + size_t(i) * size_t(oc));
    }
    else if (slot.stream)
        more = MixStream(system, slot, out, begin, end);
    else
        more = MixSamples(system, slot, out, begin, end);
    slot.playedFrames += end - begin;
    // The pause is spent once reached. Clearing it in both forms keeps it from stopping the
    // channel again after a resume.
    if (pausesHere)
    {
        slot.paused = true;
        slot.delayPause = 0;
        slot.delayHi[kDelayTypeDSPClockPause] = slot.delayLo[kDelayTypeDSPClockPause] = 0;
    }
    if (!more || endsHere)
        EndChannel(system, slot);
}

float Clamp01(float value)
{
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

// Turns down the far side only and leaves the centre at full level on both: a pan of 0.5 gives
// left 0.5 and right 1.
void Balance(float pan, float& left, float& right)
{
    pan = pan < -1 ? -1 : pan > 1 ? 1 : pan;
    left = pan <= 0 ? 1.0f : 1.0f - pan;
    right = pan >= 0 ? 1.0f : 1.0f + pan;
}

void SelectRealChannels(SystemImpl& system)
{
    KitVector<ChannelSlot*>& playing = system.playingScratch;
    playing.clear();
    for (ChannelSlot* slot : system.slots)
        if (slot->state == ChannelSlot::State::kPlaying)
            playing.push_back(slot);
    if (playing.size() <= size_t(system.softwareChannels))
    {
        for (ChannelSlot* slot : playing)
            slot->isVirtual = false;
        return;
    }
    // Follows the group chain to its root, so a loud channel in a quiet group can lose to a softer
    // one elsewhere.
    auto audibility = [](const ChannelSlot* slot)
    {
        float value = slot->mute ? 0 : slot->volume * slot->attenuation;
        for (const GroupImpl* group = slot->group; group; group = group->parent)
            value *= group->volume * group->audibility;
        return value;
    };
    // The lower priority number wins, then the louder channel. The stable sort leaves equal
    // channels in slot order, so ties do not fall at random.
    std::stable_sort(playing.begin(), playing.end(),
                     [&](const ChannelSlot* a, const ChannelSlot* b)
                     {
                         if (a->priority != b->priority)
                             return a->priority < b->priority;
                         return audibility(a) > audibility(b);
                     });
    for (size_t i = 0; i < playing.size(); ++i)
        playing[i]->isVirtual = i >= size_t(system.softwareChannels);
}
} // namespace

const float* audiokit::detail::ProcessUnit(SystemImpl& system, Unit* unit, unsigned frames)
{
    const size_t samples = size_t(frames) * size_t(system.outputChannels);
    if (unit->stamp == system.blockStamp)
        return unit->buffer.data();
    // Stamped and zeroed ahead of the early returns, so an inactive unit or paused group hands on
    // silence and not the last block. Later callers in this block get the same buffer.
    unit->stamp = system.blockStamp;
    unit->buffer.assign(samples, 0.0f);
    if (!unit->active)
        return unit->buffer.data();
    if (unit->kind == Unit::Kind::kGroupFader && unit->group->paused)
        return unit->buffer.data(); // a paused group holds its channels where they are
    if (unit->kind == Unit::Kind::kChannel)
    {
        ChannelSlot& slot = *unit->channel;
        if (slot.state == ChannelSlot::State::kPlaying && slot.isVirtual)
        {
            // A virtual channel runs on without being heard.
            unit->scratch.assign(samples, 0.0f);
            GenerateChannel(system, slot, unit->scratch.data(), frames);
        }
        else
            GenerateChannel(system, slot, unit->buffer.data(), frames);
        return unit->buffer.data();
    }
    float* sum = unit->buffer.data();
    // The size is read again on each pass because a read callback further down may disconnect
    // inputs. Such a connection is retired and not deleted while rendering, so its mix can still
    // be read after the recursion.
    for (size_t c = 0; c < unit->inputs.size(); ++c)
    {
        const ConnectionImpl* connection = unit->inputs[c];
        const float* input = ProcessUnit(system, connection->input, frames);
        const float mix = connection->mix;
        for (size_t i = 0; i < samples; ++i)
            sum[i] += input[i] * mix;
    }
    // A bypassed or released unit hands on the sum of its inputs without its read being called.
    if (unit->bypass || unit->released)
        return sum;
    if (unit->kind == Unit::Kind::kGroupFader)
    {
        const float gain = unit->group->mute ? 0.0f : unit->group->volume;
        for (size_t i = 0; i < samples; ++i)
            sum[i] *= gain;
    }
    else if (unit->kind == Unit::Kind::kUser && unit->description.read)
    {
        // The callback gets separate input and output buffers. The output still holds the input,
        // so a read that writes nothing passes the sound through.
        unit->scratch.assign(sum, sum + samples);
        unit->description.read(&unit->state, unit->scratch.data(), sum, frames, system.outputChannels,
                               system.outputChannels);
    }
    return sum;
}

// Returns null when memory is refused. The instance in `state` leads a callback back to its unit.
// The new unit is listed with the system but has no connections yet.
Unit* audiokit::detail::NewUnit(SystemImpl& system, Unit::Kind kind, const char* name)
{
    Unit* unit = New<Unit>();
    if (!unit)
        return nullptr;
    unit->system = &system;
    unit->kind = kind;
    std::strncpy(unit->name, name, sizeof(unit->name) - 1);
    unit->state.instance = unit;
    system.units.push_back(unit);
    return unit;
}

// The chain is closed first, then the release callback runs while the unit is still alive, and the
// unit goes last.
void audiokit::detail::ReleaseUnit(SystemImpl& system, Unit* unit)
{
    RemoveFromChain(unit);
    if (unit->description.release)
        unit->description.release(&unit->state);
    DeleteUnit(system, unit);
}

void audiokit::detail::DeleteUnit(SystemImpl& system, Unit* unit)
{
    DisconnectAll(unit, true, true);
    system.units.erase(std::remove(system.units.begin(), system.units.end(), unit), system.units.end());
    // A ProcessUnit call further up the stack may be working on this unit, so deletion waits for
    // the end of the block.
    if (system.rendering)
        system.retiredUnits.push_back(unit);
    else
        Delete(unit);
}

Result audiokit::detail::Connect(Unit* output, Unit* input, ConnectionImpl** connection)
{
    // `input` feeds `output`. If `output` already lies upstream of `input`, the new edge would
    // close a cycle.
    if (!output || !input || output->system != input->system || Reaches(input, output))
        return kErrDSPConnection;
    ConnectionImpl* made = New<ConnectionImpl>();
    if (!made)
        return kErrMemory;
    made->input = input;
    made->output = output;
    output->inputs.push_back(made);
    input->outputs.push_back(made);
    if (connection)
        *connection = made;
    return kOk;
}

void audiokit::detail::Disconnect(ConnectionImpl* connection)
{
    Erase(connection->output->inputs, connection);
    Erase(connection->input->outputs, connection);
    if (SystemImpl& system = *connection->output->system; system.rendering)
        system.retiredConnections.push_back(connection);
    else
        Delete(connection);
}

void audiokit::detail::DisconnectAll(Unit* unit, bool inputs, bool outputs)
{
    // Disconnect erases the connection from this list, so the loop takes the last one until none
    // is left; an iterator would not survive.
    while (inputs && !unit->inputs.empty())
        Disconnect(unit->inputs.back());
    while (outputs && !unit->outputs.empty())
        Disconnect(unit->outputs.back());
}

void audiokit::detail::RemoveFromChain(Unit* unit)
{
    // The neighbours are copied out because DisconnectAll empties both lists before the gap is
    // closed.
    KitVector<Unit*> sources, targets;
    for (ConnectionImpl* connection : unit->inputs)
        sources.push_back(connection->input);
    for (ConnectionImpl* connection : unit->outputs)
        targets.push_back(connection->output);
    // A group whose head is leaving takes the unit's first source as its new head, or its fader
    // when there is none. This has to come before `group` is cleared.
    if (unit->kind == Unit::Kind::kUser && unit->group && unit->group->head == unit)
        unit->group->head = sources.empty() ? unit->group->fader : sources.front();
    unit->group = nullptr;
    DisconnectAll(unit, true, true);
    for (Unit* target : targets)
        for (Unit* source : sources)
            (void)Connect(target, source, nullptr);
}

void audiokit::detail::ComputeChannelGains(SystemImpl& system, ChannelSlot& slot)
{
    const int oc = system.outputChannels;
    // A played unit delivers the output's channels, so slot.data is not consulted for it.
    const int sc = slot.playDSP ? oc : slot.data->layout.channels;
    std::memset(slot.gains, 0, sizeof(slot.gains));
    float volume = slot.mute ? 0.0f : slot.volume;
    const float level = (slot.mode & k3D) ? Clamp01(slot.panLevel) : 0.0f;
    // The pan level blends attenuation in: at level 1 with attenuation 0.5 the volume halves, at
    // level 0 it is untouched.
    volume *= (1.0f - level) + level * slot.attenuation;
    float left2D, right2D;
    Balance(slot.pan, left2D, right2D);
    // Where the listener hears the source: -1 left to 1 right, narrowed by the spread.
    float pan3D = 0;
    if (level > 0)
    {
        const Vector& f = system.listenerForward;
        const Vector& u = system.listenerUp;
        // Up cross forward: up (0,1,0) and forward (0,0,1) give right (1,0,0). A source along it
        // gets a pan of 1, one straight ahead 0. When either length is zero the pan stays in the
        // middle.
        const Vector right = {u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};
        const Vector d = {slot.position3D.x - system.listenerPosition.x, slot.position3D.y - system.listenerPosition.y,
                          slot.position3D.z - system.listenerPosition.z};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const float rightLength = std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
        if (length > 0 && rightLength > 0)
            pan3D = (d.x * right.x + d.y * right.y + d.z * right.z) / (length * rightLength);
        pan3D *= 1.0f - std::min(std::max(slot.spread, 0.0f), 360.0f) / 360.0f;
    }
    float left3D, right3D;
    Balance(pan3D, left3D, right3D);
    for (int s = 0; s < sc; ++s)
        for (int o = 0; o < oc; ++o)
        {
            float g2 = 0, g3 = 0;
            // A mono output averages the source channels. With more outputs, a mono 2D source
            // feeds the first two, while other 2D sources keep channel to channel; 3D folds the
            // source into the first two.
            if (oc == 1)
                g2 = g3 = 1.0f / float(sc);
            else
            {
                if (sc == 1)
                    g2 = o == 0 ? left2D : o == 1 ? right2D : 0.0f;
                else if (s == o)
                    g2 = o == 0 ? left2D : o == 1 ? right2D : 1.0f;
                g3 = (o == 0 ? left3D : o == 1 ? right3D : 0.0f) / float(sc);
            }
            slot.gains[s][o] = volume * ((1.0f - level) * g2 + level * g3);
        }
}

void audiokit::detail::RenderBlock(SystemImpl& system, float* out, unsigned frames)
{
    // Manual mode has no stream thread, so the rings are filled here before mixing.
    if (system.renderMode == RenderMode::kManual)
        for (SoundImpl* sound : system.sounds)
            if (sound->stream)
                FillStream(*sound->stream);
    // Must change before the walk, or ProcessUnit would return the previous block's buffers.
    ++system.blockStamp;
    SelectRealChannels(system);
    for (ChannelSlot* slot : system.slots)
        if (slot->state == ChannelSlot::State::kPlaying)
            ComputeChannelGains(system, *slot);
    system.rendering = true;
    const float* mixed = ProcessUnit(system, system.outputUnit, frames);
    // With a null `out` the block is still rendered and then dropped, so positions and the clock
    // move on.
    if (out)
        std::memcpy(out, mixed, sizeof(float) * size_t(frames) * size_t(system.outputChannels));
    // Cleared first, so that the releases below delete at once instead of adding to the retired
    // lists.
    system.rendering = false;
    for (Unit* unit : system.releasedInBlock)
        ReleaseUnit(system, unit);
    system.releasedInBlock.clear();
    for (ChannelSlot* slot : system.endedInBlock)
        FreeEndedSlot(system, *slot);
    system.endedInBlock.clear();
    for (ConnectionImpl* connection : system.retiredConnections)
        Delete(connection);
    system.retiredConnections.clear();
    for (Unit* unit : system.retiredUnits)
        Delete(unit);
    system.retiredUnits.clear();
    for (GroupImpl* group : system.retiredGroups)
        Delete(group);
    system.retiredGroups.clear();
    system.dspClock.fetch_add(frames, std::memory_order_relaxed);
}
