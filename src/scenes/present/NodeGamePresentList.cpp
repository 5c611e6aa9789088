/*
 * Shows one page of the present box and receives the presents on it. initValues() reads the rows
 * of the current mode into tabRows, setListData() cuts the page out into pageRows, and setUpList()
 * draws one frame per row, with the row's index as the button's tag. Mode and page are kept in
 * DataUser and so outlive this panel: changing the mode reloads the scene, while turning a page
 * only redraws the list. The buttons receive copies in a batch and write them back to pageRows
 * once they are stored.
 */
#include "scenes/present/NodeGamePresentList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/present/PresentReceive.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kListWidth = 1035;
constexpr float kListHeight = 420;
// Three lines take 3 x 139 = 417 of the 420 visible, so up to six presents fit without scrolling.
constexpr float kRowHeight = 139;

std::string receivedMessage(int count) { return std::to_string(count) + "個のプレゼントを\n受け取りました。"; }

Label* rowLabel(Label* label, const std::string& text, const char* colour, float width, float height,
                TextHAlignment align) {
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setDimensions(width, height);
    label->setHorizontalAlignment(align);
    label->setString(text);
    return label;
}

}  // namespace

NodeGamePresentList* NodeGamePresentList::createWithParent(Base* owner) {
    NodeGamePresentList* panel = create();
    // create() has already loaded the rows and built the screen by now. Code reached from init()
    // therefore finds ownerBase null; the button handlers read it later, when tapped.
    if (panel) panel->ownerBase = owner;
    return panel;
}

NodeGamePresentList* NodeGamePresentList::create() { return createWithInit<NodeGamePresentList>(); }

bool NodeGamePresentList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGamePresentList");
    getSize();
    initValues();
    setUpUi();
    return true;
}

void NodeGamePresentList::onEnter() { BaseNode::onEnter(); }

void NodeGamePresentList::eventFromView(const std::string& event, Ref*) {
    if (event == "backToTopFromItemList" && ownerBase) ownerBase->eventFromView(event, nullptr);
}

// ============================================================================ loading and paging

void NodeGamePresentList::initValues() {
    DataUser* user = DataUser::getInstance();
    // Loaded in every mode: mode 1 lists these rows, and mode 0 needs to know whether there are
    // any before it offers the button to them.
    receivedRows = user->userPresent_get_received();
    hasUnreceivedRealPresent = false;
    tabRows.clear();
    switch (user->presentListMode) {
        case 0:
            for (const Record& row : user->userPresent_get_yet()) {
                // Real presents have their own list in mode 2. Here they are left out of the rows,
                // and one not yet received only switches on the mark at the event button.
                if (intOf(row, "ITEM_TYPE") != presentbox::kRealPresent) {
                    tabRows.push_back(row);
                } else if (intOf(row, "STATUS") != presentbox::kReceived) {
                    hasUnreceivedRealPresent = true;
                }
            }
            break;
        case 1:
            tabRows = receivedRows;
            break;
        case 2:
            tabRows = user->userPresent_get_real();
            break;
        default:
            break;
    }
    setListData();
}

void NodeGamePresentList::setListData() {
    DataUser* user = DataUser::getInstance();
    const int rows = static_cast<int>(tabRows.size());
    // Rounds up. Taking 10 rows a page as an example, 21 rows give 30 / 10 = 3 pages, 20 rows give
    // 29 / 10 = 2 and no rows give 0.
    pageCount = (rows + kRowsPerPage - 1) / kRowsPerPage;
    // The page comes from DataUser and may no longer exist once rows have been received. It is
    // walked back until it starts inside the rows: at 10 a page, page 2 of 20 rows starts at 20,
    // past the end, and becomes page 1.
    user->presentListPage = std::max(0, user->presentListPage);
    while (rows > 0 && user->presentListPage * kRowsPerPage >= rows) user->presentListPage = std::max(0, user->presentListPage - 1);
    if (rows == 0) user->presentListPage = 0;
    const int offset = user->presentListPage * kRowsPerPage;
    pageRows.clear();
    for (int i = offset; i < rows && i < offset + kRowsPerPage; ++i) pageRows.push_back(tabRows[static_cast<size_t>(i)]);
}

