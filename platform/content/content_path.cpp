/*
 * Decides whether a path named in content may be read, and reads it. isContentPath judges the
 * spelling alone and touches no disk, while realLocationProblem follows links on disk;
 * readContentFile runs only the second, so written paths must pass the first beforehand.
 */
#include "platform/content/content_path.h"

#include "platform/backend/backend.h"
#include "platform/file/printable.h"

namespace ts {

bool isContentPath(std::string_view written) {
    // These are tested on the raw text because splitting into path parts would hide a doubled
    // slash, and a backslash separates parts on some platforms only.
    if (written.empty() || written.find('\0') != std::string_view::npos ||
        written.find('\\') != std::string_view::npos ||
        written.find("//") != std::string_view::npos)
        return false;
    std::filesystem::path p{std::string(written)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole parts are compared, so "a..b.json" passes while "a/../b.json" does not.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    // "levels/" ends in an empty file name and is refused here.
    return !p.filename().empty();
}

std::string realLocationProblem(const std::filesystem::path& contentRoot,
                                const std::filesystem::path& file) {
    std::error_code error;
    // Both sides are resolved, so a content folder that is itself reached through a link still
    // compares equal with the files in it.
    const std::filesystem::path root = std::filesystem::weakly_canonical(contentRoot, error);
    if (error) {
        return printablePath(contentRoot) + ": cannot resolve the content folder (" +
               error.message() + ")";
    }
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return printablePath(file) + ": cannot resolve its real location (" + error.message() + ")";
    }
    // With root /game/content, /game/content/a.json becomes "a.json", but /game/other/a.json
    // becomes "../other/a.json" and is refused. An empty result means that no relative path
    // exists.
    const std::filesystem::path inside = real.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") {
        return printablePath(file) + ": a symbolic link leads out of the content folder " +
               printablePath(contentRoot);
    }
    return "";
}

std::optional<std::string> readContentFile(Backend& backend,
                                           const std::filesystem::path& contentRoot,
                                           const std::filesystem::path& file, std::string& error) {
    if (std::string problem = realLocationProblem(contentRoot, file); !problem.empty()) {
        error = std::move(problem);
        return std::nullopt;
    }
    return backend.readFile(file, error);
}

}  // namespace ts
