#pragma once
// The outside services one run of the album uses, handed to every window.

namespace platform {

class Dialogs;
class DisplaySettings;
class Drives;
class DecoderPlugin;
class Shell;
class FileDialogs;
class ProgramLauncher;
class PrintSystem;

struct Services {
    Dialogs* dialogs = nullptr;
    DisplaySettings* display = nullptr;
    Drives* drives = nullptr;
    DecoderPlugin* decoder = nullptr;
    Shell* shell = nullptr;
    FileDialogs* fileDialogs = nullptr;
    ProgramLauncher* launcher = nullptr;
    PrintSystem* printing = nullptr;  // the printers; see Printer.h
};

} // namespace platform
