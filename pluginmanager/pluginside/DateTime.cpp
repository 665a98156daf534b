/*
 * Holds a calendar time as separate parts with a whole-hour zone and a state telling whether the
 * value is set; it checks, orders, names, prints and parses such values. The constructors start
 * from 1/1/1 00:00:00, not set, and those that take parts go through SetDateTime, which hands over
 * to SetDate and SetTime. The single-part setters check first, store next and then let UpdateState
 * judge the whole value. Setters report bad input by throwing, while FromString reports it by
 * returning a value that is not set, so its callers have to look at the state.
 */
#include "pluginmanager/pluginside/DateTime.h"

#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/TextConversion.h"
#include "pluginmanager/contract/Exception.h"

#include <boost/date_time/local_time/local_time.hpp>

#include <array>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace PluginManager {

namespace {

    constexpr int32_t MinYear = 1;
    constexpr int32_t MaxYear = 9999;
    constexpr int32_t MinTimezone = -12;
    constexpr int32_t MaxTimezone = 13;

    bool InRange(int32_t value, int32_t low, int32_t high)
    {
        return value >= low && value <= high;
    }

    bool IsLeapYear(int32_t year)
    {
        // 2024 and 2000 are leap years, 1900 is not: a century counts only when 400 divides it.
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    }

    // The year only decides the length of February and is not range-checked here; Validate does
    // that itself.
    bool IsValidDay(int32_t year, int32_t month, int32_t day)
    {
        static constexpr std::array<int32_t, 12> daysInMonth = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        // The month has to be checked first because it indexes the table below.
        if (!InRange(month, 1, 12)) {
            return false;
        }
        const int32_t length = (month == 2 && IsLeapYear(year)) ? 29 : daysInMonth[month - 1];
        return InRange(day, 1, length);
    }

    [[noreturn]] void ThrowRangeError(const std::string& message)
    {
        // Traced before the throw, so the message reaches the log even when a caller swallows the
        // exception.
        Tracer::PrintError("ERROR!!! %s", message.c_str());
        throw Exception(StatusCode::Failed, Platform::Utf8ToUtf16(message), u"Plugin.Action.Parsing", u"Plugin.Advice.SendLogs");
    }

    void CheckPart(bool valid, const char* prefix, int32_t value)
    {
        if (!valid) {
            ThrowRangeError(prefix + std::to_string(value));
        }
    }

