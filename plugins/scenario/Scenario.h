#pragma once

// A scenario: what a stand-in plug-in does with a simulated device, read from a JSON file (SCENARIO.md).

#include "pluginmanager/pluginside/DateTime.h"
#include "pluginmanager/pluginside/PropertiesGrid.h"
#include "pluginmanager/pluginside/Value.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Scenario {

using Properties = std::vector<PluginManager::PropertiesGrid::Row>;

// How a step makes the plug-in fail.
struct Failure {
    enum class Kind { BrokenConnection, ContractException, Abort, IoError, RuntimeError, Foreign };

    Kind kind = Kind::ContractException;
    // A contract exception's status record.
    int32_t code = 0;
    std::u16string error;
    std::u16string action;
    std::u16string advice;
    // The text of an I/O error or a runtime error.
    std::string text;
};

struct Step;
using Steps = std::vector<Step>;

// The type (icon) a written node is given in place of the one the host chose; none keeps the host's.
using NodeType = std::optional<int32_t>;

struct FolderStep {
    std::u16string name;
    Properties properties;
    Steps steps;
    NodeType nodeType;
};

struct GridColumn {
    std::u16string name;
    int32_t type = PluginManager::ValueText; // a PluginManager::ValueType
};

// The most rows a grid generates, and the most binaries one step writes: a grid's rows are held in memory until
// they are written.
inline constexpr int64_t MaxGeneratedCount = 10'000'000;

// How one column's cell is made in generated row number n (1, 2, ...): the same value in every row, a text whose
// "{n}" becomes the row's number, or a number or date and time that starts at its first value and advances by
// its step from row to row (a date and time by whole seconds).
struct SameCell {
    PluginManager::Value value;
};
struct NumberedText {
    int32_t type = PluginManager::ValueText; // one of the three text types
    std::u16string text;
};
struct SteppedInteger {
    int32_t type = PluginManager::ValueInt; // ValueInt or ValueInt64
    int64_t first = 0;
    int64_t step = 1;
};
struct SteppedDouble {
    double first = 0;
    double step = 1;
};
struct SteppedDateTime {
    PluginManager::DateTime first;
    int64_t stepSeconds = 1;
};
using CellPattern = std::variant<SameCell, NumberedText, SteppedInteger, SteppedDouble, SteppedDateTime>;

// Rows made from a pattern, one cell pattern per column; the parser has checked that every row's values are in
// range.
struct GeneratedRows {
    int64_t count = 0;
    std::vector<CellPattern> cells;
};

struct GridStep {
    std::u16string name;
    Properties properties;
    std::vector<GridColumn> columns;
    std::vector<std::vector<PluginManager::Value>> rows;
    NodeType nodeType;
    // Written after the rows given one by one.
    GeneratedRows generated;
};

// A binary's content: bytes computed from a seed, a tiny real picture or video, the bytes of a file, or a
// picture drawn from a seed.
struct Content {
    enum class Kind { Pattern, Media, File, Picture };

    Kind kind = Kind::Pattern;
    uint64_t size = 0;
    uint32_t seed = 0;
    std::string media; // "png", "gif" or "mp4"
    QString path; // the file of File content, read when the step is played
    // The picture's size in pixels; it is drawn and encoded when the step is played.
    int32_t width = 0;
    int32_t height = 0;
};

struct BinaryStep {
    std::u16string name;
    Properties properties;
    Content content;
    NodeType nodeType;
    // Several binaries from one step: number n (1, 2, ...) has "{n}" in its name replaced by n, and the seed of
    // computed content (a pattern or a picture) advanced by n - 1. None writes the one binary as given.
    std::optional<int64_t> count;
};

struct ProgressStep {
    int32_t value = 0;
    std::u16string text;
    std::u16string topic;
    std::u16string details;
};

struct TotalProgressStep {
    int32_t value = 0;
};

struct EnableCancelStep {
    bool enabled = true;
};

// A question whose answer must match; an empty expectation takes any answer. After the last wrong
// try the step fails with onWrong.
struct PinStep {
    int32_t tries = 3;
    std::optional<std::u16string> expectedPin;
    Failure onWrong;
};

struct PukStep {
    int32_t tries = 3;
    std::optional<std::u16string> expectedPuk;
    std::optional<std::u16string> expectedPin;
    Failure onWrong;
};

struct PasswordStep {
    std::u16string info;
    uint32_t length = 32;
    std::optional<std::u16string> expectedPassword;
    Failure onWrong;
};

struct MessageStep {
    std::u16string caption;
    std::u16string text;
    bool wait = false;
};

struct FreeSpaceStep {
    int64_t bytes = 0;
};

struct DelayStep {
    int32_t milliseconds = 0;
};

struct AbortPointStep { };

struct FailStep {
    Failure failure;
};

struct Step {
    std::variant<FolderStep, GridStep, BinaryStep, ProgressStep, TotalProgressStep, EnableCancelStep, PinStep, PukStep,
        PasswordStep, MessageStep, FreeSpaceStep, DelayStep, AbortPointStep, FailStep>
        action;
};

struct Feature {
    std::u16string name;
    int32_t contentType = 0;
    Steps steps;
};

// One pre-acquisition option; a ticked answer adds its feature, when it has one, to the acquisition. A required
// option must be ticked before the acquisition goes on.
struct Option {
    std::u16string key;
    bool optional = true;
    std::shared_ptr<Feature> feature;
};

struct PreAcquisition {
    std::u16string title;
    std::u16string shortDescription;
    std::vector<Option> options;
};

struct Scenario {
    int32_t pluginId = 0;
    std::u16string deviceName;
    // The device's properties, read by the plug-in's properties feature.
    Properties properties;
    std::optional<PreAcquisition> preAcquisition;
    Steps connect;
    Steps disconnect;
    std::vector<Feature> features;
};

} // namespace Scenario
