#pragma once
// The outside services one run of the album uses, handed to every window.

namespace platform {

class Dialogs;
class DisplaySettings;

struct Services {
    Dialogs* dialogs = nullptr;
    DisplaySettings* display = nullptr;
};

} // namespace platform
