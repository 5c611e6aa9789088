// The song select panel's per-frame checks and the tutorial's name entry.
//
// The new-song check opens the song-difficulties of one song per check (the first in master
// order that has one to open) and announces them; the others follow when the pop-up's close
// rebuilds the scene. The cheer ranking check lists every point reward of the running cheer
// ranking events not shown yet, marks them shown, and asks for the result of the last event that
// had one; the panel waits in state 7 until the result pop-up closes.
//
// The name entry: the trimmed name is checked by the game server, written into the player's
// status row and posted; the announcement of the practice live carries it.
#include <optional>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using records::textOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

constexpr int kShownRewardStatus = 9;
constexpr int kNameLength = 10;

// The announcement of a newly opened song: by the difficulty for the first row, without one once
// a second row of the song has opened. Empty for a difficulty without a name of its own.
const char* openedMessage(int count, int level) {
    if (count >= 1) return "「%s」\nが開放されました";
    switch (level) {
        case 1: return "「%s」\nEASY\nが開放されました";
        case 2: return "「%s」\nNORMAL\nが開放されました";
        case 3: return "「%s」\nHARD\nが開放されました";
        case 4: return "「%s」\nEXPERT\nが開放されました";
        default: return nullptr;
    }
}

}  // namespace

// ===================================================================================== states

void NodeGameLiveMusicSelect::checkStoreReview() {
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd || reviewChecked) return;
    reviewChecked = true;
    if (user->toShowStoreReviewPop() && ownerBase) ownerBase->showReviewPopup();
}

void NodeGameLiveMusicSelect::waitBeforeCheck() {
    if (stateDelay >= 0) {
        stateDelay = 0;
        selectState = 1;
    } else {
        ++stateDelay;
    }
}

void NodeGameLiveMusicSelect::checkNewSongs() {
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd) {
        selectState = 0;
        if (user->tutorialStep == 3 && user->tutorialSubStep == 1) {
            user->tutorialSubStep = 2;
            Manager::playSE("se_btn_positive", true);
            showInputName();
        }
        return;
    }
    storyProgress = user->userMainStoryProgress_get();
    const int story = intOf(storyProgress, "CURRENT_ID");
    const int rank = user->userRank;
    std::string message;
    int count = 0;
    int lastId = -1;

    RecordList packaged;
    const RecordList& titles = DataMaster::getInstance()->getAllMusicTitle(packaged);
    SongRecordBook book;
    // The zero records of one song's difficulties are written together.
    std::optional<userdb::Batch> batch;
    for (const Record& row : titles) {
        const int id = intOf(row, "ID");
        if (id == kCheckPlayMusicId) continue;
        if (lastId != -1 && id != lastId) continue;
        const int level = intOf(row, "LEVEL");
        if (book.isOpen(id, level) || !opensNow(row, rank, story, book)) continue;
        if (!batch) batch.emplace();
        book.open(id, level);
        songOpenedPending = true;
        lastId = id;
        if (const char* format = openedMessage(count, level))
            message = Manager::fillMessage(format, {textOf(row, "TITLE")});
        ++count;
    }
    if (batch && !(ownerBase ? ownerBase->commitOrShowSaveFailed(*batch, "opened songs") : batch->commit())) {
        // Nothing was opened: no new-song notice; the next entry checks again.
        songOpenedPending = false;
        selectState = 0;
        return;
    }

    if (!songOpenedPending) {
        selectState = 6;
        return;
    }
    if (ownerBase) {
        Record popup;
        popup["type"] = 24;
        popup["positiveSelector"] = "onNewDiscPopClose";
        popup["id"] = lastId;
        popup["message"] = message;
        ownerBase->showPopup(popup);
    }
    Manager::playSE("se_open_music", true);
    songOpenedPending = false;
    selectState = 0;
}

