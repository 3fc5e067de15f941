// Scratch folders and files for tests.
#pragma once

#include <map>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with the
// object; the working directory moves into it and back.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return root; }

private:
    std::string root;
    std::string previous;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
void makeFolder(const std::string& path);  // with its parents

// The rows of a tab-separated table file whose first line names the
// columns: column name to value, in file order.
std::vector<std::map<std::string, std::string>> readTable(const std::string& path);
