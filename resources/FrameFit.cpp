#include "FrameFit.h"

#include "platform/DisplaySettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// After the window shows, the frame's margins are looked at again this long after, for a window
// manager that frames the window without moving it.
constexpr int LateFrameChecksMs[] = {100, 400, 1500};

} // namespace

FrameFit::FrameFit(QWidget* window) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("frameFit"));
    window_->installEventFilter(this);
}

void FrameFit::setFrameMarginsSource(std::function<QMargins()> source)
{
    source_ = std::move(source);
}

QMargins FrameFit::frameMargins() const
{
    if (source_)
        return source_();
    // The offscreen platform draws no frame: its margins stand for none, and the window keeps
    // the whole area as its client.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    const QWindow* handle = window_->windowHandle();
    return handle && window_->isVisible() ? handle->frameMargins() : QMargins();
}

void FrameFit::fitInto(const QRect& area)
{
    area_ = area;
    fitted_ = true;
    fittedFor_ = frameMargins();
    if (fittedFor_.isNull()) {
        window_->move(area.topLeft());
        window_->resize(area.size());
    } else {
        window_->setGeometry(platform::clientRectWithin(area, fittedFor_));
    }
}

void FrameFit::refit()
{
    if (fitted_ && frameMargins() != fittedFor_)
        fitInto(area_);
}

bool FrameFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            for (const int ms : LateFrameChecksMs)
                QTimer::singleShot(ms, this, &FrameFit::refit);
            refit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            refit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

FrameFit* fitFrameInto(QWidget* window, const QRect& area)
{
    FrameFit* fit = window->findChild<FrameFit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!fit)
        fit = new FrameFit(window);
    fit->fitInto(area);
    return fit;
}