void NodeGameLiveMusicSelect::checkRankingRewards() {
    DataUser* user = DataUser::getInstance();
    selectState = 7;
    user->rankingEventRewardList.clear();
    int lastEvent = 0;
    int lastReward = 0;
    std::optional<userdb::Batch> batch;
    for (const Record& event : DataMaster::getInstance()->getRankingEventInfoByDate()) {
        const int eventId = intOf(event, "ID");
        for (Record reward : user->userRankingEventPointReward_get(eventId)) {
            if (intOf(reward, "STATUS") == kShownRewardStatus) continue;
            lastEvent = eventId;
            lastReward = intOf(event, "POINTUSER_REWARD");
            Record listed;
            listed["POINT"] = intOf(reward, "POINT");
            user->rankingEventRewardList.push_back(listed);
            if (!batch) batch.emplace();
            reward["EVENT_ID"] = eventId;
            reward["STATUS"] = kShownRewardStatus;
            user->userRankingEventPointReward_update(reward);
        }
    }
    if (batch) batch->commit();

    if (user->rankingEventRewardList.empty()) {
        selectState = 0;
        return;
    }
    user->rankingEventResultFlag = 0;
    user->rankingEventResultEventId = lastEvent;
    user->rankingEventResultGirlId = 0;
    user->rankingEventResultParam = lastReward;
    user->rankingEventResultParam2 = 0;
    Record request;
    request["EVENT_ID"] = lastEvent;
    request["CALLBACK"] = "onGetCheersEventRankingCharaCompleteToResult";
    DataServer::getInstance()->getCheersEventRankingGroup(request);
}

void NodeGameLiveMusicSelect::onCloseRankingEventResult(engine::Ref*) { selectState = 6; }

// ===================================================================================== name entry

void NodeGameLiveMusicSelect::showInputName() {
    if (nameInputLayer) return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    nameInputLayer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), w, h);
    addChild(nameInputLayer, OverlayTag::kOverlayZOrder);
    Base::addTouchBlocker(nameInputLayer);

    engine::Sprite* frame = widgetpictures::pictureOrEmpty("image/tutorial/popup_name.png");
    frame->setPosition(w / 2, h / 2 + 50);
    nameInputLayer->addChild(frame);
    const float frameWidth = frame->getContentSize().width;

    nameEditBox = engine::ui::EditBox::create(engine::Size(336, 50), "image/btn_dmy.png");
    if (nameEditBox) {
        nameEditBox->setFont("A-OTF-ShinMGoPro-Medium.otf", 24);
        nameEditBox->setPlaceholderFont("A-OTF-ShinMGoPro-Medium.otf", 24);
        nameEditBox->setFontColor(engine::Color3B(255, 255, 255));
        nameEditBox->setPlaceholderFontColor(engine::Color3B(255, 255, 255));
        nameEditBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        nameEditBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
        nameEditBox->setDelegate(this);
        nameEditBox->setPlaceHolder("名前を入力してください");
        nameEditBox->setMaxLength(kNameLength);
        nameEditBox->setPosition(frameWidth / 2, 88);
        frame->addChild(nameEditBox, 2);
        nameEditBox->openKeyboard();
    }

    addImageButton(frame, "image/system/btn_ok1.png", engine::Vec2(frameWidth / 2, -50), 2, 0,
                   [this](engine::Ref* sender) { onNameEdit(sender); });
}

void NodeGameLiveMusicSelect::onNameEdit(engine::Ref* sender) {
    const std::string name = Manager::trim(nameEditBox ? nameEditBox->getText() : std::string());
    if (name.empty()) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    DataUser::getInstance()->tutorialSubStep = 3;
    enteredName = name;
    DataServer::getInstance()->checkUserRegWithName(name);
}

void NodeGameLiveMusicSelect::onCheckUserRegComplete(engine::Ref*) {
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    info["USER_NAME"] = enteredName;
    user->userInfo_update(info);
    DataServer::getInstance()->postUserInfo();
}

void NodeGameLiveMusicSelect::onPostUserInfoComplete(engine::Ref*) {
    if (nameInputLayer) {
        if (nameInputLayer->getParent()) nameInputLayer->removeFromParent();
        nameInputLayer = nullptr;
        nameEditBox = nullptr;
    }
    DataUser* user = DataUser::getInstance();
    user->tutorialSubStep = 4;
    if (ownerBase) {
        Record popup;
        popup["type"] = 38;
        popup["title"] = "ライブ開始！";
        popup["message"] = Manager::fillMessage("それでは%sさん、\nいざ練習ライブを始めましょう！\n準備はよろしいですか？",
                                                {textOf(user->userInfo_get(), "USER_NAME")});
        popup["positiveSelector"] = "onCloseTutorial3";
        ownerBase->showPopup(popup);
    }
    Manager::playSE("se_btn_positive", true);
}

void NodeGameLiveMusicSelect::editBoxEditingDidBegin(engine::ui::EditBox*) {}
void NodeGameLiveMusicSelect::editBoxEditingDidEnd(engine::ui::EditBox*) {}
void NodeGameLiveMusicSelect::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {}
void NodeGameLiveMusicSelect::editBoxReturn(engine::ui::EditBox*) {}
