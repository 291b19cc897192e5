/*
 * Creates and removes scratch folders for the rename tests, and turns folders on disk into maps of
 * names and contents and back. A test can write a map, run a rename and compare the map read
 * afterwards. The tree versions build on the same "<dir>" marker that readFolder reports for a
 * folder.
 */
#include "RenameFixtures.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace renametest {

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the X characters in place, so it needs a writable buffer. On failure path_
    // stays empty and isValid() is false.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrov-rename-XXXXXX").native();
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    // A test may have taken write permission from the folder, which would stop its entries from
    // being removed. Errors go to the ignored code, so the destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void writeFolder(const std::string& dir, const Folder& files)
{
    for (const auto& [name, contents] : files) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << contents;
    }
}

Folder readFolder(const std::string& dir)
{
    Folder out;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        const std::string path = dir + "/" + name;
        ::lstat(path.c_str(), &st);
        // lstat does not follow links, so a link to a folder is not reported as "<dir>" and
        // readTree does not descend into it.
        if (S_ISDIR(st.st_mode)) {
            out[name] = "<dir>";
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out[name] = s.str();
    }
    ::closedir(d);
    return out;
}

void writeTree(const std::string& dir, const Folder& entries)
{
    // The map's order puts a folder before the entries in it.
    for (const auto& [name, contents] : entries) {
        // mkdir makes one level only, so a nested entry needs its parent listed too.
        const std::string path = dir + "/" + name;
        if (contents == "<dir>") {
            ::mkdir(path.c_str(), 0755);
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out << contents;
    }
}

Folder readTree(const std::string& dir)
{
    Folder out;
    for (const auto& [name, contents] : readFolder(dir)) {
        out[name] = contents;
        if (contents == "<dir>")
            for (const auto& [inner, innerContents] : readTree(dir + "/" + name))
                out[name + "/" + inner] = innerContents;
    }
    return out;
}

} // namespace renametest
