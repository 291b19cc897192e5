#pragma once
// Print-position correction: the calibration sheet and the correction computed from what the
// user measured on it. Printers feed paper a millimetre or two off and scale slightly; the
// sheet shows how much, and the correction (kept per printer) cures it for every print.

#include "platform/Printer.h"

#include <QString>
#include <optional>

namespace calibration {

// The sheet's figures, in millimetres from the printable corner.
constexpr double kRulerLengthMm = 150.0;  // the two rulers: along the top and down the left
constexpr double kCrossAtMm = 100.0;      // the cross's centre, (100, 100)
constexpr double kCrossArmMm = 10.0;      // half the length of each stroke of the cross

// Draws the calibration sheet with the printer's current correction (the printer applies
// it): the two rulers with millimetre ticks and numbers every 10 mm, the cross, and how to
// measure. printerName is printed on the sheet.
void drawCalibrationSheet(platform::Printer& printer, const QString& printerName);

// What the user measured on a sheet printed with the correction `current`.
struct Measurement {
    double rulerXMm = kRulerLengthMm;  // length of the top ruler
    double rulerYMm = kRulerLengthMm;  // length of the left ruler
    double crossOffXMm = 0.0;          // how far the cross's centre is right of where it belongs
    double crossOffYMm = 0.0;          // how far it is below where it belongs
};

// The correction that makes the printer put placements where they belong, given what was
// measured on a sheet printed with `current`. Nothing when a ruler length is not positive.
// (The printer maps a commanded position c to e + s·c; the sheet shows s and e, and the new
// correction inverts them. A sheet printed with a good correction measures 150 mm and no
// offset, and gives the same correction back.)
std::optional<platform::PrintCorrection> correctionFrom(const Measurement& measured,
                                                         const platform::PrintCorrection& current);

// A typed number: half- or full-width digits, an optional sign and decimal point, spaces
// around it; nothing when it is not a number.
std::optional<double> parseMillimetres(const QString& text);

// The window's texts.
namespace texts {
QString windowTitle();            // "印刷位置の補正"
QString printerLabel(const QString& printer);
QString noPrinter();              // the message when there is no default printer
QString notANumber(const QString& field);
QString outOfRange();             // the refusal of a correction beyond the limits
QString currentCorrection(const platform::PrintCorrection& c);
QString sheetJobTitle();          // "印刷位置の補正用紙"
// The correction window's introduction, buttons and fields, and the printer button's menu.
QString introduction();
QString printSheetButton();
QString rulerXField();
QString rulerYField();
QString crossXField();
QString crossYField();
QString saveButton();
QString resetButton();
QString closeButton();
QString rulerXName();
QString rulerYName();
QString crossXName();
QString crossYName();
QString saved();
QString removed();
QString printerSetupItem();
QString correctionItem();
QString printerButtonTip();
QString printerSetupTitle();
} // namespace texts

} // namespace calibration
