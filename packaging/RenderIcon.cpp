// Renders the application icon's SVG into the PNG sizes of the hicolor theme at build time.
// Usage: render-icon <icon.svg> <output folder> <size>...

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // The program name counts too, so four arguments mean an SVG, a folder and at least one size.
    if (argc < 4) {
        std::fprintf(stderr, "usage: render-icon <icon.svg> <output folder> <size>...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        // toInt() gives 0 for text that is not a number, so "abc" stops the run just as "-5" does;
        // sizes handled before it stay written.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0)
            return 2;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the SVG may not cover them all.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        // Both %2 markers take the same number: size 48 gives the folder 48x48 under the output
        // folder.
        const QString folder = QStringLiteral("%1/%2x%2").arg(out).arg(size);
        QDir().mkpath(folder);
        if (!image.save(folder + QStringLiteral("/kestrov-album.png"), "PNG")) {
            std::fprintf(stderr, "render-icon: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
