#pragma once
// The handlers of the main window's pop-up menu on a thumbnail. The menu and its items
// belong to the main window; this gives them their caption, shortcuts and commands.

#include "SingleFileCommands.h"

#include <QObject>

class QAction;
class QMenu;

class MainWindowMenu : public QObject {
    Q_OBJECT
public:
    struct Items {
        QMenu* menu = nullptr;
        QAction* saveCopyAction = nullptr;      // 保存(&S）
        QAction* renameAction = nullptr;        // 名前の変更(&N）
        QAction* moveAction = nullptr;          // 移動(&T)
        QAction* deleteAction = nullptr;        // 削除(&D)
        QAction* propertiesAction = nullptr;    // プロパティ(&R)
        QAction* sendToWizardAction = nullptr;  // 画像を設定印刷ウイザードへ送る
    };

    MainWindowMenu(const Items& items, SingleFileCommands::Context context, QObject* parent = nullptr);

    void saveCopy() { commands_.saveCopy(); }
    void renameFile() { commands_.rename(); }
    void moveFile() { commands_.move(); }
    void deleteFile() { commands_.remove(); }
    void showProperties() { commands_.properties(); }
    void sendToWizard() { commands_.sendToWizard(); }

    SingleFileCommands& commands() { return commands_; }

private:
    SingleFileCommands commands_;
};
