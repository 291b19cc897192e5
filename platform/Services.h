#pragma once
// The outside services one run of the album uses, handed to every window.

namespace platform {

class Dialogs;
class DisplaySettings;
class Drives;

struct Services {
    Dialogs* dialogs = nullptr;
    DisplaySettings* display = nullptr;
    Drives* drives = nullptr;
};

} // namespace platform
