#pragma once

#include "platform/win/Time.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace PluginManager {

struct DateTimeLayout;

// The date and time of the contract: calendar fields, a zone in whole hours and a validity state. The
// 36 bytes in memory are also its stored form in a cell. Every setter checks its range and throws
// PluginManager::Exception (code 0) for a bad part.
class DateTime {
public:
    static constexpr int32_t StateValid = 0;
    static constexpr int32_t StateNotSet = 1;

    // 1/1/1 00:00:00.000, zone 0, not set.
    DateTime();
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
        int32_t millisecond = 0, int32_t timezone = 0);
    // The UTC calendar breakdown of a time since the epoch; a negative time gives the default value.
    explicit DateTime(std::time_t time);
    explicit DateTime(const std::tm& time);
    // The fields of a system time (the day of the week is ignored), zone 0.
    explicit DateTime(const Platform::SystemTime& time);
    // A file time through its system time; one without a calendar date gives the default value.
    explicit DateTime(const Platform::FileTime& time);

    // The machine's local time, zone 0.
    static DateTime Now();
    // The default value, with which a missing date is told apart.
    static DateTime Empty();

    void SetYear(int32_t year);
    void SetMonth(int32_t month);
    void SetDay(int32_t day);
    void SetHour(int32_t hour);
    void SetMinute(int32_t minute);
    void SetSecond(int32_t second);
    void SetMillisecond(int32_t millisecond);
    void SetTimezone(int32_t timezone);
    void SetDate(int32_t year, int32_t month, int32_t day);
    void SetTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond, int32_t timezone);
    void SetDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond,
        int32_t timezone);

    int32_t GetYear() const { return year_; }
    int32_t GetMonth() const { return month_; }
    int32_t GetDay() const { return day_; }
    int32_t GetHour() const { return hour_; }
    int32_t GetMinute() const { return minute_; }
    int32_t GetSecond() const { return second_; }
    int32_t GetMillisecond() const { return millisecond_; }
    int32_t GetTimezone() const { return timezone_; }
    int32_t GetState() const { return state_; }

    static bool Validate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
        int32_t millisecond, int32_t timezone);
    // Valid when the stored fields pass Validate, else not set.
    void UpdateState();

    bool operator==(const DateTime& other) const;
    bool operator!=(const DateTime& other) const;
    bool operator<(const DateTime& other) const;
    bool operator>(const DateTime& other) const;
    bool operator<=(const DateTime& other) const;
    bool operator>=(const DateTime& other) const;

    // Index 0..7, Sunday at both ends; throws std::runtime_error outside.
    static const std::u16string& GetDayShortName(int32_t day);
    static const std::u16string& GetDayName(int32_t day);
    // Month 1..12; throws std::runtime_error outside.
    static const std::u16string& GetMonthShortName(int32_t month);
    static const std::u16string& GetMonthName(int32_t month);

    // month/day/year hh:mm:ss, as in 5/3/2014 07:05:09.
    std::u16string ToString() const;
    // Parses with a Boost.DateTime format ("%Y-%m-%d %H:%M:%S", a zone with "%ZP"); the result is the UTC
    // time to the second, or the default value when the text does not parse. Never throws.
    static DateTime FromString(const std::u16string& text, const std::u16string& format);
    // The narrow form takes each byte as one Latin-1 character.
    static DateTime FromString(const std::string& text, const std::string& format);

private:
    friend struct DateTimeLayout;

    uint64_t OrderingKey() const;

    int32_t year_;
    int32_t month_;
    int32_t day_;
    int32_t hour_;
    int32_t minute_;
    int32_t second_;
    int32_t millisecond_;
    int32_t timezone_;
    int32_t state_;
};

} // namespace PluginManager
