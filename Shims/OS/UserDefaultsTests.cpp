/*
 * Checks the user-defaults store from the outside: values go in through the setters, Synchronize
 * puts them in a file, and a reload makes the next read come from that file. The store is static
 * and shared by the whole process, so the fixture points it at a file in a temporary folder and
 * restores the default path afterwards. Reports are caught by a plain function, which reaches the
 * running test's list through a file-level pointer.
 */
#include "Shims/OS/UserDefaults.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Shims/OS/Report.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Set only between SetUp and TearDown; the callback below dereferences it without a check.
std::vector<std::string>* s_UserDefaultsReports = nullptr;

void CaptureUserDefaultsReport(const char* message)
{
    s_UserDefaultsReports->push_back(message);
}

class UserDefaultsFile : public testing::Test
{
protected:
    // A failed ASSERT here makes the framework skip the test body, so no test runs against the
    // default file. The list pointer is set before the callback is installed, because a report may
    // arrive as soon as the callback is in place.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-os-defaults"));
        m_Path = m_Folder.GetPath() + "/prefs";
        osshim::UserDefaults::SetFilePath(m_Path);
        s_UserDefaultsReports = &m_Reports;
        osshim::SetReportFunction(&CaptureUserDefaultsReport);
    }
    // The callback goes first, so that no report can arrive while the list pointer is null.
    // Choosing the default path also drops the test's values from memory, which keeps them from
    // the next test.
    void TearDown() override
    {
        osshim::SetReportFunction(nullptr);
        s_UserDefaultsReports = nullptr;
        osshim::UserDefaults::SetFilePath("");
    }

    // Drops the values held in memory, so the next access reads the file.
    void Reload() { osshim::UserDefaults::SetFilePath(m_Path); }

    TemporaryFolder m_Folder;
    std::string m_Path;
    std::vector<std::string> m_Reports;
};

// Takes any code, valid or not. The typed setters cover only "q", "c", "f" and "d", so other codes
// have to go through SetValue with a number built here.
osshim::DefaultsValue Integer(char code, int64_t value)
{
    osshim::DefaultsValue number;
    number.kind = osshim::DefaultsValue::Kind::kNumber;
    number.typeCode = code;
    number.integer = value;
    return number;
}

TEST_F(UserDefaultsFile, EveryNumberKeepsItsTypeCodeAndValueThroughTheFile)
{
    ASSERT_TRUE(osshim::UserDefaults::SetInteger("q", std::numeric_limits<int64_t>::min()));
    ASSERT_TRUE(osshim::UserDefaults::SetBool("c", true));
    ASSERT_TRUE(osshim::UserDefaults::SetFloat("f", 0.1f));
    ASSERT_TRUE(osshim::UserDefaults::SetDouble("d", -1.0e300));
    ASSERT_TRUE(osshim::UserDefaults::SetDouble("nan", std::nan("")));
    ASSERT_TRUE(osshim::UserDefaults::SetValue("Q", Integer('Q', -1))); // all bits of an unsigned 64-bit value
    ASSERT_TRUE(osshim::UserDefaults::SetValue("s", Integer('s', -7)));
    // The explicit length 3 keeps the zero byte and the "b"; built from the literal alone, the
    // string would end after "a".
    ASSERT_TRUE(osshim::UserDefaults::SetString("text", std::string("a\0b", 3)));
    ASSERT_TRUE(osshim::UserDefaults::Synchronize());
    Reload();

    const struct
    {
        const char* key;
        char typeCode;
        int64_t integer;
    } integers[] = {
        {"q", 'q', std::numeric_limits<int64_t>::min()},
        {"c", 'c', 1},
        {"Q", 'Q', -1},
        {"s", 's', -7},
    };
    for (const auto& c : integers)
    {
        SCOPED_TRACE(c.key);
        const auto value = osshim::UserDefaults::ValueForKey(c.key);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(value->IsIntegerNumber());
        EXPECT_FALSE(value->IsFloatingNumber());
        EXPECT_EQ(value->typeCode, c.typeCode);
        EXPECT_EQ(value->integer, c.integer);
    }
    const auto f = osshim::UserDefaults::ValueForKey("f");
    ASSERT_TRUE(f && f->IsFloatingNumber());
    EXPECT_EQ(f->typeCode, 'f');
    // Widening a float to double and narrowing it back changes nothing, so exact equality holds
    // although 0.1 has no exact binary form.
    EXPECT_EQ(static_cast<float>(f->real), 0.1f);
    const auto d = osshim::UserDefaults::ValueForKey("d");
    ASSERT_TRUE(d && d->IsFloatingNumber());
    EXPECT_EQ(d->typeCode, 'd');
    EXPECT_EQ(d->real, -1.0e300);
    const auto nan = osshim::UserDefaults::ValueForKey("nan");
    ASSERT_TRUE(nan.has_value());
    // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct value.
    EXPECT_TRUE(std::isnan(nan->real));
    const auto text = osshim::UserDefaults::ValueForKey("text");
    ASSERT_TRUE(text && text->IsString());
    EXPECT_EQ(text->text, std::string("a\0b", 3));
    EXPECT_TRUE(m_Reports.empty());
}

