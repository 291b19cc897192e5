#pragma once
// Every text the album's own shell services show: questions, errors, progress, the properties
// window and the Paint launcher's refusal. Names are shown as the text 「name」.

#include <QString>
#include <QStringList>

namespace platform::shelltexts {

enum class Verb { Move, Copy, Delete, Rename, Trash };

// Titles of the questions.
QString deleteConfirmTitle();               // "ファイルの削除の確認"
QString overwriteConfirmTitle();            // "ファイルの上書きの確認"
QString mergeConfirmTitle();                // "フォルダの上書きの確認"

// "「a.jpg」をごみ箱に移動しますか？" and the permanent and folder variants.
QString deleteQuestion(const QString& name, bool isFolder, bool toTrash);
// "コピー先には既に「b.jpg」という名前のファイルがあります。…置き換えますか？"
QString overwriteQuestion(const QString& name, bool copy);
// The same for a folder onto a folder: the contents are put together.
QString mergeQuestion(const QString& name, bool copy);

// Error box: title per operation, text naming the item, the reason, the entry inside a folder
// that failed (when there was one) and what became of the item.
QString errorTitle(Verb verb);
// after replaces the closing sentence that says where the files are, when it is given.
QString errorText(Verb verb, const QString& name, const QString& reason, const QString& failedEntry = {},
                  const QString& after = {});
// A move whose source cannot be removed (a read-only medium): why, and where the files are.
QString reasonSourceCannotBeRemoved(const QString& why);
QString reasonSourceRemovedInPart(const QString& why);
QString afterMoveCopyTakenBack();
QString afterMoveCopyKept();
QString afterMoveReplacedAndSourceKept();
// A folder copied whole whose source could only be removed in part: where the copy is and
// which entries are still at the source (some of them; more says how many others).
QString afterFolderMovedInPart(const QString& target, const QStringList& left, int more);
// The reason for an errno value, in plain words.
QString reasonOf(int error);
QString reasonSameFile();
QString reasonIntoItself();
QString reasonTargetExists();
QString reasonFolderOntoFile();
QString reasonFileOntoFolder();
QString reasonSizeMismatch();
QString reasonNoTrash();
QString reasonUnsupportedEntry();
QString reasonBadOperation();

// Progress window.
QString progressTitle(Verb verb);
QString progressLabel(Verb verb, const QString& name);
QString cancelButton();

// The program's own properties window.
QString propertiesTitle(const QString& name);
QString propertiesName();
QString propertiesFolder();
QString propertiesSize();
QString propertiesBytes(qint64 bytes);
QString propertiesPixelSize();
QString propertiesPixels(int width, int height);
QString propertiesUnreadablePicture();
QString propertiesModified();
QString propertiesReadOnly();
QString propertiesYes();
QString propertiesNo();
QString propertiesClose();

// The buttons of the album's questions.
QString yesButton();   // "はい(&Y)"
QString noButton();    // "いいえ(&N)"

// A save dialog's folder that is not there.
QString folderNotFound(const QString& folder);

// The drive list's entry for the home folder.
QString homeDrive();

// Paint could not be started.
QString paintNotStartedTitle();
QString paintNotStartedText();

} // namespace platform::shelltexts
