#pragma once
// What the file-manager and rename panels share: their place on the main window, entering and
// leaving a mode (the side column's buttons make way, the caption blinks), the paging row with
// its drawing-progress strip, the drawing of a page in the mode's style, and the clicks on the
// thumbnails. Each panel adds its own controls and what the mode does with a page.

#include "browse/FileList.h"
#include "browse/PageDrawing.h"
#include "platform/Services.h"
#include "state/SharedState.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class FrameBox;
class PictureBox;
class PictureButton;
class QLabel;
class QListWidget;
class QTimer;
class QWidget;
class WizardList;

class ModePanel : public QObject {
    Q_OBJECT
public:
    // What a mode panel uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;           // owner of the questions; its caption blinks
        FrameBox* panelFrame = nullptr;      // the panel's frame, placed by the main window
        QWidget* pageArea = nullptr;         // the page area
        std::array<PictureBox*, 20> thumbnailCells{};
        std::array<QLabel*, 20> thumbnailCaptions{};
        QLabel* folderTitle = nullptr;
        FileList* fileList = nullptr;
        PictureButton* entryButton = nullptr;  // the side column's button that enters the mode
        QTimer* blinkTimer = nullptr;          // blinks the caption while a mode is on
        bool* captionBlinkPhase = nullptr;     // the blink's phase, which the main window resets
        browse::PageDrawing* drawing = nullptr;
        QImage errorPicture;                   // drawn for a file that cannot be read
        const WizardList* wizard = nullptr;
        std::function<void()> hideBrowseControls;
        std::function<void()> showBrowseControls;
        std::function<void()> renderPage;
        std::function<QString()> mainCaption;
        // Left edge of the panel: the page area's width - 140.
        std::function<int()> panelLeft;
    };

    // The paging row: the drawing-progress strip, the page line, ◀◀ ▶▶ and the stop button,
    // and the list of pages; top is the strip's top in the panel. The close button sits at the
    // panel's foot.
    ModePanel(SharedState& state, const platform::Services& services, MainWindowLink link, int top,
              const QString& closeFace, QObject* parent = nullptr);
    ~ModePanel() override;

    // Enters the mode (the side column's button) and leaves it (閉じる).
    virtual void enter() = 0;
    virtual void leave() = 0;

    // Paging and the stop button.
    void showPreviousPage();
    void showNextPage();
    void stopDrawing();
    void showChosenPage(int row);
    // Draws the page shown again, a file that cannot be read as this picture (the screen's
    // device-pixel ratio changed).
    void redrawPage(const QImage& errorPicture)
    {
        link_.errorPicture = errorPicture;
        turnToPage(currentPage());
    }

    // The main window's page list changed: the panel's list of pages gets the same items.
    void setPageList(const QStringList& items);
    // One tick of the caption's blinking: while this panel's mode is on, the caption turns from
    // the mode's name with its 作動中 to the bare name and back; otherwise nothing changes.
    void blinkCaption();

    // The paging row.
    PictureBox* drawingProgress = nullptr;
    QLabel* pageInfoLabel = nullptr;
    PictureButton* previousPageButton = nullptr;  // ◀◀
    PictureButton* nextPageButton = nullptr;      // ▶▶
    PictureButton* stopDrawingButton = nullptr;
    QListWidget* pageList = nullptr;
    PictureButton* closeButton = nullptr;         // 閉じる

protected:
    // The mode's page shown and its number of pages; turnToPage shows another one.
    virtual int currentPage() const = 0;
    virtual int currentPageCount() const = 0;
    virtual void turnToPage(int page) = 0;
    // Whether a click on a thumbnail counts now, and what it does.
    virtual bool acceptsSlotClick() const = 0;
    virtual void slotClicked(int index) = 0;
    // The panel's own controls, held still while a page is drawn.
    virtual std::vector<QWidget*> controlsHeldWhileDrawing() const = 0;
    // Whether the panel's mode is on, and the two captions its blinking shows.
    virtual bool modeActive() const = 0;
    virtual QString activeCaption() const = 0;
    virtual QString idleCaption() const = 0;

    // The font of the panel's small texts.
    QFont smallFont() const;
    // The panel's instructions in its small font, wrapped, at their place on the panel.
    QLabel* makeInstructions(const QString& text, QRect geometry);
    // A group box on the panel under its control name; the positions of its buttons are
    // relative to it.
    FrameBox* makeGroup(const char* name, const QString& caption, QRect geometry);
    // Drops a trailing slash of currentFolder (but not the root's).
    void trimCurrentFolder();
    // Whether the layout print wizard holds one of these files of currentFolder; says so with
    // the mode's message when it does.
    bool wizardHoldsOneOf(const QStringList& names, const QString& message, const QString& title);
    // Shows the panel over the side column and starts the caption's blinking.
    void showPanel();
    // Hides the panel and gives the side column back its buttons.
    void hidePanel();
    // Back to the main window's caption and its first page.
    void restoreMainPage();
    // Offers ◀◀ and ▶▶ by the page shown; a panel adds the commands that depend on it.
    virtual void setPagingAvailability();
    void setControlsDuringDrawing(bool drawing);

    // What drawPage draws: the slots' names, the page line, and what a drawn slot also gets.
    struct PageToDraw {
        QStringList names;
        int lastSlot = -1;
        QString pageInfo;
        QImage documentIcon;
        std::function<void(int slot)> slotDrawn;
    };
    // Draws a page in the mode's style with the progress strip running; prepare (called once
    // the drawing has begun) says what. Returns false when a newer drawing has taken over.
    bool drawPage(const std::function<PageToDraw()>& prepare);

    SharedState& state_;
    platform::Services services_;
    MainWindowLink link_;

private:
    void connectThumbnailClicks();

    int pressedSlot_ = -1;
    int doubleClickedSlot_ = -1;
};

// Fills the yellow bar of a progress strip from x = from to x = to.
void fillProgressBar(PictureBox* strip, int from, int to);
