/*
 * Gives a test its own working folder and simple whole-file reading and writing. While a
 * ScratchFolder lives, relative paths passed to the other functions land inside it, because its
 * constructor changes the working directory of the whole process. Files are handled as binary, so
 * bytes come back as written.
 */
#include "TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    char pattern[] = "/tmp/steplane-test-XXXXXX";
    root = mkdtemp(pattern);
    previous = fs::current_path().string();
    fs::current_path(root);
}

ScratchFolder::~ScratchFolder() {
    // The working directory moves out before its folder is deleted. The error code keeps a failed
    // removal from throwing out of the destructor.
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void makeFolder(const std::string& path) { fs::create_directories(path); }

std::vector<std::map<std::string, std::string>> readTable(const std::string& path) {
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream table(readFile(path));
    std::string line;
    std::vector<std::string> columns;
    while (std::getline(table, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        if (columns.empty()) {
            columns = cells;
            continue;
        }
        std::map<std::string, std::string>& row = rows.emplace_back();
        // A short row simply lacks its last columns, and cells beyond the header are dropped.
        for (size_t i = 0; i < cells.size() && i < columns.size(); ++i) row[columns[i]] = cells[i];
    }
    return rows;
}
