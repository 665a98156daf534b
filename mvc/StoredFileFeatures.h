#pragma once

#include "pluginmanager/contract/ContentCategories.h"

namespace ModelViewController {

// Content-feature bits of the categories with stored files; the recovered data has grids as well.
inline constexpr int PicturesFeature = PluginManager::FeatureTypePictures;
inline constexpr int MultimediaFeature = PluginManager::FeatureTypeMultimedia;
inline constexpr int RecoveredDataFeature = PluginManager::FeatureTypeRecoveredData;
inline constexpr int MapDataFeature = PluginManager::FeatureTypeTrackingHistory;

inline constexpr bool IsGridFeature(int bit)
{
    return bit != PicturesFeature && bit != MultimediaFeature && bit != RecoveredDataFeature && bit != MapDataFeature;
}

// Whether the category shows grids: every one but those with stored files only.
inline constexpr bool HasGrids(int bit)
{
    return IsGridFeature(bit) || bit == RecoveredDataFeature;
}

} // namespace ModelViewController
