/*
 * Shows the player's teams as the pages of a swipe view, with buttons to turn pages, change
 * members, rename, dissolve, rearrange or choose the main team. The teams list is a copy of the
 * stored rows, indexed by page, and is read again after a change has been written. Page indexes
 * and button tags count from 0, while team ids and member slots count from 1, and several methods
 * rely on team id = page + 1. What another view must know goes through DataUser (selectedPartyId,
 * selectedPartyPos, selectedPartyCharaId), set before the scene is told. Requests to leave the
 * panel pass through hideNodes and eventFromView to the scene.
 */
#include "scenes/lesson/NodeGameLessonPartyTop.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/LessonTeamParts.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonTutorial.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// The frame's x of the member slots 1 to 7: the leader in the middle, then right and left by turns.
constexpr float kMemberX[7] = {474, 602, 346, 730, 218, 858, 90};

// Slots count from 1 here, so a button tag or list index needs 1 added first.
std::string slotKey(int slot) { return "CHARA_ID_" + std::to_string(slot); }

// Shows the total and how far it lies above the base value: a total of 1200 on a base of 1000
// gives "1200 (+200)".
std::string gainText(const Record& totals, const char* stat) {
    const int total = intOf(totals, std::string("TOTAL_") + stat);
    const int base = intOf(totals, std::string("TOTAL_") + stat + "_BASE");
    return std::to_string(total) + " (+" + std::to_string(total - base) + ")";
}

}  // namespace

NodeGameLessonPartyTop* NodeGameLessonPartyTop::createWithParent(Base* owner) {
    return createFor<NodeGameLessonPartyTop>(owner);
}

bool NodeGameLessonPartyTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLessonPartyTop");
    return true;
}

// Built once: the panel stays while the card list or the position change is open.
void NodeGameLessonPartyTop::onFirstEnter() {
    getSize();
    mainPartyIndex = 0;
    // Read before setUpUi, which makes one page for each entry.
    teams = DataUser::getInstance()->userParty_get();
    setUpUi();
    const int selected = DataUser::getInstance()->selectedPartyId;
    // Reopens the page of the team chosen last: id 3 is page index 2. An id of 0 or one past the
    // last page leaves the first page showing.
    if (selected > 0 && selected <= static_cast<int>(pageView->getPageCount())) {
        pageView->setCurrentPageIndex(selected - 1);
        setBtnIndexImage(selected - 1);
    }
    if (ownerBase) ownerBase->closeLoading();
}

// ============================================================================ the screen

