#pragma once

#include "model/loaders/ImageHolder.h"

#include <cstdint>

namespace Model {
class DatabaseModel;
}

// The pictures of the open case at full size, read on the calling thread.
class GraphicImageHolder : public Controls::ImageHolder {
public:
    // Larger pictures are never read for the full-size view.
    static constexpr int64_t FullSizeLimit = 31457280;

    explicit GraphicImageHolder(int64_t fullSizeLimit = FullSizeLimit)
        : fullSizeLimit_(fullSizeLimit)
    {
    }

    void SetModel(Model::DatabaseModel* model);
    // Throws std::runtime_error "Model was not set." before SetModel.
    void Load(int binaryId, QByteArray* out) override;

private:
    Model::DatabaseModel* model_ = nullptr;
    int64_t fullSizeLimit_;
};
