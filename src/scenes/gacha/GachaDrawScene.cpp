/*
 * Carries a gacha draw from the ticket choice to the animation scene. drawCards fills drawLog and
 * urCardNames, and the later steps read them, so it has to succeed before the log is posted or
 * afterDrawLog runs. The steps from draw to log to coop status do not call one another; the
 * deriving scene calls them as its events arrive. Only a draw with a UR card during a coop event
 * takes the detour over the status request and the message board.
 */
#include "scenes/gacha/GachaDrawScene.h"

#include <cstdio>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "scenes/coop/CoopEventWindow.h"
#include "scenes/coop/FirebaseDatabaseController.h"

using records::intOf;
using records::textOf;

namespace {

constexpr int kUrRarity = 4;

}  // namespace

// The value of the flag is never read; only its lifetime counts. This scene holds the sole shared
// pointer, so the weak copies in board callbacks expire when the scene is destroyed.
GachaDrawScene::GachaDrawScene() : alive_(std::make_shared<bool>(true)) {}

// ===================================================================================== rows

bool GachaDrawScene::isCardRow(const Record& row) {
    const int type = intOf(row, "TYPE");
    return type == 0 || type == 2;
}

std::string GachaDrawScene::resultText(const RecordList& rows) {
    std::string text;
    for (const Record& row : rows) {
        // The separator goes in front of each row but the first: card 7, a TYPE 1 row with ID 4
        // and card 9 give "7:I4:9". No rows give an empty text.
        if (!text.empty()) text += ":";
        if (!isCardRow(row)) text += "I";
        text += std::to_string(intOf(row, "ID"));
    }
    return text;
}

std::vector<std::string> GachaDrawScene::urNamesOf(const RecordList& rows) {
    DataUser* user = DataUser::getInstance();
    std::vector<std::string> names;
    for (const Record& row : rows) {
        if (!isCardRow(row) || intOf(row, "RARE") != kUrRarity) continue;
        // Goes from the drawn row to the owned card, and from its CHARA_ID to the master name, so
        // the draw must already be stored. A card drawn twice appears twice and later gets two
        // messages.
        const Record owned = user->userChara_get(intOf(row, "USER_CHARA_ID"));
        names.push_back(textOf(DataMaster::getInstance()->getCharaData(intOf(owned, "CHARA_ID")), "NAME"));
    }
    return names;
}

RecordList GachaDrawScene::boardColumns(const Record& status, const std::string& cardName) {
    const std::string userName = textOf(DataUser::getInstance()->userInfo_get(), "USER_NAME");
    // Downloaded master text: filled by the checked formatter only.
    const std::string message = Manager::fillMessage(
        DataMaster::getInstance()->getCoopFixedMessage(3, static_cast<int>(BoardMessageKind::GachaDraw)),
        {userName, "UR " + cardName});
    return FirebaseDatabaseController::messageColumns(intOf(status, "team_id"), BoardMessageKind::GachaDraw, "",
                                                      message);
}

// ===================================================================================== the flow

void GachaDrawScene::onTicketChoice() {
    DataUser* user = DataUser::getInstance();
    if (user->userTicket > 0) {
        // The flag and the ticket kind are set before the event, because its handler runs inside
        // this call.
        isBusy = false;
        user->gachaTicketKind = 1;
        eventFromView("onGacha", nullptr);
        return;
    }
    Record popup;
    popup["type"] = 7;
    popup["title"] = "チケット不足";
    popup["message"] = "UR確定チケットを所持してません。\nショップで購入しますか？";
    popup["negativeSelector"] = "onGachaCancelFromNotEnough";
    popup["positiveSelector"] = "onShopFromNotEnough";
    showPopup(popup);
}

bool GachaDrawScene::drawCards(const RecordList* prepared) {
    DataUser* user = DataUser::getInstance();
    // Cleared first, so a failed draw leaves no names of an earlier one behind for afterDrawLog.
    urCardNames.clear();
    drawLog = prepared ? user->doGacha(user->selectedGachaId, false, *prepared) : user->doGacha(user->selectedGachaId);
    // Tested before completeDrawLog, which adds keys and would make an empty record look like a
    // stored draw.
    if (drawLog.empty()) {
        isBusy = false;
        showSaveFailedPopup();
        return false;
    }
    urCardNames = urNamesOf(user->gachaResultCards);
    completeDrawLog();
    return true;
}

