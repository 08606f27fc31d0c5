/// A scrolling list whose rows are cells made by a data source. Only the cells in view exist as
/// children; a cell that scrolls out is kept for reuse, so a long list costs as many nodes as fit on
/// screen and scrolling makes none.
#pragma once

#include <functional>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode;
class TableView;

/// One row of a table view; a data source fills it for an index.
class TableViewCell : public Node {
public:
    static RefPtr<TableViewCell> create();
    /// The row the cell shows now; -1 while it waits for reuse.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    /// The cell leaves view and waits for reuse.
    virtual void reset() { idx_ = -1; }
    const char* getDescription() const override { return "TableViewCell"; }

private:
    int idx_ = -1;
};

/// What a table view shows: how many rows, how large, and the cell of a row.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// The size of every row.
    virtual Size cellSizeForTable(TableView* table) = 0;
    /// The cell of row `idx`: one from `table->dequeueCell()` when there is one, else a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    /// The number of rows.
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

/// What a table view reports.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A row was tapped (pressed and lifted without scrolling).
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    /// The rows moved.
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
};

/// A clipped view over a container of cells that the finger scrolls, within its bounds.
class TableView : public Node {
public:
    /// The axis the rows follow.
    enum class Direction { VERTICAL, HORIZONTAL };
    /// Where row 0 sits in a vertical table.
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };
    /// A touch that moves more than this is a scroll, not a tap.
    static constexpr float TAP_SLOP = 10;
    /// Share of the speed kept per frame after the finger lifts.
    static constexpr float DECELERATION = 0.92f;

    /// A view of `viewSize`; the data source must outlive the view (it is not retained).
    static RefPtr<TableView> create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    const Size& getViewSize() const { return viewSize_; }

    /// Asks the data source again for everything; the view returns to the first row.
    void reloadData();
    /// Refills the cell of a row when it is in view.
    void updateCellAtIndex(int idx);
    /// Takes the cell of a row out of view (kept for reuse); the rows are not renumbered until reloadData.
    void removeCellAtIndex(int idx);
    /// A cell waiting for reuse, or null; the data source calls this from tableCellAtIndex.
    TableViewCell* dequeueCell();
    /// The cell in view showing a row, or null.
    TableViewCell* cellAtIndex(int idx) const;

    /// Moves the rows; the offset is kept within the bounds (the container's position in the view).
    void setContentOffset(const Vec2& offset);
    const Vec2& getContentOffset() const { return offset_; }
    /// The offset that shows the end of the list and the one that shows its start, per axis.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    /// The offset that shows row 0 first.
    Vec2 getStartOffset() const;
    /// True between a scroll's start and the end of its glide.
    bool isScrolling() const { return dragging_ || gliding_; }

    /// The node holding the cells.
    Node* getContainer() const { return container_.get(); }
    /// The cells in view, in no particular order.
    const std::vector<RefPtr<TableViewCell>>& getCellsInView() const { return used_; }
    /// How many cells wait for reuse.
    size_t getReusableCount() const { return freed_.size(); }

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void update(float dt) override;

    const char* getDescription() const override { return "TableView"; }

private:
    /// Where a row's cell sits in the container.
    Vec2 getCellPosition(int idx) const;
    /// Recomputes the container's size from the row count.
    void updateContainerSize();
    /// Puts exactly the rows in view into cells.
    void scrollViewDidScroll();
    void moveCellOutOfSight(size_t usedIndex);
    void placeCell(int idx);
    bool containsWorldPoint(const Vec2& world) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
    Size viewSize_;
    Size cellSize_;
    int rows_ = 0;
    Vec2 offset_;
    RefPtr<ClippingNode> clipper_;
    RefPtr<Node> container_;
    std::vector<RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> freed_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Vec2 velocity_;
    bool dragging_ = false;
    bool gliding_ = false;
    bool touching_ = false;
};

}  // namespace engine
