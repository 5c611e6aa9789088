#include "scenes/ranking/NodeRankingSearch.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonScrollButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kListWidth = 922.0f;
constexpr float kListHeight = 436.0f;
constexpr float kRowPitch = 68.0f;
const Vec2 kListOrigin(105.0f, 85.0f);

}  // namespace

NodeRankingSearch* NodeRankingSearch::createWithParent(Base* owner, int mode) {
    auto* picker = createWithInit<NodeRankingSearch>();
    if (!picker) return nullptr;
    picker->ownerBase = owner;
    picker->mode = mode;
    return picker;
}

bool NodeRankingSearch::init() { return BaseNode::init(); }

void NodeRankingSearch::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
}

void NodeRankingSearch::initValues() {
    ready = false;
    busy = false;
    currentTab = getTag();
    DataUser::getInstance()->gachaSelectGirlId = -1;
}

void NodeRankingSearch::setUpUi() {
    Sprite* frame = widgetpictures::pictureOrEmpty("image/ranking/frame_search.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(frame, 0);
    const Size fs = frame->getContentSize();
    auto* close = MenuItemImage::create("image/another/btn_close.png", "image/another/btn_close.png",
                                        [this](Ref* s) { onClose(s); });
    Menu* menu = Menu::create(close, nullptr);
    menu->setPosition(visibleSize.width / 2 + fs.width / 2 - 10, visibleSize.height / 2 + fs.height / 2 - 10);
    addChild(menu, 2);
    setListData();
    setUpList();
    ready = true;
}

void NodeRankingSearch::setListData() {
    entries.clear();
    if (currentTab == kTabSolo) entries = DataMaster::getInstance()->getGirlListOrdebyInitial();
}

void NodeRankingSearch::setUpList() {
    std::vector<int> listed;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Record& row = entries[i];
        if (intOf(row, "INITIAL_ID") == 0) continue;
        if (mode == kModeGacha && intOf(row, "IGNORE_ALBUM") == 1) continue;
        listed.push_back(static_cast<int>(i));
    }
    const int lines = static_cast<int>((listed.size() + 3) / 4);
    const float height = std::max(kListHeight, kRowPitch * static_cast<float>(lines + 1));
    if (listContainer) listContainer->removeFromParent();
    listContainer = ui::Layout::create();
    listContainer->setContentSize(Size(kListWidth, height));
    for (size_t k = 0; k < listed.size(); ++k) {
        const Record& row = entries[listed[k]];
        const Vec2 centre(145.0f + 210.0f * static_cast<float>(k % 4),
                          height - kRowPitch * (static_cast<float>(k / 4) + 0.5f));
        auto* button = NodeCommonScrollButton::createWithParams("image/ranking/frame_idol_member.png",
                                                                [this](Ref* s) { onChara(s); });
        button->setEffectEnable(false);
        button->setPosition(centre);
        listContainer->addChild(button, 2, listed[k]);
        Label* name = Manager::getCommonLbl2(18);
        name->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        name->setTextColor(Manager::hexToColor("333333", 255));
        name->setDimensions(0, 50);
        name->setString(textOf(row, "NAME"));
        name->setPosition(centre + Vec2(-27, -6));
        listContainer->addChild(name, 3);
    }
    if (!scrollView) {
        scrollView = ui::ScrollView::create();
        scrollView->setContentSize(Size(kListWidth, kListHeight));
        scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
        scrollView->setBounceEnabled(false);
        scrollView->setAnchorPoint(Vec2::ZERO);
        scrollView->setPosition(kListOrigin);
        scrollView->setScrollBarAutoHideEnabled(false);
        scrollView->setScrollBarColor(Color3B(255, 255, 255));
        scrollView->setScrollBarOpacity(153);
        addChild(scrollView, 1);
    }
    scrollView->addChild(listContainer, 1);
    scrollView->setInnerContainerSize(listContainer->getContentSize());
    scrollView->jumpToTop();
    busy = false;
}

void NodeRankingSearch::onChara(Ref* sender) {
    if (!ready || busy) return;
    auto* node = dynamic_cast<Node*>(sender);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    busy = true;  // stays set: no second pick while the host closes the picker
    const int id = intOf(entries[index], "ID");
    if (mode == kModeGacha) {
        DataUser::getInstance()->gachaSelectGirlId = id;
        eventFromView("onCloseSearch", nullptr);
    }
}

void NodeRankingSearch::onClose(Ref*) {
    if (mode == kModeGacha) DataUser::getInstance()->gachaSelectGirlId = -1;
    eventFromView("onCloseSearch", nullptr);
}

void NodeRankingSearch::eventFromView(const std::string& event, Ref*) {
    if (event != "onCloseSearch") return;
    Manager::playSE("se_btn_positive", true);
    // The host removes the layer that holds the picker while it handles the event.
    RefPtr<NodeRankingSearch> keep(this);
    if (ownerBase && mode == kModeGacha) ownerBase->eventFromView("onSetSearchGirl", nullptr);
}
