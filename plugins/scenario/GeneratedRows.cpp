/*
 * Computes the cells of generated rows from their patterns, with each value derived from the row's
 * number alone, so any range of rows can be made without those before it. RowsOf asks CellAt for
 * each column's cell, and CellAt picks the maker for the pattern's type. A value outside its range
 * comes back as none, which a caller can test for one row; RowsOf turns it into an exception.
 */
#include "plugins/scenario/GeneratedRows.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Scenario {

namespace {

    constexpr int64_t SecondsPerDay = 24 * 60 * 60;
    constexpr int32_t LastYear = 9999;

    // Joins several lambdas into one object whose call operator std::visit picks by the pattern's
    // type. A pattern type without a lambda of its own fails to compile.
    template <typename... Makers> struct Overloaded : Makers... {
        using Makers::operator()...;
    };
    template <typename... Makers> Overloaded(Makers...) -> Overloaded<Makers...>;

    // first + (number - 1) * step, none when it overflows.
    std::optional<int64_t> Stepped(int64_t first, int64_t step, int64_t number)
    {
        // The checked built-ins return true on overflow, so a huge step ends as none and not as a
        // wrapped number.
        int64_t offset = 0;
        int64_t value = 0;
        if (__builtin_mul_overflow(step, number - 1, &offset) || __builtin_add_overflow(first, offset, &value))
            return std::nullopt;
        return value;
    }

    std::optional<PluginManager::Value> IntegerAt(const SteppedInteger& cell, int64_t number)
    {
        const std::optional<int64_t> value = Stepped(cell.first, cell.step, number);
        if (!value)
            return std::nullopt;
        if (cell.type == PluginManager::ValueInt64)
            return PluginManager::Value(*value);
        // The sum is made in 64 bits and tested before narrowing: first 2147483647 with step 1 is
        // fine in row 1 and none in row 2.
        if (*value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return PluginManager::Value(static_cast<int32_t>(*value));
    }

    std::optional<PluginManager::Value> DoubleAt(const SteppedDouble& cell, int64_t number)
    {
        // Multiplying from the first value, rather than adding row by row, keeps rounding errors
        // from piling up.
        const double value = cell.first + static_cast<double>(number - 1) * cell.step;
        if (!std::isfinite(value))
            return std::nullopt;
        return PluginManager::Value(value);
    }

    // The calendar fields advance as seconds counted on the proleptic Gregorian calendar; milliseconds and zone
    // stay those of the first value.
    std::optional<PluginManager::Value> DateTimeAt(const SteppedDateTime& cell, int64_t number)
    {
        const PluginManager::DateTime& first = cell.first;
        const int64_t firstSeconds = QDate(first.GetYear(), first.GetMonth(), first.GetDay()).toJulianDay() * SecondsPerDay
            + first.GetHour() * 3600 + first.GetMinute() * 60 + first.GetSecond();
        const std::optional<int64_t> seconds = Stepped(firstSeconds, cell.stepSeconds, number);
        if (!seconds)
            return std::nullopt;
        // Division rounds towards zero, so negative seconds need rounding down by hand to keep the
        // time of day from 0 to 86399. For -1 second the day is -((1 + 86399) / 86400) = -1 and
        // the time is -1 + 86400 = 86399.
        const int64_t day = *seconds >= 0 ? *seconds / SecondsPerDay : -((-*seconds + SecondsPerDay - 1) / SecondsPerDay);
        const int64_t time = *seconds - day * SecondsPerDay;
        const QDate date = QDate::fromJulianDay(day);
        if (!date.isValid() || date.year() < 1 || date.year() > LastYear)
            return std::nullopt;
        return PluginManager::Value(PluginManager::DateTime(date.year(), date.month(), date.day(),
            static_cast<int32_t>(time / 3600), static_cast<int32_t>(time / 60 % 60), static_cast<int32_t>(time % 60),
            first.GetMillisecond(), first.GetTimezone()));
    }

} // namespace

std::u16string Numbered(const std::u16string& text, int64_t number)
{
    static const std::u16string Counter = u"{n}";
    const std::string digits = std::to_string(number);
    const std::u16string decimal(digits.begin(), digits.end());
    std::u16string result;
    size_t start = 0;
    // The search goes on behind the replaced mark, so inserted digits are not scanned again.
    // "a{n}b{n}" with 12 becomes "a12b12"; a text without the mark comes back unchanged.
    for (size_t found = text.find(Counter); found != std::u16string::npos; found = text.find(Counter, start)) {
        result.append(text, start, found - start).append(decimal);
        start = found + Counter.size();
    }
    return result.append(text, start, std::u16string::npos);
}

PluginManager::Value TextValue(int32_t type, const std::u16string& text)
{
    PluginManager::Value value(text);
    if (type == PluginManager::ValueText2)
        value.SetText2(text);
    else if (type == PluginManager::ValueText3)
        value.SetText3(text);
    return value;
}

std::optional<PluginManager::Value> CellAt(const CellPattern& cell, int64_t number)
{
    return std::visit(Overloaded {
                          [](const SameCell& same) { return std::optional<PluginManager::Value>(same.value); },
                          [number](const NumberedText& text) {
                              return std::optional<PluginManager::Value>(TextValue(text.type, Numbered(text.text, number)));
                          },
                          [number](const SteppedInteger& integer) { return IntegerAt(integer, number); },
                          [number](const SteppedDouble& real) { return DoubleAt(real, number); },
                          [number](const SteppedDateTime& moment) { return DateTimeAt(moment, number); },
                      },
        cell);
}

std::vector<Row> RowsOf(const GeneratedRows& rows, int64_t first, int64_t count)
{
    // Cuts the request at the last row: with 25 rows, first 21 and count 10, last is 25 and five
    // rows are made.
    const int64_t last = std::min(rows.count, first + count - 1);
    std::vector<Row> made;
    // A first row past the end makes the difference negative, which as size_t would ask for an
    // enormous reserve.
    made.reserve(static_cast<size_t>(std::max<int64_t>(0, last - first + 1)));
    for (int64_t number = first; number <= last; ++number) {
        Row row;
        row.reserve(rows.cells.size());
        for (const CellPattern& cell : rows.cells) {
            std::optional<PluginManager::Value> value = CellAt(cell, number);
            if (!value)
                throw std::logic_error("a generated value out of range in row " + std::to_string(number));
            row.push_back(std::move(*value));
        }
        made.push_back(std::move(row));
    }
    return made;
}

} // namespace Scenario
