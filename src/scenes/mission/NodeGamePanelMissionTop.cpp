/*
 * Builds the tile grid once, then hands out rewards in a loop that runs through callbacks rather
 * than within one call. onEnter() loads and draws, the end of the slide-in starts check(), and
 * check() returns as soon as it has granted one reward. clearAnimation() leads to
 * showGainItemPop(), whose OK button moves cursor on and calls check() again. cursor, doneCount
 * and rewardedTask carry the state between these steps. The pop-ups and the animation's touch
 * blocker share one overlay tag, so one must be gone before the next opens.
 */
#include "scenes/mission/NodeGamePanelMissionTop.h"

#include <cstdio>

#include "app/JumpLink.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "framework/EntryScope.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/mission/MissionPopups.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kDoneMark = "image/panel_mission/icon_mission.png";

// The panel id goes in twice, as folder and in the file name: panel 3, task 12, done 1 gives
// image/home/mission/3/frame_mission_3_12_1.png, which then passes through getPathServerImage().
std::string tilePicture(int panelId, int taskId, int done) {
    char name[128];
    std::snprintf(name, sizeof name, "image/home/mission/%d/frame_mission_%d_%d_%d.png", panelId, panelId, taskId, done);
    return Manager::getPathServerImage(name);
}

std::string panelPicture(int panelId, const char* file) {
    return Manager::getPathServerImage("image/home/mission/" + std::to_string(panelId) + "/" + file);
}

bool fileExists(const std::string& path) { return FileUtils::getInstance()->isFileExist(path); }

}  // namespace

// ownerBase is still null while init() runs; the loading that needs it for save notices waits for
// onEnter().
NodeGamePanelMissionTop* NodeGamePanelMissionTop::createWithParent(Base* owner) {
    NodeGamePanelMissionTop* panel = create();
    if (panel) panel->ownerBase = owner;
    return panel;
}

NodeGamePanelMissionTop* NodeGamePanelMissionTop::create() { return createWithInit<NodeGamePanelMissionTop>(); }

bool NodeGamePanelMissionTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGamePanelMissionTop");
    return true;
}

void NodeGamePanelMissionTop::onEnter() {
    BaseNode::onEnter();
    if (contentLayer) return;  // built on the first entry only
    EntryScope entry;  // the panel's and its tiles' reads on one connection, pictures looked up once
    getSize();
    initValues();
    setUpUi();
}

void NodeGamePanelMissionTop::eventFromView(const std::string& event, Ref*) {
    if (event != "endShowNodes") return;
    busy = false;
    check();
}

// ============================================================================ loading and screen

void NodeGamePanelMissionTop::initValues() {
    DataMaster* master = DataMaster::getInstance();
    {
        // The first look at the panels and the open panel's tasks stores their history rows (STATUS 0):
        // one batch for them all, one commit. Rows that were not stored are stored at the next look;
        // the save-failure notice says so.
        userdb::Batch firstLook;
        panelRecord = master->getPanelMissionSummary();
        if (ownerBase) ownerBase->commitOrShowSaveFailed(firstLook, "panel mission history");
        else firstLook.commit();
    }
    panelId = intOf(panelRecord, "PANEL_MISSION_ID");
    // onEnter() goes on to setUpUi() even after this early return. A panelId of 0 makes it skip
    // background and tiles, and the empty tasks list lets check() end without a grant.
    if (panelId == 0) {
        Manager::gotoScene(0);
        return;
    }
    tasks = master->getPanelMissionDetail(panelId);
}

Vec2 NodeGamePanelMissionTop::tilePosition(int index) const {
    return Vec2(655 + 170.0f * (index % 3), visibleSize.height - 227 - 160.0f * (index / 3));
}

void NodeGamePanelMissionTop::setUpUi() {
    auto* base = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(base, 0);
    contentLayer = base;
    if (panelId > 0) {
        const std::string background = panelPicture(panelId, "bg_mission.png");
        if (Sprite* sprite = fileExists(background) ? Sprite::create(background) : nullptr) {
            sprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
            base->addChild(sprite, 0);
            rightNodes.push_back(sprite);
        }
        setUpList();
    }
    // The slide works on the nodes listed in rightNodes, so it is prepared only after background
    // and tiles are in there. busy then holds off taps until endShowNodes arrives.
    setOutPosition();
    showNodes("endShowNodes");
    busy = true;
}