    // Checks all parts together and names all eight in the message, so a log shows the whole
    // refused value. SetDate and SetTime fill the half they do not set with valid placeholders,
    // which then appear in the message too.
    void CheckDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
        int32_t millisecond, int32_t timezone)
    {
        if (DateTime::Validate(year, month, day, hour, minute, second, millisecond, timezone)) {
            return;
        }
        ThrowRangeError("Wrong DateTime: Year " + std::to_string(year) + ", Month " + std::to_string(month) + ", Day "
            + std::to_string(day) + ", Hour " + std::to_string(hour) + ", Minute " + std::to_string(minute) + ", Second "
            + std::to_string(second) + ", Millisecond " + std::to_string(millisecond) + ", Timezone " + std::to_string(timezone));
    }

    // Sunday stands at both ends of the table, so days counted 0 to 6 from Sunday and days counted
    // 1 to 7 from Monday both work. Anything else throws std::runtime_error, not the contract's
    // Exception.
    const std::u16string& NameAt(const std::array<std::u16string, 8>& names, int32_t day)
    {
        if (!InRange(day, 0, 7)) {
            throw std::runtime_error("Day value is out of bounds");
        }
        return names[day];
    }

    // Months count from 1, hence the shift by one: month 12 reads names[11].
    const std::u16string& NameAt(const std::array<std::u16string, 12>& names, int32_t month)
    {
        if (!InRange(month, 1, 12)) {
            throw std::runtime_error("Month value is out of bounds");
        }
        return names[month - 1];
    }

    // Reads a POSIX time zone the way boost's parser takes it apart: name, offset, summer name, offset, and two
    // change rules (M<month>.<week>.<day>, J<day> or <day>, each with an optional /<time>).
    class PosixZoneScanner {
    public:
        // Keeps a reference, so the string must outlive the scanner.
        explicit PosixZoneScanner(const std::string& zone)
            : zone_(zone)
        {
        }

        // Walks the text once from left to right. "+03:00" has no name, passes Time and ends
        // there; "EST-5EDT,M4.1.0,M10.5.0" goes on through the summer name, skips its optional
        // offset at the comma and then needs exactly two rules. The steps move at_ even when they
        // fail, so a scanner serves for one call only.
        bool IsValid()
        {
            Letters();
            if (!AtEnd() && !IsLetter() && !Time())
                return false;
            if (AtEnd())
                return true;
            if (!Letters() || (!AtEnd() && !Is(',') && !Time()))
                return false;
            return AtEnd() || (Rule() && Rule() && AtEnd());
        }

    private:
        bool AtEnd() const { return at_ >= zone_.size(); }
        bool Is(char wanted) const { return !AtEnd() && zone_[at_] == wanted; }
        // The cast matters for bytes above 0x7F, which may be negative as char and are then
        // undefined input for isalpha.
        bool IsLetter() const { return !AtEnd() && std::isalpha(static_cast<unsigned char>(zone_[at_])); }
        // Moves on only when the character matches, so a failed Take can be followed by a try for
        // another one.
        bool Take(char wanted) { return Is(wanted) && (++at_, true); }

        bool Letters()
        {
            const size_t start = at_;
            while (IsLetter())
                ++at_;
            return at_ > start;
        }
        bool Number()
        {
            const size_t start = at_;
            while (!AtEnd() && std::isdigit(static_cast<unsigned char>(zone_[at_])))
                ++at_;
            return at_ > start;
        }
        // Takes an optional single sign, then one to three numbers parted by colons: "5", "-05:00"
        // and "+01:00:00" all pass, while "5:" fails because a colon needs a number after it.
        bool Time()
        {
            if (!Take('+'))
                Take('-');
            if (!Number())
                return false;
            for (int part = 0; part < 2 && Take(':'); ++part) {
                if (!Number())
                    return false;
            }
            return true;
        }
        bool Rule()
        {
            if (!Take(','))
                return false;
            bool day = false;
            if (Take('M')) {
                day = Number() && Take('.') && Number() && Take('.') && Number();
            } else {
                // The J is optional, so its result is ignored; a plain day number is read the same
                // way.
                Take('J');
                day = Number();
            }
            // The time is optional, but once a slash was taken a time must follow.
            return day && (!Take('/') || Time());
        }

        const std::string& zone_;
        size_t at_ = 0;
    };

} // namespace

DateTime::DateTime()
    : year_(1)
    , month_(1)
    , day_(1)
    , hour_(0)
    , minute_(0)
    , second_(0)
    , millisecond_(0)
    , timezone_(0)
    , state_(StateNotSet)
{
}

// Delegating to the default constructor first matters: the setters call UpdateState, which reads
// all the parts, including those not yet assigned.
DateTime::DateTime(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond, int32_t timezone)
    : DateTime()
{
    SetDateTime(year, month, day, hour, minute, second, millisecond, timezone);
}

DateTime::DateTime(std::time_t time)
    : DateTime()
{
    std::tm parts {};
    // A negative time, or one gmtime_r cannot convert, leaves the value not set, while 0 is a real
    // date, 1/1/1970. A time past the year 9999 converts but is then refused with an exception.
    if (time >= 0 && gmtime_r(&time, &parts) != nullptr) {
        *this = DateTime(parts);
    }
}

DateTime::DateTime(const std::tm& time)
    : DateTime()
{
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024. A tm_sec of 60,
    // which tm permits for a leap second, is out of range here and throws.
    SetDateTime(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, 0, 0);
}