void NodeGameLessonPartyTop::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    contentLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(contentLayer);
    Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg9.png"));
    background->setAnchorPoint(Vec2::ZERO);
    contentLayer->addChild(background);

    Sprite* header = widgetpictures::pictureOrEmpty("image/lesson/header_team.png");
    header->setPosition(240, 598);
    contentLayer->addChild(header, 2);
    // leftNodes and rightNodes collect what setOutPosition and showNodes work on at the end of
    // this method, so every addition has to come before those calls.
    leftNodes.push_back(header);
    // Adds the button to the layer itself and returns its menu, so that the caller can choose the
    // side it belongs to.
    auto button = [this](const std::string& picture, const Vec2& at, void (NodeGameLessonPartyTop::*handler)(Ref*),
                         const char* name) {
        Menu* menu = NodeGameLessonCharaList::pictureButton(picture, at, [this, handler](Ref* s) { (this->*handler)(s); },
                                                            -1, name);
        contentLayer->addChild(menu, 2);
        return menu;
    };
    leftNodes.push_back(button("image/system/btn_back.png", Vec2(50, h - 43), &NodeGameLessonPartyTop::onBack, "onBack"));
    showHomeBtnOnNode();

    pageView = ui::PageView::create();
    pageView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    pageView->setContentSize(visibleSize);
    pageView->setPosition(Vec2::ZERO);
    for (size_t i = 0; i < teams.size(); ++i) {
        // The main team is the one marked PRIORITY 1. Without such a mark the index stays at the 0
        // set in onFirstEnter.
        if (intOf(teams[i], "PRIORITY") == 1) mainPartyIndex = static_cast<int>(i);
        pageView->addPage(getPageLayout(static_cast<int>(i)));
    }
    // Runs when the view turns its page, by swipe or by scrolling, and keeps the shared team id
    // and the lit number button in step with it.
    pageView->addEventListener([this](Ref*, ui::PageView::EventType) {
        const int page = currentPage();
        if (page < 0 || page >= static_cast<int>(teams.size())) return;
        DataUser::getInstance()->selectedPartyId = intOf(teams[page], "ID");
        setBtnIndexImage(page);
    });
    contentLayer->addChild(pageView, 1);
    rightNodes.push_back(pageView);

    leftNodes.push_back(
        button("image/lesson/btn_team_left.png", Vec2(40, h / 2), &NodeGameLessonPartyTop::onLeft, "onLeft"));
    rightNodes.push_back(
        button("image/lesson/btn_team_right.png", Vec2(w - 40, h / 2), &NodeGameLessonPartyTop::onRight, "onRight"));

    Menu* numbers = Menu::create();
    numbers->setPosition(Vec2::ZERO);
    contentLayer->addChild(numbers, 2);
    rightNodes.push_back(numbers);
    for (int i = 0; i < kPageCount; ++i) {
        // The same picture serves both button states; which number is lit is changed by
        // setBtnIndexImage. Page 0 is lit first because the view opens there.
        const std::string picture = lessonteam::teamButtonPicture(i, i == 0);
        MenuItemImage* item = MenuItemImage::create(picture, picture, [this](Ref* s) { onPage(s); });
        // The tag is the page index that onPage reads back.
        item->setTag(i);
        item->setName("team" + std::to_string(i + 1));
        item->setPosition(510 + 117.0f * static_cast<float>(i), h - 130);
        numbers->addChild(item);
        teamButtons[i] = item;
        // The main mark lies on contentLayer and not in this menu, so the button's origin is
        // converted through world space. It is taken before setOutPosition is called, and so gives
        // the button's resting place.
        const Vec2 origin = contentLayer->convertToNodeSpace(item->convertToWorldSpace(Vec2::ZERO));
        btnPos[i] = origin + Vec2(i == 1 || i == 4 ? 28.0f : 28.5f, 44.0f);
    }
    mainMark = widgetpictures::pictureOrEmpty("image/lesson/icon_main.png");
    // The index also selects from btnPos, so it has to stay below kPageCount.
    mainMark->setPosition(btnPos[mainPartyIndex]);
    contentLayer->addChild(mainMark, 3);
    rightNodes.push_back(mainMark);

    rightNodes.push_back(
        button("image/lesson/btn_remove.png", Vec2(179, 66), &NodeGameLessonPartyTop::onRemove, "onRemove"));
    rightNodes.push_back(button("image/lesson/btn_position_change.png", Vec2(350, 66),
                                &NodeGameLessonPartyTop::onPositionChange, "onPositionChange"));
    rightNodes.push_back(button("image/lesson/btn_to_main.png", Vec2(521, 66), &NodeGameLessonPartyTop::onMain, "onMain"));

    setOutPosition();
    showNodes("onEndShowNodes");
    showTutorial();
}

