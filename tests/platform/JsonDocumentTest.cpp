/*
 * Checks a search for keys repeated within one JSON object, and a parse that refuses such text and
 * gives the reason in its second argument.
 */
#include "platform/utils/JsonDocument.h"

#include <gtest/gtest.h>

#include <QJsonObject>

TEST(JsonDocumentTest, RepeatedKeysAreFoundPerObjectAfterTheirEscapes)
{
    const struct {
        const char* json;
        bool repeated;
    } cases[] = {
        { R"({"a":1,"a":2})", true },
        { R"({"a":1,"\u0061":2})", true },
        { R"({"x":{"a":1},"y":{"a":2}})", false },
        { R"({"a":{"b":1,"b":2}})", true },
        { R"([{"a":1},{"a":1}])", false },
        { R"({"a":"a","b":"a"})", false },
        { R"({"a\"b":1,"a\\b":2})", false },
        { R"({"a":[{"c":1}],"a":3})", true },
        { R"({"a":1,"a)", false },
        { R"({"a\u00":1})", false },
        { "}}]]{", false },
        { "", false },
    };
    for (const auto& row : cases)
        EXPECT_EQ(Utils::HasRepeatedJsonKey(QByteArray(row.json)), row.repeated) << row.json;
}

TEST(JsonDocumentTest, OutsideJsonWithARepeatedKeyIsRefusedAndSaysWhy)
{
    QString problem;
    EXPECT_TRUE(Utils::ParseOutsideJson(R"({"a":1,"a":2})", problem).isNull());
    EXPECT_EQ(problem, QStringLiteral("a key repeated in one object"));

    EXPECT_TRUE(Utils::ParseOutsideJson("{ not json", problem).isNull());
    EXPECT_TRUE(problem.startsWith(QStringLiteral("at offset "))) << problem.toStdString();

    const QJsonDocument document = Utils::ParseOutsideJson(R"({"a":1,"b":{"a":2}})", problem);
    // The variable still held the previous error, so this shows that a successful parse clears it.
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_EQ(document.object().value("b").toObject().value("a").toInt(), 2);
}
