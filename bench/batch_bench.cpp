// Batch move and copy of the file manager against the shell's own tools, in one run:
//  - 1,000 files of 5 MB moved within one file system by the album's batch and by `mv`;
//  - the same files copied onto another file system (a tmpfs mounted here; needs root) by the
//    album's batch and by `cp`.
// Each side runs three times after a warm-up; the medians and their ratios are printed.
//
//   build/bench/batch_bench [folder on the disk] [files] [megabytes per file] [move-only]

#include "filemanager/BatchOperation.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path root;
    int files = 1000;
    int megabytes = 5;
};

QStringList namesOf(int files)
{
    QStringList names;
    for (int i = 0; i < files; ++i)
        names << QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    return names;
}

// The files are made once and kept for later runs.
void makeFiles(const fs::path& dir, const QStringList& names, int megabytes)
{
    fs::create_directories(dir);
    const std::size_t size = std::size_t(megabytes) << 20;
    std::vector<char> block(size);
    std::mt19937 gen(7);
    for (char& c : block)
        c = char(gen());
    for (int i = 0; i < names.size(); ++i) {
        const fs::path path = dir / names[i].toStdString();
        std::error_code ec;
        if (fs::exists(path, ec) && fs::file_size(path, ec) == size)
            continue;
        block[0] = char(i);
        block[1] = char(i >> 8);
        std::ofstream(path, std::ios::binary).write(block.data(), std::streamsize(size));
    }
}

double seconds(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs a tool on all the files at once, as a user would in a shell: tool -t target files...
void runTool(const QString& tool, const fs::path& from, const fs::path& to, const QStringList& names)
{
    QStringList args{QStringLiteral("-t"), platform::displayPath(to)};
    for (const QString& n : names)
        args << platform::displayPath(from / n.toStdString());
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(tool), p.readAllStandardError().constData());
        std::exit(1);
    }
}

void runAlbum(filemanager::BatchKind kind, const fs::path& from, const fs::path& to, const QStringList& names)
{
    filemanager::BatchRunner runner(platform::posixFileSystem(), platform::TrashSettings::fromEnvironment());
    filemanager::BatchJob job;
    job.kind = kind;
    job.folder = platform::displayPath(from);
    job.destination = platform::displayPath(to);
    job.names = names;
    const filemanager::BatchOutcome outcome = runner.run(job);
    if (!outcome.failed.empty()) {
        std::fprintf(stderr, "the album's batch failed on %s: %s\n", qPrintable(outcome.failed[0].name),
                     qPrintable(outcome.failed[0].reason));
        std::exit(1);
    }
}

void empty(const fs::path& dir)
{
    for (const auto& e : fs::directory_iterator(dir))
        fs::remove_all(e.path());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Setup s;
    s.root = argc > 1 ? fs::path(argv[1]) : fs::path("build/bench-fixtures/batch");
    if (argc > 2)
        s.files = std::max(1, std::atoi(argv[2]));
    if (argc > 3)
        s.megabytes = std::max(1, std::atoi(argv[3]));
    const QStringList names = namesOf(s.files);
    const fs::path a = s.root / "a";
    const fs::path b = s.root / "b";
    fs::create_directories(b);
    // Files left in b by an interrupted run go back first.
    for (const auto& e : fs::directory_iterator(b))
        fs::rename(e.path(), a / e.path().filename());
    std::printf("making %d files of %d MB in %s ...\n", s.files, s.megabytes, a.c_str());
    std::fflush(stdout);
    makeFiles(a, names, s.megabytes);
    const int rounds = 3;

    // Same file system: a to b by the album, b back to a by mv.
    std::vector<double> albumMove, mvMove;
    for (int r = 0; r <= rounds; ++r) {
        const double t1 = seconds([&] { runAlbum(filemanager::BatchKind::Move, a, b, names); });
        const double t2 = seconds([&] { runTool(QStringLiteral("mv"), b, a, names); });
        if (r > 0) {  // the first round warms up
            albumMove.push_back(t1);
            mvMove.push_back(t2);
        }
    }
    const double moveAlbum = median(albumMove), moveMv = median(mvMove);
    std::printf("same-fs move   %d x %d MB: album %.3f s, mv %.3f s, ratio album/mv %.2f\n", s.files,
                s.megabytes, moveAlbum, moveMv, moveAlbum / moveMv);
    std::fflush(stdout);

    if (argc > 4 && std::string(argv[4]) == "move-only")
        return 0;
    // Another file system: a tmpfs that holds one copy.
    const fs::path other = s.root / "tmpfs";
    fs::create_directories(other);
    const std::string options = "size=" + std::to_string(qint64(s.files) * s.megabytes + 256) + "m";
    if (::geteuid() != 0 || ::mount("tmpfs", other.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        std::printf("cross-fs copy: skipped (mounting a tmpfs needs root)\n");
        return 0;
    }
    std::vector<double> albumCopy, cpCopy;
    for (int r = 0; r <= rounds; ++r) {
        const double t1 = seconds([&] { runAlbum(filemanager::BatchKind::Copy, a, other, names); });
        empty(other);
        const double t2 = seconds([&] { runTool(QStringLiteral("cp"), a, other, names); });
        empty(other);
        if (r > 0) {
            albumCopy.push_back(t1);
            cpCopy.push_back(t2);
        }
    }
    ::umount2(other.c_str(), MNT_DETACH);
    const double copyAlbum = median(albumCopy), copyCp = median(cpCopy);
    std::printf("cross-fs copy  %d x %d MB: album %.3f s, cp %.3f s, ratio album/cp %.2f\n", s.files,
                s.megabytes, copyAlbum, copyCp, copyAlbum / copyCp);
    std::printf("ratios: move %.2f (target: about 1), copy %.2f (target: at most 1.3)\n", moveAlbum / moveMv,
                copyAlbum / copyCp);
    return 0;
}