// Adds to the record doGacha returned, so it must run while gachaResultCards still holds the rows
// of that same draw.
void GachaDrawScene::completeDrawLog() {
    DataUser* user = DataUser::getInstance();
    drawLog["GACHA_WAY"] = user->gachaDrawKind;
    drawLog["RESULT"] = resultText(user->gachaResultCards);
}

void GachaDrawScene::postDrawLog() { DataServer::getInstance()->postGachaResult(drawLog); }

void GachaDrawScene::afterDrawLog() {
    if (urCardNames.empty()) {
        Manager::gotoScene(kAnimationSceneId);
        return;
    }
    const int eventId = coopevent::runningCoopEventId();
    if (eventId < 1) {
        Manager::gotoScene(kAnimationSceneId);
        return;
    }
    Record request;
    request["EVENT_ID"] = eventId;
    request["GET_LIST"] = 0;
    request["MODIFY"] = 0;
    // Set before the request goes out, so that even a reply delivered during the call is accepted
    // by onCoopStatus.
    coopStatusPending_ = true;
    DataServer::getInstance()->getCoopEventStatus(request);
}

// Of these four outcomes only the first can lead to a post in onCoopStatus.
bool GachaDrawScene::isCoopStatusEvent(const std::string& event) {
    return event == "onGetCoopEventStatusComplete" || event == "onGetCoopEventStatusCancel" ||
           event == "onGetCoopEventEntryEnd" || event == "onGetCoopEventStatusFaild";
}

void GachaDrawScene::onCoopStatus(const std::string& event) {
    // Takes one reply per request. A repeated status event, or one this flow did not ask for,
    // neither posts again nor changes the scene.
    if (!coopStatusPending_) return;
    coopStatusPending_ = false;
    const Record status = DataServer::getInstance()->getCoopEventStatusData();
    const bool inRunningRoom =
        intOf(status, "ENTRY") == 1 && intOf(status, "started") == 1 && intOf(status, "finished") == 0;
    // The check that ends any other way (no entry, the entry closed, the event over, no room)
    // still shows the draw.
    if (event != "onGetCoopEventStatusComplete" || !inRunningRoom || urCardNames.empty()) {
        Manager::gotoScene(kAnimationSceneId);
        return;
    }
    postBoardMessages(status);
}

void GachaDrawScene::postBoardMessages(const Record& status) {
    char key[48];
    // Room 12 and team 3 give "12_3". Two 32-bit numbers with signs, the underscore and the
    // terminator need at most 24 characters, so the key always fits.
    std::snprintf(key, sizeof key, "%d_%d", intOf(status, "cooproom_id"), intOf(status, "team_id"));
    const size_t count = urCardNames.size();
    for (size_t k = 1; k <= count; ++k) {
        const RecordList columns = boardColumns(status, urCardNames[k - 1]);
        // One overlay per message, matched by the one closeLoading in that message's completion.
        showLoading();
        std::weak_ptr<bool> alive = alive_;
        // With two names this is false for k = 1 and true for k = 2, so only one completion
        // changes the scene.
        const bool last = k >= count;
        FirebaseDatabaseController::getInstance()->postMessage(
            "message_board", key, columns, [this, alive, last](bool) {
                // Whatever the write reports, the flow goes on; but only on this scene while it
                // is the one running.
                if (alive.expired() || SceneRegistry::runningMainLayer() != this) return;
                // Reached only after the expiry test above, which must come first because the
                // captured scene pointer may no longer be valid.
                runAction(engine::Sequence::create(engine::DelayTime::create(kBoardCloseDelay),
                                                   engine::CallFunc::create([this, last] {
                                                       closeLoading();
                                                       if (last) Manager::gotoScene(kAnimationSceneId);
                                                   })));
            });
    }
}
