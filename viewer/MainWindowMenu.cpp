/*
 * Sets the caption and shortcuts of a menu owned elsewhere and connects its actions to methods
 * that forward to a single SingleFileCommands object.
 */
#include "MainWindowMenu.h"

#include "ViewerTexts.h"

#include <QAction>
#include <QMenu>

// The menu and its actions must exist before this runs, since they are used at once. The items
// structure itself is not kept.
MainWindowMenu::MainWindowMenu(const Items& items, SingleFileCommands::Context context, QObject* parent)
    : QObject(parent), commands_(std::move(context))
{
    items.menu->setTitle(viewer::texts::mainMenuCaption());
    const std::pair<QAction*, const char*> shortcuts[] = {
        {items.saveCopyAction, "Ctrl+S"}, {items.renameAction, "Ctrl+N"}, {items.moveAction, "Ctrl+T"},
        {items.deleteAction, "Ctrl+D"}, {items.propertiesAction, "Ctrl+R"},
    };
    for (const auto& [action, keys] : shortcuts)
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    connect(items.saveCopyAction, &QAction::triggered, this, &MainWindowMenu::saveCopy);
    connect(items.renameAction, &QAction::triggered, this, &MainWindowMenu::renameFile);
    connect(items.moveAction, &QAction::triggered, this, &MainWindowMenu::moveFile);
    connect(items.deleteAction, &QAction::triggered, this, &MainWindowMenu::deleteFile);
    connect(items.propertiesAction, &QAction::triggered, this, &MainWindowMenu::showProperties);
    // The wizard item is connected like the others but has no shortcut.
    connect(items.sendToWizardAction, &QAction::triggered, this, &MainWindowMenu::sendToWizard);
}
