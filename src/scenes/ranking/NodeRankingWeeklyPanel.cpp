/*
 * Builds the screen that the weekly and monthly ranking panels have in common, as sprites, labels
 * and menus below contentLayer. onFirstEnter prepares the list state and calls the subclass's
 * setUpUi, which can put the screen together from the add functions here. addFrame has to run
 * before addColumn, addFrameButtons, addPeriodTab and addStepping, because they all hang nodes on
 * the frameSprite it creates. Nodes that move with the screen are registered in leftNodes or
 * rightNodes, and finishUi starts the slide-in once those lists are filled. The period, the
 * favourites page and the step direction live in DataUser, so they outlast a single panel.
 */
#include "scenes/ranking/NodeRankingWeeklyPanel.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// The frame's size, or the size it is drawn at when its picture is missing.
Size sizeOf(Sprite* frame) {
    const Size size = frame->getContentSize();
    return size.width > 0.0f ? size : Size(1040.0f, 480.0f);
}

// Gives a label an opaque hex colour, an alignment with vertical centring and its text, and
// returns the same label so that the call can wrap the one that creates it.
Label* styled(Label* label, const std::string& colour, TextHAlignment align, const std::string& text) {
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setAlignment(align, TextVAlignment::CENTER);
    label->setString(text);
    return label;
}

// White row text outlined in (56, 56, 56), left aligned.
Label* rowText(int size, const std::string& text) {
    // The anchor at the left middle makes the x passed to setPosition the left edge of the text,
    // so names of different lengths start in one line.
    Label* label = styled(Manager::getCommonLbl(size), "ffffff", TextHAlignment::LEFT, text);
    label->enableOutline(Color4B(56, 56, 56, 255), 2);
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    return label;
}

// Answers null when there is no such file, unlike rankingparts::pictureOrEmpty, so a caller can
// choose something else to show or leave the place blank.
Sprite* existingPicture(const std::string& path) {
    return FileUtils::getInstance()->isFileExist(path) ? Sprite::create(path) : nullptr;
}

}  // namespace

// Ranks of 0 and below share the branch of those past the limit: with limit 100, rank 100 gives
// "100位", while ranks 0 and 101 both give "101位以下".
std::string NodeRankingWeeklyPanel::rankText(int rank, int limit) {
    char text[64];
    if (rank >= 1 && rank <= limit)
        std::snprintf(text, sizeof text, "%d位", rank);
    else
        std::snprintf(text, sizeof text, "%d位以下", limit + 1);
    return text;
}

void NodeRankingWeeklyPanel::onFirstEnter() {
    getSize();
    // The tab has to be known before setUpUi runs, since showPeriodTabs compares the tabs with
    // listTab. The request index starts at -1, which matches no row because rows are tagged from
    // 0.
    list.listTab = DataUser::getInstance()->rankingTab;
    list.friendRequestIndex = -1;
    setUpUi();
    setListener();
}

// ============================================================================ the user list

