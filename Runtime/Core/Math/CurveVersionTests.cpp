// A curve's version: every edit gives a new one or none, copies share it, and while a curve keeps
// it its evaluation does not depend on what was evaluated before (what a reader keeping answers needs).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <new>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace curveversiontests
{
// Finite keys at strictly rising times, which a curve needs to get a version. The edits below
// count on these times: 1.0 is taken, and moving key 1 to 1.5 keeps the order.
const std::vector<Keyframe> kThreeKeys = {Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(1.0f, 3.0f, -1.0f, 0.5f),
                                          Keyframe(2.5f, -2.0f, 0.0f, 0.0f)};

AnimationCurve VersionedCurve(const std::vector<Keyframe>& keys)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

TEST(CurveVersion, EveryEditOfTheKeysOrWrapModesGivesANewVersionOrNone)
{
    // What an edit does to the version of a curve that had one.
    enum Outcome
    {
        kNew,  // a version no curve had before
        kNone, // 0 until the caches are invalidated
        kSame,
    };
    struct Edit
    {
        const char* name;
        std::function<void(AnimationCurve&)> apply;
        Outcome outcome;
    };
    const Keyframe extra(0.5f, 7.0f);
    // A refused AddKey still gives a new version. Scaling time by -1 reverses the order of the
    // keys and scaling by 0 puts them all at one time, so neither leaves a version. The slope and
    // wrap mode setters drop it until the caches are invalidated, but setting the mode a curve
    // already has changes nothing.
    const Edit edits[] = {
        {"AddKey", [&](AnimationCurve& c) { c.AddKey(extra); }, kNew},
        {"AddKey refused at a taken time", [](AnimationCurve& c) { EXPECT_EQ(-1, c.AddKey(Keyframe(1.0f, 9.0f))); },
         kNew},
        {"MoveKey", [](AnimationCurve& c) { c.MoveKey(1, Keyframe(1.5f, 4.0f)); }, kNew},
        {"RemoveKeys", [](AnimationCurve& c) { c.RemoveKeys(0, 1); }, kNew},
        {"ScaleTime", [](AnimationCurve& c) { c.ScaleTime(2.0f); }, kNew},
        {"ScaleTime reversing the keys", [](AnimationCurve& c) { c.ScaleTime(-1.0f); }, kNone},
        {"ScaleTime to one time", [](AnimationCurve& c) { c.ScaleTime(0.0f); }, kNone},
        {"Assign", [](AnimationCurve& c) { c.Assign(kThreeKeys.data(), kThreeKeys.data() + 2); }, kNew},
        {"AssignStored", [](AnimationCurve& c) { c.AssignStored(kThreeKeys.data(), kThreeKeys.data() + 3); }, kNew},
        {"AssignUnordered", [](AnimationCurve& c) { c.AssignUnordered(kThreeKeys.data(), kThreeKeys.data() + 3); },
         kNew},
        {"InvalidateCache", [](AnimationCurve& c) { c.InvalidateCache(); }, kNew},
        {"RemoveNonFiniteKeys", [](AnimationCurve& c) { c.RemoveNonFiniteKeys(); }, kNone},
        {"SetLinearSlopes", [](AnimationCurve& c) { c.SetLinearSlopes(); }, kNone},
        {"SetPreInfinity to ping-pong", [](AnimationCurve& c) { c.SetPreInfinity(kWrapPingPong); }, kNone},
        {"SetPostInfinity to ping-pong", [](AnimationCurve& c) { c.SetPostInfinity(kWrapPingPong); }, kNone},
        {"SetPreInfinity to its mode", [](AnimationCurve& c) { c.SetPreInfinity(kWrapClamp); }, kSame},
        {"a repeating end, invalidated",
         [](AnimationCurve& c)
         {
             // Unlike the other setters' effect, this one outlasts the invalidation: a curve with
             // a repeating end stays without a version.
             c.SetPostInfinity(kWrapRepeat);
             c.InvalidateCache();
         },
         kNone},
        {"Evaluate", [](AnimationCurve& c) { static_cast<void>(c.Evaluate(0.7f) + c.Evaluate(9.0f)); }, kSame},
        {"EvaluateClamp", [](AnimationCurve& c) { static_cast<void>(c.EvaluateClamp(0.7f)); }, kSame},
        {"SetRotationOrder", [](AnimationCurve& c) { c.SetRotationOrder(2); }, kSame},
    };
    // Gathers the versions met across all the edits, so a number handed out twice makes the
    // insertion fail.
    std::set<uint64_t> seen;
    for (const Edit& edit : edits)
    {
        SCOPED_TRACE(edit.name);
        // Each edit gets a fresh curve, so the outcome of one cannot depend on another.
        AnimationCurve curve = VersionedCurve(kThreeKeys);
        const uint64_t before = curve.GetVersion();
        // A curve that began without a version would satisfy the "none" and "same" outcomes
        // without showing anything.
        ASSERT_NE(0u, before);
        // With the starting version already in the set, an edit that wrongly kept it also fails
        // the uniqueness check below.
        seen.insert(before);
        edit.apply(curve);
        switch (edit.outcome)
        {
        case kNew:
            EXPECT_NE(0u, curve.GetVersion());
            EXPECT_TRUE(seen.insert(curve.GetVersion()).second) << "a version handed out before";
            break;
        case kNone:
            EXPECT_EQ(0u, curve.GetVersion());
            break;
        case kSame:
            EXPECT_EQ(before, curve.GetVersion());
            break;
        }
    }
    // A curve without a version gets one back with the next invalidation, unless an end repeats.
    AnimationCurve curve = VersionedCurve(kThreeKeys);
    // Changing the slopes drops the version, and the invalidation after it brings a new one.
    curve.SetLinearSlopes();
    curve.InvalidateCache();
    EXPECT_NE(0u, curve.GetVersion());
    EXPECT_EQ(0u, AnimationCurve().GetVersion()) << "a new curve, before its first edit";
}

TEST(CurveVersion, ACopySharesTheVersionAndACurveMovedFromHasNone)
{
    AnimationCurve curve = VersionedCurve(kThreeKeys);
    const uint64_t version = curve.GetVersion();
    AnimationCurve copy(curve);
    EXPECT_EQ(version, copy.GetVersion());
    AnimationCurve assigned;
    assigned = curve;
    EXPECT_EQ(version, assigned.GetVersion());

    AnimationCurve moved(std::move(copy));
    EXPECT_EQ(version, moved.GetVersion());
    // Reading the curve after the move is deliberate: the move resets its version to 0, so answers
    // kept under the old number are not taken for a curve that lost its keys.
    EXPECT_EQ(0u, copy.GetVersion()) << "its keys went with the move";
    assigned = std::move(moved);
    EXPECT_EQ(version, assigned.GetVersion());
    EXPECT_EQ(0u, moved.GetVersion());

    // Only the edited curve is renewed. The assigned one still has the old keys, so answers kept
    // under the old version remain right for it.
    curve.AddKey(Keyframe(3.0f, 0.0f));
    EXPECT_NE(version, curve.GetVersion()) << "an edit of the original leaves its copies behind";
    EXPECT_EQ(version, assigned.GetVersion());
}

TEST(CurveVersion, ACurveMadeWhereAFreedOneLivedHasAVersionOfItsOwn)
{
    // Fixed storage puts both curves at the same address for certain, which two heap allocations
    // would not promise. A reader that told curves apart by address alone would confuse them.
    alignas(AnimationCurve) unsigned char storage[sizeof(AnimationCurve)];
    auto* first = new (storage) AnimationCurve(VersionedCurve(kThreeKeys));
    const uint64_t old = first->GetVersion();
    // This holds only while the version is the curve's first member, since ReadAt copies the
    // leading eight bytes.
    EXPECT_EQ(old, CurveVersion::ReadAt(storage)) << "read at the curve's address";
    // A curve built by placement new has to be destroyed by hand before its storage is used again.
    first->~AnimationCurve();

    auto* second = new (storage) AnimationCurve();
    second->Assign(kThreeKeys.data(), kThreeKeys.data() + kThreeKeys.size());
    EXPECT_NE(old, second->GetVersion());
    EXPECT_EQ(second->GetVersion(), CurveVersion::ReadAt(storage));
    second->~AnimationCurve();

    // The vector curve must keep its version first as well, because ReadAt is not told which curve
    // type it is given.
    AnimationCurveVector3f vectors;
    const KeyframeVector3f key(1.0f, Vector3f(1.0f, 2.0f, 3.0f), Vector3f::zero, Vector3f::zero);
    vectors.Assign(&key, &key + 1);
    EXPECT_NE(0u, vectors.GetVersion());
    EXPECT_EQ(vectors.GetVersion(), CurveVersion::ReadAt(&vectors));
}

// With keys sharing a time or out of order, the segment found for a time depends on the index the last
// evaluation left, so these curves must not have a version.
TEST(CurveVersion, KeysSharingATimeOrOutOfOrderGiveNoVersionSinceTheirValueDependsOnTheLastRead)
{
    struct Case
    {
        const char* name;
        std::vector<Keyframe> keys;
        float time;        // read fresh, then again after
        float readBetween; // this
    };
    // Each pair of times is chosen so that the read in between changes what the next read of the
    // first time answers.
    const Case cases[] = {
        {"two first keys at one time",
         {Keyframe(0.0f, 1.0f, 0.0f, 0.0f), Keyframe(0.0f, 5.0f, 0.0f, 0.0f), Keyframe(1.0f, 2.0f, 0.0f, 0.0f)},
         0.0f,
         0.5f},
        {"keys out of time order",
         {Keyframe(0.0f, 1.0f, 0.0f, 0.0f), Keyframe(2.0f, 5.0f, 0.0f, 0.0f), Keyframe(1.0f, 2.0f, 0.0f, 0.0f),
          Keyframe(3.0f, 0.0f, 0.0f, 0.0f)},
         1.5f,
         2.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationCurve curve;
        curve.AssignStored(c.keys.data(), c.keys.data() + c.keys.size());
        // Copied before the curve is first evaluated, so it carries no trace of the read in
        // between.
        AnimationCurve fresh = curve;
        static_cast<void>(curve.Evaluate(c.readBetween));
        // Proves that the dependence is real for these keys; otherwise the missing version checked
        // next would have no reason.
        ASSERT_NE(fresh.Evaluate(c.time), curve.Evaluate(c.time)) << "the fixture no longer shows the dependence";
        EXPECT_EQ(0u, curve.GetVersion());
    }
    AnimationCurve scripted;
    // Two keys share time 0, so putting the keys in order cannot make the times distinct, and the
    // curve gets no version.
    const Keyframe shared[] = {Keyframe(1.0f, 2.0f), Keyframe(0.0f, 1.0f), Keyframe(0.0f, 5.0f)};
    scripted.AssignUnordered(shared, shared + 3);
    EXPECT_EQ(0u, scripted.GetVersion()) << "equal times kept by the unordered assignment";
}

// What a reader keeping answers relies on: while a curve has a version, the value at a time is the one
// a fresh copy gives, whatever was evaluated before on it.
TEST(CurveVersion, WhileACurveKeepsItsVersionItsValueAtATimeIsTheSameWhateverCameBefore)
{
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> anyTime(-6.0f, 8.0f);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    // Zero keys is included: an empty curve gets a version too and must answer consistently.
    std::uniform_int_distribution<int> keyCount(0, 6);
    // The repeating mode is left out because such a curve has no version, and the assertion below
    // needs one.
    const int32_t modes[] = {kWrapClamp, kWrapPingPong, 3};
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE(round);
        std::vector<Keyframe> keys;
        float time = anyTime(rng) * 0.25f;
        for (int i = keyCount(rng); i > 0; --i)
        {
            // Some segments stepped, some shorter than the shortest computed length.
            const float out = rng() % 5 == 0 ? std::numeric_limits<float>::infinity() : value(rng);
            // The infinite outgoing slope is what makes a segment stepped.
            keys.emplace_back(time, value(rng), value(rng), out);
            // Time moves on by 5e-5 or by 0.1 to 2.0, never by 0, since keys sharing a time would
            // cost the curve its version.
            time += rng() % 6 == 0 ? 5e-5f : 0.1f + static_cast<float>(rng() % 20) * 0.1f;
        }
        AnimationCurve fresh;
        // The wrap modes are set before the keys because changing a mode drops the version; Assign
        // then gives the finished curve a new one.
        fresh.SetPreInfinity(modes[rng() % 3]);
        fresh.SetPostInfinity(modes[rng() % 3]);
        fresh.Assign(keys.data(), keys.data() + keys.size());
        ASSERT_NE(0u, fresh.GetVersion());
        // This copy shares the version and takes all 200 reads, so whatever evaluation leaves
        // behind builds up in it.
        AnimationCurve used = fresh;
        for (int read = 0; read < 200; ++read)
        {
            // Times that repeat, at whole steps and between.
            const float t = rng() % 2 == 0 ? static_cast<float>(rng() % 40) * 0.2f - 2.0f : anyTime(rng);
            // A new copy for each read, so that it answers without history. The curve it is copied
            // from is never evaluated itself.
            AnimationCurve once = fresh;
            // Compared as bits, so that a NaN can match itself and 0 differs from -0.
            ASSERT_EQ(std::bit_cast<uint32_t>(once.Evaluate(t)), std::bit_cast<uint32_t>(used.Evaluate(t))) << t;
        }
        // Evaluating is not an edit, so both still have the version they started with.
        EXPECT_EQ(fresh.GetVersion(), used.GetVersion());
    }
}
} // namespace curveversiontests
