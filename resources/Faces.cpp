#include "Faces.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QHash>

namespace faces {

namespace {

QFont faceFont(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    // Sized in pixels and not in points, so that a text fits a face of fixed pixel height whatever
    // the screen's resolution. Qt substitutes another family where this one is not installed, so
    // widths have to be measured and not assumed.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void drawFolder(QPainter& p, const QRectF& r, const QColor& fill, bool enabled)
{
    const qreal w = r.width(), h = r.height();
    QPainterPath path;
    // The outline starts at the top left of the tab, a fifth of the way down. The tab is 38% of
    // the width, then slopes to the folder's upper edge at 35% of the height.
    path.moveTo(r.left(), r.top() + h * 0.2);
    path.lineTo(r.left() + w * 0.38, r.top() + h * 0.2);
    path.lineTo(r.left() + w * 0.48, r.top() + h * 0.35);
    path.lineTo(r.right(), r.top() + h * 0.35);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(enabled ? QColor(120, 90, 0) : QColor(150, 150, 150), 1));
    p.setBrush(fill);
    p.drawPath(path);
}

void drawDocument(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line)
{
    // The fold takes 35% of the width: on the 48 wide page of storedPicture() that is 16.8. The
    // polygon leaves this corner out, and the two lines at the end draw the turned-down flap.
    const qreal fold = r.width() * 0.35;
    QPolygonF page;
    page << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
         << r.bottomRight() << r.bottomLeft();
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawPolygon(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void drawTriangle(QPainter& p, const QRectF& r, bool pointsLeft, const QColor& c)
{
    QPolygonF t;
    if (pointsLeft)
        t << QPointF(r.right(), r.top()) << QPointF(r.right(), r.bottom())
          << QPointF(r.left(), r.center().y());
    else
        t << r.topLeft() << r.bottomLeft() << QPointF(r.right(), r.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(t);
}

void drawArrow(QPainter& p, const QRectF& r, bool pointsLeft, const QColor& c)
{
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal y = r.center().y();
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    // Each half of the head rises 45% of the height from the middle line, just under the half that
    // is there, so the strokes' centre lines stay inside r.
    const qreal head = r.height() * 0.45;
    if (pointsLeft) {
        p.drawLine(QPointF(r.left(), y), QPointF(r.left() + head, y - head));
        p.drawLine(QPointF(r.left(), y), QPointF(r.left() + head, y + head));
    } else {
        p.drawLine(QPointF(r.right(), y), QPointF(r.right() - head, y - head));
        p.drawLine(QPointF(r.right(), y), QPointF(r.right() - head, y + head));
    }
}

// Paints the glyph into a square; returns the width used.
qreal paintGlyph(QPainter& p, const QRectF& box, Glyph glyph, bool enabled)
{
    const QColor ink = enabled ? QColor(0, 0, 0) : QColor(150, 150, 150);
    const qreal side = box.height();
    // The square sits at the left of the box, where a word can follow it. Folder, File and Globe
    // are drawn in it; the glyphs that are centred use box and report its whole width.
    const QRectF sq(box.left(), box.top(), side, side);
    switch (glyph) {
    case Glyph::None:
        return 0;
    case Glyph::Folder:
        drawFolder(p, sq.adjusted(1, 2, -1, -2), enabled ? QColor(250, 205, 70) : QColor(215, 215, 215), enabled);
        return side;
    case Glyph::File: {
        // The margins of 18% on both sides and the page's 64% make up the full side, so the page
        // stands in the middle of the square.
        const QRectF doc(sq.left() + side * 0.18, sq.top() + 2, side * 0.64, side - 4);
        drawDocument(p, doc, enabled ? Qt::white : QColor(230, 230, 230), ink);
        return side;
    }
    case Glyph::FolderBack:
    case Glyph::FolderForward: {
        // The arrow needs room beside the tab, so this folder is 1.3 times as wide as high.
        // paint() uses the same factor to work out the glyph's width, and the two have to change
        // together.
        const QRectF wide(box.left(), box.top(), side * 1.3, side);
        drawFolder(p, wide.adjusted(1, 1, -1, -1), enabled ? QColor(250, 205, 70) : QColor(215, 215, 215), enabled);
        // Places the arrow on the lower front of the folder. With a side of 14 the folder's area
        // is 18.2 wide, and the arrow runs from 4.9 to 14 across it and from 6.3 to about 12.3
        // down.
        drawArrow(p, wide.adjusted(side * 0.35, side * 0.45, -side * 0.3, -side * 0.12),
                  glyph == Glyph::FolderBack, enabled ? QColor(0, 70, 170) : ink);
        return wide.width();
    }
    case Glyph::FirstBar:
    case Glyph::LastBar: {
        const bool left = glyph == Glyph::FirstBar;
        const QColor c = enabled ? QColor(0, 60, 160) : ink;
        const qreal h = box.height() * 0.6;
        const qreal t = box.center().y() - h / 2;
        const qreal tw = h * 0.8;
        // The bar's 3, a gap of 2 and two triangles. In a box 20 high, h is 12, tw is 9.6 and the
        // total 24.2, which is then centred in the box.
        const qreal total = 3 + 2 + tw * 2;
        qreal x = box.center().x() - total / 2;
        auto bar = [&](qreal bx) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRect(QRectF(bx, t, 3, h));
        };
        if (left) {
            bar(x);
            // Steps over the bar and the gap, the 3 + 2 counted in total.
            x += 5;
            drawTriangle(p, QRectF(x, t, tw, h), true, c);
            drawTriangle(p, QRectF(x + tw, t, tw, h), true, c);
        } else {
            drawTriangle(p, QRectF(x, t, tw, h), false, c);
            drawTriangle(p, QRectF(x + tw, t, tw, h), false, c);
            // On this side the gap comes before the bar, so the two glyphs mirror each other.
            bar(x + 2 * tw + 2);
        }
        return box.width();
    }
    case Glyph::Stop: {
        const qreal d = box.height() * 0.8;
        const QRectF c(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? QColor(215, 20, 20) : QColor(190, 170, 170));
        p.drawEllipse(c);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        // The cross reaches 26% of the diameter along each axis, about 37% along the diagonal.
        // That is inside the radius of 50%, so the red shows all round it.
        const qreal k = d * 0.26;
        p.drawLine(c.center() + QPointF(-k, -k), c.center() + QPointF(k, k));
        p.drawLine(c.center() + QPointF(-k, k), c.center() + QPointF(k, -k));
        return box.width();
    }
    case Glyph::Globe: {
        const QRectF g = sq.adjusted(3, 3, -3, -3);
        p.setPen(QPen(enabled ? QColor(0, 90, 60) : ink, 1.1));
        p.setBrush(enabled ? QColor(90, 170, 240) : QColor(220, 220, 220));
        p.drawEllipse(g);
        p.setBrush(Qt::NoBrush);
        // A narrower ellipse, 44% of the globe's width, stands for the meridians; the two lines
        // that follow are the equator and the middle meridian.
        p.drawEllipse(g.adjusted(g.width() * 0.28, 0, -g.width() * 0.28, 0));
        p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
        p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
        return side;
    }
    case Glyph::Heart: {
        const QRectF h = box.adjusted(4, 5, -4, -4);
        QPainterPath path;
        const qreal x = h.left(), y = h.top(), w = h.width(), hh = h.height();
        path.moveTo(x + w / 2, y + hh);
        // The two curves mirror each other about the middle: the factors of x add up to 1 in
        // pairs, -0.15 with 1.15 and 0.1 with 0.9. Changing one side alone makes the heart
        // lopsided.
        path.cubicTo(x - w * 0.15, y + hh * 0.45, x + w * 0.1, y - hh * 0.2, x + w / 2, y + hh * 0.25);
        path.cubicTo(x + w * 0.9, y - hh * 0.2, x + w * 1.15, y + hh * 0.45, x + w / 2, y + hh);
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? QColor(230, 40, 90) : QColor(200, 180, 185));
        p.drawPath(path);
        return box.width();
    }
    case Glyph::TriangleLeft:
    case Glyph::TriangleRight: {
        const qreal h = box.height() * 0.6;
        // The triangle is 0.8 h wide, so 0.4 h to the left of the centre puts its area in the
        // middle.
        const QRectF t(box.center().x() - h * 0.4, box.center().y() - h / 2, h * 0.8, h);
        drawTriangle(p, t, glyph == Glyph::TriangleLeft, enabled ? QColor(0, 60, 160) : ink);
        return box.width();
    }
    case Glyph::ReturnArrow: {
        // A quarter is taken off each side, which leaves the middle half of the box. The head is a
        // fixed 4 pixels and does not grow with the button.
        const QRectF r = box.adjusted(box.width() * 0.25, box.height() * 0.25, -box.width() * 0.25,
                                      -box.height() * 0.25);
        p.setPen(QPen(enabled ? QColor(0, 60, 160) : ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right(), r.top()), QPointF(r.right(), r.center().y()));
        p.drawLine(QPointF(r.right(), r.center().y()), QPointF(r.left(), r.center().y()));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.left() + 4, r.center().y() - 4));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.left() + 4, r.center().y() + 4));
        return box.width();
    }
    }
    return 0;
}

} // namespace

