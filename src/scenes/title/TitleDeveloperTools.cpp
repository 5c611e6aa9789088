// TitleScene: the developer tools. None is bound to a control of the title: a developer build
// wires an entry point to a control of its own. The chart-maker test mode lists the maker folders
// and their chart sheets on the chart-maker tool server and plays a chosen sheet in the live; the
// two resets empty the special-song tables; the version steps change the shown resource version.
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "scenes/liveselect/NodeMakerExcelList.h"
#include "scenes/title/TitleScene.h"
#include "widgets/NodeCommonACList.h"

using namespace engine;

namespace {

constexpr const char* kNoMaker = "未設定";
constexpr const char* kShownVersion = "1.0.1";

Record debugConfirm(const char* message, const char* selector) {
    Record description;
    description["type"] = 3;
    description["title"] = "デバッグ用";
    description["message"] = message;
    description["negativeSelector"] = "";
    description["positiveSelector"] = selector;
    return description;
}

// The maker list shows its n entries top-down ("未設定" on the top row) while the list numbers its
// rows from the bottom: entry e stands on row n - 1 - e, and row i shows entry n - 1 - i.
int flipped(int index, int n) { return n - 1 - index; }

}  // namespace

void TitleScene::gotoTitle(Ref*) { Manager::gotoScene(1); }

void TitleScene::setupMakerUI() { DataServer::getInstance()->getMakerList(); }

void TitleScene::setupExcelUI() { DataServer::getInstance()->getMakerExcelList(); }

void TitleScene::resetDailySpecial(Ref*) { showPopup(debugConfirm("本日の課題楽曲リセット？", "resetDailySpecial")); }

void TitleScene::resetWeeklySpecial(Ref*) { showPopup(debugConfirm("特典週間楽曲リセット？", "resetWeeklySpecial")); }

void TitleScene::adjustVersionLeft(Ref*) { stepShownVersion(-1); }

void TitleScene::adjustVersionRight(Ref*) { stepShownVersion(1); }

void TitleScene::stepShownVersion(int delta) {
    DataUser* user = DataUser::getInstance();
    if (user->titleResVersion == -1) user->titleResVersion = Manager::getLocalDownloadedResVersion();
    user->titleResVersion += delta;
    char text[64];
    std::snprintf(text, sizeof text, "DEBUG_%s_%d", kShownVersion, user->titleResVersion);
    if (versionLabel) versionLabel->setString(text);
}

void TitleScene::resumeMakerList() {
    DataUser* user = DataUser::getInstance();
    if (!user->isBackToMakerList) return;
    user->isBackToMakerList = false;
    setupExcelUI();
}

void TitleScene::developerResetEvent(const std::string& event) {
    if (event == "resetDailySpecial") {
        DataUser::getInstance()->userDailySpecialData_delete();
        Manager::gotoScene(1);
    }
    if (event == "resetWeeklySpecial") {
        DataUser::getInstance()->userDailySpecialData_deleteWeekly();
        Manager::gotoScene(1);
    }
}

