#include "QtOperationProgress.h"

#include "ShellTexts.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace platform {

namespace {
constexpr int steps = 1000;
constexpr int repaintMs = 30;
} // namespace

QtOperationProgress::QtOperationProgress() = default;
QtOperationProgress::~QtOperationProgress() = default;

void QtOperationProgress::begin(QWidget* owner, const QString& title, qint64 totalBytes)
{
    total_ = totalBytes;
    dialog_ = std::make_unique<QProgressDialog>(owner);
    dialog_->setWindowTitle(title);
    dialog_->setCancelButtonText(shelltexts::cancelButton());
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(500);
    dialog_->setRange(0, total_ > 0 ? steps : 0);
    dialog_->setValue(0);
    sinceRepaint_.invalidate();  // the first update serves the windows at once
}

bool QtOperationProgress::update(const QString& label, qint64 doneBytes)
{
    if (!dialog_)
        return true;
    if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= repaintMs) {
        sinceRepaint_.restart();
        dialog_->setLabelText(label);
        if (total_ > 0)
            dialog_->setValue(int(std::min<qint64>(steps, doneBytes * steps / total_)));
        // Until the window is up, the user's clicks wait: they must not start other work
        // in the middle of this one. Once it is up, it is modal.
        QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
    }
    return !dialog_->wasCanceled();
}

void QtOperationProgress::end()
{
    dialog_.reset();
}

} // namespace platform
