#pragma once
// Button faces, stored pictures and cursors of the album, drawn in code so that they stay
// crisp at every device pixel ratio.

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

namespace faces {

enum class Glyph {
    None,
    Folder,        // a folder
    File,          // a document
    FolderBack,    // a folder with an arrow pointing left
    FolderForward, // a folder with an arrow pointing right
    FirstBar,      // a bar and two triangles pointing left (previous page)
    LastBar,       // two triangles pointing right and a bar (next page)
    Stop,          // a red circle with a white cross
    Globe,
    Heart,
    TriangleLeft,
    TriangleRight,
    ReturnArrow,
};

struct Face {
    Face() = default;
    Face(Glyph g, QString t, QColor ink = Qt::black, QColor back = QColor())
        : glyph(g), text(std::move(t)), textColor(ink), background(back) {}
    Glyph glyph = Glyph::None;
    QString text;
    QColor textColor = Qt::black;
    QColor background;  // invalid: the button's own colour
};

// The face of a main-window command button by the control's name; an empty face for names
// without one.
Face forControl(const QString& controlName);

// Paints a face into rect (the button's inner area).
void paint(QPainter& painter, const QRect& rect, const Face& face, bool enabled);

// Stored 100 x 100 read-failure notice: red on white (index 0, for paper) or yellow on black
// (index 1, for the screen); index 2 is the generic document icon on black. Drawn in the pixels
// of a screen of the device-pixel ratio (100 x 100 logical pixels), for paper at 1.
QImage storedPicture(int index, qreal ratio = 1.0);

// Stored 50 x 12 faces of the album-index button: GO! black on yellow (0), GO! yellow on
// black (1), folder and "menu" (2); in the pixels of a screen of the device-pixel ratio.
QImage menuButtonFace(int index, qreal ratio = 1.0);

// The 32 x 32 cursor images: 1 a pointing hand over a picture that is shown whole, 2 a hand
// for dragging a picture larger than its window.
QImage cursorImage(int index);

} // namespace faces
