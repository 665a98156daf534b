/*
 * Reads a scenario's JSON into the Scenario structure and checks it on the way. LoadFile reads the
 * file and hands its bytes to Parse, which wraps the root in a Node; the parsing functions walk
 * down from there, and steps inside folders recurse through ParseSteps. A Node carries its path,
 * so the first mistake ends the parse with a FormatError that names its place, and LoadFile puts
 * the file's path in front. Members that no function asks for are passed over silently.
 */
#include "plugins/scenario/ScenarioParser.h"

#include "platform/utils/JsonDocument.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/ScenarioFileLimit.h"
#include "plugins/scenario/GeneratedRows.h"
#include "plugins/scenario/Media.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace Scenario {

namespace {

    // The largest integer a JSON number carries exactly.
    constexpr double LargestExactInteger = 9007199254740992.0;
    // The longest side of a drawn picture, in pixels.
    constexpr int64_t MaxPictureSide = 8192;

    // The size counts UTF-16 units, not characters, so surrogate pairs and embedded zeros are
    // carried over whole.
    std::u16string ToU16(const QString& text)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    }

    // A JSON value and where it sits in the document, so that every error names its place.
    class Node {
    public:
        Node(QJsonValue value, std::string path)
            : value_(std::move(value))
            , path_(std::move(path))
        {
        }

        [[noreturn]] void Fail(const std::string& what) const { throw FormatError(path_.empty() ? what : path_ + ": " + what); }

        // An explicit null counts as missing, so it picks the default wherever one exists.
        bool IsMissing() const { return value_.isUndefined() || value_.isNull(); }
        bool IsString() const { return value_.isString(); }
        bool IsObject() const { return value_.isObject(); }

        // Member goes through this check, so asking a text or a number for a member fails at that
        // value's own path.
        QJsonObject Object() const
        {
            if (!value_.isObject())
                Fail("expected an object");
            return value_.toObject();
        }

        Node Member(const char* name) const
        {
            // An absent member gives a Node with an undefined value and a full path, so a later
            // failure can still name it. The path grows with each descent: "features", then
            // "features[2]", then "features[2].name".
            return Node(Object().value(QLatin1String(name)), (path_.empty() ? "" : path_ + ".") + name);
        }

        // The elements of an array; a missing array is empty.
        std::vector<Node> Elements() const
        {
            std::vector<Node> elements;
            if (IsMissing())
                return elements;
            if (!value_.isArray())
                Fail("expected an array");
            const QJsonArray array = value_.toArray();
            for (int i = 0; i < array.size(); ++i)
                elements.emplace_back(array.at(i), path_ + "[" + std::to_string(i) + "]");
            return elements;
        }

        QString Text() const
        {
            if (!value_.isString())
                Fail("expected a text");
            return value_.toString();
        }
        std::u16string Text16() const { return ToU16(Text()); }
        std::u16string Text16Or(const char16_t* fallback) const { return IsMissing() ? fallback : Text16(); }
        std::optional<std::u16string> OptionalText16() const
        {
            // An empty text is still a text here, distinct from none.
            return IsMissing() ? std::nullopt : std::optional<std::u16string>(Text16());
        }

        bool Bool(bool fallback) const
        {
            if (IsMissing())
                return fallback;
            // A number or a text such as "true" is refused, not converted.
            if (!value_.isBool())
                Fail("expected true or false");
            return value_.toBool();
        }

        // A whole number within [low, high]; a text of digits is accepted too, for numbers that a JSON
        // number cannot carry exactly.
        int64_t Integer(int64_t low, int64_t high) const
        {
            int64_t number = 0;
            if (value_.isDouble()) {
                const double value = value_.toDouble();
                // Both tests come before the cast, since converting a double beyond the range of
                // int64_t is undefined. 1.5 fails because its floor is 1.
                if (std::floor(value) != value || std::fabs(value) > LargestExactInteger)
                    Fail("expected a whole number");
                number = static_cast<int64_t>(value);
            } else if (value_.isString()) {
                bool ok = false;
                // A text beyond 64 bits clears ok, just as letters do, so it cannot pass as 0.
                number = value_.toString().toLongLong(&ok);
                if (!ok)
                    Fail("expected a whole number");
            } else {
                // A missing value ends here too, which makes every number read without a fallback
                // a required one.
                Fail("expected a whole number");
            }
            if (number < low || number > high)
                Fail("number out of range");
            return number;
        }
        int64_t IntegerOr(int64_t fallback, int64_t low, int64_t high) const
        {
            // The fallback is returned without a range check, so a caller must pass one that suits
            // the range.
            return IsMissing() ? fallback : Integer(low, high);
        }
        int32_t Int32Or(int32_t fallback) const { return static_cast<int32_t>(IntegerOr(fallback, INT32_MIN, INT32_MAX)); }
        NodeType OptionalNodeType() const
        {
            return IsMissing() ? std::nullopt : NodeType(static_cast<int32_t>(Integer(0, INT32_MAX)));
        }

        double Number() const
        {
            // Unlike Integer, this takes no text of digits.
            if (!value_.isDouble())
                Fail("expected a number");
            return value_.toDouble();
        }

        std::vector<uint8_t> Base64() const
        {
            const QByteArray bytes
                = QByteArray::fromBase64(Text().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
            // With the abort option a decoding error yields an empty array, the same as an empty
            // text does. Looking at the text tells the two apart: an empty text is valid and gives
            // no bytes.
            if (bytes.isEmpty() && !Text().isEmpty())
                Fail("expected base64 text");
            return std::vector<uint8_t>(bytes.begin(), bytes.end());
        }

    private:
        QJsonValue value_;
        std::string path_;
    };

    // Order and repeated names are kept as written; a missing list gives no properties. Both
    // members of an entry are required, though either may be an empty text.
    Properties ParseProperties(const Node& node)
    {
        Properties properties;
        for (const Node& element : node.Elements())
            properties.push_back({ element.Member("name").Text16(), element.Member("value").Text16() });
        return properties;
    }

    // Fills just the fields that its kind uses and leaves the others at their defaults. An
    // exception needs its code but may omit its texts, while an I/O or runtime error must have a
    // message.
    Failure ParseFailure(const Node& node)
    {
        Failure failure;
        const QString kind = node.Member("kind").Text();
        if (kind == "exception") {
            failure.kind = Failure::Kind::ContractException;
            failure.code = static_cast<int32_t>(node.Member("code").Integer(INT32_MIN, INT32_MAX));
            failure.error = node.Member("error").Text16Or(u"");
            failure.action = node.Member("action").Text16Or(u"");
            failure.advice = node.Member("advice").Text16Or(u"");
        } else if (kind == "brokenConnection") {
            failure.kind = Failure::Kind::BrokenConnection;
        } else if (kind == "abort") {
            failure.kind = Failure::Kind::Abort;
        } else if (kind == "io" || kind == "runtimeError") {
            failure.kind = kind == "io" ? Failure::Kind::IoError : Failure::Kind::RuntimeError;
            failure.text = node.Member("message").Text().toStdString();
        } else if (kind == "foreign") {
            failure.kind = Failure::Kind::Foreign;
        } else {
            // Reports at the member "kind" rather than at the failure object, so that the path
            // leads to the wrong word.
            node.Member("kind").Fail("unknown failure kind '" + kind.toStdString() + "'");
        }
        return failure;
    }

    // What a question step fails with after its last wrong answer, unless the scenario says otherwise.
    Failure ParseWrongAnswerFailure(const Node& node)
    {
        // A given failure replaces the default as a whole and is not merged with it: one with just
        // a kind and a code has empty texts, not the ones below.
        if (!node.IsMissing())
            return ParseFailure(node);
        Failure failure;
        failure.kind = Failure::Kind::ContractException;
        failure.code = PluginManager::StatusCode::Error;
        failure.error = u"Plugin.Error.UnexpectedAnswer";
        failure.action = u"Plugin.Action.Connect";
        failure.advice = u"Plugin.Advice.None";
        return failure;
    }

    int32_t ParseValueType(const Node& node)
    {
        static const std::pair<const char*, int32_t> Types[] = {
            { "text", PluginManager::ValueText },
            { "text2", PluginManager::ValueText2 },
            { "text3", PluginManager::ValueText3 },
            { "binary", PluginManager::ValueBinary },
            { "picture", PluginManager::ValuePicture },
            { "int", PluginManager::ValueInt },
            { "int64", PluginManager::ValueInt64 },
            { "double", PluginManager::ValueDouble },
            { "dateTime", PluginManager::ValueDateTime },
        };
        const QString name = node.Text();
        // The comparison is case-sensitive, so "Text" is refused. Fail does not return, which is
        // why nothing follows it below.
        for (const auto& [text, type] : Types)
            if (name == QLatin1String(text))
                return type;
        node.Fail("unknown value type '" + name.toStdString() + "'");
    }

    // "2024-01-31 12:34:56", optionally with milliseconds ".789" and a zone in whole hours "+02".
    PluginManager::DateTime ParseDateTime(const Node& node)
    {
        static const QRegularExpression Form(
            QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:\.(\d{3}))?(?: ?([+-]\d{1,2}))?$)"));
        const QRegularExpressionMatch match = Form.match(node.Text());
        if (!match.hasMatch())
            node.Fail("expected a date and time as 2024-01-31 12:34:56[.789][+02]");
        // An optional group that did not match is captured as an empty text, which converts to 0:
        // without ".789" and "+02" both the milliseconds and the zone are 0.
        auto part = [&match](int index) { return match.captured(index).toInt(); };
        try {
            return PluginManager::DateTime(part(1), part(2), part(3), part(4), part(5), part(6), part(7), part(8));
        } catch (const PluginManager::Exception&) {
            node.Fail("date or time out of range");
        }
    }

    // A picture is either base64 text or an object such as { "media": "png" }, which stands for
    // the built-in bytes of that name.
    std::vector<uint8_t> ParsePicture(const Node& node)
    {
        if (!node.IsObject())
            return node.Base64();
        const Node media = node.Member("media");
        const std::vector<uint8_t>* bytes = Media::Find(media.Text().toStdString());
        if (!bytes)
            media.Fail("unknown media '" + media.Text().toStdString() + "'");
        return *bytes;
    }

    // The type comes from the cell's column, so the same JSON text can be a text, base64 bytes or
    // a whole number depending on where it stands.
    PluginManager::Value ParseCell(const Node& node, int32_t type)
    {
        switch (type) {
        case PluginManager::ValueText:
        case PluginManager::ValueText2:
        case PluginManager::ValueText3:
            return TextValue(type, node.Text16());
        case PluginManager::ValueBinary:
            return PluginManager::Value(node.Base64());
        case PluginManager::ValuePicture: {
            // Set through SetPicture, because a Value built straight from bytes is how the binary
            // case above makes its cell.
            PluginManager::Value value;
            value.SetPicture(ParsePicture(node));
            return value;
        }
        case PluginManager::ValueInt:
            return PluginManager::Value(static_cast<int32_t>(node.Integer(INT32_MIN, INT32_MAX)));
        case PluginManager::ValueInt64:
            // Numbers beyond 9007199254740992 have to be written as a text of digits to get here.
            return PluginManager::Value(node.Integer(INT64_MIN, INT64_MAX));
        case PluginManager::ValueDouble:
            return PluginManager::Value(node.Number());
        default:
            // Of the types that ParseValueType returns, the date and time is the one left for this
            // branch.
            return PluginManager::Value(ParseDateTime(node));
        }
    }

    // Declared ahead because a folder step holds steps: ParseStep and ParseSteps call each other.
    Steps ParseSteps(const Node& node);

    // A text column's cell numbers its text; a number's or a date and time's may be { "from": …, "step": … };
    // any other cell is the same in every row.
    CellPattern ParseCellPattern(const Node& node, int32_t type)
    {
        switch (type) {
        case PluginManager::ValueText:
        case PluginManager::ValueText2:
        case PluginManager::ValueText3:
            // A text without "{n}" needs no case of its own: it comes out the same in every row.
            return NumberedText { type, node.Text16() };
        case PluginManager::ValueInt:
        case PluginManager::ValueInt64:
        case PluginManager::ValueDouble:
        case PluginManager::ValueDateTime:
            break;
        default:
            return SameCell { ParseCell(node, type) };
        }
        // A plain value in a number or date column is a constant; an object is taken as a stepped
        // value.
        if (!node.IsObject())
            return SameCell { ParseCell(node, type) };
        const Node from = node.Member("from");
        const Node step = node.Member("step");
        if (type == PluginManager::ValueDouble)
            return SteppedDouble { from.Number(), step.IsMissing() ? 1.0 : step.Number() };
        // A step may be 0 or negative, and for a date and time it counts seconds. It has the full
        // 64-bit range even for a 32-bit column, since the caller tests the resulting value of the
        // last row.
        const int64_t increment = step.IntegerOr(1, INT64_MIN, INT64_MAX);
        if (type == PluginManager::ValueDateTime)
            return SteppedDateTime { ParseDateTime(from), increment };
        // The first value must fit the column's type, because the caller tests just the last row
        // and relies on this check for row 1.
        const int64_t first
            = type == PluginManager::ValueInt ? from.Integer(INT32_MIN, INT32_MAX) : from.Integer(INT64_MIN, INT64_MAX);
        return SteppedInteger { type, first, increment };
    }

    // "generate": { "count": N, "row": [ one cell pattern per column ] }. A stepped value is linear in the row's
    // number, so that it stays in range when the first and the last row's do.
    GeneratedRows ParseGeneratedRows(const Node& node, const std::vector<GridColumn>& columns)
    {
        GeneratedRows generated;
        // A missing "generate" leaves a count of 0 and no cells, so the grid has just the rows
        // written out one by one.
        if (node.IsMissing())
            return generated;
        generated.count = node.Member("count").Integer(0, MaxGeneratedCount);
        const Node row = node.Member("row");
        const std::vector<Node> cells = row.Elements();
        // Must come before the loop, which uses the cell's index to look up its column.
        if (cells.size() != columns.size())
            row.Fail("expected " + std::to_string(columns.size()) + " cells");
        for (size_t i = 0; i < cells.size(); ++i) {
            generated.cells.push_back(ParseCellPattern(cells[i], columns[i].type));
            // Tries the last row as a sample. An int from 2147483640 with step 1 passes with a
            // count of 8, which ends at 2147483647, and fails with 9. With a count of 0 there is
            // no row to test, and row number 0 would lie one step before the first.
            if (generated.count > 0 && !CellAt(generated.cells.back(), generated.count))
                cells[i].Fail("the value of row " + std::to_string(generated.count) + " is out of range");
        }
        return generated;
    }

    GridStep ParseGrid(const Node& node)
    {
        GridStep grid { node.Member("name").Text16(), ParseProperties(node.Member("properties")), {}, {},
            node.Member("nodeType").OptionalNodeType(), {} };
        // The columns are read before any row, as their types decide how the cells are parsed.
        for (const Node& column : node.Member("columns").Elements())
            grid.columns.push_back({ column.Member("name").Text16(), ParseValueType(column.Member("type")) });
        if (grid.columns.empty())
            node.Member("columns").Fail("a grid needs at least one column");
        for (const Node& row : node.Member("rows").Elements()) {
            const std::vector<Node> cells = row.Elements();
            // A short or long row is refused at its own path, which also keeps the column index
            // below within bounds.
            if (cells.size() != grid.columns.size())
                row.Fail("expected " + std::to_string(grid.columns.size()) + " cells");
            std::vector<PluginManager::Value> values;
            for (size_t i = 0; i < cells.size(); ++i)
                values.push_back(ParseCell(cells[i], grid.columns[i].type));
            grid.rows.push_back(std::move(values));
        }
        grid.generated = ParseGeneratedRows(node.Member("generate"), grid.columns);
        return grid;
    }

    // Takes the step's own node, so the content's members stand beside its name. The first one
    // present decides: media, then file, then picture, and otherwise a pattern, which needs a
    // size. Of several given, the later ones are ignored without an error.
    Content ParseContent(const Node& node)
    {
        Content content;
        const Node media = node.Member("media");
        if (!media.IsMissing()) {
            content.kind = Content::Kind::Media;
            content.media = media.Text().toStdString();
            const std::vector<uint8_t>* bytes = Media::Find(content.media);
            if (!bytes)
                media.Fail("unknown media '" + content.media + "'");
            // The size is known at once for media; for a file and a picture it stays 0 here.
            content.size = bytes->size();
            return content;
        }
        const Node file = node.Member("file");
        if (!file.IsMissing()) {
            content.kind = Content::Kind::File;
            content.path = file.Text();
            // The file is not opened here, so a path that leads nowhere still parses.
            if (content.path.isEmpty())
                file.Fail("expected a file's path");
            return content;
        }
        // Read before the picture is looked at, because a drawn picture and a pattern both use it.
        content.seed = static_cast<uint32_t>(node.Member("seed").IntegerOr(0, 0, UINT32_MAX));
        const Node picture = node.Member("picture");
        if (!picture.IsMissing()) {
            content.kind = Content::Kind::Picture;
            // Both sides are at least 1, so the drawing does not have to deal with an empty
            // picture.
            content.width = static_cast<int32_t>(picture.Member("width").Integer(1, MaxPictureSide));
            content.height = static_cast<int32_t>(picture.Member("height").Integer(1, MaxPictureSide));
            return content;
        }
        content.size = static_cast<uint64_t>(node.Member("size").Integer(0, INT64_MAX));
        return content;
    }

    BinaryStep ParseBinary(const Node& node)
    {
        BinaryStep binary { node.Member("name").Text16(), ParseProperties(node.Member("properties")), ParseContent(node),
            node.Member("nodeType").OptionalNodeType(), std::nullopt };
        const Node count = node.Member("count");
        // No count is kept apart from a count of 1: none leaves the name as written, while 1 still
        // numbers it.
        if (count.IsMissing())
            return binary;
        binary.count = count.Integer(0, MaxGeneratedCount);
        const bool seeded = binary.content.kind == Content::Kind::Pattern || binary.content.kind == Content::Kind::Picture;
        // The seed goes up by one per binary and must stay within 32 bits. The signed 64-bit count
        // widens the sum, so it cannot wrap: seed 4294967290 with 6 binaries ends at 4294967295
        // and passes, with 7 it fails. Media and file content use no seed and skip the test.
        if (seeded && *binary.count > 0 && binary.content.seed + (*binary.count - 1) > UINT32_MAX)
            count.Fail("the last binary's seed is beyond 4294967295");
        return binary;
    }

    // Chooses by the text of "step", which is case-sensitive. The braces fill the step structures
    // by position, so the order of the arguments must follow the order of the fields in
    // Scenario.h; two texts swapped there would still compile.
    Step ParseStep(const Node& node)
    {
        const Node kindNode = node.Member("step");
        const QString kind = kindNode.Text();
        if (kind == "folder")
            return { FolderStep { node.Member("name").Text16(), ParseProperties(node.Member("properties")),
                ParseSteps(node.Member("steps")), node.Member("nodeType").OptionalNodeType() } };
        if (kind == "grid")
            return { ParseGrid(node) };
        if (kind == "binary")
            return { ParseBinary(node) };
        if (kind == "progress")
            return { ProgressStep { static_cast<int32_t>(node.Member("value").Integer(0, 100)), node.Member("text").Text16Or(u""),
                node.Member("topic").Text16Or(u""), node.Member("details").Text16Or(u"") } };
        if (kind == "totalProgress")
            return { TotalProgressStep { static_cast<int32_t>(node.Member("value").Integer(0, 100)) } };
        if (kind == "enableCancel")
            return { EnableCancelStep { node.Member("enabled").Bool(true) } };
        // At least one try is required, so the question's limit cannot be 0. A missing "expect"
        // stays none, which is different from expecting an empty text.
        if (kind == "pin")
            return { PinStep { static_cast<int32_t>(node.Member("tries").IntegerOr(3, 1, 99)),
                node.Member("expect").OptionalText16(), ParseWrongAnswerFailure(node.Member("onWrong")) } };
        if (kind == "puk")
            return { PukStep { static_cast<int32_t>(node.Member("tries").IntegerOr(3, 1, 99)),
                node.Member("expectPuk").OptionalText16(), node.Member("expectPin").OptionalText16(),
                ParseWrongAnswerFailure(node.Member("onWrong")) } };
        // Takes no "tries", since the password step has no field for it.
        if (kind == "password")
            return { PasswordStep { node.Member("info").Text16Or(u""),
                static_cast<uint32_t>(node.Member("length").IntegerOr(32, 1, 1024)), node.Member("expect").OptionalText16(),
                ParseWrongAnswerFailure(node.Member("onWrong")) } };
        if (kind == "message")
            return { MessageStep {
                node.Member("caption").Text16Or(u""), node.Member("text").Text16(), node.Member("wait").Bool(false) } };
        if (kind == "freeSpace")
            return { FreeSpaceStep { node.Member("bytes").Integer(0, INT64_MAX) } };
        // The upper bound is ten minutes; a longer wait needs several delay steps.
        if (kind == "delay")
            return { DelayStep { static_cast<int32_t>(node.Member("ms").Integer(0, 600000)) } };
        if (kind == "abortPoint")
            return { AbortPointStep {} };
        if (kind == "fail")
            return { FailStep { ParseFailure(node.Member("failure")) } };
        kindNode.Fail("unknown step '" + kind.toStdString() + "'");
    }

    // Keeps the steps in the order of the document. A missing list is an empty one, so "connect",
    // "disconnect" and a folder's steps may all be left out.
    Steps ParseSteps(const Node& node)
    {
        Steps steps;
        for (const Node& element : node.Elements())
            steps.push_back(ParseStep(element));
        return steps;
    }

    Feature ParseFeature(const Node& node)
    {
        return Feature { node.Member("name").Text16(), node.Member("contentType").Int32Or(0), ParseSteps(node.Member("steps")) };
    }

    std::optional<PreAcquisition> ParsePreAcquisition(const Node& node)
    {
        // A missing member gives none, while an empty object gives a pre-acquisition without texts
        // or options; the two stay distinct for whoever reads the scenario.
        if (node.IsMissing())
            return std::nullopt;
        PreAcquisition questions { node.Member("title").Text16Or(u""), node.Member("shortDescription").Text16Or(u""), {} };
        for (const Node& element : node.Member("options").Elements()) {
            // Other unknown members are ignored, but this one is refused by name, so that a file
            // using it does not quietly get the default of "optional".
            if (!element.Member("checked").IsMissing())
                element.Member("checked").Fail("replaced by \"optional\"");
            Option option { element.Member("key").Text16(), element.Member("optional").Bool(true), nullptr };
            const Node feature = element.Member("feature");
            // Without a feature the pointer stays null, so code that uses an option must test it
            // first.
            if (!feature.IsMissing())
                option.feature = std::make_shared<Feature>(ParseFeature(feature));
            questions.options.push_back(std::move(option));
        }
        return questions;
    }

} // namespace

