/*
 * Builds a picture index of a folder's albums: a subfolder named MenuName that holds one copied
 * picture for each album with pictures, named after that album. The build asks first, makes the
 * index folder, has the subfolders turned into a list of copies, then runs the copies and collects
 * failures for one closing message. The index folder must exist before the copies start, and it is
 * taken away again if none succeeds. The last two functions go the other way, recognising an index
 * folder and leading from a picture in it back to its album.
 */
#include "AlbumIndex.h"

#include "CommandTexts.h"
#include "FileList.h"
#include "FolderList.h"
#include "PageModel.h"

#include "platform/PathText.h"
#include "platform/ShellTexts.h"

#include <QCursor>
#include <QGuiApplication>

#include <cerrno>

namespace albumindex {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    // The size check keeps the root "/" whole, while "/a//" becomes "/a".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString lastChars(const QString& text, int n)
{
    return text.size() <= n ? text : text.right(n);
}

QString withoutLastChars(const QString& text, int n)
{
    // The floor at zero matters because QString::left returns the whole text for a negative
    // length; a three-character name cut by four must give an empty one.
    return text.left(std::max<qsizetype>(0, text.size() - n));
}

platform::MessageRequest question(const QString& text, const QString& title)
{
    return platform::MessageRequest{text, title, platform::Buttons::OkCancel, platform::Icon::None, 0};
}

// The screen's pointer is the hourglass while the albums are copied.
class WaitPointer {
public:
    WaitPointer()
    {
        // Override cursors exist only in a GUI application; under a plain QCoreApplication the
        // object stays inactive and restores nothing.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active_ = false;
    }
    ~WaitPointer() { restore(); }
    void restore()
    {
        // Qt stacks override cursors, so each set needs exactly one restore. Clearing the flag
        // lets build() restore early and the destructor run later without popping a second cursor.
        if (active_)
            QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

} // namespace

QString menuPathOf(const QString& folder)
{
    // The root already ends in a slash, so adding another would give a double one.
    return folder.endsWith(QLatin1Char('/')) ? folder + MenuName : folder + QLatin1Char('/') + MenuName;
}

// Works out the copies without making any. Albums without a matching picture get no entry, so the
// number of entries is what build() reports as found.
std::vector<Entry> plan(const QStringList& albums, const QString& menuPath)
{
    std::vector<Entry> entries;
    FileList pictures;
    pictures.setPattern(QStringLiteral("*.bmp;*.jpg;*.gif"));
    for (const QString& album : albums) {
        const QString name = page::ownName(withoutTrailingSeparator(album));
        if (name == MenuName)
            continue;
        pictures.setPath(album);
        pictures.refresh();
        if (pictures.listCount() == 0)
            continue;
        const QString first = pictures.list(0);
        // The album's name takes the last four characters of the picture's, the dot and the three
        // letters the pattern asks for: album "Rome" with first picture "a.JPG" gives "Rome.JPG".
        // albumOfIndexPicture() relies on that fixed length.
        entries.push_back({album, name, first, page::joinPath(menuPath, name + lastChars(first, 4))});
    }
    return entries;
}

platform::MessageRequest failureMessage(const std::vector<Failure>& failures, bool othersCopied)
{
    QString text = browsetexts::copyFailedHead() + QLatin1Char('\n');
    const int shown = std::min<int>(int(failures.size()), browsetexts::listedFailures);
    for (int i = 0; i < shown; ++i) {
        const Failure& f = failures[std::size_t(i)];
        text += QLatin1Char('\n')
            + browsetexts::copyFailedLine(platform::displayText(f.albumName),
                                          platform::displayText(f.firstFile), f.reason);
    }
    // With a limit of 10, say, 13 failures give ten lines and a remainder of 3.
    if (int(failures.size()) > shown)
        text += QLatin1Char('\n') + browsetexts::copyFailedMore(int(failures.size()) - shown);
    text += QStringLiteral("\n\n")
        + (othersCopied ? browsetexts::copyFailedOthersCopied() : browsetexts::copyFailedNoneCopied());
    return platform::errorMessage(text, browsetexts::copyFailedTitle());
}

// The dialogs, the file system and the shell must be set in the services; the progress display and
// the folder refresh may be left empty. Refusing either question returns before anything on disk
// has changed.
Result build(const QString& folder, const BuildServices& s)
{
    Result result;
    platform::Dialogs& dialogs = *s.dialogs;
    platform::FileSystem& fs = *s.fs;
    auto refresh = [&s] {
        if (s.refreshFolders)
            s.refreshFolders();
    };

    if (dialogs.message(s.owner, question(browsetexts::buildQuestion(folder), browsetexts::buildTitle()))
        != platform::Answer::Ok)
        return result;

    const QString parent = withoutTrailingSeparator(folder);
    result.menuPath = menuPathOf(parent);
    const platform::FsPath menu = platform::toFsPath(result.menuPath);
    auto notCreated = [&](int error) {
        dialogs.message(s.owner, platform::errorMessage(
                                     browsetexts::notCreatedText(platform::shelltexts::reasonOf(error)),
                                     browsetexts::notCreatedTitle()));
        result.outcome = Outcome::NotCreated;
        return result;
    };

    int made = fs.makeDir(menu, 0777);
    // Trying to create the folder doubles as the test for an old index. If its status can't be
    // read, it is treated as a file when choosing the question.
    if (made == EEXIST) {
        platform::FileStatus there;
        const bool folderThere = fs.status(menu, there) == 0 && there.isDir;
        const platform::MessageRequest replace
            = folderThere ? question(browsetexts::replaceQuestion(), browsetexts::replaceTitle())
                          : question(browsetexts::replaceFileQuestion(), browsetexts::replaceFileTitle());
        if (dialogs.message(s.owner, replace) != platform::Answer::Ok)
            return result;
        // The old index goes to the trash, from where the user can bring it back.
        const platform::FileOperationResult removed = s.shell->fileOperation(
            {s.owner, platform::FO_DELETE, menu, {},
             platform::FOF_NOCONFIRMATION | platform::FOF_ALLOWUNDO});
        if (!removed.done()) {
            result.outcome = Outcome::NotCreated;  // the shell has told why; the old index stays
            return result;
        }
        refresh();
        // This second attempt can fail as well, and any error, even another EEXIST, then ends in
        // the message below.
        made = fs.makeDir(menu, 0777);
    }
    if (made != 0)
        return notCreated(made);

    WaitPointer wait;
    // The albums as the folder list shows them; the new index folder is not one of them.
    FolderList subfolders;
    subfolders.setPath(parent);
    subfolders.refresh();
    QStringList albums;
    for (int i = 0; i < subfolders.listCount(); ++i)
        albums << subfolders.list(i);
    const std::vector<Entry> entries = plan(albums, result.menuPath);
    result.found = int(entries.size());

    if (s.progress && !entries.empty())
        s.progress->begin(s.owner, browsetexts::progressTitle(), qint64(entries.size()));
    qint64 done = 0;
    for (const Entry& e : entries) {
        // The count passed is of copies already tried, failed ones included, and the answer is
        // read before the next copy starts, so a stop never cuts a copy short.
        if (s.progress
            && !s.progress->update(browsetexts::progressLabel(platform::displayText(e.albumName)), done))
            break;  // stopped by the user: the pictures copied so far make the index
        // The shell is kept silent because failures are gathered here and shown together at the
        // end, and one bad picture doesn't hold up the rest.
        const platform::FileOperationResult copied = s.shell->fileOperation(
            {s.owner, platform::FO_COPY, platform::toFsPath(page::joinPath(e.album, e.firstFile)),
             platform::toFsPath(e.target),
             platform::FOF_NOCONFIRMATION | platform::FOF_SILENT | platform::FOF_NOERRORUI});
        if (copied.done())
            ++result.copied;
        else
            result.failures.push_back({e.albumName, e.firstFile,
                                       copied.reason.isEmpty() ? platform::shelltexts::reasonOf(copied.error)
                                                               : copied.reason});
        ++done;
    }
    if (s.progress && !entries.empty())
        s.progress->end();
    refresh();
    // The pointer must be back to normal before the messages below wait for the user.
    wait.restore();

    if (result.copied == 0) {
        if (result.found == 0)
            dialogs.message(s.owner, platform::errorMessage(browsetexts::nothingFoundText(),
                                                           browsetexts::nothingFoundTitle()));
        else if (!result.failures.empty())
            dialogs.message(s.owner, failureMessage(result.failures, false));
        // Only the empty folder made above goes; anything else in it stays.
        fs.removeDir(menu);
        // The earlier refresh ran while the index folder still existed, so the list is read again
        // after its removal.
        refresh();
        result.outcome = result.found == 0 ? Outcome::NothingFound : Outcome::NothingCopied;
        // Stopping after a failed copy still counts as NothingCopied; Cancelled needs an empty
        // failure list.
        if (result.found > 0 && result.failures.empty())
            result.outcome = Outcome::Cancelled;  // stopped before the first copy
        return result;
    }
    if (!result.failures.empty())
        dialogs.message(s.owner, failureMessage(result.failures, true));
    // One copied picture is enough: with 5 albums found, 3 copied, 1 failed and then a stop, the
    // index is Built and the message names the one failure.
    result.outcome = Outcome::Built;
    return result;
}

bool isIndexFolderName(const QString& folder)
{
    return page::ownName(withoutTrailingSeparator(folder)).compare(MenuName, Qt::CaseInsensitive) == 0;
}

QString albumOfIndexPicture(const QString& indexFolder, const QString& fileName)
{
    // Undoes the naming in plan(): cutting MenuName off the folder leaves the parent with its
    // slash, and "Rome.jpg" becomes "Rome". The first cut counts on MenuName being four characters
    // long.
    return withoutLastChars(withoutTrailingSeparator(indexFolder), 4) + withoutLastChars(fileName, 4);
}

} // namespace albumindex