void TitleScene::makerToolEvent(const std::string& event) {
    DataServer* server = DataServer::getInstance();
    if (event == "onGetMakerListComplete") showMakerList();
    if (event == "onACListClose" && makerSelectList) {
        const int entry = flipped(makerSelectList->touchIndex, records::intOf(makerSelectList->params, "listCount"));
        const RecordList makers = server->getMakerListData();
        const std::string maker = entry >= 1 && entry <= static_cast<int>(makers.size())
                                      ? records::textOf(makers[static_cast<size_t>(entry - 1)], "folder")
                                      : kNoMaker;
        AppData::setString("selectedMaker", maker);
        if (makerLabel) makerLabel->setString(maker);
        setupExcelUI();
    }
    if (event == "onGetMakerExcelListComplete") {
        // An empty reply replaces the list too: the new one shows nothing.
        if (makerChartList) makerChartList->removeFromParent();
        NodeMakerExcelList* list = NodeMakerExcelList::createWithParent(this);
        list->setAnchorPoint(Vec2::ZERO);
        list->setPosition(0, 0);
        addChild(list);
        makerChartList = list;
    }
    if (event == "gotoPlayLive") {
        if (AppData::getInt("se_" + AppData::getString("selectedExcel")) == AppData::getInt("selectedModified"))
            eventFromView("onGetMakerExcelDataComplete", nullptr);
        else
            server->getMakerExcelData();
    }
    if (event == "onGetMakerExcelDataComplete") {
        if (AppData::getInt("sa_" + AppData::getString("selectedAcbName")) == AppData::getInt("selectedAcbModified"))
            eventFromView("onGetMakerAcbComplete", nullptr);
        else
            server->getMakerAcb();
    }
    if (event == "onGetMakerAcbComplete") playMakerSheet();
}

void TitleScene::showMakerList() {
    const RecordList makers = DataServer::getInstance()->getMakerListData();
    const std::string stored = AppData::getString("selectedMaker");
    std::string text = std::string(kNoMaker) + "\n";
    int position = 0;
    for (size_t i = 0; i < makers.size(); ++i) {
        const std::string folder = records::textOf(makers[i], "folder");
        text += folder + "\n";
        if (position == 0 && folder == stored) position = static_cast<int>(i) + 1;
    }
    if (position == 0) AppData::setString("selectedMaker", kNoMaker);

    if (makerSelectList) makerSelectList->removeFromParent();
    if (makerLabel) makerLabel->removeFromParent();
    Record params;
    params["type"] = 80;
    params["listCount"] = static_cast<int>(makers.size()) + 1;
    params["default"] = flipped(position, params["listCount"].asInt());
    params["rowHeight"] = 42;
    params["margin"] = 12;
    params["text"] = text;
    makerSelectList = NodeCommonACList::createWithParams(nullptr, params, this);
    makerSelectList->setPosition(200, 580);
    addChild(makerSelectList, 10);

    makerLabel = Manager::getCommonLbl(20);
    makerLabel->setTextColor(Manager::hexToColor("ffffff", 255));
    makerLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    makerLabel->setDimensions(400, 50);
    makerLabel->setLineHeight(42);
    makerLabel->setAnchorPoint(Vec2(0, 0.5f));
    makerLabel->setPosition(260, 580);
    makerLabel->setString(AppData::getString("selectedMaker"));
    addChild(makerLabel, 10);
    // A maker still listed asks for its sheets at once.
    if (position > 0) setupExcelUI();
}

void TitleScene::playMakerSheet() {
    const std::string sheet = AppData::getString("selectedExcel");
    makerSheetRows.clear();
    // The name comes from the chart-maker server: only a plain file name inside "resource/" is read.
    if (DataServer::isPlainFileName(sheet)) {
        auto* files = FileUtils::getInstance();
        const Record stored = files->getValueMapFromFile(files->getWritablePath() + "resource/" + sheet);
        Record pair;
        for (const char* key : {"json", "c"})
            if (auto found = stored.find(key); found != stored.end()) pair[key] = found->second;
        makerSheetRows = DataMaster::getInstance()->getJson_fromDictionary(pair);
        if (!makerSheetRows.empty())
            log("chart check: %s BAR %d BEAT %d", sheet.c_str(), records::intOf(makerSheetRows.front(), "BAR"),
                records::intOf(makerSheetRows.front(), "BEAT"));
    } else {
        log("chart check: sheet name \"%s\" refused", sheet.c_str());
    }
    const std::string bank = FileUtils::getInstance()->getWritablePath() + "resource/" + AppData::getString("selectedAcb");
    log("chart check: sound bank %s", bank.c_str());
    AppData::setInt("makerSoonPlayMode", 0);
    Manager::gotoScene(20);
}
