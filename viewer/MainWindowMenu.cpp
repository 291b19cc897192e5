#include "MainWindowMenu.h"

#include "ViewerTexts.h"

#include <QAction>
#include <QMenu>

MainWindowMenu::MainWindowMenu(const Items& items, SingleFileCommands::Context context, QObject* parent)
    : QObject(parent), commands_(std::move(context))
{
    items.m1->setTitle(viewer::texts::mainMenuCaption());
    const std::pair<QAction*, const char*> shortcuts[] = {
        {items.m11, "Ctrl+S"}, {items.m16, "Ctrl+N"}, {items.m21, "Ctrl+T"},
        {items.m12, "Ctrl+D"}, {items.m13, "Ctrl+R"},
    };
    for (const auto& [action, keys] : shortcuts)
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    connect(items.m11, &QAction::triggered, this, &MainWindowMenu::m11_Click);
    connect(items.m16, &QAction::triggered, this, &MainWindowMenu::m16_Click);
    connect(items.m21, &QAction::triggered, this, &MainWindowMenu::m21_Click);
    connect(items.m12, &QAction::triggered, this, &MainWindowMenu::m12_Click);
    connect(items.m13, &QAction::triggered, this, &MainWindowMenu::m13_Click);
    connect(items.m14, &QAction::triggered, this, &MainWindowMenu::m14_Click);
}
