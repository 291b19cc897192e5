/*
 * Holds the order of the names, the picked index and the shown page, and tells the caller after
 * each command what to draw. Moves by one place go through pick(), which turns to the entry's
 * page; moves to an end, reversal and removal ask for a full redraw. Pages count from 1 and slots
 * from 0, so slot s of page p is entry (p - 1) * 20 + s.
 */
#include "OrderList.h"

#include "RenameTexts.h"

#include <algorithm>

namespace seqrename {

void OrderList::reset(const QStringList& names, int page)
{
    entries_ = names;
    picked_ = -1;
    page_ = page;
    clampPage();
}

int OrderList::pageCount() const
{
    // Rounds up: 35 entries give 54 / 20 = 2 pages. An empty list still has page 1.
    return std::max(1, (count() + SlotsPerPage - 1) / SlotsPerPage);
}

void OrderList::setPage(int page)
{
    page_ = page;
    clampPage();
}

void OrderList::clampPage()
{
    page_ = std::clamp(page_, 1, pageCount());
}

int OrderList::lastSlot() const
{
    if (page_ < pageCount())
        return SlotsPerPage - 1;
    // With 35 entries page 2 ends at slot 35 - 20 - 1 = 14. An empty list gives -1, so pageNames()
    // takes 0 names.
    return count() - (pageCount() - 1) * SlotsPerPage - 1;
}

QStringList OrderList::pageNames() const
{
    return entries_.mid((page_ - 1) * SlotsPerPage, lastSlot() + 1);
}

int OrderList::markedSlot() const
{
    if (picked_ < 0)
        return -1;
    const int slot = picked_ - (page_ - 1) * SlotsPerPage;
    return slot >= 0 && slot < SlotsPerPage ? slot : -1;
}

QString OrderList::pageInfo() const
{
    return renametexts::pageInfo(count(), page_, pageCount());
}

OrderList::Effect OrderList::clickSlot(int slot)
{
    if (slot < 0 || slot >= SlotsPerPage || slot >= count() - (page_ - 1) * SlotsPerPage)
        return {};
    return pick((page_ - 1) * SlotsPerPage + slot);
}

OrderList::Effect OrderList::pick(int k)
{
    Effect e;
    if (k < 0 || k >= count())
        return e;
    e.changed = picked_ != k;
    picked_ = k;
    const int p = k / SlotsPerPage + 1;
    if (p != page_) {
        page_ = p;
        e.redraw = true;
    }
    e.remark = true;
    return e;
}

OrderList::Effect OrderList::oneLater()
{
    const int k = picked_;
    if (k < 0 || k >= count() - 1)
        return {};
    const int shownBefore = page_;
    entries_.swapItemsAt(k, k + 1);
    Effect e = pick(k + 1);
    e.changed = true;
    // c is the slot the entry left. Entry 3 moves by exchanging slots 3 and 4. Entry 19 crosses to
    // page 2: pick() asks for the redraw if page 1 was shown, the branch below if page 2 was.
    const int c = k % SlotsPerPage;
    if (!e.redraw) {
        if (c != SlotsPerPage - 1) {
            e.exchangeA = c;
            e.exchangeB = c + 1;
        } else if (shownBefore == page_) {
            // The moved entry crossed into the page that was already shown, whose first slot
            // still shows the entry that left it: that page is drawn again.
            e.redraw = true;
        }
    }
    return e;
}

OrderList::Effect OrderList::oneEarlier()
{
    const int k = picked_;
    if (k <= 0 || k >= count())
        return {};
    const int shownBefore = page_;
    entries_.swapItemsAt(k, k - 1);
    Effect e = pick(k - 1);
    e.changed = true;
    const int c = k % SlotsPerPage;
    if (!e.redraw) {
        if (c != 0) {
            e.exchangeA = c;
            e.exchangeB = c - 1;
        } else if (shownBefore == page_) {
            // As above, from the other side: the shown page's last slot is stale.
            e.redraw = true;
        }
    }
    return e;
}

OrderList::Effect OrderList::toEnd()
{
    const int k = picked_;
    if (k < 0 || k >= count() - 1)
        return {};
    // Every entry after k moves up one place, so exchanging two slots would not be enough.
    entries_.move(k, count() - 1);
    Effect e;
    e.changed = true;
    e.redraw = true;
    return e;
}

OrderList::Effect OrderList::toStart()
{
    const int k = picked_;
    if (k <= 0 || k >= count())
        return {};
    entries_.move(k, 0);
    Effect e;
    e.changed = true;
    e.redraw = true;
    return e;
}

OrderList::Effect OrderList::reverse()
{
    const int n = count();
    for (int i = 0; i < n / 2; ++i)
        entries_.swapItemsAt(i, n - 1 - i);
    Effect e;
    e.changed = n > 1;
    e.redraw = true;
    return e;
}

OrderList::Effect OrderList::removePicked()
{
    if (picked_ < 0 || picked_ >= count())
        return {};
    entries_.removeAt(picked_);
    picked_ = -1;
    // The last page may have just vanished: with 21 entries and page 2 shown, a removal leaves 20
    // entries and page 1.
    clampPage();
    Effect e;
    e.changed = true;
    e.redraw = true;
    return e;
}

} // namespace seqrename
