/*
 * Runs the shared part of a tabbed ranking panel: entry, frame, tab switching and the relay of
 * events between its widgets, the subclass and the owner. On first entry it measures the screen,
 * lets the subclass set its values and build its screen, then closes the owner's loading. The
 * subclass keeps the button and page arrays; tabs() lends spans over them, which addTabbedFrame
 * fills and onTabBtn later reads, so the frame has to exist before a tab is pressed.
 */
#include "scenes/event/PointEventRankingList.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Scene.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

// The size comes first because the tab frame is placed from visibleSize.height; loading closes
// last, once the screen is built.
void PointEventRankingList::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    if (ownerBase) ownerBase->closeLoading();
}

void PointEventRankingList::addTabbedFrame(const std::string& background, const char* tabFrame,
                                           std::initializer_list<TabPlace> places) {
    // The struct is a copy, but its spans point at the subclass's own arrays, so the writes below
    // reach them. Both spans need at least as many entries as there are places.
    const Tabs slots = tabs();
    LayerColor* layer =
        eventparts::addListPanelFrame(this, background, "image/event/header_ranking.png", [this](Ref* s) { onBack(s); });
    Sprite* frame = widgetpictures::pictureOrEmpty(tabFrame);
    frame->setPosition(697, visibleSize.height - 49);
    layer->addChild(frame, 3);
    rightNodes.push_back(frame);
    const float tabY = frame->getContentSize().height / 2;
    int tab = 0;
    for (const TabPlace& place : places) {
        Menu* menu = widgetpictures::buttonMenu(tabPicture(tab, tab == 0), [this](Ref* s) { onTabBtn(s); }, tab);
        menu->setName(place.tabName);
        menu->setPosition(place.x, tabY);
        frame->addChild(menu, 3);
        slots.buttons[static_cast<size_t>(tab)] = dynamic_cast<MenuItemImage*>(widgetpictures::buttonOf(menu, tab));
        ++tab;
    }
    // Counting starts over so that a button and its page share one index.
    tab = 0;
    for (const TabPlace& place : places) {
        Layer* page = Layer::create();
        page->setName(place.pageName);
        page->setVisible(tab == 0);
        layer->addChild(page, 1);
        rightNodes.push_back(page);
        slots.pages[static_cast<size_t>(tab)] = page;
        ++tab;
    }
}

eventranking::PageSpec PointEventRankingList::pagingSpec() {
    eventranking::PageSpec spec;
    spec.onLeft = [this](Ref* s) { onLeft(s); };
    spec.onRight = [this](Ref* s) { onRight(s); };
    spec.onLeft2 = [this](Ref* s) { onLeft2(s); };
    spec.onRight2 = [this](Ref* s) { onRight2(s); };
    spec.onMenu = [this](Ref* s) { onMenu(s); };
    return spec;
}

void PointEventRankingList::sendToOwner(const std::string& event) {
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

void PointEventRankingList::eventFromView(const std::string& event, Ref*) {
    if (event == "onBack") sendToOwner("backToTopFromRankingList");
    if (event == "onPointRankingUpdate") setUpEventPointRankingList();
    if (event == "onHighScoreRankingUpdate") setUpHighScoreRankingList();
}

void PointEventRankingList::onBack(Ref* sender) { eventparts::slideOutOnBack(this, sender); }

void PointEventRankingList::onTabBtn(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    auto* node = dynamic_cast<Node*>(sender);
    // The tag is the tab number given to buttonMenu. A sender that is no node gives -1, which
    // matches no tab, and onTabChosen then receives -1.
    const int chosen = node ? node->getTag() : -1;
    const Tabs slots = tabs();
    for (size_t tab = 0; tab < slots.pages.size(); ++tab) {
        const bool shown = static_cast<int>(tab) == chosen;
        if (Layer* page = slots.pages[tab]) {
            page->setVisible(shown);
            page->setPositionX(shown ? 0 : visibleSize.width);
        }
        // Set for the unchosen tabs too, so the tab that was lit before goes back to its off
        // picture.
        widgetpictures::setButtonPicture(slots.buttons[tab], tabPicture(static_cast<int>(tab), shown));
    }
    onTabChosen(chosen);
}

void PointEventRankingList::onLeft(Ref* sender) { eventranking::pressPaging(this, sender, "Left"); }

void PointEventRankingList::onRight(Ref* sender) { eventranking::pressPaging(this, sender, "Right"); }

void PointEventRankingList::onLeft2(Ref* sender) { eventranking::pressPaging(this, sender, "Left2"); }

void PointEventRankingList::onRight2(Ref* sender) { eventranking::pressPaging(this, sender, "Right2"); }

void PointEventRankingList::onMenu(Ref* sender) { eventranking::pressPaging(this, sender, "Menu"); }
