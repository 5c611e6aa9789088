/*
 * Builds a hidden layer of event and team buttons under a title cover, and turns a tap on a team
 * into a stored id and a question in the owner's pop-up. Each team button's tag is an index into
 * teamRows, so that list must stay unchanged while the buttons live. Ranking and reward wishes go
 * on to the owner, while the rule pages are opened and closed here.
 */
#include "scenes/event/NodeGameTeamScoreEventTeamSelect.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserRows.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRules.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Resolves a path with two numbers in it, event and team; snprintf cuts a name longer than 95
// characters.
std::string teamPicture(int eventId, int teamId) {
    char name[96];
    std::snprintf(name, sizeof name, "image/event/team_score/%d/btn_team%d.png", eventId, teamId);
    return Manager::getPathServerImage(name);
}

}  // namespace

NodeGameTeamScoreEventTeamSelect* NodeGameTeamScoreEventTeamSelect::createWithParent(Base* owner,
                                                                                       const Record& params) {
    auto* panel = BaseNode::createFor<NodeGameTeamScoreEventTeamSelect>(owner);
    // Early enough, because initValues reads the record on first enter and init does not need it.
    if (panel) panel->params = params;
    return panel;
}

NodeGameTeamScoreEventTeamSelect::~NodeGameTeamScoreEventTeamSelect() = default;

bool NodeGameTeamScoreEventTeamSelect::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameTeamScoreEventTeamSelect");
    return true;
}

// getSize comes first because setUpUi lays everything out from visibleSize. setUpUi runs even when
// initValues has turned to scene 0; teamRows is not loaded on that path, so no team buttons are
// made.
void NodeGameTeamScoreEventTeamSelect::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
}

void NodeGameTeamScoreEventTeamSelect::initValues() {
    DataUser* user = DataUser::getInstance();
    if (user->liveEventDetailId == 0) {
        Manager::gotoScene(0);
        return;
    }
    eventId = intOf(params, "EVENT_ID");
    phase = eventrules::kOutsidePeriod;
    DataMaster* master = DataMaster::getInstance();
    eventRow = master->getEvent(user->liveEventId);
    teamScoreEventRow = master->getTeamScoreEvent(eventId);
    // The period comes from the row of liveEventId, while the team rows belong to the "EVENT_ID"
    // parameter.
    phase = eventrules::phaseOf(eventRow, userrows::nowSeconds());
    if (phase == eventrules::kOutsidePeriod) {
        Manager::gotoScene(0);
        return;
    }
    teamRows = master->getTeamScoreEventTeam(eventId);
}

