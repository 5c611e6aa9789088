// Base: the item-use pop-ups: one member-cap item, and the list of the sub items of one kind with
// a use button per row.
#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Builds two overlays on the Base layer, one asking whether to spend an item that raises the
// member cap and one listing items with a use button. Both follow the same path: test and set
// isPopupOpen, add a dimmed layer under its own tag, fill the inner layer, then pop it in. The
// buttons close the overlay before they go on, which clears isPopupOpen for the pop-up that may
// follow. Item texts come from DataMaster and held amounts from DataUser.
constexpr int kMemberUpStep = 5;
constexpr float kRowPitch = 129.0f;
const Size kListView(543, 387);
constexpr int kStaminaRecovery = 2;

// The anchor is the bottom left corner, so "at" is where the box begins, not its middle. The label
// is used without a null test, so the caller must pass a real one. It is handed back for settings
// that one caller adds, such as the line height of a row's description.
Label* addLabel(Node* parent, Label* label, const char* colour, TextHAlignment align, const std::string& text,
                const Size& box, const Vec2& at, int z = 0) {
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setHorizontalAlignment(align);
    label->setDimensions(box.width, box.height);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(at);
    label->setString(text);
    parent->addChild(label, z);
    return label;
}

// A picture that cannot be loaded is replaced by an empty sprite, so callers can use the result
// without a null test.
Sprite* centredFrame(Node* inner, const char* picture, const Size& visible) {
    Sprite* frame = Sprite::create(picture);
    if (!frame) frame = Sprite::create();
    frame->setPosition(visible.width / 2, visible.height / 2);
    inner->addChild(frame);
    return frame;
}

}  // namespace

// ===================================================================================== member-cap item

void Base::showUseBoxUpItemPopup(int subItemId) {
    if (isPopupOpen) return;
    DataUser* user = DataUser::getInstance();
    const std::string name = textOf(DataMaster::getInstance()->getSubItemData(subItemId), "NAME");
    Record held = user->userItem_get(subItemId);
    const int count = intOf(held, "ITEM_NUM");
    // This test comes before isPopupOpen is set: a return after it would leave the flag on with no
    // overlay to close, and later pop-ups would be refused.
    if (held.empty() || count < 1) return;
    const int cap = intOf(user->userInfo_get(), "USER_CARD_MAX");

    isPopupOpen = true;
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kMemberUpItem, 178));
    Sprite* frame = centredFrame(inner, "image/system/popup_member.png", visibleSize);
    const Size fs = frame->getContentSize();

    // The icon of an item whose pack has not come yet is left out.
    if (Sprite* icon = Sprite::create(Manager::getPathServerItem(subItemId))) {
        icon->setPosition(fs.width / 2, fs.height - 120);
        frame->addChild(icon);
    }
    Label* title = Manager::getCommonLbl2(20);
    title->enableBold();
    title->enableOutline(Manager::hexToColor("333333", 255), 2);
    title->enableShadow(Manager::hexToColor("333333", 255), Size(1, -1), 2);
    addLabel(frame, title, "ffffff", TextHAlignment::CENTER, name, Size(fs.width - 64, 30), Vec2(32, fs.height - 54));

    char text[256];
    // The pink range further down counts on a step of one digit: with 5 the digit is letter 17,
    // but with 10 the 0 would be letter 18 and fall outside the range.
    std::snprintf(text, sizeof text, "アイテムを使用して\nメンバー数を+%d開放しますか？", kMemberUpStep);
    // "メンバー数を+5" (letters 9 to 17; the line break at 9 has no letter) in dark pink.
    addTwoColourBody(
        frame,
        [] {
            Label* label = Manager::getCommonLbl(24);
            label->setDimensions(360, 180);
            return label;
        },
        text, "d6006b", [](int i) { return i >= 9 && i <= 17; }, Vec2(94, 0));

    // The left column shows the present values and the right column those after use. With 3 items
    // held and a cap of 50 the rows read 3 and 2, then 50 and 55.
    const struct {
        int value;
        const char* colour;
        Vec2 at;
    } numbers[] = {
        {count, "333333", Vec2(fs.width / 2 - 130, 80)},
        {count - 1, "333333", Vec2(fs.width / 2 + 30, 80)},
        {cap, "333333", Vec2(fs.width / 2 - 130, 40)},
        {cap + kMemberUpStep, "d6006b", Vec2(fs.width / 2 + 30, 40)},
    };
    for (const auto& n : numbers)
        addLabel(frame, Manager::getCommonLbl(18), n.colour, TextHAlignment::CENTER, std::to_string(n.value),
                 Size(100, 30), n.at, 4);

    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 100, 100), [this](Ref*) {
        // Holds this layer until the handler returns, since the event at the end may lead the
        // screen to remove it.
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_negative", true);
        closeUseBoxUpItemPopup();
        eventFromView("onCancelUseBoxUpItem", nullptr);
    });
    addPopupButton(inner, "image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 100, 100), [this, subItemId](Ref*) {
        RefPtr<Base> keep(this);
        closeUseBoxUpItemPopup();
        Manager::playSE("se_shop_buy", true);
        // The item is not taken here. The function that takes one and then updates the user status
        // is handed to raiseMemberCap together with the name of the event to report.
        raiseMemberCap(
            "member-cap item",
            [subItemId] {
                DataUser* user = DataUser::getInstance();
                user->consumeSubItem(subItemId, 1);
                user->updateUserStatus();
            },
            "onMemberUpedByItem");
    });
    popIn(inner);
}

