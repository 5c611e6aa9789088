/*
 * Shows the single player returned by the id search, with the requests that fit the relation to
 * that player. The result is taken once while the panel is built, and a table picks the buttons
 * from its two status values. Each button calls the server client directly with the player's id.
 * The completions are handled by the scene, so this panel's own eventFromView deals only with
 * going back.
 */
#include "scenes/friend/NodeGameFriendSearch.h"

#include "app/Manager.h"
#include "net/DataServer.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::intOf;
using records::textOf;

namespace {

// One button as data. The member pointer names the DataServer request to send, so a single
// callback body serves every entry.
struct StateButton {
    const char* name;
    const char* picture;
    Vec2 at;
    void (DataServer::*send)(const std::string&);
    const char* sound;
};

// The buttons of each status pair (the player's own request, the other player's).
std::vector<StateButton> buttonsFor(int requesting, int requested) {
    if (requesting == 0 && requested == 0)
        return {{"onRequest", "image/friend/btn_friend_offer.png", Vec2(384, -21), &DataServer::postFriendRequest,
                 "se_btn_positive"}};
    if (requesting == 1 && requested == 0)
        return {{"onCancel", "image/friend/brn_offer_quit.png", Vec2(384, -21), &DataServer::postFriendCancel,
                 "se_btn_positive"}};
    if (requesting == 0 && requested == 1)
        return {{"onAccept", "image/friend/btn_friend_ok.png", Vec2(384, -1), &DataServer::postFriendAccept,
                 "se_btn_positive"},
                {"onRefuse", "image/friend/btn_friend_ng.png", Vec2(324, -21), &DataServer::postFriendRefuse,
                 "se_btn_negative"}};
    if (requesting == 2 && requested == 2)
        return {{"onRemove", "image/friend/btn_friend_quit.png", Vec2(384, -21), &DataServer::postFriendRemove,
                 "se_btn_positive"}};
    return {};
}

}  // namespace

NodeGameFriendSearch* NodeGameFriendSearch::createWithParent(Base* scene) {
    return createFor<NodeGameFriendSearch>(scene);
}

bool NodeGameFriendSearch::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameFriendSearch");
    return true;
}

void NodeGameFriendSearch::onFirstEnter() {
    getSize();
    statsFirst = true;
    setUpUi();
}

void NodeGameFriendSearch::setUpUi() {
    addBaseLayer();
    addHeaderAndBack("image/friend/header_kensaku.png");
    searchedFriendInfo = DataServer::getInstance()->getSearchedfriendInfo();
    engine::Node* layout = engine::Node::create();
    layout->setContentSize(engine::Size(friendrows::kListWidth, friendrows::kListHeight));
    // An empty record leaves the layout without a row; the header and the back button are still
    // there, so the player can leave.
    if (!searchedFriendInfo.empty()) {
        if (engine::Node* row = addRow(layout, searchedFriendInfo, 0, Vec2(535, 395), true)) addStateButtons(row);
    }
    scrollSize = engine::Size(friendrows::kListWidth, friendrows::kListHeight);
    // Centres the list and then shifts it 20 to the left: a visible width of 1136 and a list width
    // of 900 would give 236 / 2 - 20 = 98.
    scrollPosition = Vec2((visibleSize.width - friendrows::kListWidth) / 2 - 20, 80);
    placeLayout(layout);
    // The parts are put at their outside places first, which gives the slide of showNodes its
    // starting point.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameFriendSearch::addStateButtons(engine::Node* row) {
    const std::string userId = textOf(searchedFriendInfo, "USER_ID");
    for (const StateButton& b : buttonsFor(intOf(searchedFriendInfo, "REQUESTING_STATUS"),
                                           intOf(searchedFriendInfo, "REQUESTED_STATUS"))) {
        engine::MenuItemImage* button = widgetpictures::addImageButton(row, b.picture, b.at, 3, 0, nullptr);
        button->setName(b.name);
        // Both the entry and the id are captured by value. The table is a temporary that ends with
        // the loop, so a reference to it would be dangling at the first press.
        button->setCallback([b, userId](engine::Ref* sender) {
            auto* pressed = dynamic_cast<engine::MenuItem*>(sender);
            if (!pressed || !pressed->isEnabled()) return;
            Manager::playSE(b.sound, true);
            pressed->setVisible(false);
            // Switched off before the request goes out; together with the test above this stops a
            // quick second press from sending it again.
            pressed->setEnabled(false);
            (DataServer::getInstance()->*b.send)(userId);
        });
    }
}

void NodeGameFriendSearch::eventFromView(const std::string& event, engine::Ref*) {
    relayBack(event, "backToTopFromSearchFriend");
}
