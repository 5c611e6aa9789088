// NodeGameCoopEventTop: the member list of the shown team in the shown category's ranking order,
// the members who join while the room fills (from the board's joined messages) and the own
// stamina stock raised by a gift.
//
// The reply's first ranking arrays ("u1_*") are the requesting player's own team: the list takes
// ranking entries 1 to 3 when the own team is shown, else 4 to 6, and a joiner goes into 1 to 3
// when it joined the own team.
#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonScrollButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kRowPitch = 71;
constexpr float kListWidth = 610;
constexpr float kListHeight = 358;

double doubleOf(const Record& row, const std::string& key) { return records::cell(row, key).asDouble(); }
std::string picture(const std::string& name) { return Manager::getPathServerImage(name); }
std::string ownUserId() { return textOf(DataUser::getInstance()->userInfo_get(), "USER_ID"); }

Label* rowLabel(Node* row, int size, TextHAlignment align, const std::string& colour, const Vec2& at,
                const std::string& text) {
    Label* label = Manager::getCommonLbl(size);
    label->setHorizontalAlignment(align);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setPosition(at);
    label->setString(text);
    row->addChild(label, 2);
    return label;
}

// Forever: wait 3.0 s, one fade, wait 3.0 s, the other fade (0.25 s each).
void alternate(Node* node, bool fadeOutFirst) {
    auto fade = [](bool out) -> FiniteTimeAction* {
        return out ? static_cast<FiniteTimeAction*>(FadeOut::create(0.25f)) : FadeIn::create(0.25f);
    };
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3.0f), fade(fadeOutFirst),
                                                           DelayTime::create(3.0f), fade(!fadeOutFirst))));
}

}  // namespace

void NodeGameCoopEventTop::setListData(bool) {
    rankingRows.clear();
    memberListData.clear();
    const int c = std::clamp(showCategory, 1, 3);
    rankingRows = rankList[static_cast<size_t>(showTeamId == selfTeamId ? c : 3 + c)];
    for (const Record& entry : rankingRows) {
        const std::string id = textOf(entry, "userid");
        auto member = std::find_if(roomMemberList.begin(), roomMemberList.end(), [this, &id](const Record& m) {
            return intOf(m, "TEAM_ID") == showTeamId && textOf(m, "userid") == id;
        });
        if (member == roomMemberList.end()) continue;
        Record row = *member;
        row["ranking"] = intOf(entry, "ranking");
        memberListData.push_back(row);
    }
}

