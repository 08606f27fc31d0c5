/*
 * Shows a long run of equally sized rows by moving a container inside a clipped view and keeping
 * cells only for the rows in sight. Drags and the per-frame glide both go through
 * setContentOffset, which clamps the offset, moves the container and has scrollViewDidScroll swap
 * cells between used_ and freed_. Missing rows are requested from the data source, which can take
 * a waiting cell through dequeueCell. Row count and cell size change only in reloadData.
 */
#include "engine/scene/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"

namespace engine {

RefPtr<TableViewCell> TableViewCell::create() { return createRef<TableViewCell>(); }

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createRef<TableView>(dataSource, viewSize);
}

TableView::~TableView() = default;

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ENGINE_CHECK(dataSource, "TableView::init") || !Node::init()) return false;
    dataSource_ = dataSource;
    viewSize_ = viewSize;
    setContentSize(viewSize);
    auto stencil = DrawNode::create();
    clipper_ = ClippingNode::create(stencil.get());
    container_ = Node::create();
    if (!stencil || !clipper_ || !container_) return false;
    stencil->drawSolidRect(Vec2::ZERO, Vec2(viewSize.width, viewSize.height), Color4F::WHITE);
    clipper_->addChild(container_.get());
    addChild(clipper_.get());

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
    // Needs the container made above. It calls the data source, which must therefore be ready to
    // answer before the view is created; no delegate is set yet on a new view, so this first fill
    // is not reported.
    reloadData();
    return true;
}

void TableView::setDirection(Direction direction) {
    direction_ = direction;
    reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    fillOrder_ = order;
    reloadData();
}

void TableView::updateContainerSize() {
    // Scrolling works from these copies, so a change in the data shows only after reloadData. A
    // negative count is taken as no rows.
    rows_ = std::max(0, dataSource_->numberOfCellsInTableView(this));
    cellSize_ = dataSource_->cellSizeForTable(this);
    const float n = static_cast<float>(rows_);
    container_->setContentSize(direction_ == Direction::VERTICAL
                                   ? Size(cellSize_.width, cellSize_.height * n)
                                   : Size(cellSize_.width * n, cellSize_.height));
}

// Vertical content 250 high in a view 100 high may sit from y = -150 to 0, this being the lower
// end. Content only 60 high cannot scroll, as both ends are equal: 40 when filled top-down, so the
// rows hang from the view's top, and 0 when filled bottom-up.
Vec2 TableView::minContainerOffset() const {
    const Size& c = container_->getContentSize();
    if (direction_ == Direction::HORIZONTAL) return Vec2(std::min(viewSize_.width - c.width, 0.f), 0);
    if (c.height < viewSize_.height)
        return Vec2(0, fillOrder_ == VerticalFillOrder::TOP_DOWN ? viewSize_.height - c.height : 0);
    return Vec2(0, viewSize_.height - c.height);
}

Vec2 TableView::maxContainerOffset() const {
    const Size& c = container_->getContentSize();
    if (direction_ == Direction::VERTICAL && c.height < viewSize_.height &&
        fillOrder_ == VerticalFillOrder::TOP_DOWN)
        return Vec2(0, viewSize_.height - c.height);
    return Vec2::ZERO;
}

Vec2 TableView::getStartOffset() const {
    if (direction_ == Direction::VERTICAL && fillOrder_ == VerticalFillOrder::TOP_DOWN)
        return minContainerOffset();
    return maxContainerOffset();
}

// With 5 rows of 50 the container is 250 high; top-down, row 0 sits at y = 200 and row 4 at 0. The
// container's size must be up to date first.
Vec2 TableView::getCellPosition(int idx) const {
    const float i = static_cast<float>(idx);
    if (direction_ == Direction::HORIZONTAL) return Vec2(i * cellSize_.width, 0);
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN)
        return Vec2(0, container_->getContentSize().height - (i + 1) * cellSize_.height);
    return Vec2(0, i * cellSize_.height);
}

