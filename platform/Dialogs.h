#pragma once
// Modal message boxes and the input box of the album.

#include <QString>
#include <vector>

class QWidget;

namespace platform {

enum class Buttons { Ok, OkCancel, YesNoCancel };
enum class Icon { None, Exclamation };
enum class Answer { Ok, Cancel, Yes, No };

// One message box as the program asks it. defaultButton counts the buttons of the set
// from 0 in the order they are shown (OK, Cancel / Yes, No, Cancel).
struct MessageRequest {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// An input box returns the typed text, or nothing when the user cancelled.
struct InputResult {
    bool accepted = false;
    QString text;
};

// The answers each button set can give, in the order the buttons are shown.
std::vector<Answer> answersOf(Buttons buttons);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(QWidget* owner, const MessageRequest& request) = 0;
    virtual InputResult input(QWidget* owner, const InputRequest& request) = 0;
};

// Convenience for the most common case: an error or refusal with the exclamation icon and OK.
inline MessageRequest errorMessage(const QString& text, const QString& title)
{
    return MessageRequest{text, title, Buttons::Ok, Icon::Exclamation, 0};
}

} // namespace platform
