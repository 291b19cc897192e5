/*
 * Exercises the picture order behind the rename panel: picking a slot, moving or removing the
 * picked entry, reversing, and turning pages. Pages count from 1 and hold 20 slots counted from 0,
 * so slot 2 of page 2 is entry 22. Each table row resets a list, runs its commands, and compares
 * the resulting order, pick, page and mark with the effect of the last command, which tells
 * whether to redraw the page or just exchange two slots. A separate test covers page counts and
 * the page text.
 */
#include "rename/OrderList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using seqrename::OrderList;

namespace {

// The two-digit padding is what order() reads back, so n must not exceed 100: f100.jpg would be
// read as 10.
QStringList names(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("f%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    return list;
}

// The order as indexes of the original names.
std::vector<int> order(const OrderList& list)
{
    std::vector<int> out;
    for (const QString& n : list.entries())
        out.push_back(n.mid(1, 2).toInt());
    return out;
}

// Builds 0 to n-1 and lets the caller change it, so a row for 45 entries states only the swap it
// expects.
std::vector<int> identityWith(int n, std::function<void(std::vector<int>&)> change)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[std::size_t(i)] = i;
    change(v);
    return v;
}

struct OrderCase {
    const char* what;
    int count;
    int startPage;
    std::function<OrderList::Effect(OrderList&)> commands;  // returns the last command's effect
    std::vector<int> order;
    // Index in the whole list, -1 for none; unlike the marked slot, it does not depend on the page
    // shown.
    int picked;
    int page;
    bool redraw;
    // Slots on the shown page that trade places, or -1 and -1 when there is no such exchange.
    int exchangeA, exchangeB;
    int marked;
};

class OrderTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderTable, ChangesTheOrderAndThePage)
{
    const OrderCase& c = GetParam();
    OrderList list;
    // Starts each row with nothing picked and on its own page, so the commands alone account for
    // the outcome.
    list.reset(names(c.count), c.startPage);
    const OrderList::Effect e = c.commands(list);
    EXPECT_EQ(order(list), c.order);
    EXPECT_EQ(list.picked(), c.picked);
    EXPECT_EQ(list.page(), c.page);
    EXPECT_EQ(e.redraw, c.redraw);
    EXPECT_EQ(e.exchangeA, c.exchangeA);
    EXPECT_EQ(e.exchangeB, c.exchangeB);
    EXPECT_EQ(list.markedSlot(), c.marked);
}