// Builds one page from the current teams entry, for the first setup and again in updateParty. A
// page outside the list works on an empty record instead of reading past the end.
ui::Widget* NodeGameLessonPartyTop::getPageLayout(int page) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const Record team = page >= 0 && page < static_cast<int>(teams.size()) ? teams[page] : Record();

    // The leader is the card in slot 1. Its two captain skill ids are handed to getPartyInfo, so
    // the totals are asked for with this leader's skills.
    const Record leader = user->userChara_get(intOf(team, "CHARA_ID_1"));
    const Record leaderMaster = master->getCharaData(intOf(leader, "CHARA_ID"));
    const int captainId = intOf(leaderMaster, "CAPTAIN_SKILL_ID");
    const int captainSubId = intOf(leaderMaster, "CAPTAIN_SKILL_SUB_ID");
    const lessonteam::LeaderSkill skill = lessonteam::leaderSkillOf(leaderMaster);
    const Record totals = user->getPartyInfo(intOf(team, "ID"), -1, 0.0f, captainId, captainSubId, 0, 0, Record());

    ui::Layout* layout = ui::Layout::create();
    layout->setContentSize(visibleSize);
    layout->setTag(page);
    layout->setName("page" + std::to_string(page + 1));
    Sprite* frame = widgetpictures::pictureOrEmpty("image/live/frame_confirm2.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    layout->addChild(frame);

    using lessonteam::addTeamLabel;
    addTeamLabel(frame, true, 28, std::to_string(intOf(team, "ID")) + " " + textOf(team, "PARTY_NAME"), Vec2(24, 225),
                 Size(500, 30), TextHAlignment::LEFT, -1);
    // The leader skill's text is its description ("なし" and the notice of a missing row included).
    addTeamLabel(frame, false, 16, skill.text(), Vec2(172, 18), Size(600, 30), TextHAlignment::LEFT, 0);
    // The sum covers the three stats only: 1000, 900 and 1100 show as 3000. Life has its own label
    // next to it.
    const int total = intOf(totals, "TOTAL_VOCAL") + intOf(totals, "TOTAL_PERFORM") + intOf(totals, "TOTAL_VISUAL");
    addTeamLabel(frame, true, 16, std::to_string(total), Vec2(510, 217), Size(200, 30), TextHAlignment::RIGHT, -1);
    addTeamLabel(frame, true, 16, std::to_string(intOf(totals, "TOTAL_LIFE")), Vec2(720, 217), Size(200, 30),
                 TextHAlignment::RIGHT, -1);
    addTeamLabel(frame, false, 16, gainText(totals, "VOCAL"), Vec2(150, 56), Size(240, 30), TextHAlignment::LEFT, 0);
    addTeamLabel(frame, false, 16, gainText(totals, "PERFORM"), Vec2(450, 56), Size(240, 30), TextHAlignment::LEFT, 0);
    addTeamLabel(frame, false, 16, gainText(totals, "VISUAL"), Vec2(750, 56), Size(240, 30), TextHAlignment::LEFT, 0);

    for (int slot = 1; slot <= 7; ++slot) addMemberButton(frame, slot, intOf(team, slotKey(slot)));

    Sprite* leaderMark = widgetpictures::pictureOrEmpty("image/live/icon_leader.png");
    leaderMark->setPosition(472, 200);
    frame->addChild(leaderMark, 3);
    // The page index goes along as the button's tag, from which onEdit learns which team to
    // rename.
    frame->addChild(NodeGameLessonCharaList::pictureButton("image/lesson/btn_name.png",
                                                           Vec2(387, visibleSize.height - 398),
                                                           [this](Ref* s) { onEdit(s); }, page, "onEdit"),
                    3);
    return layout;
}

// Adds one member's card button to the page's frame; slot must be 1 to 7, since slot - 1 indexes
// kMemberX.
void NodeGameLessonPartyTop::addMemberButton(Node* frame, int slot, int userCharaId) {
    const Record card = DataUser::getInstance()->userChara_get(userCharaId);
    // Decided by the card's row and not by the slot's value, so an id whose card cannot be read is
    // shown as an empty slot.
    const bool owned = intOf(card, "ID") > 0;
    const int masterId = owned ? intOf(card, "CHARA_ID") : 0;
    NodeCommonCharaButton* button =
        NodeCommonCharaButton::createWithParent(ownerBase, this, masterId, owned ? userCharaId : 0, 100);
    if (!button) return;
    // onCharaTap reads this tag as the position and adds 1 for the key: slot 3 has tag 2 and leads
    // back to "CHARA_ID_3".
    button->setTag(slot - 1);
    button->setName("member" + std::to_string(slot));
    button->setPosition(kMemberX[slot - 1], 160);
    frame->addChild(button, 2);
    // An empty slot shows the card button's empty picture alone.
    if (!owned) return;
    const Record master = DataMaster::getInstance()->getCharaData(masterId);
    Sprite* rarity = widgetpictures::pictureOrEmpty(widgetpictures::rarityIcon(intOf(master, "RARE"), intOf(card, "STATUS")));
    rarity->setPosition(-35, 35);
    button->addChild(rarity, 10);
    Label* level = Manager::getCommonLbl2(16);
    level->setString("Lv." + std::to_string(intOf(card, "LEVEL")));
    level->setTextColor(Manager::hexToColor(widgetpictures::levelColour(intOf(master, "TYPE")), 255));
    level->enableOutline(Color4B::WHITE, 3);
    level->setPosition(-48, -56);
    button->addChild(level, 10);
}

// Sets every button anew, so the number lit before goes dark without being remembered. The null
// test passes over buttons that do not exist yet, as the page listener is attached before they are
// made.
void NodeGameLessonPartyTop::setBtnIndexImage(int page) {
    for (int i = 0; i < kPageCount; ++i)
        if (teamButtons[i]) widgetpictures::setButtonPicture(teamButtons[i], lessonteam::teamButtonPicture(i, i == page));
}

