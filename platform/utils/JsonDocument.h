#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

namespace Utils {

// True when an object of the JSON text names one key twice (after its escapes are decoded). A text that is not
// JSON answers false: the parser reports it.
bool HasRepeatedJsonKey(const QByteArray& json);

// QJsonDocument::fromJson for text from outside: Qt 5.15's parser leaks the value of a repeated key, so such a
// document is refused before Qt sees it. A refused text gives a null document and says why in `problem`
// ("at offset N: <Qt's reason>" or "a key repeated in one object"); `problem` is empty otherwise.
QJsonDocument ParseOutsideJson(const QByteArray& json, QString& problem);

} // namespace Utils