TEST_F(UserDefaultsFile, ReplacingAValueChangesItsKindAndRemovingIsHarmlessTwice)
{
    ASSERT_TRUE(osshim::UserDefaults::SetInteger("key", 5));
    ASSERT_TRUE(osshim::UserDefaults::SetString("key", "five"));
    EXPECT_TRUE(osshim::UserDefaults::ValueForKey("key")->IsString());
    osshim::UserDefaults::RemoveObjectForKey("key");
    osshim::UserDefaults::RemoveObjectForKey("key");
    EXPECT_FALSE(osshim::UserDefaults::ValueForKey("key").has_value());
    ASSERT_TRUE(osshim::UserDefaults::Synchronize());
    // Reading from the file again shows that the removal holds there too, not only in memory.
    Reload();
    EXPECT_FALSE(osshim::UserDefaults::ValueForKey("key").has_value());
}

TEST_F(UserDefaultsFile, UnknownTypeCodeIsRefused)
{
    EXPECT_FALSE(osshim::UserDefaults::SetValue("key", Integer('x', 1)));
    // Code 0 is a case of its own beside 'x': a strchr search in kIntegerTypeCodes would match it
    // on the string's terminator.
    EXPECT_FALSE(osshim::UserDefaults::SetValue("key", Integer(0, 1)));
    EXPECT_FALSE(osshim::UserDefaults::ValueForKey("key").has_value());
}

// Changes one byte of a file the store wrote itself and then renews the hash at its end, so that
// the type code is the only thing wrong with the file.
TEST_F(UserDefaultsFile, NumberEntryWithAnUnknownTypeCodeMakesTheFileDamaged)
{
    ASSERT_TRUE(osshim::UserDefaults::SetInteger("k", 1));
    ASSERT_TRUE(osshim::UserDefaults::Synchronize());
    std::ifstream in(m_Path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // magic 8, count 4, kind 1, key length 4, key 1, value length 4: the type code follows.
    ASSERT_EQ(bytes[22], 'q');
    // The offset is the sum of the field sizes, 8 + 4 + 1 + 4 + 1 + 4 = 22, and holds only for a
    // one-byte key in the first entry.
    bytes[22] = 'x';
    // The last 8 bytes are the stored hash; it covers everything before it and not itself.
    bytes.resize(bytes.size() - 8);
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
    {
        // The cast stops sign extension: where char is signed, a byte of 0x80 or more would
        // otherwise flip the upper bits of the hash too.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    // Lowest byte first: i = 0 appends bits 0 to 7, i = 7 appends bits 56 to 63.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>(hash >> (8 * i)));
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the reload.
    std::ofstream(m_Path, std::ios::binary | std::ios::trunc) << bytes;

    Reload();
    EXPECT_FALSE(osshim::UserDefaults::ValueForKey("k").has_value());
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_EQ(m_Reports[0], "Failed to read the player preferences from '" + m_Path +
                                "': malformed entry. Starting with empty preferences.");
}

TEST_F(UserDefaultsFile, WriteThatWouldOutgrowTheFileLimitIsRefusedAndReported)
{
    ASSERT_TRUE(osshim::UserDefaults::SetString("big", "small"));
    // The value alone is as large as the whole file may be, so the key and the file's own fields
    // take it over the limit.
    const std::string huge(osshim::UserDefaults::kMaxFileSize, 'x');
    EXPECT_FALSE(osshim::UserDefaults::SetString("big", huge));
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_EQ(m_Reports[0], "Failed to store the player preference 'big': the preferences file would grow past its "
                            "size limit.");
    EXPECT_EQ(osshim::UserDefaults::ValueForKey("big")->text, "small");

    // Half the limit twice does not fit either: the limit is on the whole file.
    const std::string half(osshim::UserDefaults::kMaxFileSize / 2, 'y');
    EXPECT_TRUE(osshim::UserDefaults::SetString("first half", half));
    // Two halves of 32 MiB already make up the full 64 MiB, which leaves no room for the keys, the
    // "big" entry and the file's own fields.
    EXPECT_FALSE(osshim::UserDefaults::SetString("second half", half));
    // Removing an entry makes room again.
    osshim::UserDefaults::RemoveObjectForKey("first half");
    EXPECT_TRUE(osshim::UserDefaults::SetString("second half", half));
}
// Keys are distinct across threads and values encode both numbers (thread 3, step 199 stores 3199
// under "3/199"), so a lost or mixed-up write shows in the final check.
TEST_F(UserDefaultsFile, WritersOnSeveralThreadsAndConcurrentSynchronizeLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kKeysPerThread = 200;
    {
        std::vector<std::jthread> writers;
        for (int t = 0; t < kThreads; ++t)
        {
            writers.emplace_back(
                [t]
                {
                    for (int i = 0; i < kKeysPerThread; ++i)
                    {
                        const std::string key = std::to_string(t) + "/" + std::to_string(i);
                        // Failing ends this writer early; its remaining keys are then missing
                        // after the reload, where the main thread reports them.
                        if (!osshim::UserDefaults::SetInteger(key, t * 1000 + i))
                            return;
                        const auto value = osshim::UserDefaults::ValueForKey(key);
                        if (!value || value->integer != t * 1000 + i)
                            return;
                    }
                });
        }
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(osshim::UserDefaults::Synchronize());
    } // the writers are joined here
    // The calls made while the writers ran may have written only part of the keys; this one comes
    // after the join and so covers all of them.
    ASSERT_TRUE(osshim::UserDefaults::Synchronize());
    Reload();
    for (int t = 0; t < kThreads; ++t)
    {
        for (int i = 0; i < kKeysPerThread; ++i)
        {
            const auto value = osshim::UserDefaults::ValueForKey(std::to_string(t) + "/" + std::to_string(i));
            ASSERT_TRUE(value.has_value()) << t << "/" << i;
            EXPECT_EQ(value->integer, t * 1000 + i);
        }
    }
    EXPECT_TRUE(m_Reports.empty());
}
} // namespace
