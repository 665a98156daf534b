#pragma once

#include "model/HeldBulkRead.h"
#include "model/stream/BinaryDataStream.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Model {

class DatabaseModel;

// The reads of one page of stored files on the loader's thread, in one read transaction that writes nothing to
// the case: the facts of the files' items by one statement for the page, and the files themselves through one
// stream whose statements are prepared once for the page. A transaction and a preparation for every read cost a
// page of thumbnails several times their decoding. The transaction ends with the page, so that the case keeps no
// read of the loader's open while the view waits for the examiner.
class StoredFilePage {
public:
    // The files whose facts one statement reads: a page of the gallery.
    static constexpr int FactsPerStatement = 100;

    // What a tile shows of a stored file's item. A file whose item is missing has no name and no icon.
    struct ItemFacts {
        QString name;
        std::optional<int> icon;
        // The name of the item that the file's item lies in.
        QString parentName;
    };

    // Begins the read transaction and prepares the page's statements in it; the transaction ends with the page.
    explicit StoredFilePage(DatabaseModel& model);

    // The facts of the stored file binaryIds[index] (a BINARIES ID), read together with those of the files
    // after it, up to FactsPerStatement, when the page has not read them yet.
    ItemFacts Facts(const QList<int>& binaryIds, int index);
    // The page's stream, opened for reading the stored file; the one stream of the page.
    BinaryDataStream& Open(int binaryId);

private:
    void ReadFacts(const QList<int>& binaryIds, int first);

    DatabaseModel& model_;
    // The page's read transaction, which ends once every statement of the page has gone before it.
    HeldBulkRead read_;
    QSqlQuery factsQuery_;
    std::unordered_map<int, ItemFacts> facts_;
    BinaryDataStream::ReadStatements statements_;
    std::unique_ptr<BinaryDataStream> stream_;
};

} // namespace Model
