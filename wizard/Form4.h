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

class Form4 : public QWidget {
    Q_OBJECT
public:
    // What the wizard uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;
        // Re-reads the current folder and redraws the main page.
        std::function<void()> RenderPage;
    };

    Form4(SharedState& state, const platform::Services& services, WizardList& list, MainWindowLink main,
          QWidget* parent = nullptr);
    ~Form4() override;

    // The main window's wizard button: refuses with an empty wizard list, else shows the
    // wizard (open gives it, creating and loading it on first use) at its normal size.
    static void Command9_Click(const WizardList& list, const platform::Services& services, QWidget* owner,
                               const std::function<Form4&()>& open);

    // Places the window and builds the sheet and strip from the wizard list.
    void Form_Load();
    bool isUnloaded() const { return unloaded_; }

    // Handlers under the controls' names.
    void Check1_Click();
    void Option1_Click(int index);
    void DrawPaper();
    void Timer1_Timer();
    void prnpic_MouseDown(int index, Qt::MouseButton button, QPoint pos);
    void prnpic_MouseMove(int index, Qt::MouseButtons buttons, QPoint pos);
    void prnpic_MouseUp(int index, Qt::MouseButton button, QPoint pos);
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    // The title the print job carries in the queue.
    QString printJobTitle;
    // The album print of the wizard's pictures; installed by the catalogue print.
    std::function<void()> albumPrint;

    // The model the window shows.
    const wizard::WizardSheet& sheet() const { return sheet_; }
    int HelpPage() const { return helpPage_; }
    // Whether slot pictures are still being decoded; loadsDone is emitted when none are.
    bool loading() const;
    wizard::SlotLoader& loader() { return *loader_; }
    // The file system the export writes through (tests make single steps fail).
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }
    // The screen resolution the export draws at, dots per inch.
    double screenDpi() const;
    // The sheet as the BMP export drew it last.
    const QImage& Picture3() const { return picture3_; }

    // Controls, under their own names.
    PictureBox* Picture1 = nullptr;   // the sheet
    std::array<PictureBox*, wizard::SlotCount> prnpic{};
    std::array<QLabel*, wizard::SlotCount> pn{};
    QListWidget* List2 = nullptr;     // paths in print order
    FrameBox* Frame3 = nullptr;
    std::array<QLabel*, 4> Label2{};
    std::array<QLineEdit*, 3> Text1{};
    QLabel* pos = nullptr;
    PictureButton* Command3 = nullptr;
    FrameBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    FrameBox* Frame4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label3 = nullptr;         // postcard warning
    FrameBox* Frame1 = nullptr;       // help
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    PictureButton* Command4 = nullptr;
    PictureButton* Command2 = nullptr;
    PictureButton* Command1 = nullptr;  // print
    PictureButton* Command5 = nullptr;  // BMP
    PictureButton* Command8 = nullptr;  // PDF
    PictureButton* Command6 = nullptr;  // clear
    PictureButton* Command7 = nullptr;  // album print
    QTimer* Timer1 = nullptr;

signals:
    void loadsDone();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void LoadSlotPicture();
    void ReturnSlotToStrip();
    void ResizeSlotPicture();
    void showFields(int slot);
    void showBox(int slot);
    void showPrintOrder();
    void pictureArrived(const wizard::SlotPicture& picture);
    void pictureFailed(int slot);
    void dropAt(QPoint sheetPoint);
    void showOutline(const QRect& r);
    void setBusy(bool busy);
    void drawExportCanvas(const wizard::PrintOrder& order);
    QStringList entries() const;
    // The placed pictures in print order, also into the hidden List2.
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
    QImage picture3_;
};
