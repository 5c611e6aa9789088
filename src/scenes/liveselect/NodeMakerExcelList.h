// NodeMakerExcelList: the chart-check tool's list of the chart sheets of the chosen maker folder,
// shown by the title once the tool's sheet-list reply holds a sheet. Fifty sheets to a page, each
// with its name (red when the sheet has no sound bank file), the date of its last change and a
// button to choose it. Choosing a sheet with a sound bank name stores the sheet and its sound bank
// ("selectedExcel", "selectedAcb", "selectedAcbName", "selectedAcbModified", "selectedModified")
// and tells the owner "gotoPlayLive". The page counter and arrows are shown only while
// DataUser::presentListMode is 0; pages start at most at row 2000.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class Node;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeMakerExcelList : public BaseNode {
public:
    static constexpr int kPageRows = 50;
    static constexpr int kLastPageStart = 2000;
    static constexpr float kRowHeight = 92;
    static constexpr float kListHeight = 390;

    static NodeMakerExcelList* createWithParent(Base* scene);
    static NodeMakerExcelList* create();

    void onEnter() override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    // The page count and the rows of the page shown.
    void setListData();
    void setUpUi();
    // The rows of the page, built again.
    void setUpList();

    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onUse(engine::Ref* sender);

    // ---- members, in declaration order ----
    int totalPage = 0;
    RecordList sheetRows;
    RecordList pageRows;
    engine::Label* pageLabel = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    engine::ui::Layout* rowLayout = nullptr;
    int page = 0;

private:
    void showPageLabel();
    void turnPage(engine::Ref* sender, int step);
};
