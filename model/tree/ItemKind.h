#pragma once

namespace Model::ItemKind {

// The codes a new item of each kind is stored with in KRITEMS. ICON is the node type a plug-in may
// change later; MEANING and DATATYPE stay.
struct Codes {
    int icon;
    int meaning;
    int dataType;
};

inline constexpr Codes Root { 0, 2, 0 };
inline constexpr Codes Folder { 10, 3, 0 };
inline constexpr Codes Binary { 5, 4, 4 };
inline constexpr Codes Grid { 4, 5, 9 };

inline constexpr bool IsFolderMeaning(int meaning)
{
    return meaning == Root.meaning || meaning == Folder.meaning;
}

} // namespace Model::ItemKind
