/*
 * Links a relative path to the in-memory input and makes the scratch root the working folder.
 */
#include "ResourceFolder.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

ResourceFolder::ResourceFolder(const fs::path& relativePath) {
    std::string pattern = (fs::temp_directory_path() / "steplane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    fs::create_directories((root / relativePath).parent_path());
    fs::create_symlink(input.path(), root / relativePath);
    if (chdir(root.c_str()) != 0) std::abort();
}

ResourceFolder::~ResourceFolder() {
    std::error_code ignored;
    // Steps out first, so that the process is not left in a deleted working folder.
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(root, ignored);
}