Face forControl(const QString& name)
{
    // The words as they are written, translated when the face is asked for.
    static const QHash<QString, Face> table = {
        {QStringLiteral("openFolderButton"), {Glyph::Folder, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "開く"))}},
        {QStringLiteral("openFileButton"), {Glyph::File, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "開く"))}},
        {QStringLiteral("albumIndexButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "menu作成"))}},
        {QStringLiteral("previousSiblingButton"), {Glyph::FolderBack, QStringLiteral("BW")}},
        {QStringLiteral("menuFolderButton"), {Glyph::Folder, QStringLiteral("menu")}},
        {QStringLiteral("nextSiblingButton"), {Glyph::FolderForward, QStringLiteral("FW")}},
        {QStringLiteral("previousPageButton"), {Glyph::FirstBar, QString()}},
        {QStringLiteral("nextPageButton"), {Glyph::LastBar, QString()}},
        {QStringLiteral("stopDrawingButton"), {Glyph::Stop, QString()}},
        {QStringLiteral("slideshowButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "スライドショー"))}},
        {QStringLiteral("catalogueButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "カタログ印刷"))}},
        {QStringLiteral("wizardButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "設定印刷ウイザード"))}},
        {QStringLiteral("printerSettingsButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "プリンター設定"))}},
        {QStringLiteral("fileManagerButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "ファイルマネージャ"))}},
        {QStringLiteral("renameModeButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "連番リネーム"))}},
        {QStringLiteral("reloadButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "再読込"))}},
        {QStringLiteral("webButton"), {Glyph::Globe, QStringLiteral("WEB")}},
        {QStringLiteral("supportButton"), {Glyph::Heart, QString()}},
        {QStringLiteral("copyFolderButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "保存"))}},
        {QStringLiteral("renameFolderButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "名前"))}},
        {QStringLiteral("moveFolderButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "移動"))}},
        {QStringLiteral("deleteFolderButton"), {Glyph::None, QString::fromUtf8(QT_TRANSLATE_NOOP("Faces", "削除")), QColor(170, 0, 0)}},
    };
    // value() hands out a copy, so the translation below does not touch the table. A name that is
    // not in it gives a default-constructed Face.
    Face face = table.value(name);
    // QT_TRANSLATE_NOOP only marks a word for the translation tools, so the table holds the source
    // words and the lookup happens here on each call. That way a new language takes effect without
    // rebuilding the table. The bytes from toUtf8() last until the end of the statement, long
    // enough for translate() to read them.
    face.text = QCoreApplication::translate("Faces", face.text.toUtf8().constData());
    return face;
}

void paint(QPainter& p, const QRect& rect, const Face& face, bool enabled)
{
    // Paired with the restore() at the end, so the caller's pen, brush, font and hints come back
    // unchanged. A return added in between would have to restore them too.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (face.background.isValid())
        p.fillRect(rect, face.background);
    // One pixel is kept free on each side: a 33 x 16 button leaves a box of 31 x 14.
    const QRectF box = QRectF(rect).adjusted(1, 1, -1, -1);
    const bool textOnly = face.glyph == Glyph::None;
    const bool glyphOnly = face.text.isEmpty();
    // Text fits the inner height of the face.
    const int px = rect.height() <= 12 ? 10 : rect.height() <= 14 ? 11 : rect.height() <= 18 ? 12 : 13;
    QFont font = faceFont(px);
    p.setFont(font);
    const QColor ink = enabled ? face.textColor : QColor(150, 150, 150);
    // Asked before textOnly, so a face without a word gets the whole box for its glyph and needs
    // no measuring.
    if (glyphOnly) {
        paintGlyph(p, box, face.glyph, enabled);
    } else if (textOnly) {
        // Shrink a long word until it fits the face; a text of several lines fits its height too.
        const QStringList lines = face.text.split(QLatin1Char('\n'));
        // fm measures the font it was made from and does not follow later changes, so the loop has
        // to make it anew after each new size.
        QFontMetricsF fm(font);
        const auto tooLarge = [&] {
            qreal widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, fm.horizontalAdvance(line));
            // A line may fill the box less 2 pixels: in a box 58 wide, 56. Height is checked only
            // for several lines, since px was already chosen from the face's height for a single
            // one.
            return widest > box.width() - 2 || (lines.size() > 1 && fm.lineSpacing() * lines.size() > box.height() + 2);
        };
        // Goes down a pixel at a time and ends at 7 at the latest, even if the text is still too
        // large, so the loop cannot run on with a very long word.
        while (tooLarge() && font.pixelSize() > 7) {
            font.setPixelSize(font.pixelSize() - 1);
            fm = QFontMetricsF(font);
        }
        p.setFont(font);
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, face.text);
    } else {
        QFontMetricsF fm(font);
        qreal glyphWidth = (face.glyph == Glyph::FolderBack || face.glyph == Glyph::FolderForward)
            ? box.height() * 1.3 : box.height();
        qreal gap = 3;
        // A lambda and not a number, because gap, glyphWidth and fm all change below and the sum
        // must follow them.
        const auto total = [&] { return glyphWidth + gap + fm.horizontalAdvance(face.text); };
        // A narrow face (the 33 x 16 BW and FW buttons) draws glyph and word closer and
        // smaller rather than cutting them off at its edge.
        if (total() > box.width()) {
            gap = 1;
            glyphWidth = std::min(glyphWidth, box.height());
        }
        // Only the word shrinks from here on; the glyph keeps its width.
        while (total() > box.width() && font.pixelSize() > 7) {
            font.setPixelSize(font.pixelSize() - 1);
            fm = QFontMetricsF(font);
        }
        p.setFont(font);
        // Centres glyph and word as one group. If they are still wider than the box, the
        // difference is negative and max() starts them at the left edge, so the beginning stays
        // visible.
        const qreal x = box.left() + std::max<qreal>(0, (box.width() - total()) / 2);
        paintGlyph(p, QRectF(x, box.top(), glyphWidth, box.height()), face.glyph, enabled);
        p.setPen(ink);
        p.drawText(QRectF(x + glyphWidth + gap, box.top(), box.right() - (x + glyphWidth + gap), box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, face.text);
    }
    p.restore();
}

namespace {

// An image of the logical size in pixels of the ratio, its device-pixel ratio set: painters
// draw on it in logical coordinates, and it shows sharp on a screen of that ratio.
QImage imageAtRatio(QSize logical, QImage::Format format, qreal ratio)
{
    // Rounded to whole pixels: 50 x 12 at a ratio of 1.5 gives 75 x 18. The constructor does not
    // clear the pixels, so whoever calls this has to fill the image before drawing on it.
    QImage img(QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)), format);
    img.setDevicePixelRatio(ratio);
    return img;
}

} // namespace

QImage storedPicture(int index, qreal ratio)
{
    QImage img = imageAtRatio(QSize(100, 100), QImage::Format_RGB32, ratio);
    // Index 0 is red on white and 2 a page on black; any other index gives the error picture in
    // yellow on black.
    const bool onScreen = index != 0;
    img.fill(onScreen ? Qt::black : Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (index == 2) {
        // A blank page with a small window symbol.
        drawDocument(p, QRectF(26, 14, 48, 66), Qt::white, QColor(90, 90, 90));
        p.setPen(QPen(QColor(0, 0, 128), 1));
        p.setBrush(QColor(170, 200, 255));
        p.drawRect(QRectF(36, 46, 28, 20));
        p.fillRect(QRectF(36, 46, 28, 5), QColor(0, 0, 128));
        return img;
    }
    const QColor ink = onScreen ? QColor(255, 255, 0) : QColor(220, 0, 0);
    p.setPen(ink);
    p.setFont(faceFont(18, true));
    // The picture is laid out in a 100 x 100 square: the title from 4 to 26, the document from 30
    // to 62 and the message from 66 to 96. A change to one band has to leave the others their
    // room.
    p.drawText(QRectF(0, 4, 100, 22), Qt::AlignCenter, QCoreApplication::translate("Faces", "エラー"));
    // A crossed-out document between the two texts.
    drawDocument(p, QRectF(38, 30, 24, 32), onScreen ? Qt::black : Qt::white, ink);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    // The strokes run from 32 to 68 and so stick out 6 on each side of the document, which is 24
    // wide from 38. That keeps the cross readable over the page's own lines.
    p.drawLine(QPointF(32, 32), QPointF(68, 60));
    p.drawLine(QPointF(68, 32), QPointF(32, 60));
    p.setPen(ink);
    p.setFont(faceFont(10));
    p.drawText(QRectF(2, 66, 96, 30), Qt::AlignCenter | Qt::TextWordWrap,
               QCoreApplication::translate("Faces", "ファイルの読込に\n失敗しました"));
    return img;
}

QImage menuButtonFace(int index, qreal ratio)
{
    QImage img = imageAtRatio(QSize(50, 12), QImage::Format_RGB32, ratio);
    const QRect area(0, 0, 50, 12);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (index == 2) {
        // Filled first, because paint() fills the background only for a face that has a valid
        // colour of its own.
        img.fill(QColor(236, 233, 216));
        // Uses the same face as the real menu button, so the two stay alike if the table changes.
        // At a height of 12, paint() starts with 10 pixel text.
        paint(p, area, forControl(QStringLiteral("menuFolderButton")), true);
        return img;
    }
    // Index 0 is black on yellow; any index other than 0 and 2 has the colours the other way
    // round.
    const bool blackOnYellow = index == 0;
    img.fill(blackOnYellow ? QColor(255, 255, 0) : Qt::black);
    p.setPen(blackOnYellow ? Qt::black : QColor(255, 255, 0));
    p.setFont(faceFont(11, true));
    p.drawText(QRectF(area), Qt::AlignCenter, QStringLiteral("GO!"));
    return img;
}

QImage cursorImage(int index)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // Without this the pixels would be undefined; transparent, they let the screen show around the
    // cursor's shape.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A magnifier for a picture shown whole (1); an open hand for dragging (2).
    if (index == 1) {
        // The handle is drawn twice, 3.5 wide in black and then 1.5 in white. About a pixel of
        // black is left on either side, so it shows on light and dark pictures alike.
        p.setPen(QPen(Qt::black, 3.5));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(19.5, 19.5), QPointF(27, 27));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(220, 240, 255, 200));
        // The lens reaches from 4 to 20 both ways, and the plus sign inside it from 8 to 16. Its
        // fill is partly see-through, so the picture below still shows.
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
    } else {
        QPainterPath hand;
        hand.addRoundedRect(QRectF(8, 13, 16, 14), 5, 5);
        // Four fingers, each 4 wide, at x = 8, 12, 16 and 20, which together span the palm's 16.
        // The outer two start at y = 7 and the middle two at 4; being 14 long, they all reach into
        // the palm, which begins at 13.
        for (int i = 0; i < 4; ++i)
            hand.addRoundedRect(QRectF(8 + i * 4, 4 + (i == 0 || i == 3 ? 3 : 0), 4, 14), 2, 2);
        hand.addRoundedRect(QRectF(2, 15, 10, 4), 2, 2);
        // The parts overlap, and the default odd-even rule would leave holes where two of them
        // meet. simplified() then joins them into one outline, so the pen does not draw the edges
        // inside the hand.
        hand.setFillRule(Qt::WindingFill);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(hand.simplified());
    }
    return img;
}

} // namespace faces
