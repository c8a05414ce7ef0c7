/*
 * Checks how RectTransform lays out, notifies, animates, reparents and serializes, with
 * hand-worked cases and random trees compared against a direct computation. The fixture prepares
 * the message handler and class registrations before a case, and afterwards destroys the objects
 * made through its helpers. Messages raised by listening rects land in one static log, so a case
 * empties it just before the step it measures. Small components report borrowed registered types,
 * which lets the handler and the component lookup treat them like engine components. Expected
 * numbers follow from the anchor, size delta and pivot arithmetic.
 */
#include "Runtime/Graphics/RectTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Tools/Serialize/RectTransformWriter.h"

namespace
{
// Steps through neighbouring floats by adding to the bit pattern. At 100.0f one step is 2^-17, so
// 11 steps add about 0.000084. It does not handle crossing zero: a negative value moves away from
// zero when ulps is positive.
float StepUlps(float value, int ulps)
{
    // The bits go through memcpy because reading a float through an int32_t pointer would break
    // the aliasing rules.
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    bits += ulps;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Hears what a rect transform's game object is told, as "name:message".
class RectMessageListener : public Vanto::Component
{
public:
    explicit RectMessageListener(MemLabelIdentifier label) : Component(label) {}
    // Must name the same type that Register uses, since callbacks are looked up by type. Changing
    // one without the other leaves the log empty.
    const TypeRecord* GetType() const override { return &TypeOf::Projector; }
    // A function-local static shared by all listeners. It outlives each test, which is why SetUp
    // clears it.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }
    // Has to run after the handler's Initialize and before ResolveCallbacks.
    static void Register(MessageHandler& handler)
    {
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnRectTransformDimensionsChange, &OnDimensions, nullptr);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnRectTransformRemoved, &OnRemoved, nullptr);
    }

private:
    static void OnDimensions(Object* receiver, int, const MessageData&)
    {
        // The log entry carries the object's name, such as "Rect:dimensions", so a case can tell
        // which rect was told.
        Log().push_back(std::string(static_cast<Component*>(receiver)->GetName()) + ":dimensions");
    }
    static void OnRemoved(Object* receiver, int, const MessageData&)
    {
        Log().push_back(std::string(static_cast<Component*>(receiver)->GetName()) + ":removed");
    }
};

// Stands for the sprite renderer: the query below reads the sprite it is given.
class SpriteRendererStandIn : public Vanto::Component
{
public:
    explicit SpriteRendererStandIn(MemLabelIdentifier label) : Component(label) {}
    // Reporting the sprite renderer's type is what lets ResetFromContext find this component on
    // the game object.
    const TypeRecord* GetType() const override { return &TypeOf::SpriteRenderer; }
    bool hasSprite = false;
    SpriteLayoutInfo sprite;
};

bool QueryStandInSprite(Vanto::Component& renderer, SpriteLayoutInfo& info)
{
    const auto& standIn = static_cast<SpriteRendererStandIn&>(renderer);
    info = standIn.sprite;
    return standIn.hasSprite;
}