void NodeGameCoopEventTop::setUpList() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int n = static_cast<int>(memberListData.size());
    const float height = std::max(kRowPitch * n + 5, kListHeight);
    if (listLayout) listLayout->removeFromParent();
    listLayout = ui::Layout::create();
    listLayout->setContentSize(Size(kListWidth, height));

    const std::string ownId = ownUserId();
    const bool open = checkOpenStatus();
    const bool running = checkBattleStatus();
    const bool ownTeamShown = showTeamId == selfTeamId;
    const std::string framePicture = picture("image/event/coop/frame_teamvs_user.png");
    for (int i = 0; i < n; ++i) {
        const Record& member = memberListData[static_cast<size_t>(i)];
        const bool own = textOf(member, "userid") == ownId;
        const bool revealed = open || own;
        const int rank = intOf(member, "userrank");
        int stamina = intOf(member, "stamina");
        int maximum = rank >= 1 ? intOf(master->getUserRankData(rank), "STAMINA") : 0;
        if (own) {
            stamina = user->userStamina;
            maximum = user->userStaminaMax;
        }

        Sprite* cell = widgetpictures::pictureOrEmpty(framePicture);
        cell->setPosition(295, height - kRowPitch * i - 40.5f);
        listLayout->addChild(cell);
        const Size cellSize = cell->getContentSize();
        Node* row = Node::create();
        row->setContentSize(cellSize);
        row->setCascadeOpacityEnabled(true);
        cell->addChild(row);
        Sprite* frame = widgetpictures::pictureOrEmpty(
            picture(own ? "image/event/coop/frame_teamvs_user_me.png" : "image/event/coop/frame_teamvs_user.png"));
        frame->setAnchorPoint(Vec2::ZERO);
        row->addChild(frame);

        Label* name = rowLabel(row, 20, TextHAlignment::LEFT, "333333", Vec2(80, 36), textOf(member, "username"));
        name->setDimensions(0, 0);  // as wide as the name
        if (name->getContentSize().width > 120) widgetpictures::fitWidth(name, 120);
        const std::string rankText = own ? std::to_string(intOf(user->userInfo_get(), "USER_RANK"))
                                   : open ? std::to_string(rank)
                                          : std::string("??");
        rowLabel(row, 18, TextHAlignment::LEFT, "333333", Vec2(80, 8), rankText);
        rowLabel(row, 18, TextHAlignment::RIGHT, "ffffff", Vec2(170, 36),
                 revealed ? Manager::getCommaFormat(doubleOf(member, "RESULT_" + std::to_string(showCategory)))
                          : std::string("??"));
        rowLabel(row, 12, TextHAlignment::RIGHT, "ffffff", Vec2(170, 8),
                 revealed ? Manager::getCommaFormat(intOf(member, "lcharatotal")) : std::string("??"));
        const bool staminaShown = maximum >= 1 && revealed;
        const std::string staminaColour = !staminaShown ? "ffffff" : stamina <= 10 ? "ff0000" : stamina <= 20 ? "ffff00"
                                                                                                       : "ffffff";
        rowLabel(row, 20, TextHAlignment::CENTER, staminaColour, Vec2(300, 36),
                 staminaShown ? std::to_string(stamina) + "/" + std::to_string(maximum) : std::string("??"));
        rowLabel(row, 12, TextHAlignment::RIGHT, "ffffff", Vec2(300, 8),
                 staminaShown ? std::to_string(intOf(member, "stock")) : std::string("??"));

        if (ownTeamShown) {
            const std::string button =
                picture(own ? "image/event/coop/btn_stamina2.png" : "image/event/coop/btn_stamina1.png");
            const bool active = running && (!own || (intOf(member, "stock") >= 1 && stamina < maximum));
            const Vec2 at(cellSize.width - 50, cellSize.height / 2);
            if (active) {
                auto* press = NodeCommonScrollButton::createWithParams(button, [this](Ref* sender) { onStamina(sender); });
                press->setTag(i);
                press->setName("stamina" + std::to_string(i));
                press->setEffectEnable(false);
                press->setPosition(at);
                cell->addChild(press, 2);
            } else {
                Sprite* idle = widgetpictures::pictureOrEmpty(button);
                idle->setColor(Color3B(150, 150, 150));
                idle->setPosition(at);
                cell->addChild(idle, 2);
            }
        }

        if (open) {
            char rankPicture[64];
            std::snprintf(rankPicture, sizeof rankPicture, "image/event/coop/txt_rank%d.png", intOf(member, "ranking"));
            const Vec2 badge(420, cellSize.height / 2);
            if (widgetpictures::exists(picture(rankPicture))) {
                Sprite* rankImage = widgetpictures::pictureOrEmpty(picture(rankPicture));
                rankImage->setScale(0.7f);
                rankImage->setPosition(badge);
                row->addChild(rankImage, 2);
                alternate(rankImage, true);
            }
            const std::string iconPicture = picture("image/event/coop/icon_teamvs_rewardpt.png");
            if (widgetpictures::exists(iconPicture)) {
                Sprite* icon = widgetpictures::pictureOrEmpty(iconPicture);
                icon->setScale(0.7f);
                icon->setPosition(badge);
                icon->setOpacity(0);
                icon->setCascadeOpacityEnabled(true);
                row->addChild(icon, 2);
                const double score = doubleOf(member, "RESULT_1");
                const double need = doubleOf(coopEventMasterData, "MIN_ENTRY_POINT");
                char text[64];
                if (score < need)
                    std::snprintf(text, sizeof text, "あと%0.fPt", need - score);
                else
                    std::snprintf(text, sizeof text, "達成済み");
                Label* label = Manager::getCommonLbl(16);
                label->setHorizontalAlignment(TextHAlignment::CENTER);
                label->setVerticalAlignment(TextVAlignment::BOTTOM);
                label->setTextColor(Manager::hexToColor("ff338d", 255));
                label->setDimensions(80, 30);
                label->setString(text);
                icon->addChild(label);
                alternate(icon, false);
            }
        }

        const Record chara = master->getCharaData(intOf(member, "lcharaid"));
        if (auto* leader = NodeCommonFriendButton::createWithParentNode(ownerBase, this, member, 54)) {
            leader->setPosition(40, cellSize.height / 2);
            cell->addChild(leader, 1);
            if (revealed) {
                Sprite* rarity = widgetpictures::pictureOrEmpty(
                    widgetpictures::rarityIcon(intOf(chara, "RARE"), intOf(member, "lcharastatus")));
                rarity->setScale(0.5f);
                rarity->setPosition(-20, 20);
                leader->addChild(rarity, 3);
            }
        }
        const int type = intOf(chara, "TYPE");
        Label* level = Manager::getCommonLbl3(12);
        level->setHorizontalAlignment(TextHAlignment::LEFT);
        level->setDimensions(200, 30);
        level->setTextColor(Manager::hexToColor(type == 2 ? "1887ff" : type == 3 ? "ff8d00" : "ff488d ", 255));
        level->enableOutline(Color4B(255, 255, 255, 255), 2);
        level->setAdditionalKerning(0);
        level->setString(revealed ? "Lv." + std::to_string(intOf(member, "lcharalv")) : std::string("Lv.??"));
        level->setPosition(14, -4);
        cell->addChild(level, 2);
    }

    if (checkEntryStatus()) {
        for (int k = n; k < intOf(coopEventMasterData, "TEAM_NUM"); ++k) {
            Sprite* seat = widgetpictures::pictureOrEmpty(framePicture);
            seat->setOpacity(0);
            seat->setPosition(295, height - kRowPitch * k - 40.5f);
            listLayout->addChild(seat);
            Label* label = Manager::getCommonLbl(24);
            label->setHorizontalAlignment(TextHAlignment::CENTER);
            label->setTextColor(Manager::hexToColor("565656", 255));
            label->setString("※参加受付中※");
            label->setPosition(seat->getPositionX() - 120, seat->getPositionY() - 15);
            listLayout->addChild(label, 1);
        }
    }

    if (!listScrollView) {
        listScrollView = ui::ScrollView::create();
        listScrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
        listScrollView->setContentSize(Size(kListWidth, kListHeight));
        listScrollView->setBounceEnabled(false);
        listScrollView->setScrollBarAutoHideEnabled(true);
        listScrollView->setScrollBarColor(Color3B(33, 33, 33));
        listScrollView->setScrollBarOpacity(0);
        listScrollView->setAnchorPoint(Vec2::ZERO);
        listScrollView->setPosition(Vec2(20, 70));
        bgSprite->addChild(listScrollView, 1);
    }
    listScrollView->addChild(listLayout);
    listScrollView->setInnerContainerSize(listLayout->getContentSize());
    listScrollView->jumpToTop();
}

