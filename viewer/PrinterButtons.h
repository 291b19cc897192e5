#pragma once
// The printer and web buttons of the main window's side column: printerSettingsButton opens the
// settings dialog of the current printer (its right-click menu also opens the print-position
// correction window), webButton opens the product's web page in the user's browser.

#include "PrintCorrectionWindow.h"
#include "platform/Services.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QMenu;
class QWidget;

class PrinterButtons : public QObject {
public:
    // Lives as a child of window. settingsPath: where the web address may be overridden (the
    // album's settings file unless given).
    PrinterButtons(QWidget* window, QAbstractButton* printerSettingsButton, QAbstractButton* webButton,
                   const platform::Services& services, QString settingsPath = QString());

    void openPrinterSettings();
    void openWebPage();
    // Opens (or raises) the correction window for the default printer; with no printer, the
    // message instead.
    void showCorrectionWindow();

    QMenu* printerMenu() const { return menu_; }
    PrintCorrectionWindow* correctionWindow() const { return correction_; }

private:
    bool havePrinter(QString* name);

    QWidget* window_;
    platform::Services services_;
    QString settingsPath_;
    QMenu* menu_ = nullptr;
    QPointer<PrintCorrectionWindow> correction_;
};
