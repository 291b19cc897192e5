#pragma once
// The order list of the sequential rename: the names of the folder's pictures in the order in
// which they will be numbered, the picked entry, and the page of the list that is shown. Each
// command says what the page must do afterwards: be drawn again, have two slots exchanged in
// place, or only have its marks set again.

#include <QString>
#include <QStringList>

namespace seqrename {

class OrderList {
public:
    static constexpr int SlotsPerPage = 20;

    // What the shown page needs after a command.
    struct Effect {
        bool changed = false;   // the order or the picked entry changed
        bool redraw = false;    // draw the page again (RenderRenamePage)
        int exchangeA = -1;     // exchange these two slots in place when both are set
        int exchangeB = -1;
        bool remark = false;    // set the caption marks again (markedSlot)
        bool exchanges() const { return exchangeA >= 0 && exchangeB >= 0; }
    };

    // Fills the list in the file list's order, with no entry picked, showing `page`.
    void reset(const QStringList& names, int page);

    const QStringList& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    // The picked index, or -1.
    int picked() const { return picked_; }
    QString pickedName() const { return picked_ >= 0 ? entries_.value(picked_) : QString(); }

    // The page shown (1-based) and the number of pages, at least 1.
    int page() const { return page_; }
    int pageCount() const;
    void setPage(int page);
    // The index of the last filled slot on the shown page (-1 when the list is empty).
    int lastSlot() const;
    // The names of the shown page's slots.
    QStringList pageNames() const;
    // The slot of the shown page that holds the picked entry, or -1.
    int markedSlot() const;
    // The page-info text: "35枚　Page　2 / 2".
    QString pageInfo() const;

    // A click on slot i of the shown page (acts only on a filled slot).
    Effect clickSlot(int slot);
    // Makes entry k the picked entry and shows its page.
    Effect pick(int k);
    Effect oneLater();
    Effect oneEarlier();
    Effect toEnd();
    Effect toStart();
    Effect reverse();
    // Removes the picked entry after its file was deleted; no entry is picked afterwards.
    Effect removePicked();

private:
    void clampPage();

    QStringList entries_;
    int picked_ = -1;
    int page_ = 1;
};

} // namespace seqrename
