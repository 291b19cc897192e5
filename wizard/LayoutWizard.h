#pragma once
// The layout print wizard: a sheet at one pixel per millimetre with the paper's outline, a
// strip of 20 slot boxes holding the pictures sent to it, and the commands that print the
// sheet, save it as BMP or PDF, clear the wizard and page through its help.

#include "WizardSheet.h"
#include "platform/Services.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class FrameBox;
class PictureBox;
class PictureButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimer;
class WizardList;
struct SharedState;

namespace platform {
class FileSystem;
}

namespace wizard {
class SlotLoader;
struct SlotPicture;
}

class LayoutWizard : public QWidget {
    Q_OBJECT
public:
    // What the wizard uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;
        // Re-reads the current folder and redraws the main page.
        std::function<void()> renderPage;
    };

    LayoutWizard(SharedState& state, const platform::Services& services, WizardList& list, MainWindowLink main,
          QWidget* parent = nullptr);
    ~LayoutWizard() override;

    // The main window's wizard button: refuses with an empty wizard list, else shows the
    // wizard (open gives it, creating and loading it on first use) at its normal size.
    static void showFromMainWindow(const WizardList& list, const platform::Services& services, QWidget* owner,
                               const std::function<LayoutWizard&()>& open);

    // Places the window and builds the sheet and strip from the wizard list.
    void load();
    bool isUnloaded() const { return unloaded_; }

    // Handlers.
    void applyOrientation();
    void choosePaper(int index);
    void drawPaper();
    void takeNewEntries();
    void slotMouseDown(int index, Qt::MouseButton button, QPoint pos);
    void slotMouseMove(int index, Qt::MouseButtons buttons, QPoint pos);
    void slotMouseUp(int index, Qt::MouseButton button, QPoint pos);
    void print();
    void applyFields();
    void showNextHelp();
    void showPreviousHelp();
    void saveAsBmp();
    void clearWizard();
    void saveAsPdf();
    // The title the print job carries in the queue.
    QString printJobTitle;
    // The album print of the wizard's pictures; installed by the catalogue print.
    std::function<void()> albumPrint;

    // The model the window shows.
    const wizard::WizardSheet& sheet() const { return sheet_; }
    int helpPage() const { return helpPage_; }
    // Whether slot pictures are still being decoded; loadsDone is emitted when none are.
    bool loading() const;
    wizard::SlotLoader& loader() { return *loader_; }
    // The file system the export writes through (tests make single steps fail).
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }
    // The screen resolution the export draws at, dots per inch.
    double screenDpi() const;
    // The sheet as the BMP export drew it last.
    const QImage& exportedSheet() const { return exportedSheet_; }

    // Controls.
    PictureBox* sheetArea = nullptr;             // the sheet at one pixel per millimetre
    std::array<PictureBox*, wizard::SlotCount> slotBoxes{};
    std::array<QLabel*, wizard::SlotCount> printOrderLabels{};
    QListWidget* printOrderList = nullptr;       // hidden: the paths in print order
    FrameBox* fieldsFrame = nullptr;             // 配置・画像サイズ(単位mm）
    std::array<QLabel*, 4> fieldLabels{};        // 左端, 上端, 幅, 高さ
    std::array<QLineEdit*, 3> fieldEdits{};      // left, top, width
    QLabel* slotHeightLabel = nullptr;           // the height that follows from the width
    PictureButton* applyFieldsButton = nullptr;  // ↵
    FrameBox* paperFrame = nullptr;              // 用紙サイズ
    std::array<QRadioButton*, 3> paperOptions{}; // A4, B5, postcard
    FrameBox* orientationFrame = nullptr;        // 方向
    QCheckBox* portraitCheck = nullptr;
    QLabel* postcardWarningLabel = nullptr;
    FrameBox* helpFrame = nullptr;               // 設定印刷ウイザードの使い方
    QLabel* helpLabel = nullptr;
    QLabel* helpPageLabel = nullptr;
    PictureButton* previousHelpButton = nullptr;
    PictureButton* nextHelpButton = nullptr;
    PictureButton* printButton = nullptr;        // 印刷
    PictureButton* bmpButton = nullptr;          // BMP 保存
    PictureButton* pdfButton = nullptr;          // PDFで保存
    PictureButton* clearButton = nullptr;        // クリア
    PictureButton* albumPrintButton = nullptr;   // 設定印刷ウイザードのカタログ印刷（A5）
    QTimer* listWatchTimer = nullptr;           // takes the entries sent to the wizard

signals:
    void loadsDone();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void loadSlotPicture();
    void returnSlotToStrip();
    void resizeSlotPicture();
    void showFields(int slot);
    void showBox(int slot);
    void showPrintOrder();
    void pictureArrived(const wizard::SlotPicture& picture);
    void pictureFailed(int slot);
    void dropAt(QPoint sheetPoint);
    void showOutline(const QRect& r);
    void setBusy(bool busy);
    // Draws the sheet for the BMP export; the placed pictures that could not be read go into skipped.
    void drawExportCanvas(const wizard::PrintOrder& order, QStringList* skipped);
    QStringList entries() const;
    // The placed pictures in print order, also into the hidden printOrderList.
    wizard::PrintOrder printOrder();
    bool refuseUnreadable(const QStringList& paths);

    SharedState& state_;
    platform::Services services_;
    WizardList& list_;
    MainWindowLink main_;
    wizard::WizardSheet sheet_;
    std::unique_ptr<wizard::SlotLoader> loader_;
    platform::FileSystem* fs_ = nullptr;
    QWidget* outline_ = nullptr;
    bool dragging_ = false;
    bool resizing_ = false;
    bool unloaded_ = false;
    int helpPage_ = 0;
    QImage exportedSheet_;
};