// Gives 0 before the view exists, and with no teams that 0 is no valid index either, so callers
// test the result before using it on teams.
int NodeGameLessonPartyTop::currentPage() const {
    return pageView ? static_cast<int>(pageView->getCurrentPageIndex()) : 0;
}

void NodeGameLessonPartyTop::showTutorial() {
    if (AppData::getBool("IS_SHOW_TUTORIAL_110") || !ownerBase) return;
    // Marked as shown before the page is made, so the tutorial is not tried again even if its
    // creation fails. Without an owner the method returns earlier and the mark stays unset.
    AppData::setBool("IS_SHOW_TUTORIAL_110", true);
    DataUser* user = DataUser::getInstance();
    user->tutorialStep = 110;
    user->tutorialSubStep = 1;
    // Added to the scene and not to this panel; the tag is how the "onTutorialNext" event finds it
    // for removal.
    if (auto* page = NodeCommonTutorial::createWithParent(ownerBase, this, Record()))
        ownerBase->addChild(page, OverlayTag::kOverlayZOrder, kTutorialTag);
}

// ============================================================================ events

void NodeGameLessonPartyTop::eventFromView(const std::string& event, Ref* sender) {
    // The scene may take the panel away in answer to what it is sent.
    RefPtr<NodeGameLessonPartyTop> keep(this);
    // Card buttons report their taps here with themselves as sender. The next two names are those
    // that onCharaTap and onBack give to hideNodes, and they are passed on to the scene. Anything
    // else, such as "onEndShowNodes", is ignored.
    if (event == "onCommonCharaTap") {
        onCharaTap(sender);
    } else if (event == "onCharaList" || event == "backToTopFromParty") {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (event == "onTutorialNext") {
        if (ownerBase) ownerBase->removeChildByTag(kTutorialTag);
    }
}

void NodeGameLessonPartyTop::onCharaTap(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (isAnimating || !button) return;
    const int page = currentPage();
    if (page < 0 || page >= static_cast<int>(teams.size())) return;
    // Set only after the checks, so a refused tap does not lock the panel.
    isAnimating = true;
    Manager::playSE("se_btn_positive", true);
    btnEffect(button);
    DataUser* user = DataUser::getInstance();
    // The choice is stored before the nodes are hidden, so it is in place when the scene gets
    // "onCharaList". The position counts from 0, and the card id is the value of the tapped slot,
    // 0 when the slot is empty.
    user->selectedPartyId = intOf(teams[page], "ID");
    user->selectedPartyPos = button->getTag();
    user->selectedPartyCharaId = intOf(teams[page], slotKey(button->getTag() + 1));
    if (ownerBase) ownerBase->showLoading();
    hideNodes("onCharaList");
}

void NodeGameLessonPartyTop::onBack(Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTopFromParty");
}

// Serves the number buttons and, through turnTo, both arrows. The page comes from the sender's
// tag, and a number without a page does nothing, not even a sound.
void NodeGameLessonPartyTop::onPage(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || !pageView) return;
    const int page = node->getTag();
    if (page < 0 || page >= static_cast<int>(pageView->getPageCount())) return;
    Manager::playSE("se_swipe", true);
    btnEffect(node);
    pageView->scrollToPage(page);
    // Lights the number at once instead of waiting for the view to report the turn.
    setBtnIndexImage(page);
}

// A bare node carries the page as its tag, so the arrows share the range check, sound and
// scrolling of onPage. The reference keeps it alive during the call.
void NodeGameLessonPartyTop::turnTo(int page) {
    RefPtr<Node> target(Node::create());
    target->setTag(page);
    onPage(target.get());
}

// Wraps from the first page to the last. Adding count before the modulo keeps the value from going
// negative: page 0 of 5 gives (0 + 5 - 1) % 5 = 4, where a plain -1 would be refused by onPage.
void NodeGameLessonPartyTop::onLeft(Ref*) {
    const int count = pageView ? static_cast<int>(pageView->getPageCount()) : 0;
    if (count > 0) turnTo((currentPage() + count - 1) % count);
}

