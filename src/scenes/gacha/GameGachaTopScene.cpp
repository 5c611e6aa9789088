// The gacha top: set-up, the tab pages, tab switching, the description pop-up, the information
// pop-up and the tutorial pages.
#include "scenes/gacha/GameGachaTopScene.h"

#include <algorithm>

#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/gacha/GachaUi.h"
#include "scenes/gacha/NodeGameGachaIntroduction.h"
#include "scenes/gacha/WebInfoPopup.h"
#include "widgets/NodeCommonScrollButton.h"
#include "widgets/NodeCommonTutorial.h"
#include "framework/EntryScope.h"

using records::intOf;
using records::textOf;
using gachaui::format;

namespace {

// Both the width of the strip's window and the least width of its content, so a few tabs leave
// nothing to scroll.
constexpr float kMinStripWidth = 1136.0f;
constexpr float kStripHeight = 90.0f;
constexpr float kDescriptionWidth = 466.0f;

// The tab order: rows of "ORDER" 1, 2, 3 ... in the order given (a stable sort), then the rows
// whose "ORDER" is below 1, which no count from 1 reaches, in the order given.
RecordList inTabOrder(RecordList rows) {
    // Returns the first row without a usable order, which bounds the sort below. Orders 0, 2, 1, 2
    // become 2, 1, 2, 0 here and 1, 2, 2, 0 after the sort, with the two 2s in their given order.
    auto unordered = std::stable_partition(rows.begin(), rows.end(),
                                           [](const Record& r) { return intOf(r, "ORDER") >= 1; });
    std::stable_sort(rows.begin(), unordered,
                     [](const Record& a, const Record& b) { return intOf(a, "ORDER") < intOf(b, "ORDER"); });
    return rows;
}

// The master rows name pictures without folder or extension; both are added here.
std::string gachaPicture(const std::string& name) { return "image/gacha/" + name + ".png"; }

// A description text: every "$" a line break.
std::string descriptionOf(const Record& row) { return Manager::strReplace(textOf(row, "DETAIL"), "$", "\n"); }

}  // namespace

engine::Scene* GameGachaTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameGachaTopScene* GameGachaTopScene::create() { return engine::createWithInit<GameGachaTopScene>(); }

bool GameGachaTopScene::init() {
    if (!Base::init()) return false;
    setName("GameGachaTopScene");
    return true;
}

void GameGachaTopScene::onEnter() {
    // Created before the first picture lookup of the entry and held until onExit. The test keeps
    // an object that is already there.
    if (!missesKept_) missesKept_ = std::make_unique<engine::FileUtils::MissesKept>();
    EntryScope entry;  // the entry's reads on one connection, its pictures looked up once
    Base::onEnter();
    // Must come before setUpUi, which builds the pages from the gacha list, the selected tab and
    // the ticket lists filled here.
    initValues();
    setUpUi();
    scheduleUpdate();
}

void GameGachaTopScene::onExit() {
    missesKept_.reset();
    Base::onExit();
}

void GameGachaTopScene::update(float) {}

// ===================================================================================== set-up

void GameGachaTopScene::initValues() {
    DataUser* user = DataUser::getInstance();
    user->gachaList.clear();
    tabScrollX = 0.0f;
    // DataUser outlives the scene, so a select draw left over from an earlier visit is cleared
    // here.
    user->gachaSelectMode = -1;
    user->gachaPendingIndex = -1;
    user->gachaList = inTabOrder(DataMaster::getInstance()->getGachaData(user->isTutorialEnd));

    selectedTab = 0;
    // The jump parameter counts tabs from 1: 3 opens index 2. Zero or a number past the end opens
    // the first tab.
    const int jump = user->sceneJumpParam;
    if (jump >= 1 && jump <= static_cast<int>(user->gachaList.size())) selectedTab = jump - 1;
    // Used up by this entry, so the next one without a jump starts on the first tab.
    user->sceneJumpParam = 0;

    // Read once per entry; the ticket buttons, their counts and the pop-up all work from these
    // lists.
    srTicketList = user->userTimeLimitItem_get(1);
    srPlusTicketList = user->userTimeLimitItem_get(3);
    urTicketList = user->userTimeLimitItem_get(2);
}