void Base::closeUseBoxUpItemPopup() {
    removeOverlay(OverlayTag::kMemberUpItem);
    isPopupOpen = false;
}

// ===================================================================================== item list

void Base::showUseItemListPopup(int system) {
    if (isPopupOpen) return;
    isPopupOpen = true;
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kItemList, 178));
    centredFrame(inner, "image/system/frame_item_energy.png", visibleSize);

    DataUser* user = DataUser::getInstance();
    const RecordList rows = DataMaster::getInstance()->getSubItemDataBySystemId(system);
    // Three rows of 129 fill the view's 387 exactly. Fewer rows keep the container at 387 so that
    // they sit at the top; five rows make it 645 high and the list scrolls.
    const float height = std::max(kRowPitch * static_cast<float>(rows.size()), kListView.height);
    ui::Layout* container = ui::Layout::create();
    container->setContentSize(Size(kListView.width, height));

    for (size_t n = 0; n < rows.size(); ++n) {
        const int i = static_cast<int>(n);
        const Record& row = rows[n];
        const int id = intOf(row, "ID");
        const int held = intOf(user->userItem_get(id), "ITEM_NUM");  // 0 without a row

        Sprite* rowFrame = Sprite::create("image/another/frame_itemsell.png");
        if (!rowFrame) rowFrame = Sprite::create();
        // Heights run upwards from the bottom, so the first row takes the top. In a container of
        // 387 the row centres lie at 322.5, 193.5 and 64.5.
        rowFrame->setPosition(265, height - kRowPitch * static_cast<float>(i) - kRowPitch / 2);
        container->addChild(rowFrame, 4, 100 + i);
        const Size rs = rowFrame->getContentSize();

        if (Sprite* icon = Sprite::create(Manager::getPathServerItem(id))) {
            icon->setPosition(70, rs.height / 2);
            rowFrame->addChild(icon);
        }
        addLabel(rowFrame, Manager::getCommonLbl(20), "ea0000", TextHAlignment::LEFT, textOf(row, "NAME"),
                 Size(300, 30), Vec2(135, rs.height - 45));
        addLabel(rowFrame, Manager::getCommonLbl(16), "363636", TextHAlignment::LEFT, textOf(row, "DESC"),
                 Size(200, 40), Vec2(135, 15))
            ->setLineHeight(20);
        Label* count = Manager::getCommonLbl(15);
        addLabel(rowFrame, count, "363636", TextHAlignment::RIGHT, std::to_string(held), Size(300, 30),
                 Vec2(rs.width - 320, rs.height - 45));
        count->setTag(i);

        // The rows are captured by value because the local list is gone by the time a button is
        // tapped.
        auto* use =
            MenuItemImage::create("image/another/btn_use.png", "image/another/btn_use.png", [this, rows](Ref* sender) {
                RefPtr<Base> keep(this);
                const int index = static_cast<MenuItem*>(sender)->getTag();
                // Copied to the stack before the close, which takes away the overlay with the
                // button that holds the captured rows.
                RecordList kept = rows;
                closeUseItemListPopup();
                if (index < 0 || static_cast<size_t>(index) >= kept.size()) return;
                const Record& chosen = kept[static_cast<size_t>(index)];
                // Rows with another SYSTEM value just close the list. The stamina pop-up comes
                // after the close, when isPopupOpen is false again.
                if (intOf(chosen, "SYSTEM") == kStaminaRecovery) showUseStaminaRecoverItemPopup(intOf(chosen, "ID"));
            });
        // The tag is the row's index in rows, and the tap handler finds the chosen item by it.
        use->setTag(i);
        Menu* menu = Menu::create(use, nullptr);
        menu->setPosition(rs.width - 90, 40);
        rowFrame->addChild(menu);
    }

    ui::ScrollView* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(false);
    view->setContentSize(kListView);
    view->setInnerContainerSize(container->getContentSize());
    view->addChild(container);
    view->setPosition(Vec2((visibleSize.width - kListView.width) / 2, 128));
    inner->addChild(view, 4);
    view->jumpToTop();

    addPopupButton(inner, "image/system/btn_quit.png", Vec2(visibleSize.width / 2, 60), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_negative", true);
        closeUseItemListPopup();
    });
    popIn(inner);
}

void Base::closeUseItemListPopup() {
    removeOverlay(OverlayTag::kItemList);
    isPopupOpen = false;
}