// Wraps the other way: page 4 of 5 gives 5 % 5 = 0. The test for pages also keeps the modulo from
// dividing by zero.
void NodeGameLessonPartyTop::onRight(Ref*) {
    const int count = pageView ? static_cast<int>(pageView->getPageCount()) : 0;
    if (count > 0) turnTo((currentPage() + 1) % count);
}

void NodeGameLessonPartyTop::onRemove(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    const int page = currentPage();
    if (!ownerBase || page < 0 || page >= static_cast<int>(teams.size())) return;
    // The main team is refused with a plain notice, which keeps one team marked as main.
    if (intOf(teams[page], "PRIORITY") == 1) {
        ownerBase->showPopup({{"type", 0},
                              {"title", "チーム解散"},
                              {"message", "メインのチームは\n解散できません。"},
                              {"positiveSelector", ""}});
        return;
    }
    // Set before the question is shown, so the team is already named when the player's answer
    // sends "onTeamReset".
    DataUser::getInstance()->selectedPartyId = intOf(teams[page], "ID");
    ownerBase->showPopup({{"type", 3},
                          {"title", "チーム解散"},
                          {"message", "チームを解散しますか？"},
                          {"negativeSelector", ""},
                          {"positiveSelector", "onTeamReset"}});
}

void NodeGameLessonPartyTop::onPositionChange(Ref* sender) {
    const int page = currentPage();
    if (isAnimating || page < 0 || page >= static_cast<int>(teams.size())) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // NodeGameLessonPartyPosChange loads the team with this id when it first enters, so it must be
    // set before the scene is asked to open it.
    DataUser::getInstance()->selectedPartyId = intOf(teams[page], "ID");
    if (ownerBase) ownerBase->eventFromView("onPosChange", nullptr);
}

// Makes the shown team the main one, provided its row can be read and all seven slots are filled.
// Screen state changes only after the commit, so the mark does not move for a choice that was not
// stored.
void NodeGameLessonPartyTop::onMain(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    const int page = currentPage();
    if (page == mainPartyIndex || !ownerBase) return;
    DataUser* user = DataUser::getInstance();
    // Read from the store by id, page + 1, and not taken from the panel's list, so the slots are
    // checked as they are stored.
    const Record chosen = user->userParty_get(page + 1);
    if (chosen.empty()) return;
    for (int slot = 1; slot <= 7; ++slot) {
        // One empty slot is enough to refuse; the rest are not looked at.
        if (intOf(chosen, slotKey(slot)) != 0) continue;
        ownerBase->showPopup({{"type", 0},
                              {"title", "メイン設定"},
                              {"message", "メンバーがかけているチームは\nメインに設定できません。"},
                              {"positiveSelector", ""}});
        return;
    }
    {
        // Exactly one main team: every team's mark is written in one step, or none is.
        userdb::Batch batch;
        // The rows are read anew inside the batch, so writing them back changes nothing but
        // PRIORITY.
        teams = user->userParty_get();
        for (Record& team : teams) {
            // From page 2, the team with id 3 gets 1 and every other team gets 0.
            team["PRIORITY"] = intOf(team, "ID") == page + 1 ? 1 : 0;
            user->userParty_update(team);
        }
        if (!ownerBase->commitOrShowSaveFailed(batch, "main team")) {
            // The list in memory already carries the new marks at this point; reading it again
            // drops them, and mainPartyIndex still names the old main team.
            teams = user->userParty_get();
            return;
        }
    }
    mainPartyIndex = page;
    // Ends a glide still running from an earlier choice, which would otherwise pull the mark
    // towards another button.
    mainMark->stopAllActions();
    mainMark->runAction(EaseOut::create(MoveTo::create(0.2f, btnPos[page]), 5.0f));
    // This setting holds the team id, counted from 1, unlike mainPartyIndex, which counts from 0.
    AppData::setInt("selectedMainPartyId", page + 1);
    teams = user->userParty_get();
    DataServer::getInstance()->postPartyInfo();
}

// Reads the teams again and rebuilds the shown page alone; the other pages keep their layouts, so
// a change to a team that is not shown would not appear. The team information is posted even when
// there was no page to rebuild.
void NodeGameLessonPartyTop::updateParty() {
    teams = DataUser::getInstance()->userParty_get();
    // Taken before the page is removed, since the view's own index may shift while it is one page
    // short.
    const int page = currentPage();
    if (pageView && page >= 0 && page < static_cast<int>(pageView->getPageCount())) {
        pageView->removePageAtIndex(page);
        pageView->insertPage(getPageLayout(page), page);
        // Brings the view back to the rebuilt page after the removal and insertion.
        pageView->setCurrentPageIndex(page);
        setBtnIndexImage(page);
    }
    DataServer::getInstance()->postPartyInfo();
}

