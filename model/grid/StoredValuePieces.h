#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>

namespace Model {

class DatabaseModel;

// A stored value (a row of DATAS) read from its start a piece at a time, each piece deciphered on its own: a value of
// any length that the case gives is read with the memory of one piece. Each piece is a statement of its own (SUBSTRING
// of the blob), which the engine serves by reading the blob's pages from its start up to the piece: a long value
// costs time for its pieces, never memory, and a statement that runs can be cancelled.
class StoredValuePieces {
public:
    // 4 MiB, whole cipher blocks and past the ciphered prefix of a value (DatabaseCryptor::PrefixSize).
    static constexpr int PieceBytes = 4 * 1024 * 1024;

    // The statement that reads a piece; prepared once, on the reading thread, for any number of values.
    static QString Statement();

    // Reads the value of DATAS.ID dataId, stored by method crypted in storedBytes bytes, through the prepared
    // statement, under the model's lock for each piece.
    StoredValuePieces(DatabaseModel& model, QSqlQuery& statement, int dataId, int crypted, qint64 storedBytes);

    // Whether every piece has been read.
    bool AtEnd() const { return offset_ >= storedBytes_; }
    // The plain bytes of the next piece. Raises the statement's failures, and Utils::CaseCorruptedException for a
    // piece that does not decipher or a value shorter than its stored length.
    QByteArray Next();

private:
    DatabaseModel& model_;
    QSqlQuery& statement_;
    const int dataId_;
    const int crypted_;
    const qint64 storedBytes_;
    qint64 offset_ = 0;
    // The last cipher block of the piece read before, which the next piece of a value ciphered whole deciphers from.
    QByteArray before_;
};

} // namespace Model