void NodeRankingWeeklyPanel::setUpList() {
    // Rebuilds the rows from list.userRows in a fresh container and puts it into the scroll view,
    // which is made only on the first call. It can therefore run again whenever userRows changes.
    const int rows = int(list.userRows.size());
    // Three rows need 210 and get the minimum of 360, the height of the view, so there is nothing
    // to scroll; ten rows get 700.
    const float height = std::max(kListMinHeight, kRowPitch * float(rows));
    // The request buttons are children of the old container, so their pointers are dropped
    // together with it; keeping them would leave requestButtons pointing at removed nodes.
    if (list.userListContainer) list.userListContainer->removeFromParent();
    list.requestButtons.clear();
    list.userListContainer = Node::create();
    list.userListContainer->setContentSize(Size(kListWidth, height));
    list.userListContainer->setName("userListContainer");
    // Asked once for the whole list, because the answer depends on the kind and the period and not
    // on the row. listShowKind must be set before this call.
    const bool shown = DataUser::getInstance()->isRankingShow(listShowKind, DataUser::getInstance()->rankingViewMode);

    for (int i = 0; i < rows; ++i) {
        const Record& row = list.userRows[size_t(i)];
        Sprite* frame = rankingparts::pictureOrEmpty("image/ranking/frame_rank_user.png");
        // Rows are laid out from the top down, with y counted from the bottom: in a container 700
        // high, row 0 is centred at 665 and row 9 at 35, which leaves half a row pitch at either
        // end.
        frame->setPosition(kListWidth / 2.0f, height - 35.0f - kRowPitch * float(i));
        frame->setName("row" + std::to_string(i));
        list.userListContainer->addChild(frame, 1);
        Size size = frame->getContentSize();
        // An empty sprite stands in for a missing frame picture and has no size; the fallback
        // keeps the row's contents in their places.
        if (size.width <= 0.0f) size = Size(460.0f, 66.0f);
        const float midY = size.height / 2.0f;

        char path[64];
        std::snprintf(path, sizeof path, "image/ranking/txt_rank%d.png", intOf(row, "ranking"));
        // A rank without a picture of its own simply leaves this spot empty; there is no text in
        // its place as there is in addColumn.
        if (Sprite* place = existingPicture(path)) {
            place->setScale(0.6f);
            place->setPosition(30.0f, midY);
            place->setName("place");
            frame->addChild(place, 1);
        }
        // The factory's result is checked, so a row whose leader card could not be made still
        // shows its other parts.
        if (auto* leader = NodeCommonFriendButton::createWithParentNode(ownerBase, this, row, 60.0f)) {
            leader->setPosition(88.0f, midY);
            frame->addChild(leader, 1);
        }
        Label* name = rowText(18, textOf(row, "username"));
        name->setPosition(126.0f, midY + 13.0f);
        name->setName("username");
        frame->addChild(name, 1);
        char rank[32];
        std::snprintf(rank, sizeof rank, "Lv.%d", intOf(row, "userrank"));
        Label* level = rowText(12, rank);
        level->setPosition(126.0f, midY - 15.0f);
        level->setName("userrank");
        frame->addChild(level, 1);
        // When points may not be shown, the secret picture takes their place, and if that file is
        // missing too the row shows neither.
        if (shown) {
            Label* points = rowText(12, Manager::getCommaFormat(intOf(row, "totaleventpoint")));
            points->setPosition(250.0f, midY - 15.0f);
            points->setName("points");
            frame->addChild(points, 1);
        } else if (Sprite* secret = existingPicture("image/ranking/icon_secret2.png")) {
            secret->setPosition(290.0f, midY - 15.0f);
            secret->setName("secret");
            frame->addChild(secret, 1);
        }
        auto* request = NodeCommonScrollButton::createWithParams("image/ranking/btn_friend_request.png",
                                                                 [this](Ref* sender) { onFriendRequest(sender); });
        request->setEffectEnable(false);
        // The tag is the row's index in userRows and also the button's index in requestButtons, as
        // one button is pushed per row in the same order. Skipping a row's button would break that
        // match.
        request->setTag(i);
        request->setName("request");
        request->setPosition(size.width - 44.0f, midY);
        frame->addChild(request, 2);
        list.requestButtons.push_back(request);
    }

    // The view outlives each rebuild. Creating it only once also keeps it from being registered in
    // rightNodes a second time.
    if (!list.userListView) {
        auto* view = ui::ScrollView::create();
        view->setDirection(ui::ScrollView::Direction::VERTICAL);
        view->setBounceEnabled(false);
        // Anchored at its bottom right corner, so the position below is a margin of 20 from the
        // right and bottom edges of the visible area.
        view->setAnchorPoint(Vec2(1.0f, 0.0f));
        view->setPosition(visibleSize.width - 20.0f, 20.0f);
        view->setContentSize(Size(kListWidth, kListMinHeight));
        view->setScrollBarAutoHideEnabled(false);
        view->setScrollBarColor(Color3B::WHITE);
        view->setScrollBarOpacity(153);
        view->setName("userListView");
        contentLayer->addChild(view, 1);
        rightNodes.push_back(view);
        list.userListView = view;
    }
    list.userListView->addChild(list.userListContainer, 1);
    // The scrollable area must take the new container's height before the jump, since the top is
    // worked out from it. The jump also undoes any scroll position left from the previous rows.
    list.userListView->setInnerContainerSize(list.userListContainer->getContentSize());
    list.userListView->jumpToTop();
}

// ============================================================================ the header

