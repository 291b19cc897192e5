/*
 * Answers the printer and web buttons and the printer button's menu. Both printer commands first
 * get the default printer through havePrinter(), which tells the user itself when there is none,
 * so its callers just return. The name is asked for at each command and not kept, so a new default
 * printer counts from the next click. A correction window belongs to one printer and is replaced
 * when the name differs.
 */
#include "PrinterButtons.h"

#include "PrintCalibration.h"
#include "PrintCorrectionWindow.h"
#include "WebPage.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMenu>

// This object and its menu are children of window and go with it. Either button may be null and is
// then left unconnected.
PrinterButtons::PrinterButtons(QWidget* window, QAbstractButton* printerSettingsButton, QAbstractButton* webButton,
                               const platform::Services& services, QString settingsPath)
    : QObject(window), window_(window), services_(services), settingsPath_(std::move(settingsPath))
{
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("PrinterMenu"));
    connect(menu_->addAction(calibration::texts::printerSetupItem()), &QAction::triggered, this,
            [this] { openPrinterSettings(); });
    connect(menu_->addAction(calibration::texts::correctionItem()), &QAction::triggered, this,
            [this] { showCorrectionWindow(); });
    if (printerSettingsButton) {
        connect(printerSettingsButton, &QAbstractButton::clicked, this, [this] { openPrinterSettings(); });
        printerSettingsButton->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(printerSettingsButton, &QWidget::customContextMenuRequested, this,
                [this, printerSettingsButton](const QPoint& at) { menu_->popup(printerSettingsButton->mapToGlobal(at)); });
        printerSettingsButton->setToolTip(calibration::texts::printerButtonTip());
    }
    if (webButton)
        connect(webButton, &QAbstractButton::clicked, this, [this] { openWebPage(); });
}

bool PrinterButtons::havePrinter(QString* name)
{
    // An empty name gets one of two messages: no default printer, or, with answered false, no
    // answer to the question. Without a dialogs service the caller just gets false.
    bool answered = true;
    *name = platform::askDefaultPrinter(services_.printing, &answered);
    if (!name->isEmpty())
        return true;
    if (services_.dialogs) {
        const QString text = answered
            ? calibration::texts::noPrinter()
            : platform::printtexts::failureReason(platform::PrintFailure::NoAnswer, QString());
        services_.dialogs->message(window_, platform::errorMessage(text, calibration::texts::printerSetupTitle()));
    }
    return false;
}

void PrinterButtons::openPrinterSettings()
{
    QString name;
    if (!havePrinter(&name))
        return;
    // A print server that stops answering once the printer is known is given up on, as a
    // print command gives up on it, with the same words.
    if (services_.printing->showPrinterDialog(window_, name) == platform::PrintFailure::NoAnswer && services_.dialogs)
        services_.dialogs->message(window_, platform::errorMessage(
                                                platform::printtexts::failureReason(platform::PrintFailure::NoAnswer, name),
                                                calibration::texts::printerSetupTitle()));
}

void PrinterButtons::openWebPage()
{
    // The browser's answer is not examined: nothing is shown when the page cannot be opened.
    QDesktopServices::openUrl(webpage::address(settingsPath_));
}

void PrinterButtons::showCorrectionWindow()
{
    QString name;
    if (!havePrinter(&name))
        return;
    // If the window is open for printer A and B is now the default, deleting A's window clears the
    // QPointer, and the next test creates one for B. For the same printer, a window the user
    // closed was only hidden and returns with its typed values.
    if (correction_ && correction_->printer() != name) {
        correction_->close();
        delete correction_.data();
    }
    if (!correction_)
        correction_ = new PrintCorrectionWindow(services_, name, window_);
    correction_->show();
    correction_->raise();
    correction_->activateWindow();
}