void GameGachaTopScene::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    engine::Sprite* bg = gachaui::picture(Manager::getPathServerImage("image/bg/bg16.png"));
    bg->setPosition(w / 2, h / 2);
    addChild(bg, 0);

    setUpGachaTabs();
    showCommonHeader2();

    if (user->isTutorialEnd) {
        engine::Sprite* title = gachaui::picture("image/gacha/header_gacha.png");
        title->setPosition(240, 598);
        addChild(title, 2);
        gachaui::addButton(this, "image/system/btn_back.png", engine::Vec2(50, h - 43), 2, -1,
                           [this](engine::Ref* sender) { onBack(sender); });
        // The title, back and home buttons exist only after the tutorial, which leaves no way out
        // of the scene while it runs.
        showHomeBtn();
        return;
    }
    // The result scene's draw-again button returns here with sub-step 2. The explanation has been
    // read by then, so the step is neither reported nor started again.
    if (user->tutorialSubStep == 2) return;
    NativeLauncher::nativeLaunch("onTrackEvent", "tutorial", format("endTutorial_%d", 7).c_str(), "", 0, 0, 0);
    // Step and sub-step are written before the page node is created, in the same order as in
    // "onTutorialNext".
    user->tutorialStep = 8;
    user->tutorialSubStep = 1;
    addChild(NodeCommonTutorial::createWithParent(this, Record()), OverlayTag::kOverlayZOrder, NodeCommonTutorial::kTag);
}

void GameGachaTopScene::setUpGachaTabs() {
    const int n = static_cast<int>(DataUser::getInstance()->gachaList.size());
    // Every page is built at once and in list order. The rest of the scene relies on tabLayers[i]
    // belonging to gachaList[i].
    for (int i = 0; i < n; ++i) buildTabPage(i);
}

void GameGachaTopScene::buildTabPage(int i) {
    DataUser* user = DataUser::getInstance();
    const Record row = user->gachaList[i];
    const float h = visibleSize.height;

    // A fully transparent layer that groups one tab's content, so switching tabs is a matter of
    // visibility.
    auto* page = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, h);
    page->setPosition(0, 0);
    addChild(page, 0, i);
    tabLayers.push_back(page);
    moveInLeft(page);
    page->setVisible(i == selectedTab);

    std::string frame = gachaPicture(textOf(row, "FRAME"));
    // During the tutorial a frame missing from the files is replaced by a numbered one: GACHA_TYPE
    // 0 gives frame_gacha1_tutorial.png.
    if (!user->isTutorialEnd && !engine::FileUtils::getInstance()->isFileExist(frame))
        frame = format("image/gacha/frame_gacha%d_tutorial.png", intOf(row, "GACHA_TYPE") + 1);
    engine::Sprite* frameSprite = gachaui::picture(frame);
    // Anchored at its top left corner, so the position is that corner whatever the size of the
    // picture.
    frameSprite->setAnchorPoint(engine::Vec2(0, 1));
    frameSprite->setPosition(53, h - 103);
    page->addChild(frameSprite);

    addTabStrip(page, i);

    engine::Sprite* banner = gachaui::picture(Manager::getPathServerImage(gachaPicture(textOf(row, "BANNER"))));
    banner->setPosition(829, h - 250);
    page->addChild(banner, 2);

    addDescription(page, row, i);
    addDrawButtons(page, row, i);
    // Only the first page gets its introduction now; onTab adds the others when their tab is first
    // tapped.
    if (i == 0) addIntroduction(0);
}

