/*
 * Draws one page of a ranking from a PageSpec and turns presses of paging buttons into named
 * events for the panel's owner. buildPage clears the page, fills a container with the rows, hands
 * it to addListView for scrolling, then adds the page number, arrows and jump button. The spec's
 * tags are set on those buttons, and pressPaging reads the tag back from the sender to let
 * pagingEvent choose the event. No page state is kept here: every build starts from the spec's
 * meta and rows.
 */
#include "scenes/event/EventRankingPage.h"

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace eventranking {

namespace {
constexpr float kListWidth = 1040;
// buildPage takes off a literal 59, half of this height, to centre the first line, so the two must
// change together.
constexpr float kRowHeight = 118;
// The lower edge of the list window, shared by the scroll view and its tap catchers so that they
// meet.
constexpr float kViewY = 86;
}  // namespace

// Tags mean different things for "Menu" and for the arrows: 20 with "Menu" gives
// "onPointRankingTop", but 20 with "Left" gives "onHighScoreRankingLeft".
std::string pagingEvent(const std::string& button, int tag) {
    if (button == "Menu") {
        switch (tag) {
            case 10: return "onPointRankingMyPage";
            case 20: return "onPointRankingTop";
            case 30: return "onHighScoreRankingMyPage";
            case 40: return "onHighScoreRankingTop";
            default: return "";
        }
    }
    // The button name becomes the end of the event unchecked, so it must match what the owner
    // listens for: "Left2" gives "onPointRankingLeft2".
    if (tag == 10) return "onPointRanking" + button;
    if (tag == 20) return "onHighScoreRanking" + button;
    return "";
}

void pressPaging(BaseNode* panel, Ref* sender, const std::string& button) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    panel->btnEffect(node);
    // A sender that is not a Node counts as tag -1, which yields an empty event, and then nothing
    // is sent.
    const std::string event = pagingEvent(button, node ? node->getTag() : -1);
    if (!event.empty() && panel->ownerBase) panel->ownerBase->eventFromView(event, nullptr);
}

void addListView(Node* page, Node* container, float visibleWidth, float viewHeight) {
    auto* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(kListWidth, viewHeight));
    view->setAnchorPoint(Vec2::ZERO);
    // Centres the list across: a visible width of 1136 puts its left edge at 48.
    view->setPosition(Vec2((visibleWidth - kListWidth) / 2, kViewY));
    view->setBounceEnabled(false);
    view->setScrollBarEnabled(true);
    view->setScrollBarAutoHideEnabled(false);
    view->setScrollBarColor(Color3B(255, 255, 255));
    // The inner size has to be set before jumpToTop, which works out the top from it.
    view->setInnerContainerSize(container->getContentSize());
    view->addChild(container, 1);
    view->jumpToTop();
    page->addChild(view, 1);
    eventparts::addTapCatchers(page, visibleWidth, kViewY, viewHeight);
}

