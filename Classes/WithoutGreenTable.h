/// The desert overview's list: one row per desert reached, the unfinished deserts first (highest first),
/// then the saved ones (lowest first), with the count of saved deserts. It feeds the engine's table view
/// and reports a tapped desert.
#pragma once

#include <functional>
#include <vector>

#include "WithoutGreenCell.h"
#include "engine/scene/TableView.h"

/// The rows of the overview and their table view.
class WithoutGreenTable : public engine::Node,
                          public engine::TableViewDataSource,
                          public engine::TableViewDelegate {
public:
    /// Every row's size.
    static constexpr float CELL_WIDTH = 397, CELL_HEIGHT = 147;
    /// Window height the table leaves to the panel's head.
    static constexpr float HEAD_HEIGHT = 326;

    ENGINE_CREATE_FUNC(WithoutGreenTable)
    bool init() override;

    /// The deserts the player has reached: the desert of the highest level played, and the next one
    /// once it is open.
    static int getProgressDesert();
    /// Counts a desert's levels into a row.
    static __WithoutGreenCellData countDesert(int desert);

    /// Builds the rows and the saved count afresh.
    void initCellData();
    /// Rebuilds the rows and shows them from the top.
    void updateAllData();
    /// One desert's levels changed: its row is recounted, added when newly reached, and moved to the end
    /// when it has just been saved.
    void updateCellData(int desert);
    /// Deserts with every level played.
    int getGreenLandNum() const { return greenLandNum_; }
    const std::vector<__WithoutGreenCellData>& getRows() const { return rows_; }
    engine::TableView* getTableView() const { return tableView_.get(); }

    /// Called with the desert of a tapped row.
    void setOnDesertTouched(std::function<void(int desert)> fn) { onDesertTouched_ = std::move(fn); }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    const char* getDescription() const override { return "WithoutGreenTable"; }

private:
    int greenLandNum_ = 0;
    std::vector<__WithoutGreenCellData> rows_;
    engine::RefPtr<engine::TableView> tableView_;
    std::vector<engine::RefPtr<WithoutGreenCell>> cells_;
    std::function<void(int)> onDesertTouched_;
};