void NodeRankingWeeklyPanel::addTop(int onTab, bool onDisabled, bool searchOn) {
    addBlockingLayers();
    const float w = visibleSize.width, h = visibleSize.height;
    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); });
    Menu* backMenu = rankingparts::buttonMenu(back, Vec2(50.0f, h - 43.0f));
    contentLayer->addChild(backMenu, 2);
    leftNodes.push_back(backMenu);

    Sprite* strip = rankingparts::pictureOrEmpty("image/ranking/frame_tab.png");
    // The strip itself is drawn fully transparent and serves as the parent of the three tabs, so a
    // single entry in leftNodes moves them all.
    strip->setOpacity(0);
    strip->setPosition(w / 2.0f + 120.0f, h - 43.0f);
    strip->setName("frame_tab");
    contentLayer->addChild(strip, 2);
    leftNodes.push_back(strip);
    static const char* const kTabs[3][2] = {{"image/ranking/btn_menu1_on.png", "image/ranking/btn_menu1_off.png"},
                                            {"image/ranking/btn_tab2_on.png", "image/ranking/btn_tab2_off.png"},
                                            {"image/ranking/btn_tab3_on.png", "image/ranking/btn_tab3_off.png"}};
    for (int tag = 1; tag <= 3; ++tag) {
        // With onTab 1, onDisabled true and searchOn false, tab 1 shows "on" and the others "off".
        // With onDisabled false, neither tab 1 nor tab 2 shows "on", whatever onTab says.
        const bool on = tag == 3 ? searchOn : tag == onTab && onDisabled;
        const std::string picture = kTabs[tag - 1][on ? 0 : 1];
        auto* item = MenuItemImage::create(picture, picture, [this](Ref* s) { onListMode(s); });
        item->setTag(tag);
        item->setName("tab_menu" + std::to_string(tag));
        // Each tab gets a menu of its own, because taps are switched off per menu: the current tab
        // can be blocked while its neighbours stay active. The centres are at x 120, 270 and 420
        // on the strip.
        Menu* menu = rankingparts::buttonMenu(item, Vec2(120.0f + 150.0f * float(tag - 1), 0.0f));
        menu->setEnabled(!(tag == onTab && onDisabled));
        strip->addChild(menu, 1);
    }
}

// Finishes the screen by itself through finishUi, so it replaces addFrame and what follows it. It
// does not set frameSprite, so the functions that add to that sprite cannot be used after it.
void NodeRankingWeeklyPanel::showNoFavorite(const std::string& message) {
    noFavoriteFrame = rankingparts::pictureOrEmpty("image/ranking/frame_favorite0.png");
    noFavoriteFrame->setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f - 40.0f);
    noFavoriteFrame->setName("noFavoriteFrame");
    contentLayer->addChild(noFavoriteFrame, 0);
    rightNodes.push_back(noFavoriteFrame);
    const Size size = noFavoriteFrame->getContentSize();
    Label* text = styled(Manager::getCommonLbl2(24), "ffffff", TextHAlignment::CENTER, message);
    text->enableOutline(Manager::hexToColor("ff5a98", 255), 4);
    text->setDimensions(size.width, 36.0f);
    text->setPosition(size.width / 2.0f, size.height / 2.0f);
    text->setName("message");
    noFavoriteFrame->addChild(text, 1);
    finishUi();
}

Label* NodeRankingWeeklyPanel::addFrame(const std::string& picture, const std::string& pastPicture, bool group, int id,
                                        const std::string& name) {
    // Any view mode other than 0 counts as the past period; addFrameButtons applies the same test
    // to choose its button.
    const bool past = DataUser::getInstance()->rankingViewMode != 0;
    frameSprite = rankingparts::pictureOrEmpty(past ? pastPicture : picture);
    frameSprite->setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f - 40.0f);
    frameSprite->setName("frameSprite");
    contentLayer->addChild(frameSprite, 0);
    rightNodes.push_back(frameSprite);
    // favoriteParent is set to the node under which addFrameButtons puts the menu tagged
    // kFavoriteMenuTag.
    favoriteParent = frameSprite;

    Sprite* icon = rankingparts::iconSprite(group, id, 180.0f);
    icon->setPosition(150.0f, 330.0f);
    frameSprite->addChild(icon, 1);
    // A name narrower than 222 is centred in a box 222 wide; a wider one is scaled down to it.
    Label* label = styled(Manager::getCommonLbl4(28), "ffffff", TextHAlignment::CENTER, name);
    label->setPosition(150.0f, 200.0f);
    label->setName("name");
    // The width is measured while the label is still free, because setDimensions would fix it at
    // 222. A name 300 wide is scaled by 0.74.
    if (const float width = label->getContentSize().width; width >= 222.0f)
        label->setScale(222.0f / width);
    else
        label->setDimensions(222.0f, 0.0f);
    frameSprite->addChild(label, 1);
    return label;
}