// ============================================================================ screen

namespace {

// Returns null when the item cannot be made, and then adds nothing to parent or slideList. The
// menu, not the item, carries the position, so it is the menu that joins the sliding nodes.
MenuItemImage* addButton(Node* parent, const std::string& picture, const Vec2& at, int z, const char* name,
                         const std::function<void(Ref*)>& onTap, std::vector<Node*>* slideList) {
    auto* item = MenuItemImage::create(picture, picture, onTap);
    if (!item) return nullptr;
    item->setName(name);
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(at);
    parent->addChild(menu, z);
    if (slideList) slideList->push_back(menu);
    return item;
}

Sprite* addPicture(Node* parent, const std::string& picture, const Vec2& at, int z, std::vector<Node*>* slideList) {
    Sprite* sprite = Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    if (slideList) slideList->push_back(sprite);
    return sprite;
}

}  // namespace

void NodeGamePresentList::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const int mode = DataUser::getInstance()->presentListMode;
    auto* base = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(base, 0);
    contentLayer = base;

    addPicture(base, "image/present/header_present.png", Vec2(240, 598), 3, &leftNodes);
    addButton(base, "image/system/btn_back.png", Vec2(50, h - 43), 3, "onBack", [this](Ref* s) { onBack(s); },
              &leftNodes);

    // An empty page shows a plain picture in place of the receive-all button, so there is nothing
    // to tap there, and setUpList() is not called.
    if (pageRows.empty()) {
        addPicture(base, "image/present/popup_nopresent.png", Vec2(w / 2, h / 2 - 40), 0, &rightNodes);
        addPicture(base, "image/present/btn_noreceive_all.png", Vec2(w - 142, h - 50), 3, &rightNodes);
    } else {
        Sprite* frame = addPicture(base, mode == 1 ? "image/present/popup_2.png" : "image/present/popup_present.png",
                                   Vec2(w / 2, h / 2 - 40), 0, &rightNodes);
        setUpList();
        // Mode 1 gets no page controls, and onReceivedList() enters it at page 0. In the other
        // modes a missing frame picture leaves them out too, since they are its children.
        if (frame && mode != 1) {
            pageLabel = rowLabel(Manager::getCommonLbl(24), "", "ffffff", 1024, 50, TextHAlignment::CENTER);
            pageLabel->setPosition(0, 2);
            frame->addChild(pageLabel, 2);
            writePageLabel();
            auto* left = MenuItemImage::create("image/present/btn_left.png", "image/present/btn_left.png",
                                               [this](Ref* s) { onLeft(s); });
            auto* right = MenuItemImage::create("image/present/btn_right.png", "image/present/btn_right.png",
                                                [this](Ref* s) { onRight(s); });
            if (left && right) {
                left->setName("onLeft");
                right->setName("onRight");
                auto* turns = Menu::create(left, right, nullptr);
                turns->alignItemsHorizontallyWithPadding(200);
                turns->setPosition(frame->getContentSize().width / 2 - 1, 39);
                frame->addChild(turns, 3);
            }
        }
        if (mode == 0)
            addButton(base, "image/present/btn_receive_all.png", Vec2(w - 142, h - 50), 3, "onAllReceive",
                      [this](Ref* s) { onAllReceive(s); }, &rightNodes);
    }

    if (mode == 0) {
        MenuItemImage* event = nullptr;
        // The event button takes the place next to receive-all when there is no received list to
        // offer: w - 332 instead of w - 522.
        if (!receivedRows.empty()) {
            addButton(base, "image/present/btn_receive_ago.png", Vec2(w - 332, h - 50), 3, "onReceivedList",
                      [this](Ref* s) { onReceivedList(s); }, &rightNodes);
            event = addButton(base, "image/present/btn_event.png", Vec2(w - 522, h - 50), 3, "onRealPresentList",
                              [this](Ref* s) { onRealPresentList(s); }, &rightNodes);
        } else {
            event = addButton(base, "image/present/btn_event.png", Vec2(w - 332, h - 50), 3, "onRealPresentList",
                              [this](Ref* s) { onRealPresentList(s); }, &rightNodes);
        }
        if (event && hasUnreceivedRealPresent) {
            if (Sprite* mark = Sprite::create("image/present/new_icon.png")) {
                mark->setName("new_icon");
                mark->setPosition(0, event->getContentSize().height);
                event->addChild(mark);
            }
        }
    } else {
        // From mode 1 and mode 2 alike this button leads back to mode 0, because onReceivedList()
        // picks 1 only when coming from 0.
        addButton(base, "image/present/btn_to_receive.png", Vec2(w - 142, h - 50), 3, "onReceivedList",
                  [this](Ref* s) { onReceivedList(s); }, &rightNodes);
    }

    // Comes last because the nodes slide by way of leftNodes and rightNodes, which the calls above
    // have filled, the list's scroll view included.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGamePresentList::writePageLabel() {
    if (!pageLabel) return;
    pageLabel->setString(std::to_string(DataUser::getInstance()->presentListPage + 1) + "/" + std::to_string(pageCount));
}

