#pragma once
// The handlers of the main window's pop-up menu m1 on a thumbnail. The menu and its items
// belong to the main window; this gives them their caption, shortcuts and commands.

#include "SingleFileCommands.h"

#include <QObject>

class QAction;
class QMenu;

class MainWindowMenu : public QObject {
    Q_OBJECT
public:
    struct Items {
        QMenu* m1 = nullptr;
        QAction* m11 = nullptr;  // save a copy
        QAction* m16 = nullptr;  // rename
        QAction* m21 = nullptr;  // move
        QAction* m12 = nullptr;  // delete
        QAction* m13 = nullptr;  // properties
        QAction* m14 = nullptr;  // send to the layout print wizard
    };

    MainWindowMenu(const Items& items, SingleFileCommands::Context context, QObject* parent = nullptr);

    void m11_Click() { commands_.saveCopy(); }
    void m16_Click() { commands_.rename(); }
    void m21_Click() { commands_.move(); }
    void m12_Click() { commands_.remove(); }
    void m13_Click() { commands_.properties(); }
    void m14_Click() { commands_.sendToWizard(); }

    SingleFileCommands& commands() { return commands_; }

private:
    SingleFileCommands commands_;
};
