#include "RenamePanel.h"

#include "resources/Controls.h"

#include "Journal.h"
#include "RenameTexts.h"
#include "Runner.h"
#include "browse/PageDrawing.h"
#include "browse/PageModel.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Shell.h"
#include "platform/ShellTexts.h"
#include "resources/Faces.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "wizard/WizardList.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>

#include <cerrno>

using faces::Face;
using faces::Glyph;
using seqrename::OrderList;

namespace {

const QColor PickedBack(255, 255, 0);
const QColor PlainBack(255, 255, 255);

// The faces of the reorder buttons: triangles pointing down or up, with a bar where the
// entry stops (the end or the start of the order).
enum class Arrows { Down, Up, DownToBar, BarToUp, DownAndUp };

QImage arrowFace(Arrows kind)
{
    QImage img(33, 13, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 60, 160);
    auto triangle = [&](qreal cx, qreal top, qreal h, bool down) {
        QPainterPath path;
        if (down) {
            path.moveTo(cx - h * 0.75, top);
            path.lineTo(cx + h * 0.75, top);
            path.lineTo(cx, top + h);
        } else {
            path.moveTo(cx - h * 0.75, top + h);
            path.lineTo(cx + h * 0.75, top + h);
            path.lineTo(cx, top);
        }
        path.closeSubpath();
        p.fillPath(path, ink);
    };
    switch (kind) {
    case Arrows::Down:
        triangle(16.5, 2, 9, true);
        break;
    case Arrows::Up:
        triangle(16.5, 2, 9, false);
        break;
    case Arrows::DownToBar:
        triangle(16.5, 1, 7, true);
        p.fillRect(QRectF(9, 10, 15, 2), ink);
        break;
    case Arrows::BarToUp:
        p.fillRect(QRectF(9, 1, 15, 2), ink);
        triangle(16.5, 5, 7, false);
        break;
    case Arrows::DownAndUp:
        triangle(11, 2, 9, true);
        triangle(22, 2, 9, false);
        break;
    }
    return img;
}

void fillBar(PictureBox* strip, int from, int to)
{
    QPainter p(&strip->image());
    p.fillRect(QRect(QPoint(from, 5), QPoint(to, 10)), QColor(255, 255, 0));
    p.end();
    strip->refresh();
}

QString shown(const platform::FsPath& name)
{
    return platform::displayName(name);
}

} // namespace

RenamePanel::RenamePanel(SharedState& state, const platform::Services& services, MainWindowLink link, QObject* parent)
    : QObject(parent), state_(state), services_(services), link_(std::move(link))
{
    createControls();
    connectControls();
}

RenamePanel::~RenamePanel() = default;

platform::FileSystem& RenamePanel::fs() const
{
    return fs_ ? *fs_ : platform::posixFileSystem();
}

