/*
 * Builds a three-page notice panel in two stages. init only puts up the base layer and requests
 * the page versions; the reply event then leads through onPanelEvent to setUpUiLater, which builds
 * frames, web view, tabs and marks and picks the opening page. After that onTab swaps tab
 * pictures, frame and page. One index ties a tab together: it is the row in kTabs, the slot in the
 * member arrays and the button's tag.
 */
#include "widgets/NodeCommonInfo.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "net/DataServer.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

struct Tab {
    const char* path;
    const char* frame;
    const char* pictureOn;
    const char* pictureOff;
    float newMarkDx;  // from the centre; the marks stand at h - 80
    const char* localKey;
    const char* serverKey;
};

constexpr int kNews = 0, kUpdate = 1, kSorry = 2;

// The row order must match kNews, kUpdate and kSorry, as those constants index this table.
const Tab kTabs[NodeCommonInfo::kTabCount] = {
    {"/news.html", "image/another/popup_news1.png", "image/another/txt_news1_on.png", "image/another/txt_news1_off.png",
     -236, "localNewsVersion", "server_news_version"},
    {"/update.html", "image/another/popup_news2.png", "image/another/txt_news2_on.png",
     "image/another/txt_news2_off.png", 34, "localUpdateVersion", "server_update_version"},
    {"/sorry.html", "image/another/popup_news3.png", "image/another/txt_news3_on.png", "image/another/txt_news3_off.png",
     304, "localSorryVersion", "server_sorry_version"},
};

}  // namespace

NodeCommonInfo* NodeCommonInfo::createWithParent(Base* owner) {
    NodeCommonInfo* panel = create();
    if (panel) panel->ownerBase = owner;
    return panel;
}

NodeCommonInfo* NodeCommonInfo::create() { return createWithInit<NodeCommonInfo>(); }

bool NodeCommonInfo::init() {
    if (!BaseNode::init()) return false;
    setName("NodeCommonInfo");
    closeEvent = "onCloseInfo";
    linkForm = weblinks::LinkForm::Plain;
    getSize();
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeCommonInfo::initValues() {}

void NodeCommonInfo::setUpUi() {
    addBaseLayer();
    DataServer::getInstance()->getInfoWebVersion();
}

void NodeCommonInfo::onPanelEvent(const std::string& event) {
    if (event == "onGetInfoWebVersionComplete") setUpUiLater();
}

void NodeCommonInfo::setUpUiLater() {
    // A second version reply (the home screen asks for them too) builds nothing twice.
    if (contentBuilt || !contentLayer) return;
    contentBuilt = true;
    const float w = visibleSize.width, h = visibleSize.height;
    Node* base = contentLayer;

    // Both versions are copied before markSeen writes to AppData, so its comparison still sees the
    // player's old numbers.
    for (int i = 0; i < kTabCount; ++i) {
        localVersions[i] = AppData::getInt(kTabs[i].localKey);
        serverVersions[i] = AppData::getInt(kTabs[i].serverKey);
    }
    for (int i = 0; i < kTabCount; ++i) {
        frames[i] = widgetpictures::pictureOrEmpty(kTabs[i].frame);
        frames[i]->setPosition(w / 2, h / 2);
        base->addChild(frames[i], 0);
    }
    // The anchor is the bottom centre, so the 420 high view reaches from y 80 to y 500.
    addWebView(base, Vec2(w / 2, 80), Vec2(0.5f, 0.0f), Size(900, 420));
    currentTab = -1;

    Menu* tabs = Menu::create();
    for (int i = 0; i < kTabCount; ++i) {
        const char* picture = i == kNews ? kTabs[i].pictureOn : kTabs[i].pictureOff;
        tabButtons[i] = MenuItemImage::create(picture, picture, [this](Ref* sender) { onTab(sender); });
        tabButtons[i]->setTag(i);
        tabs->addChild(tabButtons[i]);
    }
    tabs->alignItemsHorizontallyWithPadding(18);
    tabs->setPosition(w / 2 - 66, h - 100);
    base->addChild(tabs, 3);

    for (int i = 0; i < kTabCount; ++i) {
        newMarks[i] = widgetpictures::pictureOrEmpty("image/another/icon_new.png");
        newMarks[i]->setPosition(w / 2 + kTabs[i].newMarkDx, h - 80);
        base->addChild(newMarks[i], 3);
    }

    // Every new version is seen from now on, whichever page opens first.
    auto markSeen = [this](int tab) {
        // Stored 3 against server 5 is new: 5 is stored and the mark stays. Next time 5 against 5
        // is not new and the mark is hidden; a stored number above the server's counts as seen
        // too.
        const bool isNew = localVersions[tab] < serverVersions[tab];
        if (isNew) AppData::setInt(kTabs[tab].localKey, serverVersions[tab]);
        else newMarks[tab]->setVisible(false);
        return isNew;
    };
    // Each call stores a version or hides a mark, so all three must run; an else-if chain would
    // skip some. The last match wins: with update and news both new, first goes from kNews to
    // kUpdate and back to kNews.
    int first = markSeen(kSorry) ? kSorry : kNews;
    if (markSeen(kUpdate)) first = kUpdate;
    if (markSeen(kNews)) first = kNews;

    for (int i = 0; i < kTabCount; ++i) frames[i]->setVisible(i == first);
    loadPage(kTabs[first].path);

    addCloseButton(base, Vec2(w - 60, h - 40));
}

void NodeCommonInfo::onTab(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    const int tab = button->getTag();
    // The range test guards the array accesses below.
    if (tab < 0 || tab >= kTabCount || tab == currentTab) return;
    if (currentTab != -1) Manager::playSE("se_btn_positive", true);
    currentTab = tab;
    for (int i = 0; i < kTabCount; ++i) {
        widgetpictures::setButtonPicture(tabButtons[i], i == tab ? kTabs[i].pictureOn : kTabs[i].pictureOff);
        frames[i]->setVisible(i == tab);
    }
    loadPage(kTabs[tab].path);
}
