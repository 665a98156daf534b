#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reaches a case whose path the case database cannot take through a symbolic link with a plain name:
// links are made in the folder `links` beside the executable (where it cannot be written, in the user's private
// "velmorakr-links" in the runtime folder, else "velmorakr-links-<uid>" in the temporary folder), named tmpCase plus the case
// file's extension, and numbered (tmpCase_1, tmpCase_2, ...) past every name already present, leftover links of ended processes
// included, and past every name that a running process holds (LinkOwner) without its link yet. This process holds the names of
// its links until DeleteLink. Each object serves one operation.
class SymbolicLinkHelper {
public:
    // Answers of CheckSupport. The system itself always has symbolic links; a links folder on a file
    // system without them is the one reason for refusing, so SystemNotSupported is never answered.
    static constexpr int Supported = 0;
    static constexpr int SystemNotSupported = 1;
    static constexpr int VolumeNotSupported = 2;

    // Uses the links folder above (GetLinksFolder), or the given one; creates it when missing. Never throws.
    SymbolicLinkHelper();
    explicit SymbolicLinkHelper(const std::u16string& linksFolder);

    // Makes a new link to the target and returns its path. Throws std::runtime_error "Full case path is
    // empty", "Operation system is not supported" (links cannot be made there), "Failed to create folder for
    // symbolic links", "Full file path is longer than 256 characters" or "Unable to get symbolic link"; no
    // link is left behind by a failure.
    std::u16string CreateLink(const std::u16string& target);
    // True when nothing exists at the path any more: a link is removed, its target never; the name it held
    // is let go.
    bool DeleteLink(const std::u16string& link);

    // Removes each link named as CreateLink names them whose name no running process holds, so one that a
    // process left as it ended, and the owner files left without their link; a file of such a name that is no
    // symbolic link is left alone, and so is every target. Logs and returns the removed links' paths.
    static std::vector<std::u16string> RemoveAbandonedLinks();
    static std::vector<std::u16string> RemoveAbandonedLinks(const std::u16string& linksFolder);

    // Supported when a probe link can be made and removed in the links folder, or in its parent while the
    // folder does not exist (which is then not created); VolumeNotSupported otherwise.
    static int CheckSupport();
    static int CheckSupport(const std::u16string& linksFolder);

    static std::u16string GetLinksFolder();
    // Whether the links folder is to be the user's own and none can be had because other users hold its names.
    static bool LinksFolderNamesTaken();
    // The characters after the last dot of the path's last component, empty when it has none.
    static std::u16string GetExtension(const std::u16string& path);
    // Position of that dot, npos when there is none; "/" and "\" both end the last component.
    static size_t FindExtensionDot(const std::u16string& path);
    static bool IsPathSeparator(char16_t character);
    static bool IsDot(char16_t character);

private:
    bool systemSupported_;
    bool linksFolderAvailable_;
    std::u16string linksFolder_;
};