// Stacks three entries at fixed heights: the rank at 430, the points at 395 and the player's own
// points at 370. The rank and the points can each be a picture or a text, and both forms get the
// same node name, so a lookup by name works either way.
void NodeRankingWeeklyPanel::addColumn(float x, const std::string& prefix, int rank, int points, int own, int limit,
                                       int showKind) {
    char path[64];
    std::snprintf(path, sizeof path, "image/ranking/txt_rank%d.png", rank);
    if (Sprite* picture = existingPicture(path)) {
        picture->setPosition(x, 430.0f);
        picture->setName(prefix + "Rank");
        frameSprite->addChild(picture, 1);
    } else {
        Label* label = styled(Manager::getCommonLbl4(26), "4b4b4b", TextHAlignment::CENTER, rankText(rank, limit));
        label->setPosition(x, 430.0f);
        label->setName(prefix + "Rank");
        frameSprite->addChild(label, 1);
    }
    auto figure = [&](const std::string& text, float y, const std::string& name) {
        Label* label = styled(Manager::getCommonLbl(12), "ffffff", TextHAlignment::RIGHT, text);
        label->setDimensions(150.0f, 20.0f);
        label->setAnchorPoint(Vec2(1.0f, 0.5f));
        // The right edge sits at x + 80, so the box 150 wide reaches from x - 70 to x + 80 and
        // figures of any length end at the same place.
        label->setPosition(x + 80.0f, y);
        label->setName(prefix + name);
        frameSprite->addChild(label, 1);
    };
    DataUser* user = DataUser::getInstance();
    if (user->isRankingShow(showKind, user->rankingViewMode)) {
        // Being allowed to show the points is not enough: a rank outside 1 to limit gets dashes in
        // place of a number.
        figure(rank >= 1 && rank <= limit ? Manager::getCommaFormat(points) : "------", 395.0f, "Points");
    } else if (Sprite* secret = existingPicture("image/ranking/icon_secret2.png")) {
        secret->setPosition(x + 40.0f, 395.0f);
        secret->setName(prefix + "Points");
        frameSprite->addChild(secret, 1);
    }
    // The player's own points are drawn in either case, even where the points above them are kept
    // secret.
    figure(Manager::getCommaFormat(own), 370.0f, "Own");
}

void NodeRankingWeeklyPanel::addFrameButtons(bool favourite) {
    auto* favouriteItem = rankingparts::pictureButton(
        favourite ? "image/ranking/btn_favorite_on.png" : "image/ranking/btn_favorite_off.png",
        [this](Ref* s) { onChangeFavorite(s); });
    favouriteItem->setName("btn_favorite");
    favouriteItem->setTag(1);
    // The menu carries a tag, unlike the other menus on the frame, so that it can be found again
    // among the frame's children.
    frameSprite->addChild(rankingparts::buttonMenu(favouriteItem, Vec2(980.0f, 440.0f)), 2, kFavoriteMenuTag);
    auto* share = rankingparts::pictureButton("image/ranking/btn_twitter_off.png", [this](Ref* s) { onTwitter(s); });
    share->setEnabled(false);
    frameSprite->addChild(rankingparts::buttonMenu(share, Vec2(980.0f, 380.0f)), 2);
    const bool past = DataUser::getInstance()->rankingViewMode != 0;
    // The button names the period it leads to, not the one on screen: in the past view it offers
    // the current result, and the other way round.
    auto* change = rankingparts::pictureButton(
        past ? "image/ranking/btn_nowresult2.png" : "image/ranking/btn_pastresult2.png",
        [this](Ref* s) { onViewModeChange(s); });
    frameSprite->addChild(rankingparts::buttonMenu(change, Vec2(860.0f, 440.0f)), 2);
    auto* vote = rankingparts::pictureButton("image/ranking/btn_vote2.png", [this](Ref* s) { onVote(s); });
    frameSprite->addChild(rankingparts::buttonMenu(vote, Vec2(860.0f, 380.0f)), 2);
}

