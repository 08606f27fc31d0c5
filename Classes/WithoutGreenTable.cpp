/*
 * Builds the ordered list of desert rows from the level results and serves it to the table view as
 * data source and delegate. initCellData makes the whole list, while updateCellData recounts one
 * desert and moves its row only when needed. Both keep rows_ and greenLandNum_ in step, and the
 * view is told after rows_ has changed. Cells are filled from rows_ by index, but a tap reports
 * the desert stored in the cell.
 */
#include "WithoutGreenTable.h"

#include <cstdio>

#include "LevelManager.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"

using namespace engine;

int WithoutGreenTable::getProgressDesert() {
    auto* levels = LevelManager::getInstance();
    const int played = levels->getPlayedMaxLevel();
    // Levels count from 1, hence the minus one: level LEVELS_PER_DESERT still belongs to desert 1
    // and the next level to desert 2. With nothing played the answer starts at desert 1.
    int desert = played > 0 ? (played - 1) / LevelManager::LEVELS_PER_DESERT + 1 : 1;
    const int last = WorldManager::DESERTS_PER_WORLD * WorldManager::getInstance()->getWorldCount();
    // The bound is tested first, so the lock of a desert beyond the last world is not asked for.
    // At most one desert is added.
    if (desert < last && !levels->isLock(desert + 1)) ++desert;
    return desert;
}

__WithoutGreenCellData WithoutGreenTable::countDesert(int desert) {
    __WithoutGreenCellData row;
    const int first = LevelManager::LEVELS_PER_DESERT * (desert - 1) + 1;
    const int last = LevelManager::LEVELS_PER_DESERT * desert;
    char title[32];
    std::snprintf(title, sizeof title, "%d-%d", first, last);
    row.title = title;
    row.desert = desert;
    auto* levels = LevelManager::getInstance();
    for (int level = first; level <= last; ++level) {
        LevelResult result;
        // The level number is the input of the lookup; the same object brings back the stars.
        result.level = level;
        if (!levels->getLevelResult(result)) {
            ++row.unplayed;
            continue;
        }
        switch (result.stars) {
            case 3:
                ++row.threeStars;
                break;
            case 2:
                ++row.twoStars;
                break;
            case 1:
                ++row.oneStar;
                break;
            default:
                // A played level with any other star count is recorded and enters no column, so
                // the four counts then add up to less than LEVELS_PER_DESERT.
                ENGINE_CHECK(false, "initCellData");
        }
    }
    return row;
}

bool WithoutGreenTable::init() {
    if (!Node::init()) return false;
    // The rows must exist before the table view gets this object as its data source.
    initCellData();
    const float height = Director::getInstance()->getWinSize().height - HEAD_HEIGHT;
    tableView_ = TableView::create(this, Size(CELL_WIDTH, height));
    if (!tableView_) return false;
    tableView_->setDirection(TableView::Direction::VERTICAL);
    tableView_->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tableView_->setDelegate(this);
    tableView_->setPosition(0, -2);
    addChild(tableView_.get());
    setContentSize(Size(CELL_WIDTH, height - 4));
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void WithoutGreenTable::initCellData() {
    rows_.clear();
    greenLandNum_ = 0;
    const int deserts = getProgressDesert();
    for (int d = 1; d <= deserts; ++d) {
        __WithoutGreenCellData row = countDesert(d);
        if (row.unplayed > 0) {
            // Inserting at the front while d rises puts the highest unfinished desert first. With
            // 1 and 3 saved and 2 and 4 unfinished, the list grows as 1; 2,1; 2,1,3; 4,2,1,3.
            rows_.insert(rows_.begin(), row);
        } else {
            ++greenLandNum_;
            rows_.push_back(row);
        }
    }
}

void WithoutGreenTable::updateAllData() {
    initCellData();
    if (tableView_) tableView_->reloadData();
}

void WithoutGreenTable::updateCellData(int desert) {
    if (desert < 1 || desert > getProgressDesert()) return;
    size_t at = 0;
    while (at < rows_.size() && rows_[at].desert != desert) ++at;
    if (at == rows_.size()) {
        // A newly reached desert goes before the first lower one: the unfinished rows stay highest first.
        size_t before = 0;
        while (before < rows_.size() && rows_[before].desert >= desert) ++before;
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(before), countDesert(desert));
        if (tableView_) tableView_->reloadData();
        return;
    }
    // Kept from before the recount, because only the step from some unplayed levels to none moves
    // the row. Going from 3 to 2, or replaying a level of a saved desert (0 to 0), refreshes the
    // cell in place.
    const int unplayedBefore = rows_[at].unplayed;
    rows_[at] = countDesert(desert);
    if (rows_[at].unplayed > 0 || unplayedBefore == 0) {
        if (tableView_) tableView_->updateCellAtIndex(static_cast<int>(at));
        return;
    }
    // Just saved: to the end of the list.
    __WithoutGreenCellData row = rows_[at];
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    rows_.push_back(row);
    ++greenLandNum_;
    if (tableView_) {
        tableView_->removeCellAtIndex(static_cast<int>(at));
        tableView_->reloadData();
    }
}

Size WithoutGreenTable::cellSizeForTable(TableView* /*table*/) { return Size(CELL_WIDTH, CELL_HEIGHT); }

int WithoutGreenTable::numberOfCellsInTableView(TableView* /*table*/) {
    return static_cast<int>(rows_.size());
}

TableViewCell* WithoutGreenTable::tableCellAtIndex(TableView* table, int idx) {
    auto* cell = dynamic_cast<WithoutGreenCell*>(table->dequeueCell());
    if (!cell) {
        auto made = WithoutGreenCell::create();
        if (!made) return nullptr;
        // The view gets a raw pointer, so this list holds the reference that keeps the cell alive
        // after `made` goes out of scope.
        cells_.push_back(made);
        cell = made.get();
    }
    if (idx >= 0 && static_cast<size_t>(idx) < rows_.size())
        cell->updateContent(rows_[static_cast<size_t>(idx)]);
    return cell;
}

void WithoutGreenTable::tableCellTouched(TableView* /*table*/, TableViewCell* cell) {
    auto* row = dynamic_cast<WithoutGreenCell*>(cell);
    if (row && onDesertTouched_) onDesertTouched_(row->getData().desert);
}