DateTime::DateTime(const Platform::SystemTime& time)
    : DateTime()
{
    SetDateTime(time.year, time.month, time.day, time.hour, time.minute, time.second, time.milliseconds, 0);
}

DateTime::DateTime(const Platform::FileTime& time)
    : DateTime()
{
    // A file time without a calendar date leaves the value not set.
    Platform::SystemTime systemTime {};
    if (Platform::FileTimeToSystemTime(time, systemTime)) {
        *this = DateTime(systemTime);
    }
}

DateTime DateTime::Now()
{
    // The result carries zone 0, as the SystemTime constructor stores no offset.
    return DateTime(Platform::GetLocalTime());
}

DateTime DateTime::Empty()
{
    return DateTime();
}

void DateTime::SetYear(int32_t year)
{
    CheckPart(InRange(year, MinYear, MaxYear), "Wrong Year ", year);
    year_ = year;
    UpdateState();
}

// The stored day is not checked against the new month. Setting month 2 on 31 January is accepted,
// but UpdateState then marks the value not set until a fitting day or month follows.
void DateTime::SetMonth(int32_t month)
{
    CheckPart(InRange(month, 1, 12), "Wrong Month ", month);
    month_ = month;
    UpdateState();
}

void DateTime::SetDay(int32_t day)
{
    // Checked against the stored year and month, so these have to be set first: 29 passes for
    // February only once a leap year is in place.
    CheckPart(IsValidDay(year_, month_, day), "Wrong Day ", day);
    day_ = day;
    UpdateState();
}

void DateTime::SetHour(int32_t hour)
{
    CheckPart(InRange(hour, 0, 23), "Wrong Hour ", hour);
    hour_ = hour;
    UpdateState();
}

void DateTime::SetMinute(int32_t minute)
{
    CheckPart(InRange(minute, 0, 59), "Wrong Minute ", minute);
    minute_ = minute;
    UpdateState();
}

void DateTime::SetSecond(int32_t second)
{
    CheckPart(InRange(second, 0, 59), "Wrong Second ", second);
    second_ = second;
    UpdateState();
}

void DateTime::SetMillisecond(int32_t millisecond)
{
    CheckPart(InRange(millisecond, 0, 999), "Wrong Millisecond ", millisecond);
    millisecond_ = millisecond;
    UpdateState();
}

// Whole hours only, from -12 to 13; half-hour zones cannot be expressed.
void DateTime::SetTimezone(int32_t timezone)
{
    CheckPart(InRange(timezone, MinTimezone, MaxTimezone), "Wrong Timezone ", timezone);
    timezone_ = timezone;
    UpdateState();
}

void DateTime::SetDate(int32_t year, int32_t month, int32_t day)
{
    CheckDateTime(year, month, day, 0, 0, 0, 0, 0);
    // The day goes last because SetDay checks it against the stored month. Going from 10 February
    // to 31 March, a day set first would be refused as 31 February.
    SetYear(year);
    SetMonth(month);
    SetDay(day);
    state_ = StateValid;
}

void DateTime::SetTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond, int32_t timezone)
{
    // 1/1/1 is a placeholder that always passes, so only the time parts can fail, and they are
    // checked before any of them is stored.
    CheckDateTime(1, 1, 1, hour, minute, second, millisecond, timezone);
    SetHour(hour);
    SetMinute(minute);
    SetSecond(second);
    SetMillisecond(millisecond);
    SetTimezone(timezone);
    // A time set on a value without a date makes it a valid time on 1/1/1.
    for (int32_t* part : { &year_, &month_, &day_ }) {
        if (*part <= 0) {
            *part = 1;
        }
    }
    // Set directly, because the last UpdateState ran in SetTimezone, before the loop above filled
    // in the date.
    state_ = StateValid;
}

