#pragma once

#include "plugins/scenario/IContentSource.h"

#include <QFile>
#include <QString>

namespace Scenario {

// A file's bytes as a binary's content.
class FileContent : public IContentSource {
public:
    // Throws std::runtime_error when the file cannot be opened.
    explicit FileContent(const QString& path);

    uint64_t Size() const override { return size_; }
    size_t Read(uint8_t* out, size_t capacity) override;

private:
    QFile file_;
    uint64_t size_;
};

} // namespace Scenario
