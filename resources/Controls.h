#pragma once
// Small helpers of the windows and panels that build their controls in code.

#include "FittingLabel.h"
#include "PictureButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRect>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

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

// A label whose one line of text shrinks to fit its width (page counts of large folders).
inline QLabel* makeFittingLabel(const char* name, QWidget* parent, QRect geometry)
{
    auto* l = new FittingLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

// Connects each button's click to its handler on receiver.
template <class Receiver>
void connectClicks(Receiver* receiver,
                   std::initializer_list<std::pair<QAbstractButton*, void (Receiver::*)()>> clicks)
{
    for (const auto& [button, handler] : clicks)
        QObject::connect(button, &QAbstractButton::clicked, receiver, handler);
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

// Called from the progress of work that runs on the interface thread: the window stays painted
// (at most every 40 ms), and no input reaches it meanwhile.
class PaintWhileBusy {
public:
    PaintWhileBusy() { sincePaint_.start(); }
    void operator()()
    {
        if (sincePaint_.elapsed() >= 40) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint_.restart();
        }
    }

private:
    QElapsedTimer sincePaint_;
};

// What work that tells when it starts and ends (true, then false) calls: running is true and the
// pointer is the hourglass while it runs. The pointer also comes back when the callback goes.
inline std::function<void(bool)> hourglassWhileBusy(bool& running)
{
    auto wait = std::make_shared<std::optional<OverridePointer>>();
    return [&running, wait](bool busy) {
        running = busy;
        if (busy)
            wait->emplace(Qt::WaitCursor);
        else
            wait->reset();
    };
}