void RenamePanel::createControls()
{
    FrameBox* f = link_.Frame4;
    f->setCaption(renametexts::panelCaption());
    // The panel covers the folder lists that stay in the side column beneath it.
    f->setAutoFillBackground(true);
    QFont small = f->font();
    small.setPixelSize(11);

    Label11 = makeLabel("Label11", renametexts::instructions(), f, {8, 24, 113, 65});
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label11->setFont(small);
    Picture12 = new PictureBox(f);
    Picture12->setObjectName(QStringLiteral("Picture12"));
    Picture12->setBackColor(Qt::black);
    Picture12->setGeometry(2, 102, 125, 9);
    Label10 = makeLabel("Label10", QString(), f, {2, 112, 125, 17});
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setFont(small);
    Command35 = makeButton("Command35", Face(Glyph::None, QStringLiteral("◀◀")), f, {8, 128, 41, 17});
    Command36 = makeButton("Command36", Face(Glyph::None, QStringLiteral("▶▶")), f, {48, 128, 41, 17});
    Command37 = makeButton("Command37", Face(Glyph::Stop, QString()), f, {88, 128, 33, 17});
    List10 = new QListWidget(f);
    List10->setObjectName(QStringLiteral("List10"));
    List10->setGeometry(8, 144, 113, 40);
    List10->setFont(small);

    // The group box holds its buttons; positions inside the box are relative to it.
    Frame8 = new FrameBox(renametexts::reorderCaption(), f);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    Frame8->setGeometry(8, 192, 113, 89);
    auto reorder = [this](const char* name, Arrows kind, QRect r) {
        PictureButton* b = makeButton(name, Face(), Frame8, r);
        b->setFaceImage(arrowFace(kind));
        return b;
    };
    Command29 = reorder("Command29", Arrows::Down, {16, 16, 41, 17});
    Command30 = reorder("Command30", Arrows::Up, {56, 16, 41, 17});
    Command32 = reorder("Command32", Arrows::DownToBar, {16, 40, 41, 17});
    Command33 = reorder("Command33", Arrows::BarToUp, {56, 40, 41, 17});
    Command31 = reorder("Command31", Arrows::DownAndUp, {16, 64, 41, 17});
    Command34 = makeButton("Command34", Face(Glyph::None, QStringLiteral("削除"), QColor(170, 0, 0)), Frame8,
                           {56, 64, 41, 17});
    Command29->setToolTip(QStringLiteral("一つ後ろへ"));
    Command30->setToolTip(QStringLiteral("一つ前へ"));
    Command32->setToolTip(QStringLiteral("最後へ"));
    Command33->setToolTip(QStringLiteral("最初へ"));
    Command31->setToolTip(QStringLiteral("順番を逆に"));

    Label12 = makeLabel("Label12", renametexts::fileNameLabel(), f, {8, 288, 113, 17});
    Label12->setFont(small);
    Text1 = new QLineEdit(renametexts::defaultBaseName(), f);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(8, 304, 81, 18);
    Text2 = new QLineEdit(seqrename::startTextFor(4), f);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(88, 304, 33, 18);
    for (QLineEdit* t : {Text1, Text2}) {
        t->setFont(small);
        t->setTextMargins(0, 0, 0, 0);
    }
    Label13 = makeLabel("Label13", renametexts::sequenceLabel(), f, {8, 326, 113, 17});
    Label13->setFont(small);

    Frame6 = new FrameBox(renametexts::digitsCaption(), f);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setGeometry(8, 344, 113, 32);
    const char* digitCaptions[3] = {"2", "3", "4"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(digitCaptions[i]), Frame6);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        o->setGeometry(8 + 32 * i, 12, 33, 17);
        o->setFont(small);
        Option1[std::size_t(i)] = o;
    }
    Option1[2]->setChecked(true);
    Check1 = new QCheckBox(renametexts::lowerCaseExtension(), f);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(8, 384, 113, 17);
    Check1->setFont(small);
    Check1->setChecked(true);
    Picture7 = new PictureBox(f);
    Picture7->setObjectName(QStringLiteral("Picture7"));
    Picture7->setBackColor(Qt::black);
    Picture7->setGeometry(8, 408, 113, 9);
    Command28 = makeButton("Command28", Face(Glyph::None, QStringLiteral("連番リネーム")), f, {8, 424, 113, 18});
    Command38 = makeButton("Command38", Face(Glyph::None, QStringLiteral("閉じる")), f, {8, 448, 113, 25});

    UndoButton = makeButton("UndoButton", Face(Glyph::ReturnArrow, renametexts::undoButton()), link_.Picture4,
                            {0, 0, 96, 17});
    UndoButton->setToolTip(renametexts::undoTitle());
    UndoButton->hide();
}

