#pragma once

#include <cstddef>
#include <cstdint>

// The categories in which the host shows acquired content, shared by the host and the plug-ins: what a plug-in
// files under a category is what the host lists there.
namespace PluginManager {

// Kinds of acquired content, as bit values: a feature's content type. The host exports these item by item.
enum FeatureType : int32_t {
    FeatureTypeContacts = 0x1,
    FeatureTypeMessages = 0x2,
    FeatureTypeCallHistory = 0x4,
    FeatureTypeOrganizer = 0x8,
    FeatureTypePictures = 0x10,
    FeatureTypeMultimedia = 0x20,
    FeatureTypeInternetData = 0x40,
    FeatureTypeRecoveredData = 0x80,
    FeatureTypeOtherData = 0x100,
    FeatureTypeTrackingHistory = 0x200,
    FeatureTypeSkype = 0x800,
};

// Node types (a node's icon in the case) that the host gives a meaning of their own.
enum NodeTypeCode : int32_t {
    NodeTypeNone = 0,
    NodeTypeContacts = 1,
    NodeTypeMessages = 2,
    NodeTypeCallHistory = 3,
    // A table of no other kind, and the organizer's first.
    NodeTypeGrid = 4,
    // A file that detection did not type.
    NodeTypeFile = 5,
    NodeTypePicture = 6,
    NodeTypeMultimedia = 7,
    NodeTypeFolder = 10,
    // Listed under the recovered data by the name of the node that holds it.
    NodeTypeRecoveredFile = 20,
    NodeTypeInternetData = 23,
    NodeTypeOtherData = 24,
    NodeTypeVideo = 25,
    // Shown on the map.
    NodeTypeMapFile = 26,
    NodeTypeRecoveredData = 27,
    NodeTypeSkype = 36,
};

// A category with node types of its own: the node types of the grids the host lists under it (the first is the
// type of a plug-in's grid that names none), and the type of its files when detection does not decide it.
// Pictures and multimedia have none: detection types their files.
struct ContentCategory {
    FeatureType contentType;
    int32_t gridTypes[8];
    size_t gridTypeCount;
    NodeTypeCode fileType;
};

inline constexpr ContentCategory ContentCategories[] = {
    { FeatureTypeContacts, { NodeTypeContacts }, 1, NodeTypeNone },
    { FeatureTypeMessages, { NodeTypeMessages }, 1, NodeTypeNone },
    { FeatureTypeCallHistory, { NodeTypeCallHistory }, 1, NodeTypeNone },
    { FeatureTypeOrganizer, { NodeTypeGrid, 11, 21 }, 3, NodeTypeNone },
    { FeatureTypeInternetData, { NodeTypeInternetData }, 1, NodeTypeNone },
    { FeatureTypeRecoveredData, { NodeTypeRecoveredData, 28, 29, 30, 31, 32, 33, 34 }, 8, NodeTypeRecoveredFile },
    { FeatureTypeOtherData, { NodeTypeOtherData }, 1, NodeTypeNone },
    { FeatureTypeTrackingHistory, {}, 0, NodeTypeMapFile },
    { FeatureTypeSkype, { NodeTypeSkype, 38, 37, 39 }, 4, NodeTypeNone },
};

// The category of a content type; null for one that names no single category with node types of its own.
constexpr const ContentCategory* ContentCategoryOf(int32_t contentType)
{
    for (const ContentCategory& category : ContentCategories)
        if (category.contentType == contentType)
            return &category;
    return nullptr;
}

} // namespace PluginManager