void NodeGameCoopEventTop::onAddEntry(const Record& message) {
    // "s" is the sender's claim: a time ahead of the device's counts as now, so it cannot put
    // the matching request off without bound.
    const int now = static_cast<int>(Clock::now());
    const int sent = std::min(intOf(message, "s"), now);
    const int deadline = sent + intOf(coopEventMasterData, "ENTRY_ENABLE_TIME");
    if (deadline >= matchingDeadline) matchingDeadline = deadline;

    const std::string id = textOf(message, "u");
    const bool known = std::any_of(serverCoopEventUserDataList.begin(), serverCoopEventUserDataList.end(),
                                   [&id](const Record& user) { return textOf(user, "userid") == id; });
    if (!known) {
        Record member{{"TEAM_ID", intOf(message, "tm")}, {"SELF", 0}, {"RESULT_1", 0.0}, {"RESULT_2", 0.0},
                      {"RESULT_3", 0.0}, {"userid", id}, {"userinfoid", 0}, {"username", textOf(message, "h")},
                      {"userrank", 0}, {"stamina", 0}, {"stock", 0}, {"lcharaid", intOf(message, "lc")},
                      {"lcharalv", 0}, {"lcharastatus", intOf(message, "ls")}, {"lcharatotal", 0}, {"plateid", 0},
                      {"p_eventid", 0}, {"p_girlid", 0}, {"p_ranknum", 0}, {"p_plateid", 0}};
        roomMemberList.push_back(member);
        const int first = intOf(message, "tm") == selfTeamId ? 1 : 4;
        for (int k = first; k < first + 3; ++k)
            rankList[static_cast<size_t>(k)].push_back({{"userinfoid", 0}, {"userid", id}, {"ranking", 0}});
        setListData(false);
        setUpList();
    }
    // A room that looks full: the server's status decides whether it matched, so the request
    // goes out however the members split over the teams.
    const int teams = intOf(coopEventMasterData, "TEAM");
    const int perTeam = intOf(coopEventMasterData, "TEAM_NUM");
    if (intOf(serverCoopEventStatusData, "started") == 0 && teams > 0 &&
        static_cast<int>(roomMemberList.size()) >= teams * perTeam)
        sendToScene("onGetCoopEventStatus4Entry");
}

void NodeGameCoopEventTop::modMyStock() {
    const std::string ownId = ownUserId();
    for (Record& member : roomMemberList) {
        if (textOf(member, "userid") != ownId) continue;
        member["stock"] = intOf(member, "stock") + intOf(coopStaminaMasterData, "SEND_STAMINA");
        break;
    }
    setListData(false);
    setUpList();
}