void RenamePanel::connectControls()
{
    connect(link_.Command11, &QAbstractButton::clicked, this, &RenamePanel::Command11_Click);
    connect(Command38, &QAbstractButton::clicked, this, &RenamePanel::Command38_Click);
    connect(Command35, &QAbstractButton::clicked, this, &RenamePanel::Command35_Click);
    connect(Command36, &QAbstractButton::clicked, this, &RenamePanel::Command36_Click);
    connect(Command37, &QAbstractButton::clicked, this, &RenamePanel::Command37_Click);
    connect(List10, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { List10_DblClick(List10->row(item)); });
    connect(Command29, &QAbstractButton::clicked, this, &RenamePanel::Command29_Click);
    connect(Command30, &QAbstractButton::clicked, this, &RenamePanel::Command30_Click);
    connect(Command32, &QAbstractButton::clicked, this, &RenamePanel::Command32_Click);
    connect(Command33, &QAbstractButton::clicked, this, &RenamePanel::Command33_Click);
    connect(Command31, &QAbstractButton::clicked, this, &RenamePanel::Command31_Click);
    connect(Command34, &QAbstractButton::clicked, this, &RenamePanel::Command34_Click);
    for (int i = 0; i < 3; ++i)
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    connect(Command28, &QAbstractButton::clicked, this, &RenamePanel::Command28_Click);
    connect(UndoButton, &QAbstractButton::clicked, this, &RenamePanel::Undo_Click);
    auto* undoKey = new QShortcut(QKeySequence::Undo, link_.window);
    connect(undoKey, &QShortcut::activated, this, [this] {
        if (UndoButton->isVisible())
            Undo_Click();
    });
    // The undo command belongs to the browsing side: it goes with the side column's buttons
    // when a mode hides them.
    link_.Command11->installEventFilter(this);
    // A click is a press and a release of the left button on the same thumbnail; the release
    // that ends a double click (which opens the viewer) is no second click.
    for (int i = 0; i < 20; ++i) {
        PictureBox* cell = link_.Pic[std::size_t(i)];
        connect(cell, &PictureBox::mouseDown, this, [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
            if (b == Qt::LeftButton)
                pressedSlot_ = i;
        });
        connect(cell, &PictureBox::dblClick, this, [this, i] { doubleClickedSlot_ = i; });
        connect(cell, &PictureBox::mouseUp, this,
                [this, i, cell](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) {
                    if (b != Qt::LeftButton)
                        return;
                    const bool pressedHere = pressedSlot_ == i;
                    const bool endsDoubleClick = doubleClickedSlot_ == i;
                    pressedSlot_ = doubleClickedSlot_ = -1;
                    if (state_.RenameModeActive && !running_ && pressedHere && !endsDoubleClick
                        && cell->rect().contains(pos))
                        Pic_Click(i);
                });
    }
}

bool RenamePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == link_.Command11 && (event->type() == QEvent::Hide || event->type() == QEvent::Show))
        updateUndoButton();
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Entering and leaving the mode

void RenamePanel::Command11_Click()
{
    FileList& File1 = *link_.File1;
    File1.refresh();
    if (state_.CurrentFolder.size() > 1 && state_.CurrentFolder.endsWith(QLatin1Char('/')))
        state_.CurrentFolder.chop(1);
    if (File1.listCount() == 0)
        return;
    if (link_.wizard && link_.wizard->count() > 0) {
        for (const QString& name : File1.names()) {
            if (link_.wizard->WizardHoldsFile(page::joinPath(state_.CurrentFolder, name))) {
                services_.dialogs->message(link_.window, platform::errorMessage(renametexts::wizardHoldsFiles(),
                                                                                renametexts::cannotStartTitle()));
                return;
            }
        }
    }
    state_.RenameModeActive = true;
    link_.HideBrowseControls();
    link_.Timer2->start();
    link_.Frame4->move(link_.panelLeft(), link_.Frame4->y());
    link_.Frame4->show();
    link_.Frame4->raise();
    Picture7->cls();

    Option1[2]->setChecked(true);
    Option1_Click(2);
    Text2->setText(seqrename::startTextFor(4));
    RenameNumberLimit = seqrename::numberLimitFor(4);
    Check1->setChecked(true);
    List7_.reset(File1.names(), state_.CurrentPage);
    for (int i = 0; i < 20; ++i)
        link_.drawing->setCaptionBackground(i, PlainBack);
    Label10->setText(List7_.pageInfo());
    setPagingAvailability();
    Command37->setEnabled(false);
    // The thumbnails on the page stay as the main renderer drew them: the order starts there.
}