// Each half is checked as a whole before it is stored, but the halves go one after the other: when
// the time is refused, the new date is already in place.
void DateTime::SetDateTime(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond, int32_t timezone)
{
    SetDate(year, month, day);
    SetTime(hour, minute, second, millisecond, timezone);
}

bool DateTime::Validate(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond, int32_t timezone)
{
    return InRange(year, MinYear, MaxYear) && IsValidDay(year, month, day) && InRange(hour, 0, 23) && InRange(minute, 0, 59)
        && InRange(second, 0, 59) && InRange(millisecond, 0, 999) && InRange(timezone, MinTimezone, MaxTimezone);
}

// Looks only at the ranges, so on a default value a single accepted setter is enough to make it
// set: SetHour(5) gives 05:00:00 on 1/1/1.
void DateTime::UpdateState()
{
    state_ = Validate(year_, month_, day_, hour_, minute_, second_, millisecond_, timezone_) ? StateValid : StateNotSet;
}

// Compares part by part, the state included: a default value differs from midnight explicitly set
// on 1/1/1, and the same hour in two zones is not equal.
bool DateTime::operator==(const DateTime& other) const
{
    return year_ == other.year_ && month_ == other.month_ && day_ == other.day_ && hour_ == other.hour_
        && minute_ == other.minute_ && second_ == other.second_ && millisecond_ == other.millisecond_
        && timezone_ == other.timezone_ && state_ == other.state_;
}

bool DateTime::operator!=(const DateTime& other) const
{
    return !(*this == other);
}

bool DateTime::operator<(const DateTime& other) const
{
    return OrderingKey() < other.OrderingKey();
}

bool DateTime::operator>(const DateTime& other) const
{
    return OrderingKey() > other.OrderingKey();
}

bool DateTime::operator<=(const DateTime& other) const
{
    return *this < other || *this == other;
}

bool DateTime::operator>=(const DateTime& other) const
{
    return *this > other || *this == other;
}

// Packs the parts into one number, largest unit on top, so that comparing keys compares times. 48
// bits lie below the year, and 12 bits hold the milliseconds up to 999. The state is left out.
uint64_t DateTime::OrderingKey() const
{
    // Each part goes into its place by addition: for parts that fit their places this is the same as a
    // bitwise or, and an hour plus a negative zone borrows from the day instead of spoiling the key.
    const auto place = [](uint64_t key, int bits, int64_t part) { return (key << bits) + static_cast<uint64_t>(part); };
    uint64_t key = static_cast<uint64_t>(static_cast<int64_t>(year_));
    key = place(key, 4, month_);
    key = place(key, 8, day_);
    // Day 5, hour 1, zone -3 gives 5 * 256 - 2 = 1278, which is day 4 with 254 in the hour place:
    // before every hour of day 5, after those of day 4. The largest sum, 23 + 13 = 36, still fits
    // and does not reach the day.
    key = place(key, 8, static_cast<int64_t>(hour_) + timezone_);
    key = place(key, 8, minute_);
    key = place(key, 8, second_);
    return place(key, 12, millisecond_);
}