void NodeGamePanelMissionTop::setUpList() {
    DataUser* user = DataUser::getInstance();
    for (int i = 0; i < static_cast<int>(tasks.size()); ++i) {
        const int taskId = intOf(tasks[static_cast<size_t>(i)], "ID");
        const bool done = intOf(user->userPanelMissionHistory_get(panelId, taskId), "STATUS") > 2;
        const std::string picture = tilePicture(panelId, taskId, done ? 1 : 0);
        // A skipped task still uses up its index, so the tiles after it keep their place in the
        // grid and a tag that matches tasks.
        if (!fileExists(picture)) continue;
        auto* item = MenuItemImage::create(picture, picture, [this](Ref* s) { onMission(s); });
        if (!item) continue;
        item->setTag(i);
        item->setName("tile" + std::to_string(taskId));
        auto* menu = Menu::create(item, nullptr);
        menu->setPosition(tilePosition(i));
        contentLayer->addChild(menu, 1);
        rightNodes.push_back(menu);
        tileMenus.push_back(menu);
        tileItems.push_back(item);
        tilesByTask[taskId] = item;
        if (done) {
            item->setEnabled(false);
            item->setTag(-1);
            if (Sprite* mark = Sprite::create(kDoneMark)) {
                mark->setPosition(tilePosition(i));
                contentLayer->addChild(mark, 2);
                rightNodes.push_back(mark);
            }
        } else {
            const std::string donePicture = tilePicture(panelId, taskId, 1);
            // The open tile already holds its done picture, invisible, so clearAnimation() can
            // fade it in without rebuilding the tile.
            if (Sprite* doneSprite = fileExists(donePicture) ? Sprite::create(donePicture) : nullptr) {
                doneSprite->setAnchorPoint(Vec2::ZERO);
                doneSprite->setOpacity(0);
                item->addChild(doneSprite, 0, kDonePictureTag);
                item->setCascadeOpacityEnabled(true);
            }
        }
    }
}

// ============================================================================ the check

bool NodeGamePanelMissionTop::grant(int eventId, const Record& reward, Record history) {
    DataUser* user = DataUser::getInstance();
    const std::string event = "PANEL_MISSION_" + std::to_string(panelId);
    const std::string now = std::to_string(static_cast<long long>(Clock::now()));
    userdb::Batch batch;
    bool present = !user->userPresent_get(event, std::to_string(eventId)).empty();
    if (!present) {
        Record row;
        row["EVENT"] = event;
        row["EVENT_ID"] = std::to_string(eventId);
        row["TITLE"] = textOf(reward, "REWARD");
        row["MESSAGE"] = textOf(reward, "REWARD_DESC");
        row["ITEM_TYPE"] = std::to_string(intOf(reward, "ITEM_TYPE"));
        row["ITEM_ID"] = std::to_string(intOf(reward, "ITEM_ID"));
        row["ITEM_NUM"] = std::to_string(intOf(reward, "ITEM_NUM"));
        row["STATUS"] = "0";
        row["SYSTEM_FIRST_TIME"] = now;
        row["SYSTEM_ACCESS_TIME"] = now;
        present = user->userPresent_insert(row);
    }
    if (!present) {
        // Nothing is marked: the task is checked again on the next visit.
        batch.commit();
        if (ownerBase) ownerBase->showSaveFailedPopup();
        return false;
    }
    history["STATUS"] = "3";
    history["SYSTEM_ACCESS_TIME"] = now;
    user->userPanelMissionHistory_update(history);
    if (!ownerBase) return batch.commit();
    return ownerBase->commitOrShowSaveFailed(batch, "panel mission reward");
}