void RenamePanel::Command38_Click()
{
    link_.Timer2->stop();
    link_.Frame4->hide();
    link_.ShowBrowseControls();
    state_.RenameModeActive = false;
    link_.window->setWindowTitle(link_.mainCaption());
    state_.CurrentPage = 1;
    link_.RenderPage();
}

// ---------------------------------------------------------------------------------------
// The mode's page

void RenamePanel::setPagingAvailability()
{
    Command35->setEnabled(List7_.page() != 1);
    Command36->setEnabled(List7_.page() != List7_.pageCount());
}

void RenamePanel::setControlsDuringDrawing(bool drawing)
{
    for (PictureBox* cell : link_.Pic)
        cell->setEnabled(!drawing);
    for (QWidget* w : std::initializer_list<QWidget*>{Command28, Command29, Command30, Command31, Command32,
                                                       Command33, Command34, Command35, Command36, Command38,
                                                       Frame6, Check1, Text1, Text2, List10})
        w->setEnabled(!drawing);
    Command37->setEnabled(drawing);
}

void RenamePanel::RenderRenamePage()
{
    const browse::PageDrawing::Render render(*link_.drawing);
    OverridePointer busy(Qt::BusyCursor);
    setControlsDuringDrawing(true);
    link_.drawing->clearSlots();

    List7_.setPage(List7_.page());
    setPageList(page::pageListItems(List7_.pageCount()));
    const int lastSlot = List7_.lastSlot();
    Label10->setText(List7_.pageInfo());
    link_.Label6->setText(platform::displayText(state_.CurrentFolder));

    browse::PageDrawing::Request request;
    request.folder = state_.CurrentFolder;
    request.names = List7_.pageNames();
    // The order list holds only the pictures the file list shows: JPEG (in any letter case)
    // to the plug-in first, BMP and GIF to the platform loader.
    request.rule = browse::DecoderRule::ByExtensionWithIcon;
    request.placeholder = link_.errorPicture;
    const int first = (List7_.page() - 1) * OrderList::SlotsPerPage;
    request.slotDrawn = [this, lastSlot, first](int slot) {
        if (first + slot == List7_.picked())
            link_.drawing->setCaptionBackground(slot, PickedBack);
        const int width = Picture12->image().width();
        fillBar(Picture12, -5, int(width / (lastSlot + 1)) * (slot + 1) - 5);
    };
    if (link_.drawing->drawSlots(render, request) == browse::PageDrawing::End::Superseded)
        return;  // a newer render has finished the page
    busy.restore();
    Picture12->cls();
    setControlsDuringDrawing(false);
    setPagingAvailability();
}

void RenamePanel::setPageList(const QStringList& items)
{
    List10->clear();
    List10->addItems(items);
}

void RenamePanel::Command35_Click()
{
    Command35->setEnabled(true);
    Command36->setEnabled(true);
    List7_.setPage(List7_.page() - 1);
    RenderRenamePage();
}

void RenamePanel::Command36_Click()
{
    List7_.setPage(List7_.page() + 1);
    RenderRenamePage();
}

void RenamePanel::Command37_Click()
{
    link_.drawing->stop();
}

void RenamePanel::List10_DblClick(int row)
{
    if (row < 0)
        return;
    List7_.setPage(row + 1);
    RenderRenamePage();
}

// ---------------------------------------------------------------------------------------
// The order list

void RenamePanel::markPicked()
{
    const int marked = List7_.markedSlot();
    for (int i = 0; i < 20; ++i)
        link_.drawing->setCaptionBackground(i, i == marked ? PickedBack : PlainBack);
}

void RenamePanel::exchangeSlots(int a, int b)
{
    PictureBox* pa = link_.Pic[std::size_t(a)];
    PictureBox* pb = link_.Pic[std::size_t(b)];
    std::swap(pa->image(), pb->image());
    pa->refresh();
    pb->refresh();
    QLabel* la = link_.Label1[std::size_t(a)];
    QLabel* lb = link_.Label1[std::size_t(b)];
    const QString caption = la->text();
    la->setText(lb->text());
    lb->setText(caption);
    std::swap(state_.PageFileNames[std::size_t(a)], state_.PageFileNames[std::size_t(b)]);
    std::swap(state_.PageFileSizes[std::size_t(a)], state_.PageFileSizes[std::size_t(b)]);
}

