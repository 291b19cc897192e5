/*
 * Switches the running test to the English interface and searches a window for texts that do not
 * fit or are still Japanese. An EnglishInterface object changes the language variables and
 * installs the translation when it is created, and undoes both when it is destroyed. The two
 * searches go through the window and its descendants, leave out hidden ones, and return a line for
 * each finding, so an empty list means that nothing was found. Fit is judged by drawn pixels for
 * picture buttons and by font metrics for the other kinds.
 */
#include "EnglishInterface.h"

#include "resources/Faces.h"
#include "resources/FittingLabel.h"
#include "resources/FrameBox.h"
#include "resources/PictureButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace testsupport {

EnglishInterface::EnglishInterface()
{
    for (int i = 0; i < 4; ++i) {
        // qgetenv() returns an empty value both for an unset variable and for an empty one, so
        // this flag is what lets the destructor tell them apart.
        wasSet_[i] = qEnvironmentVariableIsSet(kVariables[i]);
        saved_[i] = qgetenv(kVariables[i]);
        qunsetenv(kVariables[i]);
    }
    // Set after the loop, which could otherwise clear it again, and before chosenLanguage() is
    // called below. The application object must already exist, as it is dereferenced there.
    qputenv("LANG", "en_US.UTF-8");
    installed_ = translation::install(*QCoreApplication::instance(), translation::chosenLanguage(),
                                      QStringLiteral(KESTROV_BUILD_DIR "/translations"));
}

EnglishInterface::~EnglishInterface()
{
    translation::remove(installed_);
    for (int i = 0; i < 4; ++i) {
        if (wasSet_[i])
            qputenv(kVariables[i], saved_[i]);
        else
            qunsetenv(kVariables[i]);
    }
}

namespace {

QString nameOf(const QWidget* w)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

QString shownText(QString text)
{
    // A mnemonic's ampersand is not drawn; a doubled one is one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Doubled ampersands are already hidden behind a control character, so this removes just the
    // mnemonic ones. "Save && &Quit" ends up as "Save & Quit".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Ink of the face outside the inner area of its button, drawn on white with room around it, at
// the device pixel ratio given (a word can come out wider on a screen of twice the density).
int inkOutside(const PictureButton* b, int ratio)
{
    // The margin of 20 gives ink that runs over the edge somewhere to land instead of being
    // clipped. For an 80 x 20 button the inner area is 76 x 16 at (22, 22) in a 120 x 60 image; at
    // ratio 2 these pixel values double.
    const QRect inner = QRect(QPoint(0, 0), b->size()).adjusted(2, 2, -2, -2).translated(20, 20);
    QImage img((b->width() + 40) * ratio, (b->height() + 40) * ratio, QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::white);
    {
        // The painter's own block ends it before the pixels are read.
        QPainter p(&img);
        faces::paint(p, inner, b->face(), true);
    }
    const QRect innerPixels(inner.topLeft() * ratio, inner.size() * ratio);
    int outside = 0;
    // Grey values from 200 up are passed over, so the faint edge of a smoothed letter does not
    // count as ink.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!innerPixels.contains(x, y) && qGray(img.pixel(x, y)) < 200)
                ++outside;
    return outside;
}

bool labelCut(const QLabel* l)
{
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
        return false;
    // A FittingLabel is measured in the font it has settled on, since its plain font() could
    // report a cut that is not there.
    const auto* fitting = dynamic_cast<const FittingLabel*>(l);
    const QFontMetricsF fm(fitting ? fitting->fittedFont() : l->font());
    const QRectF room = QRectF(l->contentsRect()).adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QString text = l->text();
    if (l->wordWrap()) {
        // The height of 100000 leaves the wrapped text free to grow downwards. The width is
        // compared too, because a single long word can stick out sideways.
        const QRectF needed = fm.boundingRect(QRectF(0, 0, room.width(), 100000), Qt::TextWordWrap | l->alignment(), text);
        return needed.height() > room.height() + 1 || needed.width() > room.width() + 1;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest > room.width() + 1 || fm.height() * lines.size() > room.height() + 2;
}

bool buttonCut(const QAbstractButton* b)
{
    if (b->text().isEmpty())
        return false;
    const QFontMetricsF fm(b->font());
    const QString text = shownText(b->text());
    if (qobject_cast<const QPushButton*>(b))
        return fm.horizontalAdvance(text) + 6 > b->width();
    QStyleOptionButton opt;
    opt.initFrom(b);
    const QStyle::PixelMetric box = qobject_cast<const QRadioButton*>(b) ? QStyle::PM_ExclusiveIndicatorWidth
                                                                         : QStyle::PM_IndicatorWidth;
    const QStyle::PixelMetric gap = qobject_cast<const QRadioButton*>(b) ? QStyle::PM_RadioButtonLabelSpacing
                                                                         : QStyle::PM_CheckBoxLabelSpacing;
    const qreal room = b->width() - b->style()->pixelMetric(box, &opt, b) - b->style()->pixelMetric(gap, &opt, b);
    // When the size equals the size hint, the caption is measured as wrapped text and its height
    // decides. Otherwise it has to fit on one line beside the indicator.
    if (b->sizeHint() == b->size()) {
        // A caption that wraps in the height it has.
        const QRectF needed = fm.boundingRect(QRectF(0, 0, room, 100000), Qt::TextWrapAnywhere | Qt::TextWordWrap, text);
        return needed.height() > b->height() + 1;
    }
    return fm.horizontalAdvance(text) > room + 1;
}

} // namespace

QStringList cutTexts(QWidget* window)
{
    QStringList cut;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren() does not return the window itself, so it is added by hand.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->size().isEmpty())
            continue;
        bool isCut = false;
        QString text;
        // The first cast that succeeds decides how a widget is measured; a widget of no listed
        // kind is not reported.
        if (auto* b = qobject_cast<PictureButton*>(w)) {
            text = b->face().text;
            isCut = b->faceImage().isNull() && (!text.isEmpty() || b->face().glyph != faces::Glyph::None)
                    && (inkOutside(b, 1) > 0 || inkOutside(b, 2) > 0);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = l->text();
            isCut = labelCut(l);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            isCut = buttonCut(b);
        } else if (auto* f = qobject_cast<FrameBox*>(w)) {
            text = f->caption();
            isCut = !text.isEmpty() && QFontMetricsF(f->font()).horizontalAdvance(text) + 10 > f->width();
        }
        if (isCut)
            cut << QStringLiteral("%1 (%2 x %3): %4").arg(nameOf(w)).arg(w->width()).arg(w->height()).arg(text);
    }
    return cut;
}

QStringList japaneseTexts(QWidget* window)
{
    const auto japanese = [](const QString& text) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Covers Japanese punctuation and kana, the common ideographs, and the full-width and
            // half-width forms. One such character is enough, so a lone full-width digit is
            // reported too.
            if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
                return true;
        }
        return false;
    };
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window))
            continue;
        // Titles and tool tips are checked for every kind of widget, so one widget can add several
        // lines. Unlike cutTexts(), this search does not skip widgets of empty size.
        QStringList texts{w->windowTitle(), w->toolTip()};
        if (auto* b = qobject_cast<PictureButton*>(w))
            texts << b->face().text;
        else if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        else if (auto* f = qobject_cast<FrameBox*>(w))
            texts << f->caption();
        for (const QString& t : texts)
            if (japanese(t))
                found << QStringLiteral("%1: %2").arg(nameOf(w), t);
    }
    return found;
}

} // namespace testsupport