// Owns the life cycle of a case: the global tables are set up first, objects are made through the
// helpers, and TearDown undoes both in reverse.
class RectTransformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Created once and then kept for the later cases; TearDown leaves it in place.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        // Order matters here: the handler is initialized with the type registry, both classes
        // register their callbacks, and ResolveCallbacks comes last so that it sees them all.
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        RectTransform::InitializeClass();
        RectMessageListener::Register(handler);
        handler.ResolveCallbacks();
        RectMessageListener::Log().clear();
    }
    void TearDown() override
    {
        // Runs backwards so that later objects, usually children, go before earlier ones.
        // Destroying a hierarchy may already have removed an entry, so the registry is asked by
        // instance ID and the stored pointer is compared, not dereferenced, until it is known to
        // be alive. Counting with i-- > 0 also copes with an empty list.
        for (size_t i = m_Created.size(); i-- > 0;)
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        // The query slot is global; left filled, it would change what the next case sees for an
        // unresolved sprite.
        SetSpriteLayoutQuery(nullptr);
        // Class and handler are cleaned up after the objects are gone, because destroying objects
        // can still send messages.
        RectTransform::CleanupClass();
        GetMessageHandler().Cleanup();
    }

    GameObject& MakeObject(const char* name, const char* transformClass)
    {
        GameObject& gameObject = CreateGameObject(name, {transformClass});
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // The listener is attached before the parent is set, so messages caused by parenting are
    // logged too; cases that count messages call TakeLog first. The parent must already exist.
    RectTransform& MakeRect(const char* name, Transform* parent = nullptr, bool listening = false)
    {
        GameObject& gameObject = MakeObject(name, "RectTransform");
        if (listening)
            Attach<RectMessageListener>(gameObject);
        // The downcast relies on the "RectTransform" class name passed just above.
        auto& rect = static_cast<RectTransform&>(*gameObject.QueryTransform());
        if (parent != nullptr)
        {
            EXPECT_TRUE(rect.SetParent(parent, kLocalPositionStays));
        }
        return rect;
    }
    // Builds a component by hand: allocate, assign an instance ID, attach. Reset and AwakeFromLoad
    // are not called here, so the component holds just its constructor's values.
    template <class T> static T& Attach(GameObject& gameObject)
    {
        T* component = VANTO_NEW(T, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(component);
        gameObject.AttachComponent(*component);
        return *component;
    }
    // Swapping hands over the entries and leaves the shared log empty, so calling it and dropping
    // the result serves as a clear.
    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(RectMessageListener::Log());
        return log;
    }

    // Runs parallel to m_CreatedIDs: entry i of both describes the same object, so the two must
    // grow together.
    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
};

// Compares with a tolerance because the layout multiplies and adds floats; deep trees pass a wider
// one as rounding adds up.
void ExpectRect(const Rectf& expected, const Rectf& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.width, actual.width, tolerance);
    EXPECT_NEAR(expected.height, actual.height, tolerance);
}

// The plain parent counts as a zero rectangle, so both anchors fall on 0 and the size is the
// default delta of 100. With the pivot at 0.5 the low edge is 0 - 100 * 0.5 = -50, and the layout
// puts x and y back to 0.
TEST_F(RectTransformTest, NewRectUnderAPlainParentIsAHundredSquareAroundThePivot)
{
    Transform& plain = *MakeObject("Plain", "Transform").QueryTransform();
    RectTransform& rect = MakeRect("Rect", &plain);
    // Not a script move: the layout alone decides x and y.
    rect.SetLocalPositionWithoutNotification(Vector3f(3.0f, 4.0f, 7.0f));
    rect.UpdateRectTransform(false);

    ExpectRect(Rectf(-50.0f, -50.0f, 100.0f, 100.0f), rect.CalculateRectInParentSpace());
    ExpectRect(Rectf(-50.0f, -50.0f, 100.0f, 100.0f), rect.GetRect());
    const Vector3f local = rect.GetLocalPosition();
    EXPECT_EQ(0.0f, local.x);
    EXPECT_EQ(0.0f, local.y);
    EXPECT_EQ(7.0f, local.z) << "the layout never writes z";
}

// Anchors 0 to 1 span the parent's 200 by 100, and a zero delta adds nothing. The pivot lands at
// -100 + 200 * 0.5 = 0, so the local position is zero while the rectangle starts at -100.
TEST_F(RectTransformTest, StretchedChildFillsItsParent)
{
    RectTransform& parent = MakeRect("Parent");
    parent.SetSizeDelta(Vector2f(200.0f, 100.0f));
    RectTransform& child = MakeRect("Child", &parent);
    child.SetAnchorMin(Vector2f(0.0f, 0.0f));
    child.SetAnchorMax(Vector2f(1.0f, 1.0f));
    child.SetSizeDelta(Vector2f(0.0f, 0.0f));

    ExpectRect(Rectf(-100.0f, -50.0f, 200.0f, 100.0f), child.CalculateRectInParentSpace());
    EXPECT_EQ(0.0f, child.GetLocalPosition().x);
    EXPECT_EQ(0.0f, child.GetLocalPosition().y);
    ExpectRect(Rectf(-100.0f, -50.0f, 200.0f, 100.0f), child.GetRect());
}

