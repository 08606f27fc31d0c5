// The table view: only the rows in view have cells, cells scrolled out are reused, the offset keeps
// within the list, and a tap (not a scroll) reports the row under the finger.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

/// Rows of 100 x 50; counts the cells it had to make.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return Size(100, 50); }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            made.push_back(TableViewCell::create());
            cell = made.back().get();
        }
        cell->setName("row " + std::to_string(idx));
        return cell;
    }
    int numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    int count = 40;
    std::vector<RefPtr<TableViewCell>> made;
    std::vector<int> touched;
};

class TableViewTest : public zvtest::HeadlessTest {
protected:
    /// A 100 x 200 view at (50, 100), rows filled from the top.
    TableView* makeTable() {
        auto table = TableView::create(&rows, Size(100, 200));
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setDelegate(&rows);
        table->setPosition(50, 100);
        scene()->addChild(table.get());
        step();
        return table.get();
    }
    static std::set<int> shown(const TableView* table) {
        std::set<int> idx;
        for (const auto& cell : table->getCellsInView()) idx.insert(cell->getIdx());
        return idx;
    }
    Rows rows;
};

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndScrolledOutCellsAreReused) {
    TableView* table = makeTable();
    EXPECT_EQ(shown(table), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 40 * 50 - 50));

    // Scroll through the whole list a row and a half at a time: no more cells than fit at once.
    for (int i = 1; i <= 30; ++i) table->setContentOffset(table->getContentOffset() + Vec2(0, 75));
    EXPECT_LE(rows.made.size(), 5u);
    const std::set<int> last = shown(table);
    EXPECT_EQ(last, (std::set<int>{36, 37, 38, 39}));
    for (const auto& cell : table->getCellsInView())
        EXPECT_EQ(cell->getName(), "row " + std::to_string(cell->getIdx()));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getCellsInView().size());
}

TEST_F(TableViewTest, OffsetStaysWithinTheList) {
    TableView* table = makeTable();
    // Row 0 at the top: the container's top edge on the view's top edge.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 200 - 40 * 50));
    table->setContentOffset(Vec2(30, -1e6f));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 200 - 40 * 50));
    table->setContentOffset(Vec2(0, 1e6f));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));

    // Fewer rows than fit: nothing scrolls and row 0 stays at the top.
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 100));
    table->setContentOffset(Vec2(0, 500));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 100));
    EXPECT_EQ(shown(table), (std::set<int>{0, 1}));
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getCellsInView().empty());
}

TEST_F(TableViewTest, DragScrollsAndGlidesButOnlyATapTouchesARow) {
    TableView* table = makeTable();
    // The view spans y 100..300 on screen; the top row covers 250..300.
    tap(Vec2(100, 275));
    tap(Vec2(100, 120));
    EXPECT_EQ(rows.touched, (std::vector<int>{0, 3}));

    const float before = table->getContentOffset().y;
    drag(Vec2(100, 150), Vec2(100, 290), 0.2f);
    EXPECT_TRUE(rows.touched.size() == 2) << "a scroll is not a tap";
    const float dragged = table->getContentOffset().y;
    EXPECT_GT(dragged, before + 100);
    advance(2);
    EXPECT_GE(table->getContentOffset().y, dragged);
    EXPECT_FALSE(table->isScrolling());

    // Outside the view nothing is claimed.
    tap(Vec2(300, 200));
    EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewTest, UpdateAndRemoveTouchOnlyTheirRow) {
    TableView* table = makeTable();
    TableViewCell* first = table->cellAtIndex(1);
    first->setName("stale");
    table->updateCellAtIndex(1);
    ASSERT_TRUE(table->cellAtIndex(1));
    EXPECT_EQ(table->cellAtIndex(1)->getName(), "row 1");
    table->updateCellAtIndex(30);  // out of view: no cell made
    EXPECT_FALSE(table->cellAtIndex(30));
    table->removeCellAtIndex(2);
    EXPECT_FALSE(table->cellAtIndex(2));
    EXPECT_EQ(shown(table), (std::set<int>{0, 1, 3}));
    EXPECT_EQ(table->getReusableCount(), 1u);
}

}  // namespace