Scenario Parse(const QByteArray& json)
{
    QString problem;
    const QJsonDocument document = Utils::ParseOutsideJson(json, problem);
    // The problem text is what tells bad JSON from good, so it is looked at before the document.
    if (!problem.isEmpty())
        throw FormatError("not JSON " + problem.toStdString());
    const Node root(document.object(), "");
    // A document that is an array gives an empty object above, which would later fail with a
    // misleading message about pluginId. Asking the document itself names the real mistake, and
    // the root's empty path leaves the message without a prefix.
    if (!document.isObject())
        root.Fail("a scenario is a JSON object");

    Scenario scenario;
    // The one required member at the root: without it the parse fails, while the others default to
    // empty.
    scenario.pluginId = static_cast<int32_t>(root.Member("pluginId").Integer(1, INT32_MAX));
    scenario.deviceName = root.Member("deviceName").Text16Or(u"");
    scenario.properties = ParseProperties(root.Member("properties"));
    scenario.preAcquisition = ParsePreAcquisition(root.Member("preAcquisition"));
    scenario.connect = ParseSteps(root.Member("connect"));
    scenario.disconnect = ParseSteps(root.Member("disconnect"));
    for (const Node& feature : root.Member("features").Elements())
        scenario.features.push_back(ParseFeature(feature));
    return scenario;
}

Scenario LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FormatError(path.toStdString() + ": " + file.errorString().toStdString());
    // One byte past the limit shows a file beyond it, whatever its size said before it was read.
    const QByteArray json = file.read(PluginManager::MaxScenarioFileBytes + 1);
    // This read returns just the bytes, so a failure part way would look like a short file. The
    // error state has to be asked before the size and the content are judged.
    if (file.error() != QFileDevice::NoError)
        throw FormatError(path.toStdString() + ": " + file.errorString().toStdString());
    if (json.size() > PluginManager::MaxScenarioFileBytes)
        throw FormatError(path.toStdString() + ": " + PluginManager::ScenarioFileTooLarge);
    try {
        return Parse(json);
    } catch (const FormatError& error) {
        // Parse does not know the file, so its path is added here, as in "<path>: connect[0].name:
        // expected a text". The errors thrown above carry the path already and stand outside the
        // try, so it is not added twice.
        throw FormatError(path.toStdString() + ": " + error.what());
    }
}

} // namespace Scenario
