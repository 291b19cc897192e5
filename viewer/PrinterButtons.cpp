#include "PrinterButtons.h"

#include "PrintCalibration.h"
#include "PrintCorrectionWindow.h"
#include "WebPage.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMenu>

PrinterButtons::PrinterButtons(QWidget* window, QAbstractButton* Command6, QAbstractButton* Command7,
                               const platform::Services& services, QString settingsPath)
    : QObject(window), window_(window), services_(services), settingsPath_(std::move(settingsPath))
{
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("PrinterMenu"));
    connect(menu_->addAction(QStringLiteral("プリンターの設定...")), &QAction::triggered, this,
            [this] { Command6_Click(); });
    connect(menu_->addAction(QStringLiteral("印刷位置の補正...")), &QAction::triggered, this,
            [this] { showCorrectionWindow(); });
    if (Command6) {
        connect(Command6, &QAbstractButton::clicked, this, [this] { Command6_Click(); });
        Command6->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Command6, &QWidget::customContextMenuRequested, this,
                [this, Command6](const QPoint& at) { menu_->popup(Command6->mapToGlobal(at)); });
        Command6->setToolTip(QStringLiteral("プリンターの設定（右クリック：印刷位置の補正）"));
    }
    if (Command7)
        connect(Command7, &QAbstractButton::clicked, this, [this] { Command7_Click(); });
}

bool PrinterButtons::havePrinter(QString* name)
{
    *name = services_.printing ? services_.printing->defaultPrinterName() : QString();
    if (!name->isEmpty())
        return true;
    if (services_.dialogs)
        services_.dialogs->message(window_, platform::errorMessage(calibration::texts::noPrinter(),
                                                                   QStringLiteral("プリンター設定")));
    return false;
}

void PrinterButtons::Command6_Click()
{
    QString name;
    if (havePrinter(&name))
        services_.printing->showPrinterDialog(window_, name);
}

void PrinterButtons::Command7_Click()
{
    // The browser's answer is not examined: nothing is shown when the page cannot be opened.
    QDesktopServices::openUrl(webpage::address(settingsPath_));
}

void PrinterButtons::showCorrectionWindow()
{
    QString name;
    if (!havePrinter(&name))
        return;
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