void RenamePanel::apply(const OrderList::Effect& effect)
{
    if (effect.redraw)
        RenderRenamePage();
    if (effect.remark || effect.redraw)
        markPicked();
    // The captions keep their colours: the moved entry keeps its mark in its new slot.
    if (effect.exchanges())
        exchangeSlots(effect.exchangeA, effect.exchangeB);
}

void RenamePanel::Pic_Click(int index)
{
    if (index < 0 || index >= 20 || state_.PageFileNames[std::size_t(index)].isEmpty())
        return;
    apply(List7_.clickSlot(index));
}

void RenamePanel::Command29_Click() { apply(List7_.oneLater()); }
void RenamePanel::Command30_Click() { apply(List7_.oneEarlier()); }
void RenamePanel::Command32_Click() { apply(List7_.toEnd()); }
void RenamePanel::Command33_Click() { apply(List7_.toStart()); }
void RenamePanel::Command31_Click() { apply(List7_.reverse()); }

void RenamePanel::Command34_Click()
{
    const QString name = List7_.pickedName();
    if (name.isEmpty())
        return;
    if (state_.CurrentFolder.size() > 1 && state_.CurrentFolder.endsWith(QLatin1Char('/')))
        state_.CurrentFolder.chop(1);
    FileList& File1 = *link_.File1;
    const int before = File1.listCount();
    // To the trash; the shell asks its own question.
    platform::FileOperation op;
    op.owner = link_.window;
    op.function = platform::FO_DELETE;
    op.from = platform::toFsPath(page::joinPath(state_.CurrentFolder, name));
    op.flags = platform::FOF_ALLOWUNDO;
    services_.shell->fileOperation(op);
    File1.refresh();
    if (File1.listCount() == before)
        return;  // declined or failed: the order stays as it was
    apply(List7_.removePicked());
}

void RenamePanel::Option1_Click(int index)
{
    const int d = index + 2;
    Text2->setText(seqrename::startTextFor(d));
    RenameNumberLimit = seqrename::numberLimitFor(d);
}

int RenamePanel::digits() const
{
    for (int i = 0; i < 3; ++i)
        if (Option1[std::size_t(i)]->isChecked())
            return i + 2;
    return 4;
}

// ---------------------------------------------------------------------------------------
// Running the rename

QString RenamePanel::refusalLine(const seqrename::CheckResult& check) const
{
    using seqrename::CheckProblem;
    const QString name = shown(check.name);
    switch (check.problem) {
    case CheckProblem::None:
        return {};
    case CheckProblem::NotWritable:
        return renametexts::folderNotWritable();
    case CheckProblem::Unreadable:
        return renametexts::folderUnreadable();
    case CheckProblem::Missing:
        return renametexts::nameMissing(name);
    case CheckProblem::NameInUse:
        if (check.name == seqrename::journalName())
            return renametexts::unfinishedHere();
        return renametexts::nameInUse(name);
    case CheckProblem::NamesCollide:
        return renametexts::namesCollide(name);
    case CheckProblem::BadName:
        return renametexts::badName(name);
    case CheckProblem::Duplicate:
        return renametexts::duplicateEntry(name);
    }
    return {};
}