void GameGachaTopScene::addTabStrip(engine::Node* page, int i) {
    DataUser* user = DataUser::getInstance();
    const RecordList& rows = user->gachaList;
    const int n = static_cast<int>(rows.size());

    // Each page has a strip of its own, with its own tab drawn as selected. The strips look like
    // one because tabScrollX carries the scroll position from page to page.
    auto* strip = engine::ui::ScrollView::create();
    strip->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    strip->setContentSize(engine::Size(kMinStripWidth, kStripHeight));
    strip->setAnchorPoint(engine::Vec2(0, 0));
    strip->setPosition(engine::Vec2(0, visibleSize.height - 160));
    strip->setBounceEnabled(false);
    strip->setScrollBarAutoHideEnabled(true);
    strip->setScrollBarColor(engine::Color3B(100, 100, 100));
    strip->setScrollBarOpacity(0);
    // Wide enough for all tabs but never narrower than the window. With a pitch of 200, eight tabs
    // give 1700, while four give 900 and are raised to 1136.
    strip->setInnerContainerSize(engine::Size(std::max(n * kTabPitch + 100.0f, kMinStripWidth), kStripHeight));
    // Done before the listener is attached, so this initial move does not write to tabScrollX.
    strip->jumpToLeft();
    // Keeps the latest offset for onTab. The listener belongs to the strip, so the captured
    // pointer lives as long as the callback.
    strip->addEventListener([this, strip](engine::Ref*, engine::ui::ScrollView::EventType type) {
        using Type = engine::ui::ScrollView::EventType;
        if (type == Type::SCROLLING || type == Type::CONTAINER_MOVED || type == Type::SCROLLING_ENDED)
            tabScrollX = strip->getInnerContainerPosition().x;
    });
    page->addChild(strip, 3, kStripTag);

    for (int j = 0; j < n; ++j) {
        const engine::Vec2 at(kTabPitch * j + 183.5f, 30);
        const Record& tab = rows[j];
        // The page's own tab is a plain sprite and cannot be tapped; the other tabs are buttons.
        if (j == i) {
            engine::Sprite* on = gachaui::picture(gachaui::serverOrEngine(gachaPicture(textOf(rows[i], "TAB_ON"))));
            on->setPosition(at);
            strip->addChild(on, 2);
        } else {
            // In the tutorial the picture depends on the page as well as on the tab: page 0 with a
            // tab of type 1 uses gacha1_tab1.png.
            const std::string off = user->isTutorialEnd
                                        ? gachaui::serverOrEngine(gachaPicture(textOf(tab, "TAB_OFF")))
                                        : format("image/gacha/gacha%d_tab%d.png", i + 1, intOf(tab, "GACHA_TYPE"));
            auto* button = NodeCommonScrollButton::createWithParams(off, [this](engine::Ref* s) { onTab(s); });
            button->setEffectEnable(false);
            button->setPosition(at);
            // The tag is the index of the page that onTab will show.
            strip->addChild(button, 2, j);
        }
        // The end date is shown only when year, month and day are all set; a single one below 1
        // leaves the label out.
        if (intOf(tab, "END_YEAR") >= 1 && intOf(tab, "END_MONTH") >= 1 && intOf(tab, "END_DAY") >= 1) {
            engine::Label* end = gachaui::centredLabel(16, "333333", 250, 30);
            gachaui::whiteOutline(end);
            end->setPosition(at + engine::Vec2(0, 22));
            end->setString(format("%d/%d %d:%dまで", intOf(tab, "END_MONTH"), intOf(tab, "END_DAY"),
                                  intOf(tab, "END_HOUR"), intOf(tab, "END_MINUTE")));
            strip->addChild(end, 2);
        }
    }
}

void GameGachaTopScene::addDescription(engine::Node* page, const Record& row, int i) {
    const float h = visibleSize.height;
    const bool premium = intOf(row, "GACHA_TYPE") == 0;
    // The two heights go with the two box positions below so that the top edge is the same: 412 -
    // 88 and 454 - 130 are both 324 below the top of the screen.
    const float minHeight = premium ? 88.0f : 130.0f;

    // Created with height 0 so that the label grows with its wrapped text and can be measured.
    engine::Label* text = gachaui::label(18, "ffffff", kDescriptionWidth, 0, engine::TextHAlignment::LEFT);
    text->setLineHeight(26);
    text->setString(descriptionOf(row));
    // Never less than the visible box: a text 78 high is raised to 88 on a type 0 page, while one
    // of 182 keeps its height and scrolls.
    const float textHeight = std::max(text->getContentSize().height, minHeight);
    text->setDimensions(kDescriptionWidth, textHeight);

    auto* box = engine::ui::ScrollView::create();
    box->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    box->setContentSize(engine::Size(kDescriptionWidth, minHeight));
    box->setBounceEnabled(false);
    box->setAnchorPoint(engine::Vec2(0, 0));
    box->setPosition(engine::Vec2(596, premium ? h - 412 : h - 454));
    box->setInnerContainerSize(engine::Size(kDescriptionWidth, textHeight));
    text->setPosition(0, 0);
    box->addChild(text);
    // Called once the content has its final size, so the box opens at the first line.
    box->jumpToTop();
    page->addChild(box, 1);

    if (premium && DataUser::getInstance()->isTutorialEnd) {
        // After the tutorial a type 0 page does not scroll its text in place; the detail button
        // opens the whole of it in a pop-up.
        box->setTouchEnabled(false);
        gachaui::addButton(page, "image/gacha/btn_detail.png", engine::Vec2(visibleSize.width - 100, h - 416), 2, i,
                           [this](engine::Ref* s) { onShowDetail(s); });
    }
}

void GameGachaTopScene::addIntroduction(int tab) {
    DataUser* user = DataUser::getInstance();
    // Checked against both lists, since the pages and the rows are indexed with the same number
    // here.
    if (tab < 0 || tab >= static_cast<int>(tabLayers.size()) || tab >= static_cast<int>(user->gachaList.size())) return;
    NodeGameGachaIntroduction* pager =
        NodeGameGachaIntroduction::createWithParent(this, nullptr, intOf(user->gachaList[tab], "ID"));
    if (!pager) return;
    pager->setPosition(0, 0);
    // onTab and setIntroductionVisible find the pager by this tag; its absence tells onTab that it
    // has not been built yet.
    tabLayers[tab]->addChild(pager, 2, kPagerTag);
    pager->setSoundEnable(true);
}

// ===================================================================================== tabs

