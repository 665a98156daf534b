#pragma once

namespace Controls {

class GraphicsItem;

// One thumbnail of the gallery: its cell and the node type of its stored file, which decides how a click opens it.
struct GalleryEntry {
    int row = 0;
    int column = 0;
    GraphicsItem* item = nullptr;
    int nodeType = 0;
};

} // namespace Controls
