// Named tween paths: the registry by lower-cased name where the first path keeps a name, lookups of
// unknown names, copies of the nodes, a new path's two origin points, destroyed paths still found, and
// the editor drawing of a path's curve.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenPath.h"
#include "Game/Tween/TweenTestSupport.h"
#include "Testing/LogCapture.h"

namespace tweenpathtests
{
using Game::TweenPath;
using gametestsupport::RaisedBy;
using tweentestsupport::s_TweenGizmos;
using tweentestsupport::SameVector;
using VantoEngine::Vector3;

// Registry entries outlast a test, so the tests that look up a path they made name it through
// UniquePathName: under a reused name the earlier test's path would answer instead.
class TweenPathTest : public tweentestsupport::TweenEngineTest
{
protected:
    static scriptrt::TypedArray<Vector3>* Nodes(const std::string& name)
    {
        return TweenPath::GetNodes(scriptrt::StringNew(name.c_str()));
    }
    static std::string Upper(std::string text)
    {
        // The cast to unsigned char comes first because toupper is undefined for a negative char
        // other than EOF.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

// Red 0 with green 1 tells cyan from white and from blue; the blue channel is checked where the
// path is drawn.
TEST_F(TweenPathTest, ANewPathHoldsTwoPointsAtTheOriginAndIsCyan)
{
    auto* path = MakeObject("Path")->AddComponent<TweenPath>();
    ASSERT_NE(nullptr, path->nodes);
    ASSERT_EQ(2, path->nodes->Count());
    EXPECT_TRUE(SameVector(Vector3{}, (*path->nodes)[0]));
    EXPECT_TRUE(SameVector(Vector3{}, (*path->nodes)[1]));
    EXPECT_EQ(0.0f, path->pathColor.r);
    EXPECT_EQ(1.0f, path->pathColor.g);
}

TEST_F(TweenPathTest, NamesDifferingInCaseResolveToTheFirstRegisteredUnderEitherForm)
{
    const std::string name = UniquePathName("Harbour");
    MakePath(name, {{1, 0, 0}, {2, 0, 0}});
    // Both names lower-case to one key, so this second path must stay out. It has three points
    // where the first has two, so the length alone shows which path answered, and the point at
    // index 1 confirms it: (2, 0, 0), not (8, 8, 8).
    MakePath(Upper(name), {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
    for (const std::string& form : {name, Upper(name)})
    {
        scriptrt::TypedArray<Vector3>* nodes = Nodes(form);
        ASSERT_NE(nullptr, nodes) << form;
        ASSERT_EQ(2u, nodes->Length()) << form;
        EXPECT_TRUE(SameVector(Vector3{2, 0, 0}, (*nodes)[1])) << form;
    }
}

TEST_F(TweenPathTest, AnUnknownNameLogsOnceAndGivesNothing)
{
    LogCapture log;
    EXPECT_EQ(nullptr, Nodes("Nowhere-path"));
    ASSERT_EQ(1u, log.Count());
    // Only the text up to the first line break is compared, whatever the log adds after it. The
    // message keeps the capital N as given, although the lookup itself uses the lower-cased name.
    EXPECT_EQ(std::string(Game::Keys::kTweenPathNotFoundText) + "\"Nowhere-path\".",
              log.Messages()[0].text.substr(0, log.Messages()[0].text.find('\n')));
}

TEST_F(TweenPathTest, GetNodesGivesACopy)
{
    const std::string name = UniquePathName("Copy");
    TweenPath* path = MakePath(name, {{1, 2, 3}, {4, 5, 6}});
    scriptrt::TypedArray<Vector3>* first = Nodes(name);
    (*first)[0] = Vector3{0, 0, 0};
    // The write to the first array must reach neither the path's own list nor a later lookup,
    // which has to build another array.
    EXPECT_TRUE(SameVector(Vector3{1, 2, 3}, (*path->nodes)[0]));
    EXPECT_NE(first, Nodes(name));
    EXPECT_TRUE(SameVector(Vector3{1, 2, 3}, (*Nodes(name))[0]));
}

TEST_F(TweenPathTest, ADestroyedPathIsStillFoundUnderItsName)
{
    const std::string name = UniquePathName("Gone");
    TweenPath* path = MakePath(name, {{3, 0, 0}, {0, 3, 0}});
    VantoEngine::Object::DestroyImmediate(path->get_gameObject());
    // The full collection runs after the object is destroyed and before the lookup, so the test
    // also covers the registry's hold on the managed path.
    scriptrt::CollectFull();
    scriptrt::TypedArray<Vector3>* nodes = Nodes(name);
    ASSERT_NE(nullptr, nodes);
    ASSERT_EQ(2u, nodes->Length());
    EXPECT_TRUE(SameVector(Vector3{0, 3, 0}, (*nodes)[1]));
}

TEST_F(TweenPathTest, ANullNameUnlikeTheEmptyOneIsTheNullReferenceError)
{
    auto* path = MakeObject("Path")->AddComponent<TweenPath>();
    EXPECT_EQ("", gametestsupport::Utf8(path->pathName)) << "a new path's name is the empty text";
    path->pathName = nullptr;
    // The first 22 characters are exactly the exception's type name, so the message after it is
    // left open.
    EXPECT_EQ("NullReferenceException", RaisedBy([path] { path->Register(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", RaisedBy([] { TweenPath::GetNodes(nullptr); }).substr(0, 22));
}

// The curve through the nodes in the path's colour while enabled; a single point has no curve.
TEST_F(TweenPathTest, ThePathDrawsItsCurveInItsColourOnlyWhileEnabled)
{
    RecordGizmos();
    TweenPath* path = MakePath(UniquePathName("Drawn"), {{0, 0, 0}, {4, 0, 0}});
    path->DrawGizmo();
    // The path passes on just its points and colour, so the 40 lines for two nodes come from
    // DrawSplineGizmo; a change to its subdivision changes this number.
    EXPECT_EQ(40u, s_TweenGizmos.lines.size());
    ASSERT_EQ(1u, s_TweenGizmos.colours.size());
    EXPECT_EQ(0.0f, s_TweenGizmos.colours[0].r);
    EXPECT_EQ(1.0f, s_TweenGizmos.colours[0].b);

    // The record is emptied first, or the 40 lines of the first drawing would fail the checks for
    // the disabled path.
    s_TweenGizmos = tweentestsupport::TweenGizmoRecord{};
    path->set_enabled(false);
    path->DrawGizmo();
    EXPECT_TRUE(s_TweenGizmos.lines.empty());
    EXPECT_TRUE(s_TweenGizmos.colours.empty());

    // Enabled again, so that the single remaining node is the only reason left for drawing
    // nothing. The empty text from RaisedBy means that no exception was raised.
    path->set_enabled(true);
    path->nodes->RemoveAt(1);
    EXPECT_EQ("", RaisedBy([path] { path->DrawGizmo(); }));
    EXPECT_TRUE(s_TweenGizmos.lines.empty());
}
} // namespace tweenpathtests
