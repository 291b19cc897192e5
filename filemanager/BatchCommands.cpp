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

void FileManagerPanel::copySelection()
{
    copyOrMove(false);
}

void FileManagerPanel::moveSelection()
{
    copyOrMove(true);
}

void FileManagerPanel::copyOrMove(bool move)
{
    state_.currentFolder = withoutTrailingSeparator(state_.currentFolder);
    const int n = selection_.count();
    if (n == 0)
        return;
    const QString title = move ? fmtexts::movePickerTitle(n) : fmtexts::copyPickerTitle(n);
    BrowseForFolder(state_, *services_.shell, link_.window, title);
    if (state_.pickedFolder.isEmpty())
        return;

    // Nothing is copied or moved while the destination holds one of the names.
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        link_.panelFrame->setEnabled(false);
        destinationFiles.setPath(state_.pickedFolder);
        destinationFiles.refresh();
        // A volume whose rule cannot be told counts as ignoring case: nothing is then replaced.
        const bool clash = filemanager::sameNameClash(
            selection_.names(), destinationFiles.names(),
            platform::namesIgnoreCase(fileSystem(), platform::toFsPath(state_.pickedFolder)).value_or(true));
        QApplication::restoreOverrideCursor();
        link_.panelFrame->setEnabled(true);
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
    job.folder = state_.currentFolder;
    job.names = selection_.names();
    job.destination = state_.pickedFolder;
    const bool intoThisFolder = withoutTrailingSeparator(state_.pickedFolder)
                                    .compare(state_.currentFolder, Qt::CaseInsensitive) == 0;
    runBatch(job, move || intoThisFolder);
}

void FileManagerPanel::deleteSelection()
{
    state_.currentFolder = withoutTrailingSeparator(state_.currentFolder);
    const int n = selection_.count();
    if (n == 0)
        return;
    const platform::Answer answer = services_.dialogs->message(
        link_.window, platform::MessageRequest{fmtexts::deleteQuestion(n), fmtexts::deleteTitle(),
                                               platform::Buttons::YesNoCancel, platform::Icon::None, 2});
    if (answer != platform::Answer::Yes && answer != platform::Answer::No)
        return;
    BatchJob job;
    job.kind = answer == platform::Answer::Yes ? BatchKind::DeletePermanently : BatchKind::DeleteToTrash;
    job.folder = state_.currentFolder;
    job.names = selection_.names();
    runBatch(job, true);
}

void FileManagerPanel::drawBatchProgress(int i, int n)
{
    fillProgressBar(batchProgress, -5, filemanager::batchProgressEnd(batchProgress->image().width(), i, n));
}

void FileManagerPanel::runBatch(const BatchJob& job, bool redraw)
{
    // The work runs on a worker; the window stays live, but the page area (with the panel, the
    // thumbnails and the folder lists) takes no input until the batch is over.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    link_.panelFrame->setEnabled(false);
    link_.pageArea->setEnabled(false);
    batchProgress->cls();
    batchRunning_ = true;
    stopBatch_ = false;

    platform::FileSystem& fs = fileSystem();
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

    link_.pageArea->setEnabled(true);
    link_.panelFrame->setEnabled(true);
    QApplication::restoreOverrideCursor();
    batchProgress->cls();
    // The files that could not be handled stay selected, so that the user can try again.
    selection_.replace(outcome.failedNames());
    writeSelectedCount();
    markSlots(true, -1);
    if (redraw)
        renderFileManagerPage();
    if (!outcome.failed.empty() && !link_.drawing->ending())
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(filemanager::failureSummary(job.kind, outcome, n),
                                                          fmtexts::failuresTitle()));
}
