#pragma once
// Small helpers for the platform tests: byte-path files in a sandbox, scoped environment
// variables and a small tmpfs mounted by the test where it runs as root.

#include "platform/FileSystem.h"
#include "platform/fake/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platformtest {

using platform::FsPath;

// The name 日本.jpg in Shift-JIS: not valid UTF-8.
inline const std::string sjisName = "\x93\xFA\x96\x7B.jpg";
// 写真.jpg in Shift-JIS.
inline const std::string sjisName2 = "\x8E\xCA\x90\x5E.jpg";

inline void writeFile(const FsPath& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::optional<std::string> readFile(const FsPath& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool exists(const FsPath& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Every entry below root as relative path → content; folders end with "/" and have no content.
inline std::map<std::string, std::string> tree(const FsPath& root)
{
    std::map<std::string, std::string> all;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(root).native();
        if (it->is_directory() && !it->is_symlink())
            all[rel + "/"] = "";
        else
            all[rel] = readFile(it->path()).value_or("<unreadable>");
    }
    return all;
}

// Makes the entries of a tree description ("a/" a folder, "a/b.jpg" a file with content).
inline void makeTree(const FsPath& root, const std::map<std::string, std::string>& entries)
{
    for (const auto& [rel, content] : entries) {
        if (!rel.empty() && rel.back() == '/') {
            std::filesystem::create_directories(root / rel);
        } else {
            std::filesystem::create_directories((root / rel).parent_path());
            writeFile(root / rel, content);
        }
    }
}

// A temporary folder removed by its bytes at the end: QDir cannot remove names that are not
// valid UTF-8, so QTemporaryDir would leave such a folder behind.
class TempDir {
public:
    TempDir() { dir_.setAutoRemove(false); }
    ~TempDir()
    {
        std::error_code ec;
        if (dir_.isValid())
            std::filesystem::remove_all(platform::toFsPath(dir_.path()), ec);
    }
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

inline FsPath sandboxPath(const TempDir& dir)
{
    return platform::toFsPath(dir.path());
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name)
    {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A tmpfs of the given size mounted on a fresh folder; unmounted at the end.
class Tmpfs {
public:
    explicit Tmpfs(const std::string& options)
    {
        if (::geteuid() != 0)
            return;
        if (!dir_.isValid())
            return;
        path_ = sandboxPath(dir_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~Tmpfs()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const FsPath& path() const { return path_; }

private:
    TempDir dir_;
    FsPath path_;
    bool mounted_ = false;
};

// A folder bind-mounted on another (same device, another mount), where the test runs as root.
class BindMount {
public:
    BindMount(const FsPath& source, const FsPath& target) : target_(target)
    {
        if (::geteuid() != 0)
            return;
        mounted_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        if (mounted_)
            ::umount2(target_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    FsPath target_;
    bool mounted_ = false;
};

#define REQUIRE_MOUNTED(m)                                                                    \
    if (!(m).mounted())                                                                      \
    GTEST_SKIP() << "needs root to mount (running as uid " << ::geteuid() << ")"

// A small FAT volume (case-insensitive names, as on a USB stick) in an image file, mounted
// through a loop device where the test runs as root and mkfs.vfat is there.
class FatVolume {
public:
    FatVolume()
    {
        if (::geteuid() != 0 || !dir_.isValid())
            return;
        const FsPath root = sandboxPath(dir_);
        const FsPath image = root / "stick.img";
        path_ = root / "mnt";
        std::filesystem::create_directory(path_);
        std::filesystem::resize_file((writeFile(image, ""), image), 8 * 1024 * 1024);
        const std::string quiet = " >/dev/null 2>&1";
        if (std::system(("mkfs.vfat " + image.native() + quiet).c_str()) != 0)
            return;
        mounted_ = std::system(("mount -o loop " + image.native() + " " + path_.native() + quiet).c_str()) == 0;
    }
    ~FatVolume()
    {
        if (mounted_)
            ::umount2(path_.c_str(), 0);
    }
    bool mounted() const { return mounted_; }
    const FsPath& path() const { return path_; }

private:
    TempDir dir_;
    FsPath path_;
    bool mounted_ = false;
};

#define REQUIRE_FAT(fs)                                                                       \
    if (!(fs).mounted())                                                                     \
    GTEST_SKIP() << "needs root, a loop device, mkfs.vfat (Debian package dosfstools) and vfat in the kernel"

#define REQUIRE_TMPFS(fs)                                                                     \
    if (!(fs).mounted())                                                                     \
    GTEST_SKIP() << "needs root to mount a small tmpfs (running as uid " << ::geteuid() << ")"

// Fills the file system of dir until less than `leave` bytes are free.
inline void fillUp(const FsPath& dir, std::size_t leave)
{
    const std::string block(4096, 'f');
    std::ofstream out(dir / "filler.bin", std::ios::binary);
    std::error_code ec;
    while (std::filesystem::space(dir, ec).available > leave && out.good())
        out.write(block.data(), std::streamsize(block.size())), out.flush();
}

// Scripted dialogs that report unexpected questions as test failures.
inline void failOnUnexpected(platform::fake::ScriptedDialogs& dialogs)
{
    dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
}

inline std::string bytes(const std::string& s)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace platformtest