MenuItemImage* NodeRankingWeeklyPanel::addPeriodTab(const std::string& period, int tag, const Vec2& position,
                                                   Menu*& menu, const std::function<void(Ref*)>& callback) {
    // The "on" picture is the item's normal state and the "off" picture its selected state, which
    // showPeriodTabs depends on. The menu is returned through the reference so that the caller can
    // keep it in the member that showPeriodTabs reads.
    auto* item = MenuItemImage::create("image/ranking/tab_" + period + "_on.png",
                                       "image/ranking/tab_" + period + "_off.png", callback);
    item->setTag(tag);
    item->setName("tab_" + period);
    menu = rankingparts::buttonMenu(item, position);
    frameSprite->addChild(menu, 2);
    return item;
}

void NodeRankingWeeklyPanel::showPeriodTabs() {
    // With listTab 1, the weekly tab is unselected, showing its "on" picture, and its menu is
    // disabled, while the monthly tab shows "off" and takes taps. A panel that never created a tab
    // has a null item here, which is skipped.
    for (auto [item, menu, tag] : {std::tuple{weeklyTabItem, weeklyTabMenu, 1}, std::tuple{monthlyTabItem, monthlyTabMenu, 2}}) {
        if (!item) continue;
        const bool current = tag == list.listTab;
        if (current)
            item->unselected();
        else
            item->selected();
        menu->setEnabled(!current);
    }
}

void NodeRankingWeeklyPanel::addStepping(int count, Label* label) {
    DataUser* user = DataUser::getInstance();
    const Size frame = sizeOf(frameSprite);
    char text[32];
    // rankingPage is kept up to date by rankingparts::stepFavourite, so the favourite must be
    // chosen before this is called. The second of five gives "<2/5>".
    std::snprintf(text, sizeof text, "<%d/%d>", user->rankingPage, count);
    styled(label, "333333", TextHAlignment::RIGHT, text);
    label->enableOutline(Color4B::WHITE, 2);
    label->setAnchorPoint(Vec2(1.0f, 1.0f));
    // Measured with sizeOf, so without a frame picture the label's corner still lands at (1030,
    // 470).
    label->setPosition(frame.width - 10.0f, frame.height - 10.0f);
    label->setName("favouritePosition");
    frameSprite->addChild(label, 2);
    const float y = frameSprite->getPosition().y;
    auto* left = rankingparts::pictureButton("image/ranking/btn_banner_left.png", [this](Ref* s) { onLeft(s); });
    auto* right = rankingparts::pictureButton("image/ranking/btn_banner_right.png", [this](Ref* s) { onRight(s); });
    Menu* leftMenu = rankingparts::buttonMenu(left, Vec2(32.0f, y));
    Menu* rightMenu = rankingparts::buttonMenu(right, Vec2(visibleSize.width - 32.0f, y));
    // The arrows belong at the edges of the screen, so they hang on contentLayer and not on the
    // frame. That is why each is registered separately, on its own side, and only borrows the
    // frame's y.
    contentLayer->addChild(leftMenu, 2);
    contentLayer->addChild(rightMenu, 2);
    leftNodes.push_back(leftMenu);
    rightNodes.push_back(rightMenu);
}

void NodeRankingWeeklyPanel::finishUi() {
    // Comes last in building the screen, after the nodes have been put into leftNodes and
    // rightNodes.
    setOutPosition();
    showNodes("onEndShowNodes");
}

// ============================================================================ buttons

void NodeRankingWeeklyPanel::onViewModeChange(Ref*) {
    // Index 0 makes stepFavourite keep the idol or group on screen; a 1 or -1 left from an arrow
    // would move on to a neighbour while the period changes. The period itself is not touched
    // here, as rankingparts::viewModeStep flips it for these events.
    DataUser::getInstance()->rankingListIndex = 0;
    hideNodes(showsGroup ? "gotoRankingGroupChange" : "gotoRankingCharaChange");
}

void NodeRankingWeeklyPanel::onVote(Ref*) {
    Manager::playSE("se_btn_positive", true);
    Manager::gotoScene(10);
}

void NodeRankingWeeklyPanel::onBack(Ref*) {
    Manager::playSE("se_btn_positive", true);
    // This event is among those that rankingparts::passNavigation hands on to the owner.
    eventFromView("gotoRankingBanner", nullptr);
}