void RenamePanel::Command28_Click()
{
    if (running_)
        return;
    seqrename::NamingSettings settings;
    settings.baseName = Text1->text();
    settings.startText = Text2->text();
    settings.digits = digits();
    settings.lowerCaseExtension = Check1->isChecked();
    settings.numberLimit = RenameNumberLimit;
    if (state_.CurrentFolder.size() > 1 && state_.CurrentFolder.endsWith(QLatin1Char('/')))
        state_.CurrentFolder.chop(1);
    const seqrename::Naming naming = seqrename::nameEntries(List7_.entries(), settings);
    using seqrename::NamingRefusal;
    switch (naming.refusal) {
    case NamingRefusal::None:
        break;
    case NamingRefusal::OverLimit:
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(renametexts::overLimit(), renametexts::errorTitle()));
        return;
    case NamingRefusal::Overflow:
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(renametexts::cannotRename(), renametexts::errorTitle()));
        return;
    case NamingRefusal::UnsafeName:
        services_.dialogs->message(
            link_.window, platform::errorMessage(renametexts::cannotRename() + QLatin1Char('\n')
                                                     + renametexts::separatorInBaseName(),
                                                 renametexts::errorTitle()));
        return;
    }
    if (naming.newNames.isEmpty())
        return;
    platform::MessageRequest question{renametexts::confirmQuestion(naming.exampleName), renametexts::confirmTitle(),
                                      platform::Buttons::OkCancel, platform::Icon::None, 0};
    if (services_.dialogs->message(link_.window, question) != platform::Answer::Ok)
        return;

    // The whole plan first, checked against the folder; nothing moves before it passes.
    std::vector<platform::FsPath> oldNames, newNames;
    for (const QString& n : List7_.entries())
        oldNames.push_back(platform::toFsPath(n));
    for (const QString& n : naming.newNames)
        newNames.push_back(platform::toFsPath(n));
    seqrename::Plan plan;
    const seqrename::CheckResult check =
        seqrename::buildPlan(fs(), platform::toFsPath(state_.CurrentFolder), oldNames, newNames, plan);
    if (!check.ok()) {
        if (check.name == seqrename::journalName())
            checkedFolder_.clear();  // leaving the mode offers to finish the other rename
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(renametexts::cannotRename() + QLatin1Char('\n')
                                                              + refusalLine(check),
                                                          renametexts::errorTitle()));
        return;
    }
    if (execute(plan, Picture7))
        lastDone_ = plan;
    leaveAfterRun();
}

bool RenamePanel::execute(const seqrename::Plan& plan, PictureBox* strip)
{
    running_ = true;
    OverridePointer wait(Qt::WaitCursor);
    link_.Frame4->setEnabled(false);
    UndoButton->setEnabled(false);
    for (PictureBox* cell : link_.Pic)
        cell->setEnabled(false);

    seqrename::Runner runner(fs());
    QElapsedTimer sincePaint;
    sincePaint.start();
    int drawnTo = -5;
    runner.progress = [&](int done, int total) {
        if (strip && total > 0) {
            // The strip fills over both phases: the left half while the files get their
            // temporary names, the right half while they get their new ones.
            const int x = int(qint64(strip->image().width()) * done / total) - 5;
            if (x > drawnTo) {
                fillBar(strip, drawnTo, x);
                drawnTo = x;
            }
        }
        // The window stays painted and its caption blinks; no input reaches it meanwhile.
        if (sincePaint.elapsed() >= 40) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint.restart();
        }
    };
    const seqrename::RunResult result = runner.run(plan);
    wait.restore();
    link_.Frame4->setEnabled(true);
    UndoButton->setEnabled(true);
    for (PictureBox* cell : link_.Pic)
        cell->setEnabled(true);
    running_ = false;
    if (result.done())
        return true;

    using Kind = seqrename::RunResult::Kind;
    QString text = renametexts::cannotRename() + QLatin1Char('\n')
        + renametexts::failedAt(shown(result.name), platform::shelltexts::reasonOf(result.error)) + QLatin1Char('\n');
    if (result.kind == Kind::Stranded) {
        text += renametexts::namesStranded();
        checkedFolder_.clear();  // the next drawing of the folder offers to finish or undo it
    } else {
        text += renametexts::namesKept();
    }
    services_.dialogs->message(link_.window, platform::errorMessage(text, renametexts::errorTitle()));
    return false;
}

void RenamePanel::leaveAfterRun()
{
    state_.RenameModeActive = false;
    link_.Timer2->stop();
    link_.Frame4->hide();
    link_.ShowBrowseControls();
    state_.CurrentPage = 1;
    link_.RenderPage();
    updateUndoButton();
}