const std::u16string& DateTime::GetDayShortName(int32_t day)
{
    static const std::array<std::u16string, 8> names = { u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun" };
    return NameAt(names, day);
}

const std::u16string& DateTime::GetDayName(int32_t day)
{
    static const std::array<std::u16string, 8> names
        = { u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday" };
    return NameAt(names, day);
}

const std::u16string& DateTime::GetMonthShortName(int32_t month)
{
    static const std::array<std::u16string, 12> names
        = { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };
    return NameAt(names, month);
}

const std::u16string& DateTime::GetMonthName(int32_t month)
{
    static const std::array<std::u16string, 12> names = { u"January", u"February", u"March", u"April", u"May", u"June", u"July",
        u"August", u"September", u"October", u"November", u"December" };
    return NameAt(names, month);
}

// Month first, without milliseconds, zone or state: "3/5/2024 07:08:09" is 5 March, and a value
// that is not set prints as "1/1/1 00:00:00".
std::u16string DateTime::ToString() const
{
    // Six numbers of at most 11 characters, five separators and the terminator need 72 bytes, so
    // even parts out of range fit.
    char text[96];
    std::snprintf(text, sizeof(text), "%d/%d/%d %02d:%02d:%02d", month_, day_, year_, hour_, minute_, second_);
    return Platform::Utf8ToUtf16(text);
}

// Reads the text by a Boost input format and returns the time converted to UTC, with zone 0 and no
// milliseconds. Failures are caught inside, and the caller gets a value that is not set.
DateTime DateTime::FromString(const std::u16string& text, const std::u16string& format)
{
    TRACE_METHOD("PluginManager::DateTime::FromString");
    try {
        const std::string narrowText = Platform::Utf16ToUtf8(text);
        const std::string narrowFormat = Platform::Utf16ToUtf8(format);
        Tracer::PrintLevel1("Parsing dataTime: %s", narrowText.c_str());
        Tracer::PrintLevel1("Parsing grammar: %s", narrowFormat.c_str());

        using namespace boost::local_time;
        std::istringstream stream(narrowText);
        auto* facet = new local_time_input_facet(narrowFormat);
        // The locale takes ownership of the facet, so it is not deleted here; the stream's copy of
        // the locale keeps it alive for the direct call below.
        stream.imbue(std::locale(std::locale::classic(), facet));
        boost::posix_time::ptime local(boost::date_time::not_a_date_time);
        std::string zone;
        std::optional<local_date_time> parsed;
        try {
            // As boost's reading of a local time, which reads nothing from a text of blanks only.
            const std::istream::sentry sentry(stream, false);
            if (!sentry) {
                return DateTime();
            }
            std::istreambuf_iterator<char> begin(stream), end;
            // Called directly instead of through >>, to get the zone as text and check it before a
            // time zone is built from it.
            facet->get_local_time(begin, end, stream, local, zone);
            // Boost 1.74 computes a number of a zone that is not of the POSIX form with an overflowing signed
            // multiplication, so such a zone is refused before boost reads it. No zone is UTC.
            if (!local.is_special() && (zone.empty() || PosixZoneScanner(zone).IsValid())) {
                // With EXCEPTION_ON_ERROR, a local time that is skipped or ambiguous at a summer
                // time change throws, and so ends as not set.
                parsed.emplace(local.date(), local.time_of_day(),
                    time_zone_ptr(new posix_time_zone(zone.empty() ? "+00:00" : zone)), local_date_time::EXCEPTION_ON_ERROR);
            }
        } catch (...) {
            // As boost's own reading of a local time: any text it cannot take gives no time.
        }
        if (!parsed || parsed->is_special()) {
            return DateTime();
        }
        // The offset is taken off here: 10:00 with zone "+03:00" becomes 07:00, and the date moves
        // along when midnight is crossed.
        const boost::posix_time::ptime utc = parsed->utc_time();
        const boost::gregorian::date date = utc.date();
        const boost::posix_time::time_duration time = utc.time_of_day();
        return DateTime(date.year(), date.month(), date.day(), static_cast<int32_t>(time.hours()),
            static_cast<int32_t>(time.minutes()), static_cast<int32_t>(time.seconds()), 0, 0);
    } catch (const std::exception& error) {
        Tracer::PrintError("ERROR parsing date/time");
        Tracer::PrintError("%s", error.what());
    } catch (...) {
        Tracer::PrintError("ERROR parsing date/time");
    }
    return DateTime();
}

// Widens both texts so that one implementation serves both overloads; that one narrows them to
// UTF-8 again for Boost.
DateTime DateTime::FromString(const std::string& text, const std::string& format)
{
    return FromString(Utilities::Common::WidenString(text), Utilities::Common::WidenString(format));
}

} // namespace PluginManager
