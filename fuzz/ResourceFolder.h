// For readers that want a certain path, a fixed one ("./res/options") or
// one with a certain extension (".mp3"): a scratch folder, made the working
// folder, whose file at that relative path is a link to an in-memory input.
// The folder is removed at exit.
#pragma once

#include "MemoryFile.h"

#include <filesystem>

class ResourceFolder {
public:
    explicit ResourceFolder(const std::filesystem::path& relativePath);
    ~ResourceFolder();
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    MemoryFile input;  // what the reader finds at the path

private:
    std::filesystem::path root;
};
