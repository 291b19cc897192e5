#pragma once
// The print-position correction window: prints the calibration sheet on the default printer,
// takes what the user measured on it, and keeps the resulting correction for that printer.

#include "PrintCalibration.h"
#include "platform/Services.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class PrintCorrectionWindow : public QDialog {
public:
    PrintCorrectionWindow(const platform::Services& services, const QString& printer, QWidget* parent = nullptr);

    QString printer() const { return printer_; }

    // The controls, by role.
    QLabel* printerLabel = nullptr;
    QLabel* currentLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QLineEdit* rulerX = nullptr;     // the top ruler's measured length
    QLineEdit* rulerY = nullptr;     // the left ruler's measured length
    QLineEdit* crossX = nullptr;     // how far the cross is off to the right
    QLineEdit* crossY = nullptr;     // how far it is off downwards
    QPushButton* printSheet = nullptr;
    QPushButton* save = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* closeButton = nullptr;

    void printCalibrationSheet();
    // Computes the correction from the typed values and keeps it; refuses a value that is no
    // number or a correction beyond the limits with a message. True when it was kept.
    bool saveCorrection();
    void resetCorrection();

private:
    void showCurrent();
    void clearMeasurement();

    platform::Services services_;
    QString printer_;
};
