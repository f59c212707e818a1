/*
 * Checks the replaceable clock, the conversion of milliseconds to local dates, and the seeded
 * random generator. The clock source, the TZ variable and the generator's seed are shared by the
 * whole process, so the clock fixture and the time zone guard undo their changes, and each random
 * test seeds before it draws. Dates and bounds come from parameter tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

using engine::Clock;
using engine::Random;

namespace {

// Sets TZ for one test and restores the previous value.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        // Remembers whether TZ was set at all, since an unset variable and an empty one are
        // different states to restore.
        _had = old != nullptr;
        // Copied before setenv(), which may invalidate the pointer that getenv() returned.
        if (_had) _old = old;
        setenv("TZ", tz, 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (_had) {
            setenv("TZ", _old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool _had = false;
    std::string _old;
};

class ClockTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early. The injected lambda refers to a local of
    // the test, so it must not stay installed.
    void TearDown() override { Clock::setSource(nullptr); }
};

TEST_F(ClockTest, InjectedSourceIsReadAndEmptyRestoresWallClock)
{
    int64_t fake = 1700000000123;
    // Captured by reference, so adding to fake below moves the clock without installing a new
    // source.
    Clock::setSource([&fake] { return fake; });
    EXPECT_EQ(Clock::nowMillis(), 1700000000123);
    fake += 16;
    EXPECT_EQ(Clock::nowMillis(), 1700000000139);

    Clock::setSource(nullptr);
    // time() drops the fraction of a second, so this can lag by almost 1000 ms; the tolerance of
    // 5000 ms covers that and a slow run.
    const int64_t wall = static_cast<int64_t>(std::time(nullptr)) * 1000;
    EXPECT_NEAR(static_cast<double>(Clock::nowMillis()), static_cast<double>(wall), 5000.0);
}

// Years and months are in calendar form, and weekday counts from Sunday = 0, so Thursday, 1
// January 1970 has 4.
struct DateCase {
    const char* tz;
    int64_t millis;
    int year, month, day, hour, minute, second, weekday;
};

class ClockLocalTime : public ::testing::TestWithParam<DateCase> {};

TEST_P(ClockLocalTime, BreaksMillisIntoLocalDate)
{
    const DateCase& c = GetParam();
    ScopedTimeZone zone(c.tz);
    const std::tm t = Clock::localTime(c.millis);
    // std::tm counts years from 1900 and months from 0.
    EXPECT_EQ(t.tm_year + 1900, c.year);
    EXPECT_EQ(t.tm_mon + 1, c.month);
    EXPECT_EQ(t.tm_mday, c.day);
    EXPECT_EQ(t.tm_hour, c.hour);
    EXPECT_EQ(t.tm_min, c.minute);
    EXPECT_EQ(t.tm_sec, c.second);
    EXPECT_EQ(t.tm_wday, c.weekday);
}

// POSIX TZ strings need no zone database: "ICT-7" is UTC+7.
INSTANTIATE_TEST_SUITE_P(Table, ClockLocalTime,
    ::testing::Values(DateCase{"UTC0", 0, 1970, 1, 1, 0, 0, 0, 4},
                      DateCase{"UTC0", 999, 1970, 1, 1, 0, 0, 0, 4},
                      // Negative millis round down to the previous second, not toward zero.
                      DateCase{"UTC0", -1, 1969, 12, 31, 23, 59, 59, 3},
                      DateCase{"UTC0", 1700000000000, 2023, 11, 14, 22, 13, 20, 2},
                      // Past midnight in UTC+7 while still the day before in UTC.
                      DateCase{"ICT-7", 1700000000000, 2023, 11, 15, 5, 13, 20, 3},
                      DateCase{"ICT-7", 951782400000, 2000, 2, 29, 7, 0, 0, 2}));

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther)
{
    // With 64 draws from about a million values, two different seeds giving equal sequences by
    // chance is practically impossible.
    auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 64; ++i) out.push_back(Random::uniformInt(0, 1000000));
        return out;
    };
    Random::seed(42);
    const std::vector<int> first = draw();
    Random::seed(42);
    EXPECT_EQ(draw(), first);
    Random::seed(43);
    EXPECT_NE(draw(), first);
}

// lo may be greater than hi: {6, 1} must behave like 1..6.
struct Bounds {
    int lo, hi;
};

class RandomIntBounds : public ::testing::TestWithParam<Bounds> {};

TEST_P(RandomIntBounds, StaysInsideAndReachesBothEnds)
{
    const Bounds b = GetParam();
    const int lo = std::min(b.lo, b.hi);
    const int hi = std::max(b.lo, b.hi);
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        // Passes the bounds in their given order, so the swapped case reaches the generator
        // unsorted.
        const int v = Random::uniformInt(b.lo, b.hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        seen.insert(v);
    }
    // Small ranges: every value, both bounds included, must come up in 4000 draws.
    EXPECT_EQ(seen.count(lo), 1u);
    EXPECT_EQ(seen.count(hi), 1u);
    // The widest range, -20..-10, has 11 values, so each comes up about 360 times on average. The
    // fixed seed makes the outcome repeatable.
    EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1));
}

INSTANTIATE_TEST_SUITE_P(Table, RandomIntBounds,
    ::testing::Values(Bounds{0, 0}, Bounds{0, 1}, Bounds{-3, 3}, Bounds{1, 6}, Bounds{6, 1}, Bounds{-20, -10}));

TEST(RandomTest, FullIntRangeAndRealsStayInBounds)
{
    Random::seed(1);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The number of values in this range does not fit in an int, so computing hi - lo + 1 in
        // int would overflow.
        const int v = Random::uniformInt(INT_MIN, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        const float r = Random::uniformReal(-0.5f, 2.5f);
        ASSERT_GE(r, -0.5f);
        // The upper bound is excluded for reals, unlike for integers.
        ASSERT_LT(r, 2.5f);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    // Equal bounds leave an empty half-open range; the result is then the bound itself.
    EXPECT_EQ(Random::uniformReal(3.0f, 3.0f), 3.0f);
}

} // namespace
