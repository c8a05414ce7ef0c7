// The sample's map as described: its views lie on places of the extent's grid, each view's neighbours are
// exactly the views on the places across its sides (so the lists are symmetric and match the outlines),
// some places are sea, and every nation's home provinces are one land reached from its capital.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Game/Model/World/MapGrid.h"

namespace samplemaptests
{
// A view's place and neighbour keys as read from the JSON; the neighbours are a set so that they
// compare equal to a computed set whatever their order in the description.
struct DescribedView
{
    int32_t column = -1;
    int32_t row = -1;
    std::set<std::string> neighbours;
};

class SampleMapTest : public ::testing::Test
{
protected:
    // A description that cannot be opened leaves the text empty, which rapidjson reports as a
    // parse error; the fatal assertion then keeps the test body from running.
    void SetUp() override
    {
        std::ifstream file(VANTO_SAMPLE_WORLD_DESCRIPTION);
        std::stringstream text;
        text << file.rdbuf();
        m_Document.Parse(text.str().c_str());
        ASSERT_FALSE(m_Document.HasParseError());
        Walk(m_Document);
    }

    // Drops everything up to the first space, so "View p12" gives "p12"; without a space, npos + 1
    // wraps to 0 and the whole name is returned.
    static std::string Key(const std::string& viewName) { return viewName.substr(viewName.find(' ') + 1); }

    // Visits the whole JSON tree depth first and picks objects by the members they hold, so the
    // nesting depth of a view, extent or nation does not matter.
    void Walk(const rapidjson::Value& value)
    {
        if (value.IsArray())
            for (const rapidjson::Value& entry : value.GetArray())
                Walk(entry);
        if (!value.IsObject())
            return;
        // HasMember comes first because rapidjson's operator[] asserts on a missing member.
        if (value.HasMember("script") && value["script"].IsString() && value.HasMember("fields"))
        {
            const std::string script = value["script"].GetString();
            const rapidjson::Value& fields = value["fields"];
            if (script == "Game.ProvinceView")
            {
                DescribedView& view = m_Views[fields["key"].GetString()];
                view.column = fields["gridColumn"].GetInt();
                view.row = fields["gridRow"].GetInt();
                for (const rapidjson::Value& neighbour : fields["neighbours"].GetArray())
                    view.neighbours.insert(Key(neighbour["gameObject"].GetString()));
            }
            else if (script == "Game.MapExtent")
            {
                m_Grid.columns = fields["gridColumns"].GetInt();
                m_Grid.rows = fields["gridRows"].GetInt();
            }
        }
        // Nations are keyed by capital, so two sharing one would merge into a single entry and
        // fail the count of 8.
        if (value.HasMember("homeProvinceKeys") && value.HasMember("capitalKey"))
        {
            std::vector<std::string>& home = m_Nations[value["capitalKey"].GetString()];
            for (const rapidjson::Value& entry : value["homeProvinceKeys"].GetArray())
                home.push_back(entry["key"].GetString());
        }
        for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member)
            Walk(member->value);
    }

    rapidjson::Document m_Document;
    std::map<std::string, DescribedView> m_Views;
    Game::MapGrid m_Grid;
    std::map<std::string, std::vector<std::string>> m_Nations; // capital -> home provinces
};

TEST_F(SampleMapTest, EachViewsNeighboursAreTheViewsAcrossItsSidesAndSomePlacesAreSea)
{
    ASSERT_EQ(40u, m_Views.size());
    ASSERT_GT(m_Grid.columns, 0);
    // Filled completely before the second loop, which would otherwise take a view not yet entered
    // for sea.
    std::map<std::pair<int32_t, int32_t>, std::string> atPlace;
    for (const auto& [key, view] : m_Views)
    {
        ASSERT_TRUE(m_Grid.Contains({view.column, view.row})) << key;
        EXPECT_TRUE(atPlace.emplace(std::pair{view.column, view.row}, key).second) << key << " shares its place";
    }
    // With 40 views the grid needs at least 50 places.
    EXPECT_GE(static_cast<size_t>(m_Grid.columns * m_Grid.rows) - m_Views.size(), 10u) << "a map with seas";
    size_t coasts = 0;
    for (const auto& [key, view] : m_Views)
    {
        std::set<std::string> across;
        size_t sea = 0;
        for (const Game::MapPlace& place : m_Grid.Neighbours({view.column, view.row}))
        {
            const auto found = atPlace.find({place.column, place.row});
            if (found != atPlace.end())
                across.insert(found->second);
            else
                ++sea;
        }
        // Equality catches both a listed view that is not adjacent and an adjacent one that is not
        // listed.
        EXPECT_EQ(across, view.neighbours) << key;
        for (const std::string& other : view.neighbours)
            EXPECT_EQ(1u, m_Views.at(other).neighbours.count(key)) << key << " <-> " << other;
        // A view counts once, however many of its sides have no view.
        coasts += sea > 0 ? 1 : 0;
    }
    EXPECT_GE(coasts, 10u) << "provinces on a coast";
}

TEST_F(SampleMapTest, EveryNationsHomeProvincesAreOneLandReachedFromItsCapital)
{
    ASSERT_EQ(8u, m_Nations.size());
    for (const auto& [capital, home] : m_Nations)
    {
        const std::set<std::string> own(home.begin(), home.end());
        // The search counts the capital as reached, so it must be a home province: with homes a
        // and b and an outside capital c touching only a, the sizes would match at 2 though b is
        // cut off.
        ASSERT_EQ(1u, own.count(capital)) << capital;
        std::vector<std::string> reached{capital};
        // The vector is both queue and visited list; it grows during the loop, hence the index
        // instead of iterators.
        for (size_t next = 0; next < reached.size(); ++next)
            for (const std::string& other : m_Views.at(reached[next]).neighbours)
                if (own.count(other) > 0 && std::find(reached.begin(), reached.end(), other) == reached.end())
                    reached.push_back(other);
        EXPECT_EQ(own.size(), reached.size()) << "the nation of " << capital;
    }
}
} // namespace samplemaptests