// ============================================================================ rename

void NodeGameLessonPartyTop::onEdit(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    // One rename pop-up at a time: the flag is set once the checks have passed and cleared by
    // cancelling or by a decision with a name.
    if (isRenameOpen || !node) return;
    const int page = node->getTag();
    if (page < 0 || page >= static_cast<int>(teams.size())) return;
    isRenameOpen = true;
    Manager::playSE("se_btn_positive", true);
    btnEffect(node);

    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* layer = LayerColor::create(Color4B(30, 30, 30, 170), w, h);
    addChild(layer, OverlayTag::kOverlayZOrder, kRenamePopupTag);
    // Keeps touches from reaching the panel below while the name is edited.
    Base::addTouchBlocker(layer);
    Sprite* picture = widgetpictures::pictureOrEmpty("image/lesson/popup_name.png");
    picture->setPosition(w / 2, h / 2);
    layer->addChild(picture);
    const float half = picture->getContentSize().width / 2;

    const std::string name = textOf(teams[page], "PARTY_NAME");
    nameEditBox = ui::EditBox::create(Size(420, 50), "image/btn_dmy.png");
    nameEditBox->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    nameEditBox->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
    nameEditBox->setMaxLength(kRenameMaxLength);
    nameEditBox->setFont(kRenameFont, 22);
    nameEditBox->setPlaceholderFont(kRenameFont, 22);
    nameEditBox->setFontColor(Color3B::BLACK);
    nameEditBox->setPlaceholderFontColor(Color3B::BLACK);
    nameEditBox->setText(name);
    // The old name is also the placeholder, so it stays readable when the player empties the box.
    nameEditBox->setPlaceHolder(name);
    nameEditBox->setPosition(Vec2(half + 64, 66));
    nameEditBox->setDelegate(this);
    picture->addChild(nameEditBox, 1);

    // Both buttons carry the page as their tag; finishEdit takes the team id from it.
    picture->addChild(NodeGameLessonCharaList::pictureButton("image/lesson/btn_team_cancel.png", Vec2(half - 130, -56),
                                                             [this](Ref* s) { onEditCancel(s); }, page),
                      2);
    picture->addChild(NodeGameLessonCharaList::pictureButton("image/lesson/btn_team_decision.png",
                                                             Vec2(half + 130, -56), [this](Ref* s) { finishEdit(s); },
                                                             page),
                      2);
}

void NodeGameLessonPartyTop::onEditCancel(Ref*) {
    Manager::playSE("se_btn_negative", true);
    // The box goes away with the pop-up, so the pointer is cleared first and finishEdit can tell
    // that nothing is being edited.
    nameEditBox = nullptr;
    removeChildByTag(kRenamePopupTag);
    isRenameOpen = false;
}

void NodeGameLessonPartyTop::finishEdit(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!nameEditBox || !node) return;
    // Copied before the pop-up and its box are removed, because the name is needed afterwards.
    const std::string name = nameEditBox->getText();
    // An empty name is refused by leaving the pop-up open.
    if (name.empty()) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(node);
    nameEditBox = nullptr;
    removeChildByTag(kRenamePopupTag);
    isRenameOpen = false;
    DataUser* user = DataUser::getInstance();
    // Tag 0 is team id 1. The row is read again, so only PARTY_NAME differs in what is written
    // back.
    Record team = user->userParty_get(node->getTag() + 1);
    // A team that could not be read is not written (a row without its ID would be a new team).
    if (team.empty()) return;
    team["PARTY_NAME"] = name;
    user->userParty_update(team);
    // Rebuilds the page to show the new name and posts the team information.
    updateParty();
}

// The delegate's methods have nothing to do: finishEdit reads the text straight from the box when
// the player decides.
void NodeGameLessonPartyTop::editBoxEditingDidBegin(ui::EditBox*) {}
void NodeGameLessonPartyTop::editBoxEditingDidEnd(ui::EditBox*) {}
void NodeGameLessonPartyTop::editBoxTextChanged(ui::EditBox*, const std::string&) {}
void NodeGameLessonPartyTop::editBoxReturn(ui::EditBox*) {}
