#pragma once
// Small folders of files for the rename tests, read back as name → contents, and a file
// system that stops working after a given step, as a crash or a power cut would leave it.

#include "platform/FileSystem.h"

#include <map>
#include <string>

namespace renametest {

using Folder = std::map<std::string, std::string>;  // file name bytes → contents

// A fresh folder under the temporary folder, removed with everything in it at the end (names
// that are not UTF-8 included, which QTemporaryDir cannot remove).
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    bool isValid() const { return !path_.empty(); }

private:
    std::string path_;
};

// Writes every file of the folder description into dir.
void writeFolder(const std::string& dir, const Folder& files);
// Every entry of dir (hidden ones too) with its contents; a sub-folder reads as "<dir>".
Folder readFolder(const std::string& dir);
// The same for a whole tree: names are paths relative to dir ("a/b.jpg"). Writing, an entry
// "<dir>" is a folder, made before the entries in it.
void writeTree(const std::string& dir, const Folder& entries);
Folder readTree(const std::string& dir);

// Every step from `stopAt` on fails with EIO: the program is gone from that moment.
class StoppingFileSystem final : public platform::FileSystem {
public:
    int stopAt = 0;
    int steps = 0;

protected:
    int before(Step, const platform::FsPath&) override { return stopAt > 0 && ++steps >= stopAt ? 5 : 0; }
};

} // namespace renametest
