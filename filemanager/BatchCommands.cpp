// The batch commands of the file-manager panel: copy, move and delete of the selection.

#include "FileManagerPanel.h"
#include "state/FolderPicker.h"

#include "FileManagerTexts.h"
#include "ModeRules.h"
#include "browse/PageDrawing.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPainter>
#include <QtConcurrent>

using filemanager::BatchJob;
using filemanager::BatchKind;
using filemanager::BatchOutcome;

namespace {

QString withoutTrailingSeparator(QString folder)
{
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

void FileManagerPanel::Command23_Click()
{
    copyOrMove(false);
}

void FileManagerPanel::Command24_Click()
{
    copyOrMove(true);
}

void FileManagerPanel::copyOrMove(bool move)
{
    state_.CurrentFolder = withoutTrailingSeparator(state_.CurrentFolder);
    const int n = List5_.count();
    if (n == 0)
        return;
    const QString title = move ? fmtexts::movePickerTitle(n) : fmtexts::copyPickerTitle(n);
    BrowseForFolder(state_, *services_.shell, link_.window, title);
    if (state_.PickedFolder.isEmpty())
        return;

    // Nothing is copied or moved while the destination holds one of the names.
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        link_.Frame2->setEnabled(false);
        File3.setPath(state_.PickedFolder);
        File3.refresh();
        const bool clash = filemanager::sameNameClash(List5_.names(), File3.names());
        QApplication::restoreOverrideCursor();
        link_.Frame2->setEnabled(true);
        if (clash) {
            services_.dialogs->message(link_.window,
                                       platform::MessageRequest{move ? fmtexts::moveNameClash() : fmtexts::copyNameClash(),
                                                                fmtexts::nameClashTitle(), platform::Buttons::Ok,
                                                                platform::Icon::None, 0});
            return;
        }
    }

    BatchJob job;
    job.kind = move ? BatchKind::Move : BatchKind::Copy;
    job.folder = state_.CurrentFolder;
    job.names = List5_.names();
    job.destination = state_.PickedFolder;
    const bool intoThisFolder = withoutTrailingSeparator(state_.PickedFolder)
                                    .compare(state_.CurrentFolder, Qt::CaseInsensitive) == 0;
    runBatch(job, move || intoThisFolder);
}

void FileManagerPanel::Command25_Click()
{
    state_.CurrentFolder = withoutTrailingSeparator(state_.CurrentFolder);
    const int n = List5_.count();
    if (n == 0)
        return;
    const platform::Answer answer = services_.dialogs->message(
        link_.window, platform::MessageRequest{fmtexts::deleteQuestion(n), fmtexts::deleteTitle(),
                                               platform::Buttons::YesNoCancel, platform::Icon::None, 2});
    if (answer != platform::Answer::Yes && answer != platform::Answer::No)
        return;
    BatchJob job;
    job.kind = answer == platform::Answer::Yes ? BatchKind::DeletePermanently : BatchKind::DeleteToTrash;
    job.folder = state_.CurrentFolder;
    job.names = List5_.names();
    runBatch(job, true);
}

void FileManagerPanel::drawBatchProgress(int i, int n)
{
    QPainter p(&Picture6->image());
    // The bar from (-5, 5) to its right end, between y = 5 and y = 10.
    p.fillRect(QRect(QPoint(-5, 5), QPoint(filemanager::batchProgressEnd(Picture6->image().width(), i, n), 10)),
               QColor(255, 255, 0));
    p.end();
    Picture6->refresh();
}

void FileManagerPanel::runBatch(const BatchJob& job, bool redraw)
{
    // The work runs on a worker; the window stays live, but the page area (with the panel, the
    // thumbnails and the folder lists) takes no input until the batch is over.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    link_.Frame2->setEnabled(false);
    link_.Picture4->setEnabled(false);
    Picture6->cls();
    batchRunning_ = true;
    stopBatch_ = false;

    platform::FileSystem& fs = fs_ ? *fs_ : platform::posixFileSystem();
    const platform::TrashSettings trash = platform::TrashSettings::fromEnvironment();
    const int n = int(job.names.size());
    auto progress = [this, n](int i) {
        QMetaObject::invokeMethod(this, [this, i, n] { drawBatchProgress(i, n); }, Qt::QueuedConnection);
    };
    batch_ = QtConcurrent::run([&fs, trash, job, progress, stop = &stopBatch_] {
        filemanager::BatchRunner runner(fs, trash);
        return runner.run(job, progress, stop);
    });
    {
        QFutureWatcher<BatchOutcome> watcher;
        QEventLoop loop;
        connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(batch_);
        if (!batch_.isFinished())
            loop.exec();
    }
    if (!batch_.isFinished()) {
        // The program is ending: the file being handled is finished, the rest are left alone.
        stopBatch_ = true;
        batch_.waitForFinished();
    }
    const BatchOutcome outcome = batch_.result();
    batch_ = {};
    // Progress still queued belongs to the finished batch.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    batchRunning_ = false;

    link_.Picture4->setEnabled(true);
    link_.Frame2->setEnabled(true);
    QApplication::restoreOverrideCursor();
    Picture6->cls();
    // The files that could not be handled stay selected, so that the user can try again.
    List5_.replace(outcome.failedNames());
    writeLabel5();
    markSlots(true, -1);
    if (redraw)
        RenderFileManagerPage();
    if (!outcome.failed.empty() && !link_.drawing->ending())
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(filemanager::failureSummary(job.kind, outcome, n),
                                                          fmtexts::failuresTitle()));
}