eventrules::PageLabels buildPage(BaseNode* panel, Node* page, const PageSpec& spec) {
    // Everything from the last build goes, so nodes of the page must be fetched again by tag or
    // name afterwards.
    page->removeAllChildren();
    const float w = panel->visibleSize.width;
    const float h = panel->visibleSize.height;
    const eventrules::PageLabels labels =
        eventrules::pageLabels(intOf(spec.meta, "offset"), intOf(spec.meta, "count"), intOf(spec.meta, spec.ownRankKey));

    Sprite* frame = widgetpictures::pictureOrEmpty(spec.listFrame);
    frame->setPosition(w / 2, h / 2 - 40);
    page->addChild(frame, 0);

    const RecordList& rows = spec.rows;
    // Rounds up so that an odd last row gets a line: 5 rows make 3 lines, and no rows make 0.
    const int lines = static_cast<int>((rows.size() + 1) / 2);
    // Never lower than the window, so a short list still starts at its top. 5 rows need 354 and
    // get 424 with the default height, while 10 rows get 590.
    const float listHeight = std::max(spec.viewHeight, kRowHeight * static_cast<float>(lines));
    Node* container = Node::create();
    container->setContentSize(Size(kListWidth, listHeight));
    const std::string self = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Record& row = rows[i];
        const int column = static_cast<int>(i % 2);
        const int line = static_cast<int>(i / 2);
        // The ids are compared as text, so they must be spelled alike to pick the own frame.
        const bool own = textOf(row, "userid") == self;
        Sprite* rowFrame = widgetpictures::pictureOrEmpty(own ? "image/event/frame_ranking_num_own.png"
                                                              : "image/event/frame_ranking_num.png");
        rowFrame->setPosition(265 + 500 * column, listHeight - 59 - kRowHeight * line);
        container->addChild(rowFrame, 1);

        Label* rank = widgetpictures::label(false, 16, TextHAlignment::CENTER, Size(200, 30), "ffffff",
                                         Manager::getCommaFormat(intOf(row, "ranking")) + "位");
        rank->setAdditionalKerning(-1);
        rank->setPosition(83, 56);
        rowFrame->addChild(rank, 1);
        Label* value = widgetpictures::label(false, 20, TextHAlignment::LEFT, Size(200, 30), "363636",
                                          Manager::getCommaFormat(intOf(row, spec.valueKey)) + spec.unit);
        value->setAdditionalKerning(-1);
        value->setPosition(250, 56);
        rowFrame->addChild(value, 1);
        // The friend button may come back null; the row is then drawn without an icon.
        if (auto* icon = NodeCommonFriendButton::createWithParentNode(panel->ownerBase, panel, row, 90)) {
            icon->setPosition(70, 54);
            rowFrame->addChild(icon, 1);
        }
        eventparts::addLevelPlate(rowFrame, intOf(row, "lcharaid"), intOf(row, "lcharalv"), Vec2(70, 14), Vec2(25, -6));
        Label* caption = widgetpictures::label(false, 15, TextHAlignment::LEFT, Size(500, 30), "001960", "ランク");
        caption->setPosition(130, 13);
        rowFrame->addChild(caption, 1);
        Label* userRank = widgetpictures::label(false, 24, TextHAlignment::LEFT, Size(500, 30), "001960",
                                             std::to_string(intOf(row, "userrank")));
        userRank->setPosition(176, 20);
        rowFrame->addChild(userRank, 1);
        Label* name = widgetpictures::label(false, 24, TextHAlignment::LEFT, Size(200, 30), "001960",
                                         textOf(row, "username"));
        name->setPosition(240, 20);
        rowFrame->addChild(name, 1);
        if (spec.teamIconEvent != 0) {
            char picture[96];
            std::snprintf(picture, sizeof picture, "image/event/team_score/%d/icon_team%d.png", spec.teamIconEvent,
                          intOf(row, "teamid"));
            const std::string path = Manager::getPathServerImage(picture);
            // The icon is drawn only when its file is present, so a row may have no "team_icon"
            // node.
            if (engine::FileUtils::getInstance()->isFileExist(path)) {
                Sprite* teamIcon = widgetpictures::pictureOrEmpty(path);
                teamIcon->setName("team_icon");
                teamIcon->setPosition(440, 80);
                rowFrame->addChild(teamIcon, 2);
            }
        }
    }

    addListView(page, container, w, spec.viewHeight);

    Label* number = widgetpictures::label(false, 22, TextHAlignment::CENTER, Size(w, 50), "ffffff",
                                       std::to_string(labels.current));
    number->setPosition(0, 14);
    // The last argument is the tag for finding the label again; the z order before it has the same
    // value only by chance.
    page->addChild(number, 3, kPageNumberTag);

    // All four arrows carry the same tag, so direction comes from the handler alone. The one
    // picture serves for both the normal and the pressed state.
    auto arrow = [&](const char* name, const std::function<void(Ref*)>& handler) {
        const std::string picture = std::string("image/event/") + name + ".png";
        auto* item = MenuItemImage::create(picture, picture, handler);
        item->setTag(spec.arrowTag);
        item->setName(name);
        return item;
    };
    // Menu::create takes a variable list of items, which the nullptr must end.
    Menu* arrows = Menu::create(arrow("btn_left", spec.onLeft), arrow("btn_right", spec.onRight), nullptr);
    arrows->alignItemsHorizontallyWithPadding(276);
    arrows->setPosition(w / 2, 52);
    page->addChild(arrows, 3);
    Menu* doubles = Menu::create(arrow("btn_left2", spec.onLeft2), arrow("btn_right2", spec.onRight2), nullptr);
    // Both arrow menus are centred on the same point, and the differing paddings keep the pairs
    // apart.
    doubles->alignItemsHorizontallyWithPadding(166);
    doubles->setPosition(w / 2, 52);
    page->addChild(doubles, 3);

    // One flag picks the picture and the tag, so they agree. With the default tags it gives 10
    // away from the own page and 20 on it, which pagingEvent reads for "Menu" as own page and top.
    // When the own page is not allowed, the button always carries the top tag.
    const bool toOwnPage = spec.ownPageAllowed && !labels.onOwnPage();
    Menu* jump = widgetpictures::buttonMenu(toOwnPage ? "image/event/btn_ranking_change1.png" : "image/event/btn_ranking_change2.png",
                                         spec.onMenu, toOwnPage ? spec.ownPageTag : spec.topTag);
    jump->setPosition(w - 170, 52);
    page->addChild(jump, 3, kJumpMenuTag);
    return labels;
}

}  // namespace eventranking
