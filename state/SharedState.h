#pragma once
// The state every window and procedure of the album shares. Nothing of it is saved: each run
// starts from the values below.

#include "platform/DisplaySettings.h"

#include <QString>
#include <array>

struct SharedState {
    static constexpr int SlotsPerPage = 20;

    // Folder being browsed. A drive root reads "/" while a render runs; no trailing separator
    // is kept otherwise.
    QString currentFolder;
    // Name, without folder, of the picture the viewer or a pop-up command acts on.
    QString currentFileName;
    // Full path of the picture being drawn or acted on.
    QString currentFilePath;
    // 1-based page shown; 1 <= currentPage <= pageCount after every render.
    int currentPage = 0;
    int pageCount = 0;
    // Side of a square thumbnail cell in pixels.
    int thumbCellSize = 0;
    // Resize events of the main window since start-up.
    float resizeCount = 0;
    int subfolderCount = 0;
    // Position of the current folder among its parent's sub-folders.
    int siblingIndex = 0;
    std::array<QString, SlotsPerPage> pageFileNames{};
    // Size in bytes of each slot's picture; 0 marks a slot without a picture.
    std::array<float, SlotsPerPage> pageFileSizes{};
    // Slot counter of the drawing loop; -1 asks the running render to stop.
    int renderSlot = 0;
    // Position among the siblings of the last one named "menu", or -1.
    int menuFolderIndex = 0;
    // While true, a change of the folder list starts no render.
    bool suppressFolderChange = false;
    bool fileManagerModeActive = false;
    bool renameModeActive = false;
    bool menuBlinkPhase = false;
    // Folder the folder picker pre-selects.
    QString browseInitialFolder;
    // Result of the last folder picker; empty when cancelled.
    QString pickedFolder;
    // Display settings found at start-up.
    platform::DisplayMode savedDisplayMode;
    // True once start-up asked for the switch to 24 bits per pixel.
    bool displayModeChanged = false;
};
