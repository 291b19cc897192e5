#pragma once
// Texts of the folder manager: the warnings of the folder survey, the refusals, the titles of
// the folder picker and the input boxes.

#include <QString>

namespace folders::texts {

enum class Command { Delete, Move, Rename };

// The warning for a folder that holds more than pictures: the folder, then the fixed lines.
inline QString warningBody()
{
    return QStringLiteral("には画像ファイル（JPEG,BMP,GIF）以外のファイル,もしくはサブフォルダが含まれています。");
}
inline QString warningAdvice() { return QStringLiteral("推奨：「キャンセル」"); }

// The texts that differ between delete, move and rename.
struct CommandTexts {
    const char16_t* warningTitle;
    const char16_t* cautionLine;
    const char16_t* refusalTitle;
    const char16_t* inUseText;  // the folder holds a picture sent to the layout print wizard
    const char16_t* verb;       // what the command does, for the refusal of protected folders
};

inline const CommandTexts& textsOf(Command c)
{
    static const CommandTexts table[] = {
        {u"確認：フォルダの削除",
         u"フォルダの削除は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。",
         u"削除できません",
         u"このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。",
         u"削除"},
        {u"確認：フォルダの移動",
         u"フォルダの移動は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。",
         u"移動できません",
         u"このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在移動することはできません。",
         u"移動"},
        {u"確認：フォルダ名の変更",
         u"フォルダ名の変更は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。",
         u"フォルダ名の変更はできません",
         u"このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在フォルダ名を変更することはできません。",
         u"名前の変更"},
    };
    return table[int(c)];
}

inline QString warningTitle(Command c) { return QString::fromUtf16(textsOf(c).warningTitle); }
inline QString cautionLine(Command c) { return QString::fromUtf16(textsOf(c).cautionLine); }
inline QString refusalTitle(Command c) { return QString::fromUtf16(textsOf(c).refusalTitle); }
inline QString inUseText(Command c) { return QString::fromUtf16(textsOf(c).inUseText); }

inline QString warningText(Command c, const QString& folder)
{
    return folder + QLatin1Char('\n') + warningBody() + QLatin1Char('\n') + cautionLine(c) + QLatin1Char('\n')
        + warningAdvice();
}

// The root folder, the user's home folder and the folders that hold the home folder.
inline QString protectedText(Command c)
{
    return QStringLiteral("ルートフォルダ、ホームフォルダ、およびホームフォルダを含むフォルダは")
        + QString::fromUtf16(textsOf(c).verb) + QStringLiteral("できません。");
}

// Titles of the folder picker.
inline QString moveBrowseTitle() { return QStringLiteral("　をフォルダごと移動します。 移動先を選択してください。"); }
inline QString copyBrowseTitle() { return QStringLiteral("　をフォルダごと保存します。 保存先を選択してください。"); }
inline QString newFolderBrowseTitle()
{
    return QStringLiteral("新しいフォルダを作成します。 フォルダの作成先を選択してください。");
}

// The input boxes.
inline QString renamePrompt(const QString& oldName)
{
    return QStringLiteral("フォルダ名 '") + oldName + QStringLiteral("' を変更します") + QLatin1Char('\n')
        + QStringLiteral("新しいフォルダ名を入力してください");
}
inline QString renameTitle() { return QStringLiteral("フォルダ名の変更"); }
inline QString newFolderPrompt() { return QStringLiteral("新しいフォルダ名を入力してください"); }
inline QString newFolderTitle() { return QStringLiteral("フォルダの作成"); }

// A typed name that names another place ("/", "." or "..") cannot be a folder's name.
inline QString badNameReason() { return QStringLiteral("フォルダ名に「/」は使えません。また「.」「..」という名前は付けられません。"); }

// Every failure of the new-folder command.
inline QString newFolderRefusedText() { return QStringLiteral("この位置に新規フォルダを作成することはできません!"); }
inline QString newFolderRefusedTitle() { return QStringLiteral("新規フォルダの作成拒否"); }

} // namespace folders::texts
