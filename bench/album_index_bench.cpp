// Builds the album index of a folder of 200 albums with 50 pictures each, and copies the same
// 200 first pictures with cp, in one run; prints the times and their ratios, and the longest
// time the window went without being served during the build.
//
//   album_index_bench [fixture folder] [runs]
//
// The fixtures are made once: each album's first picture is a JPEG of about 1 MB (named after
// its album, so that one cp can take all of them), the other 49 are small. Every run starts
// without an index folder; the page cache is warm after the first run for everyone alike.

#include "browse/AlbumIndex.h"
#include "platform/DesktopShell.h"
#include "platform/QtOperationProgress.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Albums = 200;
constexpr int PicturesPerAlbum = 50;

class AnswerOk final : public platform::Dialogs {
public:
    int errors = 0;
    platform::Answer message(QWidget*, const platform::MessageRequest& r) override
    {
        if (r.icon == platform::Icon::Exclamation) {
            ++errors;
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        }
        return r.buttons == platform::Buttons::YesNoCancel ? platform::Answer::Yes : platform::Answer::Ok;
    }
    platform::InputResult input(QWidget*, const platform::InputRequest&) override { return {}; }
};

// The real progress window, and the longest stretch between two of its updates (each update
// lets the windows paint).
class TimedProgress final : public platform::OperationProgress {
public:
    platform::QtOperationProgress real;
    QElapsedTimer sinceLast;
    qint64 longestGapNs = 0;
    int updates = 0;
    void begin(QWidget* owner, const QString& title, qint64 total) override
    {
        real.begin(owner, title, total);
        sinceLast.start();
    }
    bool update(const QString& label, qint64 done) override
    {
        longestGapNs = std::max(longestGapNs, sinceLast.nsecsElapsed());
        ++updates;
        const bool go = real.update(label, done);
        sinceLast.restart();
        return go;
    }
    void end() override
    {
        longestGapNs = std::max(longestGapNs, sinceLast.nsecsElapsed());
        real.end();
    }
};

QByteArray firstPicture(int album)
{
    // A noisy picture compresses badly, which gives a camera-sized file from a small one.
    QImage img(720, 540, QImage::Format_RGB32);
    QRandomGenerator rng(quint32(album + 1));
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = rng.generate() | 0xff000000u;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 95);
    return data;
}

void writeBytes(const fs::path& path, const QByteArray& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
}

std::vector<fs::path> makeFixtures(const fs::path& parent)
{
    std::vector<fs::path> firsts;
    const fs::path done = parent / ".complete";
    for (int a = 0; a < Albums; ++a) {
        const std::string name = "album" + std::to_string(1000 + a).substr(1);
        firsts.push_back(parent / name / ("a_" + name + ".jpg"));
    }
    if (fs::exists(done))
        return firsts;
    std::printf("making %d albums of %d pictures in %s ...\n", Albums, PicturesPerAlbum, parent.c_str());
    fs::remove_all(parent);
    const QByteArray small = [] {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        QByteArray d;
        QBuffer b(&d);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPG");
        return d;
    }();
    for (int a = 0; a < Albums; ++a) {
        fs::create_directories(firsts[std::size_t(a)].parent_path());
        writeBytes(firsts[std::size_t(a)], firstPicture(a));
        for (int i = 1; i < PicturesPerAlbum; ++i)
            writeBytes(firsts[std::size_t(a)].parent_path() / ("p" + std::to_string(1000 + i).substr(1) + ".jpg"), small);
    }
    writeBytes(done, "");
    return firsts;
}

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(KESTROV_BUILD_DIR) / "bench-fixtures" / "album-index";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path parent = root / "albums";
    const std::vector<fs::path> firsts = makeFixtures(parent);
    qint64 bytes = 0;
    for (const fs::path& f : firsts)
        bytes += qint64(fs::file_size(f));
    std::printf("%d albums x %d pictures; first pictures %.1f MB in all; %d runs each, median\n\n", Albums,
                PicturesPerAlbum, double(bytes) / 1e6, runs);

    AnswerOk dialogs;
    platform::DesktopShell shell(dialogs);
    QWidget window;
    window.resize(400, 300);
    window.show();
    const fs::path cpTarget = root / "cp-target";

    std::vector<double> album, cpEach, cpOnce, cpOnceSync;
    qint64 longestGap = 0;
    for (int r = 0; r < runs; ++r) {
        fs::remove_all(parent / "menu");
        TimedProgress progress;
        albumindex::BuildServices s;
        s.owner = &window;
        s.dialogs = &dialogs;
        s.shell = &shell;
        s.progress = &progress;
        QElapsedTimer t;
        t.start();
        const albumindex::Result result = albumindex::build(QString::fromStdString(parent.native()), s);
        album.push_back(seconds(t));
        longestGap = std::max(longestGap, progress.longestGapNs);
        if (result.copied != Albums || dialogs.errors) {
            std::fprintf(stderr, "the build copied %d of %d pictures\n", result.copied, Albums);
            return 1;
        }

        // cp as a script would run it: one process per album, each to the album's name.
        fs::remove_all(cpTarget);
        fs::create_directories(cpTarget);
        t.restart();
        for (const fs::path& f : firsts)
            if (!run(QStringLiteral("cp"), {QString::fromStdString(f.native()),
                                            QString::fromStdString((cpTarget / f.parent_path().filename()).native() + ".jpg")}))
                return 1;
        cpEach.push_back(seconds(t));

        // cp at its cheapest: one process for all 200 files.
        QStringList all;
        for (const fs::path& f : firsts)
            all << QString::fromStdString(f.native());
        fs::remove_all(cpTarget);
        fs::create_directories(cpTarget);
        t.restart();
        if (!run(QStringLiteral("cp"), QStringList{QStringLiteral("-t"), QString::fromStdString(cpTarget.native())} + all))
            return 1;
        cpOnce.push_back(seconds(t));

        // The same, then flushed to disk as the album's copies are.
        fs::remove_all(cpTarget);
        fs::create_directories(cpTarget);
        t.restart();
        if (!run(QStringLiteral("cp"), QStringList{QStringLiteral("-t"), QString::fromStdString(cpTarget.native())} + all)
            || !run(QStringLiteral("sync"), {QStringLiteral("-f"), QString::fromStdString(cpTarget.native())}))
            return 1;
        cpOnceSync.push_back(seconds(t));
    }
    fs::remove_all(cpTarget);

    std::printf("runs (s):");
    for (std::size_t i = 0; i < album.size(); ++i)
        std::printf("  album %.3f cp %.3f/%.3f/%.3f", album[i], cpEach[i], cpOnce[i], cpOnceSync[i]);
    std::printf("\n");
    const double a = median(album);
    std::printf("album index build (list 200 albums, copy, flush each file): %8.3f s\n", a);
    std::printf("cp, one process per picture:                                %8.3f s   album/cp = %.2f\n", median(cpEach),
                a / median(cpEach));
    std::printf("cp, one process for all:                                    %8.3f s   album/cp = %.2f\n", median(cpOnce),
                a / median(cpOnce));
    std::printf("cp, one process for all, then sync -f:                      %8.3f s   album/cp = %.2f\n",
                median(cpOnceSync), a / median(cpOnceSync));
    std::printf("longest time without serving the window during a build: %.1f ms\n", double(longestGap) / 1e6);
    return 0;
}