void NodeGameTeamScoreEventTeamSelect::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto* guard = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(guard, 0);
    contentLayer = guard;
    Base::addTouchBlocker(guard);

    teamLayer = LayerColor::create(Color4B(0, 0, 0, 255), w, h);
    teamLayer->setCascadeOpacityEnabled(true);
    teamLayer->setVisible(false);
    addChild(teamLayer, 0);
    Sprite* background = widgetpictures::pictureOrEmpty(
        eventparts::serverPicture("image/event/team_score/%d/bg_event_start2.png", eventId));
    background->setAnchorPoint(Vec2::ZERO);
    teamLayer->addChild(background, 0);

    auto eventButton = [&](Node* button, float x) {
        button->setPosition(x, h - 143);
        teamLayer->addChild(button, 2);
        leftNodes.push_back(button);
    };
    // Outside the play and result periods a sprite without a handler takes the button's place, so
    // the places 82, 160 and 238 stay filled.
    if (phase == eventrules::kPlayPeriod || phase == eventrules::kResultPeriod) {
        eventButton(widgetpictures::buttonMenu("image/event/btn_ranking.png", [this](Ref* s) { onRanking(s); }, 0), 82);
    } else {
        Sprite* inert = widgetpictures::pictureOrEmpty("image/event/btn_ranking_no.png");
        inert->setName("btn_ranking_no");
        eventButton(inert, 82);
    }
    eventButton(widgetpictures::buttonMenu("image/event/btn_reward.png", [this](Ref* s) { onRewardList(s); }, 0), 160);
    eventButton(widgetpictures::buttonMenu("image/event/btn_rule.png", [this](Ref* s) { onRule(s); }, 0), 238);

    // The team buttons, centred as a row by the size of the first team picture on the device.
    int count = 0;
    // Stays zero when no team picture exists, and then every button gets x = w / 2.
    Size button;
    bool sized = false;
    for (const Record& row : teamRows) {
        const int teamId = intOf(row, "TEAM_ID");
        if (teamId == 0) continue;
        ++count;
        if (!sized && widgetpictures::exists(teamPicture(eventId, teamId))) {
            button = widgetpictures::pictureOrEmpty(teamPicture(eventId, teamId))->getContentSize();
            sized = true;
        }
    }
    // Centre of the leftmost button. For w = 640, four teams and a width of 150 it is 320 - 300 +
    // 75 = 95, and the others follow at 245, 395 and 545.
    float x = w / 2 - static_cast<float>(count) * button.width / 2 + button.width / 2;
    for (size_t i = 0; i < teamRows.size(); ++i) {
        const int teamId = intOf(teamRows[i], "TEAM_ID");
        if (teamId == 0) continue;
        // The tag is the index in teamRows, not a running number of buttons, because onTeam looks
        // the row up with it: if row 0 has id 0, the first button has tag 1.
        Menu* menu = widgetpictures::buttonMenu(teamPicture(eventId, teamId), [this](Ref* s) { onTeam(s); },
                                             static_cast<int>(i));
        menu->setName("team" + std::to_string(teamId));
        menu->setPosition(x, h - 238 - button.height / 2);
        teamLayer->addChild(menu, 2);
        rightNodes.push_back(menu);
        x += button.width;
    }

    coverSprite = widgetpictures::pictureOrEmpty(
        eventparts::serverPicture("image/event/team_score/%d/bg_event_start1.png", eventId));
    coverSprite->setAnchorPoint(Vec2::ZERO);
    coverSprite->setCascadeOpacityEnabled(true);
    // Same z-order as teamLayer but added later, so the cover is drawn on top; the order of these
    // addChild calls matters.
    addChild(coverSprite, 0);
    Menu* start = widgetpictures::buttonMenu(eventparts::serverPicture("image/event/team_score/%d/tap_to_start.png", eventId),
                                          [this](Ref* s) { tapToStart(s); }, 0);
    start->setName("tapToStart");
    start->setPosition(w / 2, 50);
    start->setCascadeOpacityEnabled(true);
    // Starts unseen at y = 50, then fades in and rises to y = 100 together within 0.2 seconds. The
    // cascade lets the menu's opacity reach its item.
    start->setOpacity(0);
    coverSprite->addChild(start, 2);
    start->runAction(Spawn::create(FadeIn::create(0.2f), MoveBy::create(0.2f, Vec2(0, 50))));

    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameTeamScoreEventTeamSelect::tapToStart(Ref* sender) {
    if (auto* item = dynamic_cast<MenuItem*>(sender)) {
        item->setVisible(false);
        item->setEnabled(false);
    }
    // Shown before the cover fades, so the teams appear through it.
    if (teamLayer) teamLayer->setVisible(true);
    if (!coverSprite) return;
    Sprite* cover = coverSprite;
    // Cleared before the fade starts, so another call returns above instead of acting on a sprite
    // that RemoveSelf takes away.
    coverSprite = nullptr;
    cover->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create()));
}

void NodeGameTeamScoreEventTeamSelect::onTeam(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    btnEffect(node);
    // A sender that is not a Node gives -1, which the range test turns away before teamRows is
    // read.
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(teamRows.size())) return;
    const Record& row = teamRows[static_cast<size_t>(index)];
    // Kept before the question is asked, as the pop-up's parameters hold the team's name but not
    // its id. The next tap replaces it.
    selectedTeamId = intOf(row, "TEAM_ID");
    if (!ownerBase) return;
    ownerBase->showPopup({{"type", 3},
                          {"title", "チーム確認"},
                          {"message", "チームは\n「" + textOf(row, "TEAM_NAME") + "」で\nよろしいですか？"},
                          {"negativeSelector", ""},
                          {"negativeBtnTitle", ""},
                          {"positiveSelector", "onTeamDecided"},
                          {"positiveBtnTitle", ""}});
}

// The name given to slideOutFor must be one that eventFromView handles; this holds for the two
// methods below as well.
void NodeGameTeamScoreEventTeamSelect::onRanking(Ref* sender) { eventparts::slideOutFor(this, sender, "onRankingList"); }

void NodeGameTeamScoreEventTeamSelect::onRewardList(Ref* sender) { eventparts::slideOutFor(this, sender, "onRewardList"); }

void NodeGameTeamScoreEventTeamSelect::onRule(Ref* sender) { eventparts::slideOutFor(this, sender, "onRule"); }

// The owner gets null in place of the sender, and names not listed here are dropped.
void NodeGameTeamScoreEventTeamSelect::eventFromView(const std::string& event, Ref*) {
    if (event == "onRankingList" || event == "onRewardList") {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (event == "onRule") {
        eventparts::openRulePages(this, intOf(teamScoreEventRow, "RULE_ID"));
    } else if (event == "onRuleEnd") {
        eventparts::endRulePages(this);
    }
}
