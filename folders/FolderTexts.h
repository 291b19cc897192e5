#pragma once
// Texts of the folder manager: the warnings of the folder survey, the refusals, the titles of
// the folder picker and the input boxes.

#include <QCoreApplication>
#include <QString>

namespace folders::texts {

enum class Command { Delete, Move, Rename };

// The warning for a folder that holds more than pictures: the folder, then the fixed lines.
inline QString warningBody()
{
    return QCoreApplication::translate(
        "Folders", "には画像ファイル（JPEG,BMP,GIF）以外のファイル,もしくはサブフォルダが含まれています。");
}
inline QString warningAdvice() { return QCoreApplication::translate("Folders", "推奨：「キャンセル」"); }

// The texts that differ between delete, move and rename, as they are written (translated when
// they are shown).
struct CommandTexts {
    const char* warningTitle;
    const char* cautionLine;
    const char* refusalTitle;
    const char* inUseText;      // the folder holds a picture sent to the layout print wizard
    const char* protectedText;  // the refusal of the root, home and home-holding folders
};

inline const CommandTexts& textsOf(Command c)
{
    static const CommandTexts table[] = {
        {QT_TRANSLATE_NOOP("Folders", "確認：フォルダの削除"),
         QT_TRANSLATE_NOOP("Folders", "フォルダの削除は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。"),
         QT_TRANSLATE_NOOP("Folders", "削除できません"),
         QT_TRANSLATE_NOOP("Folders", "このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。"),
         QT_TRANSLATE_NOOP("Folders", "ルートフォルダ、ホームフォルダ、およびホームフォルダを含むフォルダは削除できません。")},
        {QT_TRANSLATE_NOOP("Folders", "確認：フォルダの移動"),
         QT_TRANSLATE_NOOP("Folders", "フォルダの移動は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。"),
         QT_TRANSLATE_NOOP("Folders", "移動できません"),
         QT_TRANSLATE_NOOP("Folders", "このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在移動することはできません。"),
         QT_TRANSLATE_NOOP("Folders", "ルートフォルダ、ホームフォルダ、およびホームフォルダを含むフォルダは移動できません。")},
        {QT_TRANSLATE_NOOP("Folders", "確認：フォルダ名の変更"),
         QT_TRANSLATE_NOOP("Folders", "フォルダ名の変更は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。"),
         QT_TRANSLATE_NOOP("Folders", "フォルダ名の変更はできません"),
         QT_TRANSLATE_NOOP("Folders", "このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在フォルダ名を変更することはできません。"),
         QT_TRANSLATE_NOOP("Folders", "ルートフォルダ、ホームフォルダ、およびホームフォルダを含むフォルダは名前の変更できません。")},
    };
    return table[int(c)];
}

inline QString warningTitle(Command c) { return QCoreApplication::translate("Folders", textsOf(c).warningTitle); }
inline QString cautionLine(Command c) { return QCoreApplication::translate("Folders", textsOf(c).cautionLine); }
inline QString refusalTitle(Command c) { return QCoreApplication::translate("Folders", textsOf(c).refusalTitle); }
inline QString inUseText(Command c) { return QCoreApplication::translate("Folders", textsOf(c).inUseText); }

inline QString warningText(Command c, const QString& folder)
{
    return folder + QLatin1Char('\n') + warningBody() + QLatin1Char('\n') + cautionLine(c) + QLatin1Char('\n')
        + warningAdvice();
}

// The root folder, the user's home folder and the folders that hold the home folder.
inline QString protectedText(Command c) { return QCoreApplication::translate("Folders", textsOf(c).protectedText); }

// Titles of the folder picker.
inline QString moveBrowseTitle(const QString& folder)
{
    return QCoreApplication::translate("Folders", "%1　をフォルダごと移動します。 移動先を選択してください。").arg(folder);
}
inline QString copyBrowseTitle(const QString& folder)
{
    return QCoreApplication::translate("Folders", "%1　をフォルダごと保存します。 保存先を選択してください。").arg(folder);
}
inline QString newFolderBrowseTitle()
{
    return QCoreApplication::translate("Folders", "新しいフォルダを作成します。 フォルダの作成先を選択してください。");
}

// The input boxes.
inline QString renamePrompt(const QString& oldName)
{
    return QCoreApplication::translate("Folders", "フォルダ名 '%1' を変更します\n新しいフォルダ名を入力してください")
        .arg(oldName);
}
inline QString renameTitle() { return QCoreApplication::translate("Folders", "フォルダ名の変更"); }
inline QString newFolderPrompt() { return QCoreApplication::translate("Folders", "新しいフォルダ名を入力してください"); }
inline QString newFolderTitle() { return QCoreApplication::translate("Folders", "フォルダの作成"); }

// A typed name that names another place ("/", "." or "..") cannot be a folder's name.
inline QString badNameReason()
{
    return QCoreApplication::translate("Folders", "フォルダ名に「/」は使えません。また「.」「..」という名前は付けられません。");
}

// Every failure of the new-folder command.
inline QString newFolderRefusedText()
{
    return QCoreApplication::translate("Folders", "この位置に新規フォルダを作成することはできません!");
}
inline QString newFolderRefusedTitle() { return QCoreApplication::translate("Folders", "新規フォルダの作成拒否"); }

} // namespace folders::texts
