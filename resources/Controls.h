#pragma once
// Small helpers of the windows and panels that build their controls in code.

#include "PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QRect>

// A picture button or a label under its control name, at its place in its parent.
inline PictureButton* makeButton(const char* name, const faces::Face& face, QWidget* parent, QRect geometry)
{
    auto* b = new PictureButton(face, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

inline QLabel* makeLabel(const char* name, const QString& text, QWidget* parent, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

// Keeps the screen's pointer in one shape (the busy arrow, the hourglass) for as long as it lives,
// or until restore().
class OverridePointer {
public:
    explicit OverridePointer(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~OverridePointer() { restore(); }
    OverridePointer(const OverridePointer&) = delete;
    OverridePointer& operator=(const OverridePointer&) = delete;
    void restore()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};