TEST_F(RectTransformTest, SettersIgnoreChangesWithinTenUlps)
{
    RectTransform& rect = MakeRect("Rect", nullptr, true);
    // Settles the first layout and then drops its messages, so that the loop counts nothing but
    // its own.
    rect.UpdateRectTransform(false);
    TakeLog();

    struct Case
    {
        int ulps;
        bool changes;
    };
    // The cases share one rect and build on each other. Steps of 5 and 10 store nothing, 11 is the
    // first that counts, and -11 then leads back from that value to 100. Reordering them changes
    // the starting values.
    for (const Case& c : {Case{5, false}, Case{10, false}, Case{11, true}, Case{-11, true}})
    {
        const Vector2f before = rect.GetSizeDelta();
        const Vector2f next(StepUlps(before.x, c.ulps), before.y);
        rect.SetSizeDelta(next);
        EXPECT_EQ(c.changes, rect.GetSizeDelta() == next) << c.ulps;
        EXPECT_EQ(c.changes ? std::vector<std::string>{"Rect:dimensions"} : std::vector<std::string>{}, TakeLog())
            << c.ulps;
    }

    const Vector2f zero(0.0f, 0.0f);
    rect.SetAnchorMin(zero);
    TakeLog();
    rect.SetAnchorMin(Vector2f(-0.0f, -0.0f));
    EXPECT_FALSE(std::signbit(rect.GetAnchorMin().x)) << "+0 to -0 stores nothing";
    EXPECT_TRUE(TakeLog().empty());
    // 1e-45f rounds to the smallest denormal, so the two values are a mere two steps apart and
    // still differ, because their signs do.
    EXPECT_FALSE(CompareApproximatelyUlps(Vector2f(1e-45f, 0.0f), Vector2f(-1e-45f, 0.0f)));
}

