#pragma once
// The tests of the English interface: the album's language chosen as the program chooses it,
// under LANG=en_US.UTF-8, with the catalogue built beside the program; and the texts of a window
// that do not fit where they are drawn.

#include "app/QtTranslation.h"

#include <QByteArray>
#include <QStringList>

class QWidget;

namespace testsupport {

// For its lifetime the process runs under LANG=en_US.UTF-8 (the other locale variables unset)
// with the catalogues the program installs for that locale; afterwards the variables and the
// Japanese texts are back.
class EnglishInterface {
public:
    EnglishInterface();
    ~EnglishInterface();
    EnglishInterface(const EnglishInterface&) = delete;
    EnglishInterface& operator=(const EnglishInterface&) = delete;

    platform::Language language() const { return installed_.language; }

private:
    static constexpr const char* kVariables[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    QByteArray saved_[4];
    bool wasSet_[4] = {};
    translation::Installed installed_;
};

// Every text of the window and its children, shown or drawn, that does not fit its place: a button
// face with ink outside the button's inner area, a label, check box, radio button or push button
// whose text is wider (or, wrapped, taller) than the control, a frame whose caption is wider than
// the frame. One line each, naming the control; empty when everything fits.
QStringList cutTexts(QWidget* window);

// The shown texts of the window and its children that still hold Japanese characters.
QStringList japaneseTexts(QWidget* window);

} // namespace testsupport