// Runs until one reward is granted, a grant fails or the tasks run out. Since cursor and doneCount
// are members, the next call goes on where this one stopped.
void NodeGamePanelMissionTop::check() {
    userdb::ReadBatch reads;  // the tasks' history and goals on one connection; a grant takes its own batch there
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    while (cursor < static_cast<int>(tasks.size())) {
        const Record& task = tasks[static_cast<size_t>(cursor)];
        const int taskId = intOf(task, "ID");
        const Record history = user->userPanelMissionHistory_get(panelId, taskId);
        if (intOf(history, "STATUS") != 0) {
            ++doneCount;
            ++cursor;
            continue;
        }
        // An unfinished task moves cursor but not doneCount, which is what later keeps the
        // completion reward back.
        if (!master->panelMissionCheck(panelId, taskId)) {
            ++cursor;
            continue;
        }
        rewardedTask = task;
        // A failed grant leaves cursor and doneCount as they were and starts no animation, so
        // nothing goes on to the next task.
        if (!grant(taskId, task, history)) return;
        clearAnimation();
        // cursor stays on the rewarded task until onRewardOk(). With three tasks done before and
        // the fourth just granted, doneCount goes from 3 to 4 while cursor remains 3.
        ++doneCount;
        return;
    }
    // The panelId test is needed: with no panel, tasks is empty, 0 < 0 is false, and the
    // completion grant would be tried for panel 0.
    if (panelId == 0 || doneCount < static_cast<int>(tasks.size())) return;
    const Record own = user->userPanelMissionHistory_get(panelId, 0);
    if (intOf(own, "STATUS") != 0) return;
    if (!grant(0, panelRecord, own)) return;
    showCompletePop();
}

void NodeGamePanelMissionTop::clearAnimation() {
    const int taskId = intOf(rewardedTask, "ID");
    auto* blocker = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    // Holds off taps for the length of the animation. It carries the overlay tag, and the last
    // step removes it before the reward pop-up opens under the same tag.
    addChild(blocker, OverlayTag::kOverlayZOrder, kOverlayTag);
    Base::addTouchBlocker(blocker);

    auto found = tilesByTask.find(taskId);
    MenuItemImage* tile = found == tilesByTask.end() ? nullptr : found->second;
    // The tile's place is held by its menu, the item's parent. Without a tile, cursor still points
    // at the rewarded task, so it gives the right cell.
    const Vec2 at = tile && tile->getParent() ? tile->getParent()->getPosition() : tilePosition(cursor);

    Sprite* mark = Sprite::create(kDoneMark);
    // An empty sprite stands in for a missing picture because the sequence run on it also opens
    // the reward pop-up; without it the check would stall here.
    if (!mark) mark = Sprite::create();
    mark->setName("clearMark");
    mark->setPosition(at);
    mark->setOpacity(0);
    mark->setScale(3);
    mark->setVisible(false);
    contentLayer->addChild(mark, 2);
    const Color3B own = mark->getColor();
    // The last callback runs almost two seconds later, so it holds its own reference to the
    // blocker.
    RefPtr<LayerColor> keepBlocker(blocker);
    auto* blink = Sequence::create(TintTo::create(0.1f, 0, 0, 0), TintTo::create(0.1f, own));
    // The parts add up to 1.9 s: 0.5 wait, 0.3 for the longer of fade and shrink, 3 x 0.2 for the
    // blinks and 0.5 rest.
    mark->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([] { Manager::playSE("se_chara_item_get", true); }), Show::create(),
        Spawn::create({FadeIn::create(0.1f), EaseIn::create(ScaleTo::create(0.3f, 1.0f), 3)}),
        CallFunc::create([this, at] {
            if (ParticleSystemQuad* particles = ParticleSystemQuad::create("particle/game_score.plist")) {
                particles->setAutoRemoveOnFinish(true);
                particles->setPosition(at);
                addChild(particles, 2);
            }
        }),
        Repeat::create(blink, 3), DelayTime::create(0.5f), CallFunc::create([this, keepBlocker] {
            keepBlocker->removeFromParent();
            showGainItemPop();
        })));

    if (tile) {
        if (Node* donePicture = tile->getChildByTag(kDonePictureTag)) {
            // From here onMission() ignores the tile. Its done picture starts to fade in after 0.5
            // s, when the mark appears too.
            tile->setTag(-1);
            donePicture->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(0.5f)));
        }
    }
}

void NodeGamePanelMissionTop::closeOverlay(const char* sound) {
    Manager::playSE(sound, true);
    if (Node* overlay = getChildByTag(kOverlayTag)) overlay->removeFromParent();
}

void NodeGamePanelMissionTop::showGainItemPop() {
    Manager::playSE("se_rank_up", true);
    Layer* content = missionpopup::open(this, kOverlayTag, 170);
    missionpopup::addReward(content, visibleSize.width, visibleSize.height, "ミッションクリア", rewardedTask,
                            [this](Ref* s) { onRewardOk(s); });
    missionpopup::popIn(content);
}