void TableView::reloadData() {
    if (!container_) return;
    for (auto& cell : used_) {
        cell->reset();
        container_->removeChild(cell.get(), false);
        freed_.push_back(cell);
    }
    used_.clear();
    updateContainerSize();
    velocity_ = Vec2::ZERO;
    gliding_ = false;
    offset_ = Vec2(NAN, NAN);  // the next offset always counts as a move
    setContentOffset(getStartOffset());
}

void TableView::setContentOffset(const Vec2& wanted) {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const Vec2 clamped(clampf(wanted.x, lo.x, hi.x), clampf(wanted.y, lo.y, hi.y));
    if (clamped == offset_) return;
    offset_ = clamped;
    container_->setPosition(offset_);
    scrollViewDidScroll();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void TableView::moveCellOutOfSight(size_t usedIndex) {
    // The local reference keeps the cell alive while its slot is overwritten by the last one.
    // Filling the gap this way avoids shifting the rest but leaves used_ in no row order.
    RefPtr<TableViewCell> cell = used_[usedIndex];
    used_[usedIndex] = used_.back();
    used_.pop_back();
    cell->reset();
    container_->removeChild(cell.get(), false);
    freed_.push_back(cell);
}

void TableView::placeCell(int idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell) return;
    // A dequeued cell that the data source did not take back is still in the reuse list.
    auto queued = std::find_if(freed_.begin(), freed_.end(),
                               [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
    // Taken before the erase below, since the reuse list may hold the last reference to the cell.
    RefPtr<TableViewCell> keep(cell);
    if (queued != freed_.end()) freed_.erase(queued);
    cell->setIdx(idx);
    // The zero anchor makes the position the cell's lower left corner, which the tap test in
    // onTouchEnded relies on.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(getCellPosition(idx));
    if (cell->getParent() != container_.get()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container_->addChild(cell);
    }
    used_.push_back(keep);
}

void TableView::scrollViewDidScroll() {
    if (rows_ == 0 || cellSize_.width <= 0 || cellSize_.height <= 0) return;
    int first = 0, last = -1;
    if (direction_ == Direction::HORIZONTAL) {
        const float left = -offset_.x, right = left + viewSize_.width;
        first = static_cast<int>(std::floor(left / cellSize_.width));
        last = static_cast<int>(std::ceil(right / cellSize_.width)) - 1;
    } else {
        const float bottom = -offset_.y, top = bottom + viewSize_.height;
        if (fillOrder_ == VerticalFillOrder::TOP_DOWN) {
            const float h = container_->getContentSize().height;
            // Row 0 is at the container's top here, so distances are measured down from h and the
            // view's top edge gives the first row.
            first = static_cast<int>(std::floor((h - top) / cellSize_.height));
            last = static_cast<int>(std::ceil((h - bottom) / cellSize_.height)) - 1;
        } else {
            // With rows 50 high, a view of 100 and offset -70, the view spans 70 to 170:
            // floor(1.4) = 1 and ceil(3.4) - 1 = 3, so rows 1 to 3. At offset -50 it spans 50 to
            // 150 and gives rows 1 and 2; a row that merely touches the edge is left out.
            first = static_cast<int>(std::floor(bottom / cellSize_.height));
            last = static_cast<int>(std::ceil(top / cellSize_.height)) - 1;
        }
    }
    first = std::max(first, 0);
    last = std::min(last, rows_ - 1);
    // Runs backwards because moveCellOutOfSight fills slot i with the last cell, which this loop
    // has already checked. Freeing comes before placing so that the freed cells can serve the new
    // rows.
    for (size_t i = used_.size(); i-- > 0;) {
        const int idx = used_[i]->getIdx();
        if (idx < first || idx > last) moveCellOutOfSight(i);
    }
    for (int idx = first; idx <= last; ++idx)
        if (!cellAtIndex(idx)) placeCell(idx);
}

void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= rows_) return;
    for (size_t i = 0; i < used_.size(); ++i)
        if (used_[i]->getIdx() == idx) {
            // The freed cell is now last in the reuse list, so a data source that calls
            // dequeueCell gets the same one back to refill.
            moveCellOutOfSight(i);
            break;
        }
    const float bottom = -offset_.y, left = -offset_.x;
    const Vec2 at = getCellPosition(idx);
    const bool inView = direction_ == Direction::VERTICAL
                            ? at.y < bottom + viewSize_.height && at.y + cellSize_.height > bottom
                            : at.x < left + viewSize_.width && at.x + cellSize_.width > left;
    if (inView) placeCell(idx);
}