void NodeGamePresentList::setUpList() {
    DataMaster* master = DataMaster::getInstance();
    DataUser* user = DataUser::getInstance();
    const int mode = user->presentListMode;
    if (listLayer) listLayer->removeFromParent();
    const int n = static_cast<int>(pageRows.size());
    // Two presents share a line, rounded up, and the layer is never lower than the view: 5 rows
    // need 3 lines, 417, raised to 420; 7 rows need 4 lines, 556, and scroll.
    const float layerHeight = std::max(static_cast<float>((n + 1) / 2) * kRowHeight, kListHeight);
    listLayer = Layer::create();
    listLayer->setContentSize(Size(kListWidth, layerHeight));

    for (int i = 0; i < n; ++i) {
        const Record& row = pageRows[static_cast<size_t>(i)];
        const int type = intOf(row, "ITEM_TYPE");
        const int id = intOf(row, "ITEM_ID");
        const int column = i % 2;
        const int line = i / 2;
        Sprite* frame = Sprite::create("image/present/frame_present.png");
        if (!frame) frame = Sprite::create();
        frame->setPosition(265 + 486.0f * column, layerHeight - 69.5f - kRowHeight * line);
        listLayer->addChild(frame, 1, i);

        Sprite* icon = master->getIconSprite(type, id, 94, "");
        icon->setPosition(54, 56);
        frame->addChild(icon, 1);
        Label* title = rowLabel(Manager::getCommonLbl2(20), textOf(row, "TITLE"), "333333", 300, 30, TextHAlignment::LEFT);
        title->setPosition(108, 62);
        frame->addChild(title, 3);
        Label* message = rowLabel(Manager::getCommonLbl2(14), textOf(row, "MESSAGE"), "333333", 200, 40, TextHAlignment::LEFT);
        message->setLineHeight(20);
        message->setPosition(108, 16);
        frame->addChild(message, 3);

        // The key has to match the record from getIconImagePath() letter for letter. A row without
        // an icon file gets no button of its own.
        const bool iconExists = intOf(master->getIconImagePath(type, id, 94, ""), "isFileExits") != 0;
        std::string button;
        // With its icon there, a real present has a button in every mode, even when received,
        // since onUse() can open its form again. Other kinds have one only in mode 0.
        if (iconExists && type == presentbox::kRealPresent) {
            char name[64];
            std::snprintf(name, sizeof name, "image/event/realpresent/btn_receive_%d.png", id);
            button = Manager::getPathServerImage(name);
            if (!FileUtils::getInstance()->isFileExist(button)) button = "image/present/btn_input.png";
        } else if (iconExists && mode == 0) {
            button = "image/present/btn_receive.png";
        }
        if (!button.empty()) {
            auto* item = MenuItemImage::create(button, button, [this](Ref* s) { onUse(s); });
            if (item) {
                // onUse() takes this tag as an index into pageRows, so the buttons are valid only
                // for the page they were drawn from.
                item->setTag(i);
                item->setName("onUse");
                auto* menu = Menu::create(item, nullptr);
                menu->setPosition(375, 36);
                frame->addChild(menu, 3);
            }
        }
        if (type == 4) {
            Label* limit = rowLabel(Manager::getCommonLbl(15), user->getTimeLimitItemTimeLimit(intOf(row, "SYSTEM_FIRST_TIME"), id),
                                    "ea0000", 300, 30, TextHAlignment::RIGHT);
            limit->setName("timeLimit");
            limit->setPosition(130, 81);
            frame->addChild(limit, 3);
        }
        if (type == presentbox::kRealPresent) {
            const std::string text = textOf(master->getRealPresent(type, id), "LIMIT");
            if (presentbox::isSet(text)) {
                Label* limit = rowLabel(Manager::getCommonLbl(12), text, "ea0000", 200, 30, TextHAlignment::RIGHT);
                limit->setVerticalAlignment(TextVAlignment::BOTTOM);
                limit->setName("realPresentLimit");
                limit->setPosition(108, 5);
                frame->addChild(limit, 3);
            }
        }
    }

    // Made on the first call and kept. Later calls swap only the layer inside, which also keeps
    // rightNodes from collecting a scroll view per page turn.
    if (!scrollView) {
        scrollView = ui::ScrollView::create();
        scrollView->setContentSize(Size(kListWidth, kListHeight));
        scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
        scrollView->setBounceEnabled(false);
        scrollView->setScrollBarEnabled(true);
        scrollView->setScrollBarAutoHideEnabled(false);
        scrollView->setAnchorPoint(Vec2::ZERO);
        scrollView->setPosition((visibleSize.width - kListWidth) / 2, 90);
        contentLayer->addChild(scrollView, 1);
        rightNodes.push_back(scrollView);
    }
    scrollView->addChild(listLayer, 1);
    scrollView->setInnerContainerSize(listLayer->getContentSize());
    // Pages can differ in height, so after the new inner size is set the view goes back to the
    // first line.
    scrollView->jumpToTop();
}