void NodeGamePanelMissionTop::onRewardOk(Ref*) {
    RefPtr<NodeGamePanelMissionTop> keep(this);
    closeOverlay("se_btn_negative");
    // The rewarded task must be stepped over before check(): its history is now 3, so a second
    // look would count it in doneCount twice.
    ++cursor;
    check();
}

void NodeGamePanelMissionTop::showCompletePop() {
    Manager::playSE("se_rank_up", true);
    Layer* content = missionpopup::open(this, kOverlayTag, 170);
    const std::string picture = panelPicture(panelId, "mission_complete.png");
    // Without the picture the pop-up still opens with its close button. Closing it does not call
    // check(); the chain of rewards ends here.
    if (fileExists(picture)) missionpopup::addFrame(content, picture, visibleSize.width, visibleSize.height);
    missionpopup::addButton(content, "image/panel_mission/btn_close.png", visibleSize.width / 2, 140, "onClose",
                            [this](Ref*) { closeOverlay("se_btn_negative"); });
    missionpopup::popIn(content);
}

// ============================================================================ task description

void NodeGamePanelMissionTop::onMission(Ref* sender) {
    auto* tile = dynamic_cast<Node*>(sender);
    if (busy || !tile || tile->getTag() < 0 || tile->getTag() >= static_cast<int>(tasks.size())) return;
    Manager::playSE("se_btn_positive", true);
    selectedTask = tasks[static_cast<size_t>(tile->getTag())];
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    Layer* content = missionpopup::open(this, kOverlayTag, 170);
    Sprite* frame = missionpopup::addFrame(content, "image/panel_mission/popup_mission_panel.png", w, h);
    const Size box = frame->getContentSize();

    Label* title = missionpopup::titleLabel(textOf(selectedTask, "TITLE"), box.width);
    title->setPosition(0, box.height - 56);
    frame->addChild(title);

    Label* desc = Manager::getCommonLbl(22);
    desc->setTextColor(Color4B(54, 54, 54, 255));
    desc->setLineHeight(28);
    desc->setAdditionalKerning(-0.5f);
    desc->setDimensions(box.width - 20, 161);
    desc->setString(Manager::strReplace(textOf(selectedTask, "DESC"), "$$", "\n"));
    desc->setName("desc");
    desc->setPosition(76, 0);
    frame->addChild(desc);

    Label* amount = Manager::getCommonLbl(19);
    amount->setTextColor(Color4B(54, 54, 54, 255));
    amount->setDimensions(0, 30);
    amount->setHorizontalAlignment(TextHAlignment::CENTER);
    amount->setString(Manager::getCommaFormat(intOf(selectedTask, "ITEM_NUM")));
    // The width can be measured only after the text is set. Number and icon are placed 30 apart
    // around the middle: for a box of 400 and a number 60 wide, the number goes to 185 and the
    // icon to 155.
    const float amountWidth = amount->getContentSize().width;
    amount->setPosition(box.width / 2 - amountWidth / 2 + 15, 34);
    frame->addChild(amount);
    if (Sprite* icon = Sprite::create(DataMaster::getRewadIconFile(intOf(selectedTask, "ITEM_ID")))) {
        icon->setPosition(box.width / 2 - amountWidth / 2 - 15, 54);
        frame->addChild(icon);
    }

    auto close = [this](Ref*) { closeOverlay("se_btn_negative"); };
    if (!jumplink::isSet(selectedTask)) {
        missionpopup::addButton(content, "image/panel_mission/btn_close.png", w / 2, 140, "onClose", close);
    } else {
        missionpopup::addButton(content, "image/panel_mission/btn_close.png", w / 2 - 90, 140, "onClose", close);
        missionpopup::addButton(content, "image/panel_mission/btn_challenge.png", w / 2 + 90, 140, "onChallenge",
                                [this](Ref*) {
                                    RefPtr<NodeGamePanelMissionTop> keep(this);
                                    // closeOverlay() removes the pop-up that owns this handler, so
                                    // the task is copied first and only locals are used
                                    // afterwards.
                                    const Record task = selectedTask;
                                    closeOverlay("se_btn_positive");
                                    jumplink::follow(task);
                                });
    }
    missionpopup::popIn(content);
}