TEST_F(RectTransformTest, ScriptMovesRaiseTheAnchoredPositionLayoutMovesDoNot)
{
    RectTransform& parent = MakeRect("Parent");
    RectTransform& rect = MakeRect("Rect", &parent);
    rect.SetAnchoredPosition(Vector2f(5.0f, 6.0f));
    ASSERT_EQ(5.0f, rect.GetLocalPosition().x);

    rect.SetLocalPosition(Vector3f(15.0f, 6.0f, 0.0f));
    // The move of +10 in x is added to the anchored position: 5 becomes 15, while y did not move
    // and stays 6.
    EXPECT_EQ(Vector2f(15.0f, 6.0f), rect.GetAnchoredPosition());

    // The parent's new size moves the child by layout (flag 0x80): the anchored position stays.
    rect.SetAnchorMin(Vector2f(1.0f, 1.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    parent.SetSizeDelta(Vector2f(300.0f, 300.0f));
    EXPECT_EQ(Vector2f(15.0f, 6.0f), rect.GetAnchoredPosition());
    // The anchor at 1 sits on the parent's right edge, 300 / 2 = 150 from its centre, and the
    // anchored position adds 15.
    EXPECT_EQ(165.0f, rect.GetLocalPosition().x);
}

// Under First the size is 400 * 0.6 - 10 = 230 by 300 * 0.7 + 4 = 214, with the pivot at world
// (-28, 7, 0). Second's anchored area is just 54 by 49, so the size delta must become 176 by 165
// to keep the rectangle. The scale of 2 halves the offsets, giving a local position of (-29, 13.5,
// -2.5).
TEST_F(RectTransformTest, ReparentingKeepsTheWorldRectangle)
{
    RectTransform& first = MakeRect("First");
    first.SetSizeDelta(Vector2f(400.0f, 300.0f));
    RectTransform& second = MakeRect("Second");
    second.SetLocalPosition(Vector3f(30.0f, -20.0f, 5.0f));
    second.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    second.SetSizeDelta(Vector2f(90.0f, 70.0f));
    RectTransform& moving = MakeRect("Moving", &first);
    moving.SetAnchorMin(Vector2f(0.1f, 0.2f));
    moving.SetAnchorMax(Vector2f(0.7f, 0.9f));
    moving.SetSizeDelta(Vector2f(-10.0f, 4.0f));
    moving.SetAnchoredPosition(Vector2f(12.0f, -8.0f));

    // Both values are copied before SetParent, since the move rewrites the local position and the
    // layout fields.
    const Vector3f world = moving.GetPosition();
    const Rectf before = moving.GetRect();
    ASSERT_TRUE(moving.SetParent(&second, kWorldPositionStays));

    const Vector3f after = moving.GetPosition();
    EXPECT_NEAR(world.x, after.x, 1e-3f);
    EXPECT_NEAR(world.y, after.y, 1e-3f);
    EXPECT_NEAR(world.z, after.z, 1e-3f);
    EXPECT_NEAR(before.width, moving.GetRect().width, 1e-3f);
    EXPECT_NEAR(before.height, moving.GetRect().height, 1e-3f);
}

TEST_F(RectTransformTest, UnchangedRectangleDoesNotVisitChildren)
{
    RectTransform& parent = MakeRect("Parent");
    RectTransform& child = MakeRect("Child", &parent);
    // Settles the child first, so that a leftover dirty layout cannot apply the raw value below.
    child.UpdateRectTransform(false);
    // Stored without layout: a visit would move the child to x = 40.
    child.SetAnchoredPositionRaw(Vector2f(40.0f, 0.0f));

    // Moving the parent leaves its own rectangle as it was, so the child keeps its stale x of 0.
    parent.SetAnchoredPosition(Vector2f(25.0f, 0.0f));
    EXPECT_EQ(25.0f, parent.GetLocalPosition().x);
    EXPECT_EQ(0.0f, child.GetLocalPosition().x);

    // The width going from 100 to 120 changes the parent's rectangle and triggers the visit. The
    // child's size stays the same, as its anchors coincide, yet the pending 40 is now applied.
    parent.SetSizeDelta(Vector2f(120.0f, 100.0f));
    EXPECT_EQ(40.0f, child.GetLocalPosition().x);
}

// Destroying the single component sends the message; a normal deactivation sends none. The log is
// not emptied beforehand, so the creation of the rect must be silent as well.
TEST_F(RectTransformTest, RemovingTheComponentTellsTheHierarchy)
{
    RectTransform& rect = MakeRect("Rect", nullptr, true);
    rect.Deactivate(kWillDestroySingleComponentDeactivate);
    rect.Deactivate(kNormalDeactivate);
    EXPECT_EQ(std::vector<std::string>{"Rect:removed"}, TakeLog());
}

TEST_F(RectTransformTest, AnimationBindingAnimatesOnlyTheLocalZ)
{
    RecordingAnimationModule animation;
    // SetUp registered the class before the recording module existed. Cleaning up and initializing
    // again makes the registration happen while the module is listening.
    RectTransform::CleanupClass();
    RectTransform::InitializeClass();
    ASSERT_EQ(1u, animation.registrations.size());
    EXPECT_EQ(224, animation.registrations[0].classID);
    EXPECT_EQ(28, animation.registrations[0].bindingKind);
    const IAnimationBinding& binding = *animation.registrations[0].binding;

    GenericBinding generic;
    EXPECT_FALSE(binding.MatchAttribute("m_LocalPosition.x", false, generic));
    EXPECT_FALSE(binding.MatchAttribute("m_LocalPosition.z", true, generic));
    ASSERT_TRUE(binding.MatchAttribute("m_LocalPosition.z", false, generic));
    // 17 is the length of the name without the terminating zero.
    EXPECT_EQ(CRC32("m_LocalPosition.z", 17), generic.attribute);
    // A literal pins the hash itself; the line above would still pass if CRC32 changed, because
    // both sides would change together.
    EXPECT_EQ(0x79354c53u, generic.attribute) << "the standard CRC-32 of the name";
    int32_t index = 0;
    // Binding is decided by the attribute alone here: with a null target it still returns a kind,
    // and a hash with one bit flipped returns -1.
    EXPECT_EQ(100002, binding.BindCurve(nullptr, generic, index));
    GenericBinding other = generic;
    other.attribute ^= 1;
    EXPECT_EQ(-1, binding.BindCurve(nullptr, other, index));

    RectTransform& rect = MakeRect("Animated");
    rect.SetAnchoredPosition(Vector2f(8.0f, 9.0f));
    BoundCurve curve;
    curve.targetObject = &rect;
    // Writing z must leave x and y to the layout and must not feed back into the anchored
    // position.
    binding.WriteFloat(curve, 4.5f);
    EXPECT_EQ(4.5f, binding.ReadFloat(curve));
    EXPECT_EQ(Vector3f(8.0f, 9.0f, 4.5f), rect.GetLocalPosition());
    EXPECT_EQ(Vector2f(8.0f, 9.0f), rect.GetAnchoredPosition());
    // A target that is not a rect transform reads as zero instead of being cast blindly.
    curve.targetObject = rect.GetGameObjectPtr();
    EXPECT_EQ(0.0f, binding.ReadFloat(curve));
}

TEST_F(RectTransformTest, AnAnimatorsHeightCurveWritesTheBannersRectOnceAFrame)
{
    RectTransform& hud = MakeRect("Hud");
    RectTransform& banner = MakeRect("Banner", &hud, true);
    banner.SetSizeDelta(Vector2f(300.0f, 0.0f));
    TakeLog();

    // The banner's controller animates the height and the width of the rect below the animator.
    GenericBinding bindings[2];
    // The order fixes the value indices used below: 0 is the height and 1 is the width.
    const char* attributes[] = {"m_SizeDelta.y", "m_SizeDelta.x"};
    kinetra::memory::KinetraAllocator heap(kMemTest);
    kinetra::AnimationClipSet clips;
    clips.m_ValuesConstant = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 2, heap);
    for (int i = 0; i < 2; ++i)
    {
        // The path is the hash of the child's name relative to Hud, the root given to the binding;
        // 6 is the length of "Banner".
        bindings[i].path = CRC32("Banner", 6);
        bindings[i].classID = 224;
        bindings[i].attribute = CRC32(attributes[i], std::strlen(attributes[i]));
        clips.m_ValuesConstant->m_ValueArray[i].m_ID = bindings[i].attribute;
    }
    // The set points at the local bindings and clip set, so those must stay alive while it is
    // used.
    AnimationSetBindings set;
    set.floatBindingCount = 2;
    set.floatBindings = bindings;
    set.clipSet = &clips;

    AnimatorGenericBindings* bound = BindGenericWithHierarchy(set, hud, nullptr, nullptr, true, heap);
    ASSERT_NE(nullptr, bound);
    // The binding targets the stored float directly, so writes do not pass through SetSizeDelta,
    // and the rect has to be woken after the fields are written.
    ASSERT_EQ(kBoundFloatField, bound->floatBindings[0].targetType) << "the rect's stored height field";
    EXPECT_EQ(&banner, bound->floatBindings[0].targetObject);
    kinetra::ValueArray& values = *bound->controllerBindings->values;
    EXPECT_EQ(0.0f, values.m_FloatValues[0]) << "the default is the height at binding";
    EXPECT_EQ(300.0f, values.m_FloatValues[1]);

    struct Frame
    {
        float height;
        float width;
        size_t messages;
    };
    // Both fields of one rect changing wake it once; a frame that stores what is there wakes nothing.
    for (const Frame& frame : {Frame{12.0f, 300.0f, 1}, Frame{48.0f, 320.0f, 1}, Frame{48.0f, 320.0f, 0}})
    {
        values.m_FloatValues[0] = frame.height;
        values.m_FloatValues[1] = frame.width;
        WriteFloatBindings(*bound, values);
        EXPECT_EQ(Vector2f(frame.width, frame.height), banner.GetSizeDelta());
        EXPECT_NEAR(frame.height, banner.GetRect().height, 1e-4f) << "the rect follows its stored size";
        EXPECT_EQ(frame.messages, TakeLog().size());
    }
    // Both blocks came from this heap and go back to it, the bindings before the constant they
    // were built from.
    DestroyAnimatorGenericBindings(bound, heap);
    kinetra::DestroyValueArrayConstant(clips.m_ValuesConstant, heap);
}

TEST_F(RectTransformTest, AddedBesideASpriteRendererTakesTheSpritesSize)
{
    GameObject& bare = MakeObject("Bare", "Transform");
    static_cast<void>(bare);
    // Without a renderer the default size of 100 by 100 stays.
    RectTransform& plain = MakeRect("NoRenderer");
    plain.ResetFromContext();
    EXPECT_EQ(Vector2f(100.0f, 100.0f), plain.GetSizeDelta());

    // The query slot is still empty here, so the sprite counts as not resolving and the size falls
    // back to 1 by 1. This part must come before the query is installed.
    RectTransform& empty = MakeRect("Empty");
    Attach<SpriteRendererStandIn>(empty.GetGameObject());
    empty.ResetFromContext();
    EXPECT_EQ(Vector2f(1.0f, 1.0f), empty.GetSizeDelta());

    SetSpriteLayoutQuery(&QueryStandInSprite);
    RectTransform& sprite = MakeRect("Sprite");
    SpriteRendererStandIn& renderer = Attach<SpriteRendererStandIn>(sprite.GetGameObject());
    renderer.hasSprite = true;
    // 200 pixels at 100 per unit give 2 units and 100 pixels give 1. The pivot is the distance
    // from the lower bound to the origin as a fraction of the size: 0.5 / 2 and 0.25 / 1, both
    // 0.25.
    renderer.sprite = SpriteLayoutInfo{200.0f, 100.0f, 100.0f, Vector2f(-0.5f, -0.25f)};
    sprite.ResetFromContext();
    EXPECT_EQ(Vector2f(2.0f, 1.0f), sprite.GetSizeDelta());
    EXPECT_EQ(Vector2f(0.25f, 0.25f), sprite.GetPivot());
}

// The layout of random trees against the formulas applied top-down in a flat pass.
TEST_F(RectTransformTest, RandomTreesMatchADirectComputation)
{
    // The fixed seed lets a failing tree be reproduced.
    std::mt19937 random(107);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> offset(-50.0f, 50.0f);
    for (int round = 0; round < 4; ++round)
    {
        std::vector<RectTransform*> nodes;
        std::vector<int> parents;
        for (int i = 0; i < 40; ++i)
        {
            // A parent's index is below its child's, so parents are created first and the flat
            // pass below finds their rectangles already computed.
            const int parent = i == 0 ? -1 : static_cast<int>(random() % static_cast<unsigned>(i));
            RectTransform& node = MakeRect(("N" + std::to_string(i)).c_str(), parent < 0 ? nullptr : nodes[parent]);
            const float ax = unit(random);
            const float ay = unit(random);
            // The minimum stays within 0 to 0.5 and the maximum adds up to 0.5 more, so the
            // anchors stay ordered and inside the parent. The size deltas may be negative, and so
            // may the resulting sizes.
            node.SetAnchorMin(Vector2f(ax * 0.5f, ay * 0.5f));
            node.SetAnchorMax(Vector2f(ax * 0.5f + unit(random) * 0.5f, ay * 0.5f + unit(random) * 0.5f));
            node.SetPivot(Vector2f(unit(random), unit(random)));
            node.SetSizeDelta(Vector2f(offset(random), offset(random)));
            node.SetAnchoredPosition(Vector2f(offset(random), offset(random)));
            nodes.push_back(&node);
            parents.push_back(parent);
        }
        // Resizing the root after the whole tree is built forces the change to travel down to the
        // descendants, not just through each node's own setters.
        nodes[0]->SetSizeDelta(Vector2f(640.0f + static_cast<float>(round), 480.0f));

        std::vector<Rectf> own(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            // The inputs are read back from the node rather than drawn again, which also keeps the
            // check independent of the order in which constructor arguments drew their random
            // numbers.
            const RectTransform& n = *nodes[i];
            const Rectf p = parents[i] < 0 ? Rectf() : own[static_cast<size_t>(parents[i])];
            const float lowX = p.x + p.width * n.GetAnchorMin().x;
            const float lowY = p.y + p.height * n.GetAnchorMin().y;
            const float width = p.width * (n.GetAnchorMax().x - n.GetAnchorMin().x) + n.GetSizeDelta().x;
            const float height = p.height * (n.GetAnchorMax().y - n.GetAnchorMin().y) + n.GetSizeDelta().y;
            // The pivot is placed within the anchored area, without the size delta; the delta
            // affects the rectangle's extent and not the local position.
            const float pivotX = lowX + (p.width * (n.GetAnchorMax().x - n.GetAnchorMin().x)) * n.GetPivot().x +
                                 n.GetAnchoredPosition().x;
            const float pivotY = lowY + (p.height * (n.GetAnchorMax().y - n.GetAnchorMin().y)) * n.GetPivot().y +
                                 n.GetAnchoredPosition().y;
            // Stored relative to the node's pivot, which is the origin of its children's parent
            // space, so it can serve directly as p for them.
            own[i] = Rectf(-width * n.GetPivot().x, -height * n.GetPivot().y, width, height);
            ExpectRect(own[i], nodes[i]->GetRect(), 1e-2f);
            EXPECT_NEAR(pivotX, nodes[i]->GetLocalPosition().x, 1e-2f) << i;
            EXPECT_NEAR(pivotY, nodes[i]->GetLocalPosition().y, 1e-2f) << i;
        }
    }
}

TEST_F(RectTransformTest, WriterOutputReadsBackAndMarksTheRectDirty)
{
    RectTransformRecord record;
    record.localPosition[2] = 3.0f;
    record.anchorMin[0] = 0.1f;
    record.anchorMin[1] = 0.2f;
    record.anchorMax[0] = 0.3f;
    record.anchorMax[1] = 0.4f;
    record.anchoredPosition[0] = 5.0f;
    record.anchoredPosition[1] = 6.0f;
    record.sizeDelta[0] = 7.0f;
    record.sizeDelta[1] = 8.0f;
    record.pivot[0] = 0.0f;
    record.pivot[1] = 1.0f;
    dynamic_array<uint8_t> written(kMemTest);
    WriteRectTransform(record, false, written);

    // Made without a game object and not recorded by the fixture, so this case has to free it
    // itself.
    RectTransform* target = VANTO_NEW(RectTransform, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(target);
    target->Reset();
    // Clears the dirty flag first; otherwise the check after reading would pass on the
    // constructor's initial value.
    target->UpdateRectTransform(false);
    ASSERT_FALSE(target->IsRectDirty());
    target->DetachHierarchy();
    ReadObjectBytes(*target, written);
    EXPECT_TRUE(target->IsRectDirty());
    EXPECT_EQ(Vector2f(0.1f, 0.2f), target->GetAnchorMin());
    EXPECT_EQ(Vector2f(0.3f, 0.4f), target->GetAnchorMax());
    EXPECT_EQ(Vector2f(5.0f, 6.0f), target->GetAnchoredPosition());
    EXPECT_EQ(Vector2f(7.0f, 8.0f), target->GetSizeDelta());
    EXPECT_EQ(Vector2f(0.0f, 1.0f), target->GetPivot());
    EXPECT_EQ(3.0f, target->GetLocalPosition().z);

    // The engine's own stream form is the same bytes.
    const dynamic_array<uint8_t> rewritten = WriteObjectBytes(*target);
    // The sizes are asserted first so that memcmp cannot run past the shorter buffer.
    ASSERT_EQ(written.size(), rewritten.size());
    EXPECT_EQ(0, std::memcmp(written.data(), rewritten.data(), written.size()));
    DestroyAndFreeObject(target);
}
} // namespace