// ============================================================================ receiving

void NodeGamePresentList::onReceive(int index) {
    if (index < 0 || index >= static_cast<int>(pageRows.size())) return;
    presentbox::receive(pageRows[static_cast<size_t>(index)]);
}

// Receives the rows from "from" up to but not including "to": index and index + 1 for one row, 0
// and the size for the page. The range is not checked here, so callers must pass one that lies
// inside pageRows.
bool NodeGamePresentList::receiveStored(int from, int to, const char* what) {
    // Copies are received, so a batch that is not stored leaves the shown rows unreceived.
    RecordList rows(pageRows.begin() + from, pageRows.begin() + to);
    userdb::Batch batch;
    for (Record& row : rows) presentbox::receive(row);
    if (ownerBase ? !ownerBase->commitOrShowSaveFailed(batch, what, "onReceived") : !batch.commit()) return false;
    // With the stored copies back in place, onUse() sees the row as received and does not receive
    // it again if it is tapped before the scene is reloaded.
    std::copy(rows.begin(), rows.end(), pageRows.begin() + from);
    return true;
}

void NodeGamePresentList::showReceivedPopup(int count) {
    if (!ownerBase) return;
    Record description;
    description["type"] = 27;
    description["message"] = receivedMessage(count);
    // The scene answers this event by loading itself anew, which reads the box from the database
    // again.
    description["positiveSelector"] = "onReceived";
    ownerBase->showPopup(description);
}

void NodeGamePresentList::onUse(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    btnEffect(node);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(pageRows.size())) return;
    const Record& row = pageRows[static_cast<size_t>(index)];
    if (intOf(row, "ITEM_TYPE") == presentbox::kRealPresent) {
        // Stored before the form opens: if saving fails, the link is not followed. A row already
        // received skips the saving and goes straight to its link.
        if (intOf(row, "STATUS") != presentbox::kReceived && !receiveStored(index, index + 1, "real present receive"))
            return;
        const std::string link = presentbox::formLink(row);
        if (!link.empty()) app::Application::openURL(link);
        return;
    }
    if (intOf(row, "STATUS") == presentbox::kReceived) return;
    if (!receiveStored(index, index + 1, "present receive")) return;
    showReceivedPopup(1);
}

