#pragma once
#include "Dialogs.h"

namespace platform {

// Message boxes and the input box over Qt's dialogs, with Japanese button texts.
class QtDialogs final : public Dialogs {
public:
    Answer message(QWidget* owner, const MessageRequest& request) override;
    InputResult input(QWidget* owner, const InputRequest& request) override;
};

} // namespace platform
