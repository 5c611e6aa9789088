// The chart-check tool's sheet list after the tool server's sheet-list reply: its pages, the rows
// and their layout, the choice of a sheet with the stored settings it writes.
#include <gtest/gtest.h>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/NodeMakerExcelList.h"

namespace {

using namespace liveselecttest;

constexpr const char* kExcelList = "/maker/list/quorvane/M/";

class ChartCheckTest : public LiveSelectTest {
protected:
    void SetUp() override {
        LiveSelectTest::SetUp();
        AppData::setString("selectedMaker", "M");
        layer = runRecordingScene();
        writePicture("image/maker/frame_music.png", 1090, 92);
    }
    // Sheets "S0".. ("acb" empty for every third from the second, "acbName" empty for the fourth)
    // fetched through the client, as the title fetches them.
    void fetchSheets(int count) {
        json rows = json::array();
        for (int i = 0; i < count; ++i) {
            rows.push_back({{"folder", "S" + std::to_string(i)}, {"filename", "file" + std::to_string(i)},
                            {"acb", i % 3 == 1 ? "" : "bank" + std::to_string(i)},
                            {"acbName", i == 3 ? "" : "name" + std::to_string(i)},
                            {"lastupdate", "2024-04-0" + std::to_string(1 + i % 9)},
                            {"modified", 100 + i}, {"acbModified", 200 + i}});
        }
        server.replyJson(kExcelList, json{{"status", "OK"}, {"list", rows}}.dump());
        const size_t before = server.requestCount(kExcelList);
        DataServer::getInstance()->getMakerExcelList();
        ASSERT_TRUE(runUntil([&] {
            return server.requestCount(kExcelList) > before && layer->getChildByTag(OverlayTag::kLoading) == nullptr;
        }));
        ASSERT_EQ(static_cast<int>(DataServer::getInstance()->getMakerExcelListData().size()), count);
        layer->events.clear();  // the reply's "onGetMakerExcelListComplete"
    }
    NodeMakerExcelList* openList() {
        NodeMakerExcelList* list = NodeMakerExcelList::createWithParent(layer);
        list->setAnchorPoint(engine::Vec2(0, 0));
        list->setPosition(0, 0);
        layer->addChild(list);
        stepSeconds(0.3);
        return list;
    }
    // The row frames of the page, top first.
    static std::vector<engine::Sprite*> rowFrames(const NodeMakerExcelList* list) {
        std::vector<engine::Sprite*> frames;
        for (engine::Node* child : list->rowLayout->getChildren())
            if (auto* frame = dynamic_cast<engine::Sprite*>(child)) frames.push_back(frame);
        return frames;
    }
    static std::vector<engine::Label*> labelsOf(engine::Node* frame) {
        std::vector<engine::Label*> labels;
        for (engine::Node* child : frame->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
        return labels;
    }
    static engine::MenuItem* useButton(engine::Node* frame) {
        for (engine::Node* child : frame->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                return dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
        return nullptr;
    }
    testsupport::RecordingBase* layer = nullptr;
};

TEST_F(ChartCheckTest, PagesOfFiftyWithTheCounterAndArrows) {
    fetchSheets(51);
    NodeMakerExcelList* list = openList();
    EXPECT_EQ(list->totalPage, 2);
    ASSERT_NE(list->pageLabel, nullptr);
    EXPECT_EQ(list->pageLabel->getString(), "1/2");
    EXPECT_EQ(list->pageRows.size(), 50u);
    const size_t sounds = playedPaths().size();
    list->onLeft(nullptr);  // nothing on the first page
    EXPECT_EQ(list->page, 0);
    EXPECT_EQ(playedPaths().size(), sounds);

    list->onRight(nullptr);
    EXPECT_EQ(list->page, 1);
    EXPECT_EQ(list->pageLabel->getString(), "2/2");
    ASSERT_EQ(list->pageRows.size(), 1u);
    EXPECT_EQ(records::textOf(list->pageRows[0], "folder"), "S50");
    EXPECT_EQ(rowFrames(list).size(), 1u);
    list->onRight(nullptr);  // nothing on the last page
    EXPECT_EQ(list->page, 1);
    list->onLeft(nullptr);
    EXPECT_EQ(list->pageLabel->getString(), "1/2");
    EXPECT_EQ(rowFrames(list).size(), 50u);
    EXPECT_FLOAT_EQ(list->scrollView->getInnerContainerSize().height, 92.0f * 50);

    // A page past the rows steps back to the last page that has some; past row 2000 nothing moves.
    list->page = 7;
    list->setListData();
    EXPECT_EQ(list->page, 1);
    EXPECT_EQ(list->pageRows.size(), 1u);
    list->page = 41;
    list->setListData();
    EXPECT_EQ(list->page, 41);
    EXPECT_EQ(list->pageRows.size(), 1u) << "kept as it was";
}

TEST_F(ChartCheckTest, RowsStandAtTheTopAndAChoiceIsStored) {
    fetchSheets(5);
    DataUser::getInstance()->presentListMode = 0;
    NodeMakerExcelList* list = openList();
    std::vector<engine::Sprite*> frames = rowFrames(list);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_FLOAT_EQ(list->rowLayout->getContentSize().height, 460.0f);

    // The name in red without a sound bank file, the date after its caption.
    std::vector<engine::Label*> second = labelsOf(frames[1]);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->getString(), "S1");
    EXPECT_EQ(second[0]->getTextColor(), Manager::hexToColor("FF0000", 255));
    EXPECT_EQ(labelsOf(frames[0])[0]->getTextColor(), Manager::hexToColor("000000", 255));
    EXPECT_EQ(second[1]->getString(), "最終更新日:2024-04-02");

    // No sound bank name: the sound, nothing stored, nothing sent.
    AppData::setString("selectedExcel", "before");
    useButton(frames[3])->activate();
    EXPECT_EQ(AppData::getString("selectedExcel"), "before");
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(playedPaths().back(), "sound/se/se_btn_positive.mp3");

    // An empty sound bank file is stored as it is and the sheet is still chosen.
    useButton(frames[1])->activate();
    EXPECT_EQ(AppData::getString("selectedExcel"), "file1");
    EXPECT_EQ(AppData::getString("selectedAcb"), "");
    EXPECT_EQ(AppData::getString("selectedAcbName"), "name1");
    EXPECT_EQ(AppData::getInt("selectedModified"), 101);
    EXPECT_EQ(AppData::getInt("selectedAcbModified"), 201);
    EXPECT_EQ(layer->events, std::vector<std::string>{"gotoPlayLive"});
}

TEST_F(ChartCheckTest, ThreeRowsInTheSmallestListAndNoCounterInAnotherMode) {
    fetchSheets(3);
    DataUser::getInstance()->presentListMode = 1;
    NodeMakerExcelList* list = openList();
    std::vector<engine::Sprite*> frames = rowFrames(list);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FLOAT_EQ(list->rowLayout->getContentSize().height, 390.0f);
    EXPECT_FLOAT_EQ(frames[0]->getPositionY(), 344.0f);
    EXPECT_FLOAT_EQ(frames[1]->getPositionY(), 252.0f);
    EXPECT_FLOAT_EQ(frames[2]->getPositionY(), 160.0f);
    EXPECT_EQ(list->pageLabel, nullptr);
    EXPECT_FLOAT_EQ(list->scrollView->getPositionY(), 110.0f);
    EXPECT_FALSE(list->isAnimating) << "slid in";
}

}  // namespace