void TableView::removeCellAtIndex(int idx) {
    for (size_t i = 0; i < used_.size(); ++i)
        if (used_[i]->getIdx() == idx) {
            moveCellOutOfSight(i);
            return;
        }
}

// The cell stays in the list until placeCell takes it out, so two calls in a row return the same
// cell.
TableViewCell* TableView::dequeueCell() { return freed_.empty() ? nullptr : freed_.back().get(); }

TableViewCell* TableView::cellAtIndex(int idx) const {
    for (const auto& cell : used_)
        if (cell->getIdx() == idx) return cell.get();
    return nullptr;
}

bool TableView::containsWorldPoint(const Vec2& world) const {
    const Vec2 local = convertToNodeSpace(world);
    return local.x >= 0 && local.y >= 0 && local.x <= viewSize_.width && local.y <= viewSize_.height;
}

bool TableView::onTouchBegan(Touch* touch, Event* /*event*/) {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (touching_ || !containsWorldPoint(touch->getLocation())) return false;
    touching_ = true;
    dragging_ = false;
    gliding_ = false;
    velocity_ = Vec2::ZERO;
    unscheduleUpdate();
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!touching_) return;
    if (!dragging_) {
        const Vec2 moved = touch->getLocation() - touch->getStartLocation();
        // Both axes must stay within the limit: 10 units is still a tap, 11 starts a scroll, and
        // it remains a scroll even if the finger comes back.
        if (std::fabs(moved.x) <= TAP_SLOP && std::fabs(moved.y) <= TAP_SLOP) return;
        dragging_ = true;
    }
    // The finger moves in world units; the rows move in the view's own units.
    const Vec2 here = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 delta = here - before;
    if (direction_ == Direction::VERTICAL)
        delta.x = 0;
    else
        delta.y = 0;
    velocity_ = delta;
    setContentOffset(offset_ + delta);
}

void TableView::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!touching_) return;
    touching_ = false;
    if (!dragging_) {
        if (!delegate_ || !containsWorldPoint(touch->getLocation())) return;
        const Vec2 inContainer = container_->convertToNodeSpace(touch->getLocation());
        for (const auto& cell : used_) {
            const Vec2& at = cell->getPosition();
            // The upper and right edges are excluded, so a point on the border of two rows belongs
            // to just one of them.
            if (inContainer.x >= at.x && inContainer.x < at.x + cellSize_.width && inContainer.y >= at.y &&
                inContainer.y < at.y + cellSize_.height) {
                RefPtr<TableViewCell> keep = cell;  // the delegate may reload the view
                delegate_->tableCellTouched(this, keep.get());
                // used_ may have changed during the call, so the loop must not go on.
                return;
            }
        }
        return;
    }
    dragging_ = false;
    if (std::fabs(velocity_.x) + std::fabs(velocity_.y) > 0.5f) {
        gliding_ = true;
        scheduleUpdate();
    }
}

void TableView::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    touching_ = false;
    dragging_ = false;
}

void TableView::update(float /*dt*/) {
    // reloadData ends a glide by clearing the flag alone; the leftover schedule is dropped here.
    if (!gliding_) {
        unscheduleUpdate();
        return;
    }
    const Vec2 before = offset_;
    setContentOffset(offset_ + velocity_);
    // Starting at 10 units per frame the steps are 10, 9.2, 8.46 and so on; after the 36th the
    // speed is below 0.5 and the glide stops, some 119 units on if no bound is met. The time
    // between frames plays no part.
    velocity_ = velocity_ * DECELERATION;
    // The glide ends when it runs slow or into a bound.
    if (std::fabs(velocity_.x) + std::fabs(velocity_.y) < 0.5f || offset_ == before) {
        gliding_ = false;
        velocity_ = Vec2::ZERO;
        unscheduleUpdate();
    }
}

}  // namespace engine