std::vector<int> iota(int n)
{
    return identityWith(n, [](std::vector<int>&) {});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderTable,
    ::testing::Values(
        OrderCase{"entering on page 2 keeps it", 45, 2, [](OrderList&) { return OrderList::Effect{}; }, iota(45), -1,
                  2, false, -1, -1, -1},
        OrderCase{"last slot of page 1 later shows page 2", 45, 1,
                  [](OrderList& l) {
                      // Entry 19 moves to 20, which is slot 0 of page 2. The page changes, so a
                      // redraw is expected instead of an exchange.
                      l.clickSlot(19);
                      return l.oneLater();
                  },
                  identityWith(45, [](std::vector<int>& v) { std::swap(v[19], v[20]); }), 20, 2, true, -1, -1, 0},
        OrderCase{"earlier from page 2 shows page 1", 45, 1,
                  [](OrderList& l) {
                      l.clickSlot(5);
                      // Turning the page keeps the pick: entry 5 still moves to 4, and the list
                      // goes back to page 1 to show it.
                      l.setPage(2);
                      return l.oneEarlier();
                  },
                  identityWith(45, [](std::vector<int>& v) { std::swap(v[4], v[5]); }), 4, 1, true, -1, -1, 4},
        OrderCase{"later within the page exchanges two slots", 10, 1,
                  [](OrderList& l) {
                      // Both places are on the shown page, so exchanging slots 3 and 4 is enough
                      // and no redraw is asked for.
                      l.clickSlot(3);
                      return l.oneLater();
                  },
                  identityWith(10, [](std::vector<int>& v) { std::swap(v[3], v[4]); }), 4, 1, false, 3, 4, 4},
        OrderCase{"earlier within page 2 exchanges two slots", 45, 2,
                  [](OrderList& l) {
                      // Slot 2 on page 2 is entry 22, which moves to 21. The exchange is given in
                      // slots, 2 and 1, not in list indexes.
                      l.clickSlot(2);
                      return l.oneEarlier();
                  },
                  identityWith(45, [](std::vector<int>& v) { std::swap(v[22], v[21]); }), 21, 2, false, 2, 1, 1},
        OrderCase{"later into the page already shown draws it again", 45, 1,
                  [](OrderList& l) {
                      l.clickSlot(19);
                      // Page 2 is already shown when entry 19 arrives at 20, so the page number
                      // does not change. A redraw is still needed, because the other half of the
                      // swap lies on page 1.
                      l.setPage(2);
                      return l.oneLater();
                  },
                  identityWith(45, [](std::vector<int>& v) { std::swap(v[19], v[20]); }), 20, 2, true, -1, -1, 0},
        OrderCase{"earlier into the page already shown draws it again", 45, 2,
                  [](OrderList& l) {
                      l.clickSlot(0);
                      // The mirror case: entry 20 moves to 19, the last slot of the page already
                      // shown.
                      l.setPage(1);
                      return l.oneEarlier();
                  },
                  identityWith(45, [](std::vector<int>& v) { std::swap(v[19], v[20]); }), 19, 1, true, -1, -1, 19},
        OrderCase{"first earlier changes nothing", 5, 1,
                  [](OrderList& l) {
                      // Entry 0 has no earlier place; the pick and its mark stay.
                      l.clickSlot(0);
                      return l.oneEarlier();
                  },
                  iota(5), 0, 1, false, -1, -1, 0},
        OrderCase{"last later changes nothing", 5, 1,
                  [](OrderList& l) {
                      l.clickSlot(4);
                      return l.oneLater();
                  },
                  iota(5), 4, 1, false, -1, -1, 4},
        OrderCase{"nothing picked, later does nothing", 5, 1, [](OrderList& l) { return l.oneLater(); }, iota(5), -1,
                  1, false, -1, -1, -1},
        OrderCase{"reverse 5", 5, 1, [](OrderList& l) { return l.reverse(); }, {4, 3, 2, 1, 0}, -1, 1, true, -1, -1,
                  -1},
        OrderCase{"reverse 1", 1, 1, [](OrderList& l) { return l.reverse(); }, {0}, -1, 1, true, -1, -1, -1},
        OrderCase{"entry 3 of 10 to the end", 10, 1,
                  [](OrderList& l) {
                      // The pick stays at position 3, which now holds entry 4, instead of
                      // following entry 3 to the end as a one-place move would.
                      l.clickSlot(3);
                      return l.toEnd();
                  },
                  {0, 1, 2, 4, 5, 6, 7, 8, 9, 3}, 3, 1, true, -1, -1, 3},
        OrderCase{"entry 3 of 5 to the start", 5, 1,
                  [](OrderList& l) {
                      // Here too the pick keeps its position: index 3 now holds entry 2.
                      l.clickSlot(3);
                      return l.toStart();
                  },
                  {3, 0, 1, 2, 4}, 3, 1, true, -1, -1, 3},
        OrderCase{"a click on an empty slot does nothing", 25, 2, [](OrderList& l) { return l.clickSlot(5); },
                  iota(25), -1, 2, false, -1, -1, -1},
        OrderCase{"deleting the only entry empties the list", 1, 1,
                  [](OrderList& l) {
                      // An empty list still stands on page 1, with no pick and no mark, and asks
                      // for a redraw to clear the slot.
                      l.clickSlot(0);
                      return l.removePicked();
                  },
                  {}, -1, 1, true, -1, -1, -1},
        OrderCase{"deleting the last entry of page 2 goes back to page 1", 21, 2,
                  [](OrderList& l) {
                      // Entry 20 is alone on page 2. Removing it leaves 20 entries, exactly one
                      // page, so the list must step back to page 1.
                      l.clickSlot(0);
                      return l.removePicked();
                  },
                  iota(20), -1, 1, true, -1, -1, -1}),
    [](const ::testing::TestParamInfo<OrderCase>& info) {
        std::string s;
        for (const char* p = info.param.what; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

TEST(OrderList, PageBookkeeping)
{
    OrderList list;
    // 45 entries fill two pages of 20 and leave 40 to 44 for page 3, hence last slot 4.
    list.reset(names(45), 3);
    EXPECT_EQ(list.pageCount(), 3);
    EXPECT_EQ(list.lastSlot(), 4);
    EXPECT_EQ(list.pageNames(), names(45).mid(40));
    EXPECT_EQ(list.pageInfo(), QStringLiteral("45枚　Page　3 / 3"));
    // A page number past the end leaves the list on page 3, its last page.
    list.setPage(9);
    EXPECT_EQ(list.page(), 3);
    list.setPage(1);
    EXPECT_EQ(list.lastSlot(), 19);
    // With no entries there is still one page, and the last slot of -1 makes a loop from 0 to it
    // run zero times.
    list.reset({}, 1);
    EXPECT_EQ(list.pageCount(), 1);
    EXPECT_EQ(list.lastSlot(), -1);
    EXPECT_TRUE(list.pageNames().isEmpty());
}

} // namespace
