#pragma once

namespace ModelViewController {

// Content-feature bits of the categories with stored files; the recovered data has grids as well.
inline constexpr int PicturesFeature = 16;
inline constexpr int MultimediaFeature = 32;
inline constexpr int RecoveredDataFeature = 128;
inline constexpr int MapDataFeature = 512;

inline constexpr bool IsGridFeature(int bit)
{
    return bit != PicturesFeature && bit != MultimediaFeature && bit != RecoveredDataFeature && bit != MapDataFeature;
}

} // namespace ModelViewController