void NodeGamePresentList::onAllReceive(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Takes the rows of the shown page only; those on other pages stay unreceived.
    if (!receiveStored(0, static_cast<int>(pageRows.size()), "present receive all")) return;
    showReceivedPopup(static_cast<int>(pageRows.size()));
}

// ============================================================================ navigation

void NodeGamePresentList::onLeft(Ref* sender) {
    DataUser* user = DataUser::getInstance();
    if (user->presentListPage <= 0) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    --user->presentListPage;
    writePageLabel();
    // tabRows is not read again, so pageCount and the label written above still hold.
    setListData();
    setUpList();
}

void NodeGamePresentList::onRight(Ref* sender) {
    DataUser* user = DataUser::getInstance();
    // pageCount - 1 is the last page's number, as pages count from 0: with 3 pages, page 2 stops
    // here.
    if (user->presentListPage >= pageCount - 1) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    ++user->presentListPage;
    writePageLabel();
    setListData();
    setUpList();
}

void NodeGamePresentList::onReceivedList(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    DataUser* user = DataUser::getInstance();
    user->presentListMode = user->presentListMode == 0 ? 1 : 0;
    // The old page number belongs to the other list, so the new one starts at its beginning.
    user->presentListPage = 0;
    Manager::gotoScene(200);
}

void NodeGamePresentList::onRealPresentList(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    DataUser* user = DataUser::getInstance();
    user->presentListMode = 2;
    user->presentListPage = 0;
    Manager::gotoScene(200);
}

void NodeGamePresentList::onBack(Ref* sender) {
    // A tap while a slide is running is ignored, and setting the flag before hideNodes() keeps a
    // double tap from starting the way out twice.
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTopFromItemList");
}

// ============================================================================ bound to no control

void NodeGamePresentList::onRemoveReceived(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // The deletion does not depend on an owner; only the notice does. Its onReceived event reloads
    // the scene, so the deleted rows leave the screen.
    DataUser::getInstance()->userPresent_deleteAllReceived();
    if (!ownerBase) return;
    Record description;
    description["type"] = 0;
    description["title"] = "受け取り削除";
    description["message"] = "受け取り済のプレゼントを削除しました";
    description["positiveSelector"] = "onReceived";
    description["positiveBtnTitle"] = "OK";
    ownerBase->showPopup(description);
}

void NodeGamePresentList::onDebug(Ref*) {
    // A few rows of several kinds for trying the box by hand.
    struct Row {
        int type, id, num;
        const char* title;
    };
    const Row rows[] = {{0, 1, 1000, "コイン"}, {0, 2, 10, "ダイヤ"}, {0, 3, 10, "ダイヤ"}, {1, 1, 1, "アイテム"},
                        {2, 1001, 1, "カード"}, {4, 1, 1, "期間限定アイテム"}};
    const std::string now = std::to_string(static_cast<long long>(Clock::now()));
    {
        // The batch lives only in this block, so it is closed before gotoScene() loads the scene
        // again.
        userdb::Batch batch;
        for (const Row& r : rows) {
            Record row;
            row["EVENT"] = "DEBUG";
            row["EVENT_ID"] = "0";
            row["TITLE"] = r.title;
            row["MESSAGE"] = "DEBUG";
            row["ITEM_TYPE"] = std::to_string(r.type);
            row["ITEM_ID"] = std::to_string(r.id);
            row["ITEM_NUM"] = std::to_string(r.num);
            row["STATUS"] = "0";
            row["SYSTEM_FIRST_TIME"] = now;
            row["SYSTEM_ACCESS_TIME"] = now;
            DataUser::getInstance()->userPresent_insert(row);
        }
        if (ownerBase && !ownerBase->commitOrShowSaveFailed(batch, "present debug rows")) return;
    }
    Manager::gotoScene(200);
}
