#pragma once
// The naming rules of the sequential rename: the start number read from its text box, the
// zero-padded number, the extension and the new name of each entry of the order list.

#include <QString>
#include <QStringList>

#include <optional>

namespace seqrename {

// The leading number of a text as the classic numeric parse reads it: blanks, tabs and line
// feeds anywhere are ignored, an optional sign, digits with an optional decimal point and
// exponent, or a radix prefix &H (hexadecimal) or &O (octal). A text without a number is 0.
double leadingNumber(const QString& text);

// The start number as a 16-bit signed integer: the leading number rounded to the nearest
// integer, halves to even. Nothing when it does not fit (an overflow of the classic Integer).
std::optional<int> startNumber(const QString& text);

// The number with at least `digits` digits, zero-padded; a negative number gets a leading
// minus sign before its padded digits.
QString formatNumber(int number, int digits);

// The extension of an order-list name: its last four characters (a dot and three letters),
// lower-cased (ASCII letters) when asked.
QString extensionOf(const QString& name, bool lowerCase);

struct NamingSettings {
    QString baseName;      // may be empty
    QString startText;     // the start number's text box
    int digits = 4;        // 2, 3 or 4
    bool lowerCaseExtension = true;
    int numberLimit = 10000;  // 100, 1000 or 10000
};

// The number limit that goes with a digits choice: 100, 1000, 10000.
int numberLimitFor(int digits);
// The start number's text that goes with a digits choice: "01", "001", "0001".
QString startTextFor(int digits);

enum class NamingRefusal {
    None,
    Overflow,      // the start number, or start + count, does not fit a 16-bit integer
    OverLimit,     // start + count is above the number limit
    UnsafeName,    // the base name holds a path separator or a NUL character
};

struct Naming {
    NamingRefusal refusal = NamingRefusal::None;
    int start = 0;
    QString exampleName;   // the first new name, as the confirmation shows it
    QStringList newNames;  // one per entry, in order
};

// The new names of the entries in their order: base name + number + the entry's extension.
Naming nameEntries(const QStringList& entries, const NamingSettings& settings);

} // namespace seqrename
