/*
 * Maps the names a user types to file paths by looking at extensions and at which files exist;
 * nothing is opened or changed.
 */
#include "files/DatabaseNames.h"

#include <system_error>

#include "common/Words.h"

namespace quorvan::qdb {
namespace {

bool nameExists(const std::filesystem::path& path) {
    // The link itself is looked at, not its target, so a link to nothing counts as existing; a
    // lookup that fails counts as not existing.
    std::error_code code;
    return std::filesystem::symlink_status(path, code).type() != std::filesystem::file_type::not_found && !code;
}

}  // namespace

std::filesystem::path withExtension(const std::filesystem::path& base, const char* extension) {
    std::filesystem::path path = base;
    path += extension;
    return path;
}

std::filesystem::path databaseBaseOf(const std::filesystem::path& name) {
    const std::string extension = upperCase(name.extension().string());
    if (extension != ".DAT" && extension != ".REF") return name;
    // For a name such as CAVE.DAT, a file CAVE.DAT.DAT shows that the extension is part of the
    // adventure's name.
    if (nameExists(withExtension(name, ".DAT"))) return name;
    std::filesystem::path base = name;
    return base.replace_extension();
}

std::filesystem::path sourceFileOf(const std::filesystem::path& name) {
    if (nameExists(name)) return name;
    const std::filesystem::path withQdb = withExtension(name, ".qdb");
    // A name without an extension that is found nowhere is reported as the
    // source file it was taken for.
    return nameExists(withQdb) || !name.has_extension() ? withQdb : name;
}

std::filesystem::path defaultBase(const std::filesystem::path& source) {
    // adv/cave.qdb gives adv/CAVE.
    return source.parent_path() / upperCase(source.stem().string());
}

}  // namespace quorvan::qdb