// ---------------------------------------------------------------------------------------
// Undo and recovery

void RenamePanel::updateUndoButton()
{
    const bool show = lastDone_ && !state_.RenameModeActive && !state_.FileManagerModeActive
        && link_.Command11->isVisibleTo(link_.Picture4)
        && platform::toFsPath(link_.File1->path()) == lastDone_->folder;
    if (show) {
        // At the right end of the folder title's row, left of the side column.
        UndoButton->move(link_.panelLeft() - UndoButton->width() - 10, 0);
        UndoButton->raise();
    }
    UndoButton->setVisible(show);
}

void RenamePanel::Undo_Click()
{
    if (!lastDone_ || running_ || state_.RenameModeActive || state_.FileManagerModeActive)
        return;
    platform::MessageRequest question{renametexts::undoQuestion(int(lastDone_->entries.size())),
                                      renametexts::undoTitle(), platform::Buttons::OkCancel, platform::Icon::None, 0};
    if (services_.dialogs->message(link_.window, question) != platform::Answer::Ok)
        return;
    seqrename::Plan undo;
    const seqrename::CheckResult check = seqrename::buildUndoPlan(fs(), *lastDone_, undo);
    if (!check.ok()) {
        const QString line = check.problem == seqrename::CheckProblem::Missing
            ? renametexts::undoChanged(shown(check.name))
            : refusalLine(check);
        services_.dialogs->message(link_.window, platform::errorMessage(renametexts::cannotUndo() + QLatin1Char('\n') + line,
                                                                        renametexts::errorTitle()));
        return;
    }
    if (execute(undo, nullptr))
        lastDone_.reset();
    link_.RenderPage();
    updateUndoButton();
}

void RenamePanel::folderOpening(const QString& folder)
{
    if (running_ || folder == checkedFolder_) {
        updateUndoButton();
        return;
    }
    checkedFolder_ = folder;
    updateUndoButton();
    const platform::FsPath dir = platform::toFsPath(folder);
    seqrename::Plan found;
    seqrename::Stage stage {};
    const int e = seqrename::findUnfinished(fs(), dir, found, stage);
    if (e == ENOENT || e == ENOTDIR)
        return;
    if (e != 0) {
        services_.dialogs->message(link_.window, platform::errorMessage(renametexts::unreadableJournal(),
                                                                        renametexts::recoveryTitle()));
        return;
    }
    seqrename::Runner runner(fs());
    const seqrename::Whereabouts where = runner.locate(found, stage);
    const int n = int(found.entries.size());
    seqrename::Goal goal = seqrename::Goal::NewNames;
    if (where.atNew == n) {
        goal = seqrename::Goal::NewNames;   // only the journal was left; nothing to ask
    } else if (where.atOld == n) {
        goal = seqrename::Goal::OldNames;
    } else {
        platform::MessageRequest question{renametexts::recoveryQuestion(n, where.atNew), renametexts::recoveryTitle(),
                                          platform::Buttons::YesNoCancel, platform::Icon::None, 0};
        const platform::Answer answer = services_.dialogs->message(link_.window, question);
        if (answer == platform::Answer::Cancel)
            return;
        goal = answer == platform::Answer::Yes ? seqrename::Goal::NewNames : seqrename::Goal::OldNames;
    }
    running_ = true;
    OverridePointer wait(Qt::WaitCursor);
    const seqrename::RunResult result = runner.resume(found, stage, goal);
    wait.restore();
    running_ = false;
    if (!result.done()) {
        services_.dialogs->message(
            link_.window,
            platform::errorMessage(renametexts::cannotRecover() + QLatin1Char('\n')
                                       + renametexts::failedAt(shown(result.name),
                                                               platform::shelltexts::reasonOf(result.error)),
                                   renametexts::errorTitle()));
        return;
    }
    if (goal == seqrename::Goal::NewNames && where.atNew != n)
        lastDone_ = found;
    updateUndoButton();
}
