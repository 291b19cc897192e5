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
    QString CurrentFolder;
    // Name, without folder, of the picture the viewer or a pop-up command acts on.
    QString CurrentFileName;
    // Full path of the picture being drawn or acted on.
    QString CurrentFilePath;
    // 1-based page shown; 1 <= CurrentPage <= PageCount after every render.
    int CurrentPage = 0;
    int PageCount = 0;
    // Side of a square thumbnail cell in pixels.
    int ThumbCellSize = 0;
    // Resize events of the main window since start-up.
    float ResizeCount = 0;
    int SubfolderCount = 0;
    // Position of the current folder among its parent's sub-folders.
    int SiblingIndex = 0;
    std::array<QString, SlotsPerPage> PageFileNames{};
    // Size in bytes of each slot's picture; 0 marks a slot without a picture.
    std::array<float, SlotsPerPage> PageFileSizes{};
    // Slot counter of the drawing loop; -1 asks the running render to stop.
    int RenderSlot = 0;
    // Position among the siblings of the last one named "menu", or -1.
    int MenuFolderIndex = 0;
    // While true, a change of the folder list starts no render.
    bool SuppressDirChange = false;
    bool FileManagerModeActive = false;
    bool RenameModeActive = false;
    bool MenuBlinkPhase = false;
    // Folder the folder picker pre-selects.
    QString BrowseInitialFolder;
    // Result of the last folder picker; empty when cancelled.
    QString PickedFolder;
    // Display settings found at start-up.
    platform::DisplayMode SavedDisplayMode;
    // True once start-up asked for the switch to 24 bits per pixel.
    bool DisplayModeChanged = false;
};
