// Copying a whole folder of pictures across file systems: the album's shell copy (with its
// progress window running) against `cp -r` of the same folder, once each, onto a tmpfs of
// its own. Prints both times and the ratio.
//
//   folder_copy_bench [fixtures folder] [pictures] [megabytes each]
//
// The pictures (2,000 of 2 MB by default) are made once under the fixtures folder and kept.
// Mounting the tmpfs needs root; without it /dev/shm (a tmpfs on most systems) is used.

#include "platform/Dialogs.h"
#include "platform/QtOperationProgress.h"
#include "platform/ShellFileOperation.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Errors of the copy are printed instead of shown.
class PrintingDialogs final : public platform::Dialogs {
public:
    platform::Answer message(QWidget*, const platform::MessageRequest& r) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.title), qPrintable(r.text));
        return platform::Answer::Ok;
    }
    platform::InputResult input(QWidget*, const platform::InputRequest&) override { return {}; }
};

void makePictures(const fs::path& folder, int count, std::size_t bytes)
{
    fs::create_directories(folder);
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block(bytes / sizeof(std::uint64_t));
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.jpg", i + 1);
        const fs::path path = folder / name;
        std::error_code ec;
        if (fs::file_size(path, ec) == bytes)
            continue;
        for (auto& word : block)
            word = random();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()), std::streamsize(bytes));
    }
}

// Reads every file once, so that both copies start from the page cache.
void warm(const fs::path& folder)
{
    std::vector<char> buffer(1 << 20);
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) {
        }
    }
}

double runCp(const fs::path& from, const fs::path& to)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("cp", "cp", "-r", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cp -r failed\n");
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const fs::path fixtures = argc > 1 ? fs::path(argv[1]) : fs::path("build/bench-fixtures");
    const int count = argc > 2 ? std::atoi(argv[2]) : 2000;
    const std::size_t megabytes = argc > 3 ? std::size_t(std::atoi(argv[3])) : 2;
    const std::size_t bytes = megabytes * 1024 * 1024;
    const fs::path source = fs::absolute(fixtures) / "folder-copy" / "Trip";

    std::printf("making %d pictures of %zu MB in %s (once)\n", count, megabytes, source.c_str());
    std::fflush(stdout);
    makePictures(source, count, bytes);

    // A tmpfs of its own, large enough for one copy at a time.
    fs::path target = fs::absolute(fixtures) / "folder-copy-target";
    fs::create_directories(target);
    bool mounted = false;
    if (::geteuid() == 0) {
        const std::string options = "size=" + std::to_string(count * megabytes + 256) + "m";
        mounted = ::mount("tmpfs", target.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    if (!mounted)
        target = fs::path("/dev/shm") / ("kestrov-folder-copy-" + std::to_string(::getpid()));
    fs::create_directories(target);
    std::printf("source: %s\ntarget: %s (%s)\n", source.c_str(), target.c_str(),
                mounted ? "tmpfs mounted for this run" : "/dev/shm");
    warm(source);

    PrintingDialogs dialogs;
    platform::QtOperationProgress progress;
    platform::FileOperationEngine engine(dialogs, platform::posixFileSystem(), &progress);
    QElapsedTimer timer;
    timer.start();
    const platform::FileOperationResult r = engine.run(
        platform::FileOperation{nullptr, platform::FO_COPY, source, target / "album", platform::FOF_RENAMEONCOLLISION});
    const double album = timer.nsecsElapsed() / 1e9;
    if (!r.done()) {
        std::fprintf(stderr, "the album's copy failed\n");
        return 1;
    }
    fs::remove_all(target / "album");

    const double cp = runCp(source, target / "cp");
    fs::remove_all(target / "cp");

    if (mounted)
        ::umount2(target.c_str(), MNT_DETACH);
    else
        fs::remove_all(target);

    const double gb = double(count) * double(bytes) / 1e9;
    std::printf("album shell copy : %7.3f s  (%.2f GB/s, progress window live)\n", album, gb / album);
    std::printf("cp -r            : %7.3f s  (%.2f GB/s)\n", cp, gb / cp);
    std::printf("ratio album / cp : %.3f  (goal: at most 1.3)\n", album / cp);
    return 0;
}