void GameGachaTopScene::onTab(engine::Ref* sender) {
    EntryScope entry;  // the page's first build: reads on one connection, pictures looked up once
    Manager::playSE("se_btn_positive", true);
    auto* button = dynamic_cast<engine::Node*>(sender);
    btnEffect(button);
    const int t = button ? button->getTag() : -1;
    // Visits every page, not just the old and the new one, so that exactly the chosen pager has
    // its sound on. A page without a pager gets one only when it is the chosen page.
    for (int g = 0; g < static_cast<int>(tabLayers.size()); ++g) {
        engine::LayerColor* page = tabLayers[g];
        if (auto* pager = dynamic_cast<NodeGameGachaIntroduction*>(page->getChildByTag(kPagerTag))) {
            pager->setSoundEnable(g == t);
        } else if (g == t) {
            addIntroduction(t);
        }
        page->setVisible(g == t);
        if (g != t) continue;
        if (auto* strip = dynamic_cast<engine::ui::ScrollView*>(page->getChildByTag(kStripTag))) {
            // Puts the new page's strip where the last one was scrolled to: an offset of -300 left
            // on one page is applied to the next. The strip's own y is kept.
            strip->setInnerContainerPosition(engine::Vec2(tabScrollX, strip->getInnerContainerPosition().y));
        }
    }
}

void GameGachaTopScene::setIntroductionVisible(bool visible) {
    for (engine::LayerColor* page : tabLayers) {
        auto* pager = dynamic_cast<NodeGameGachaIntroduction*>(page->getChildByTag(kPagerTag));
        // Pages whose tab has not been opened have no pager and are skipped.
        if (!pager) continue;
        pager->setInfoVisible(false);
        // This node shows the opposite state: it is hidden while the introduction is asked for and
        // back when it is not.
        if (engine::Node* hidden = page->getChildByTag(kPagerHiddenTag)) hidden->setVisible(!visible);
    }
}

void GameGachaTopScene::onShowDetail(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* button = dynamic_cast<engine::Node*>(sender);
    btnEffect(button);
    const RecordList& rows = DataUser::getInstance()->gachaList;
    const int t = button ? button->getTag() : -1;
    // Also stops a sender that is not a node, whose tag was taken as -1.
    if (t < 0 || t >= static_cast<int>(rows.size())) return;
    const Record row = DataMaster::getInstance()->getGachaData(intOf(rows[t], "ID"));

    engine::LayerColor* dim = nullptr;
    // Fills dim, which the OK button copies and removes to close the pop-up.
    engine::Layer* inner = gachaui::addPopupLayer(this, 0, -1, &dim);
    engine::Sprite* frame = gachaui::picture("image/gacha/frame_detail.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    const engine::Size fs = frame->getContentSize();
    engine::Sprite* banner = gachaui::picture(Manager::getPathServerImage(gachaPicture(textOf(row, "BANNER"))));
    banner->setPosition(fs.width / 2, fs.height - 90);
    frame->addChild(banner, 2);

    engine::Label* text = gachaui::label(20, "ffffff", 580, 0, engine::TextHAlignment::LEFT);
    text->setLineHeight(28);
    text->setString(descriptionOf(row));
    // The same measuring as in addDescription, with the 220 of this box as the least height.
    const float textHeight = std::max(text->getContentSize().height, 220.0f);
    text->setDimensions(580, textHeight);
    auto* box = engine::ui::ScrollView::create();
    box->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    box->setContentSize(engine::Size(580, 220));
    box->setAnchorPoint(engine::Vec2(0, 0));
    box->setPosition(engine::Vec2(80, 50));
    box->setBounceEnabled(false);
    box->setScrollBarEnabled(true);
    box->setScrollBarAutoHideEnabled(false);
    box->setScrollBarColor(engine::Color3B(255, 255, 255));
    box->setInnerContainerSize(engine::Size(580, textHeight));
    box->addChild(text);
    box->jumpToTop();
    frame->addChild(box);

    engine::MenuItemImage* ok = gachaui::addButton(inner, "image/system/btn_ok.png",
                                                   engine::Vec2(visibleSize.width / 2, 60), 2, -1,
                                                   [dim](engine::Ref*) {
                                                       Manager::playSE("se_btn_positive", true);
                                                       dim->removeFromParent();
                                                   });
    // The tag goes on the button's parent, the menu that holds it, as in the ticket pop-up.
    ok->getParent()->setTag(OverlayTag::kPopupButtonMenu);
}

void GameGachaTopScene::onBack(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    Manager::gotoScene(0);
}

// Goes through the event, which works out the gacha from the visible page, so the sender is not
// needed.
void GameGachaTopScene::onShowInfo(engine::Ref*) { eventFromView("onShowGachaInfo", nullptr); }
