// The player button (leader card of either record form, the direct-profile item, the profile
// gates) and the item button (deferred picture, frames).
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "framework/Base.h"
#include "platform/Sprite.h"
#include "platform/audio/AudioEngine.h"
#include "scenes/friend/NodeGameProfile.h"
#include "support/Harness.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonItemButton.h"

namespace {

using namespace widgettest;
using testsupport::touchBegin;
using testsupport::touchEnd;
using testsupport::touchMove;

// The same player as a ranking line (lower-case keys only) and as a server user entry.
const Record kRankingRow = {{"userid", "u777"},   {"userrank", 42},   {"username", "みどり"},
                            {"lcharaid", 1002},   {"lcharastatus", 1}, {"score", 9000}};
// The life here and the score in the row above have no counterpart in the other form. The profile
// record expected further down holds neither, so both forms must be reduced to the same five
// lower-case keys.
const Record kServerEntry = {{"USER_ID", "u777"},        {"USER_RANK", 42},
                             {"USER_NAME", "みどり"},     {"LEADER_CHARA_ID", 1002},
                             {"LEADER_CHARA_STATUS", 1},  {"LEADER_CHARA_LIFE", 300}};

// A missing sprite gives an empty name, so a comparison fails with a readable message instead of
// dereferencing null.
std::string resourceOf(const engine::Sprite* s) { return s ? s->getResourceName() : std::string(); }

class FriendItemTest : public WidgetTest {
protected:
    // Adding the button to the running layer is what builds its sprites, so charaIcon and
    // frameBackground can be read only after this returns. The layer holds the button until
    // removeFromParent.
    NodeCommonFriendButton* player(const Record& record, engine::Vec2 at = {300, 300}) {
        auto* b = NodeCommonFriendButton::createWithParentNode(layer, owner, record, 54);
        b->setPosition(at);
        layer->addChild(b);
        return b;
    }
    // Follows the overlay tags from the layer to the panel and returns what it was opened with.
    // With no panel the record is empty, which can't equal an expected player.
    Record openedProfile() {
        auto* panel = dynamic_cast<NodeGameProfile*>(
            testsupport::findByTagPath(layer, {OverlayTag::kProfile, OverlayTag::kProfilePanel}));
        return panel ? panel->targetRecord : Record{};
    }
};

TEST_F(FriendItemTest, LeaderCardOfEitherRecordForm) {
    // Of the two leader ids used below only 1002 gets a picture on disk. Id 1005 has none, which
    // is what makes its case fall back to the placeholder.
    writeDownloaded("image/chara/icon/icon_chara1002_1.png", 108, 108);
    const std::string icon1002 = writableDir() + "resource/image/chara/icon/icon_chara1002_1.png";
    struct {
        const char* name;
        Record record;
        // Icon and frame are expected separately because they fall back separately: id 1005 shows
        // the placeholder icon but still gets icon3_rare2, while a record without a leader gets
        // the placeholder and icon1_rare1.
        std::string icon, frame;
    } cases[] = {
        {"ranking row", kRankingRow, icon1002, "image/chara/icon_frame/icon3_rare3_bg.png"},
        {"server entry", kServerEntry, icon1002, "image/chara/icon_frame/icon3_rare3_bg.png"},
        {"upper id 0 falls to lower", {{"LEADER_CHARA_ID", 0}, {"lcharaid", 1002}}, icon1002,
         "image/chara/icon_frame/icon3_rare3_bg.png"},
        {"no leader anywhere", {{"userid", "u1"}}, "image/another/icon_noget.png",
         "image/chara/icon_frame/icon1_rare1_bg.png"},
        {"icon not downloaded", {{"lcharaid", 1005}}, "image/another/icon_noget.png",
         "image/chara/icon_frame/icon3_rare2_bg.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NodeCommonFriendButton* b = player(c.record);
        EXPECT_EQ(resourceOf(b->charaIcon), c.icon);
        EXPECT_EQ(resourceOf(b->frameBackground), c.frame);
        // The placeholder is left out of the scale check. The written picture is 108 wide, and at
        // 0.5 it covers 54, the number player() passes at creation.
        if (c.icon == icon1002) {
            EXPECT_FLOAT_EQ(b->charaIcon->getScale(), 0.5f);
        }
        b->removeFromParent();
    }
    // Nothing exists before the button enters a running scene.
    auto* idle = NodeCommonFriendButton::createWithParentNode(layer, owner, kRankingRow, 54);
    // This button is created but not added to the layer, so its icon pointer must still be null.
    EXPECT_EQ(idle->charaIcon, nullptr);
}

TEST_F(FriendItemTest, DirectProfileOpensOnceWithTheSameRecordForBothForms) {
    writeDownloaded("image/chara/icon/icon_chara1002_1.png", 108, 108);
    // Written with the lower-case keys for both passes: an upper-case server entry has to be
    // translated before it reaches the panel.
    const Record expected = {{"userid", "u777"}, {"userrank", 42}, {"username", "みどり"},
                             {"lcharaid", 1002}, {"lcharastatus", 1}};
    for (const Record& record : {kRankingRow, kServerEntry}) {
        NodeCommonFriendButton* b = player(record);
        b->setTouchDirectProfile();
        // The menu's rule: lifted inside the item, however long and however far it moved in it.
        touchBegin(300, 300);
        EXPECT_EQ(b->getNumberOfRunningActions(), 0);  // no press of the button itself
        touchMove(315, 300);
        step(30);
        touchEnd(315, 300);
        EXPECT_EQ(openedProfile(), expected);
        EXPECT_TRUE(layer->isProfileOpen);
        EXPECT_EQ(soundCount("se_btn_positive"), 1);

        // A second tap while the profile is open does nothing (the dimmed layer is not in the
        // way of a direct call either).
        b->showProfile();
        EXPECT_EQ(soundCount("se_btn_positive"), 1);
        // With the direct profile switched on, the tap is handled by the button itself and the
        // owner's callback must stay silent.
        EXPECT_EQ(owner->count("onFriendTap"), 0);

        // The clean-up order matters for the second pass: close the profile, wait for the late
        // alert and close that too, then empty the sound log. A leftover pop-up or sound would
        // spoil the checks of the next record form.
        layer->closeProfilePopup();
        // The pop-up asked for the profile, and no server answers here: its alert goes too.
        testsupport::runUntil([&] { return layer->getChildByTag(OverlayTag::kAlert) != nullptr; });
        layer->closeAlertPopup();
        engine::AudioEngine::log().clear();
        b->removeFromParent();
    }

    // Before the tutorial has ended nothing opens.
    du()->isTutorialEnd = false;
    // The same record and the same touch position opened the profile above, so the tutorial flag
    // is what makes the difference here.
    NodeCommonFriendButton* b = player(kServerEntry);
    b->setTouchDirectProfile();
    testsupport::tap(300, 300);
    EXPECT_FALSE(layer->isProfileOpen);
    EXPECT_EQ(soundCount("se_btn_positive"), 0);
}

TEST_F(FriendItemTest, ItemPictureWaitsForTheScreenAndKeepsItsNumberedFrame) {
    writeDownloaded("image/item/item1_5.png", 196, 196);
    writePackaged("image/lesson/frame_select_1.png", 11, 11);
    auto* b = NodeCommonItemButton::createWithParent(layer, owner, 5);
    // At x 0 the picture stays unloaded however many frames pass. Two frames are run to show that
    // waiting alone doesn't trigger the load.
    b->setPosition(0, 300);
    layer->addChild(b);
    step(2);
    EXPECT_TRUE(b->needsLaterSetUp);
    EXPECT_FLOAT_EQ(b->picture->getContentSize().width, 0);
    // Moving the button to x 100 is enough: the next frame loads the picture and clears
    // needsLaterSetUp.
    b->setPositionX(100);
    step(1);
    EXPECT_FALSE(b->needsLaterSetUp);
    EXPECT_EQ(b->picture->getTexture()->getPath(), writableDir() + "resource/image/item/item1_5.png");
    // The 196 pixel picture is shown at half size, 98.
    EXPECT_FLOAT_EQ(b->picture->getScale(), 0.5f);

    // The second call changes the stored order to 2 but keeps the frame made by the first.
    b->setItemSelectedOrder(1);
    b->setItemSelectedOrder(2);
    EXPECT_EQ(b->selectedOrder, 2);
    auto* frame = dynamic_cast<engine::Sprite*>(b->getChildByTag(NodeCommonItemButton::kTagSelectedOrder));
    ASSERT_NE(frame, nullptr);
    // The width identifies the picture: 11 is the size written for frame_select_1.png above.
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 11);
    b->setItemSaleSelected(true);
    EXPECT_FLOAT_EQ(b->getChildByTag(NodeCommonItemButton::kTagSelected)->getScale(), 1.14f);
    b->setItemSaleSelected(false);
    // Deselecting removes the marker node itself rather than hiding it, so a lookup by its tag
    // gives null.
    EXPECT_EQ(b->getChildByTag(NodeCommonItemButton::kTagSelected), nullptr);
    EXPECT_FALSE(b->isSelected);

    // The taps go to x 100, where the button was moved above. The count after setEnable is 1, so
    // the tap made while disabled was dropped and not kept for later.
    b->setDisable(0);
    testsupport::tap(100, 300);
    EXPECT_EQ(owner->count("onCommonItemTap"), 0);
    b->setEnable();
    testsupport::tap(100, 300);
    EXPECT_EQ(owner->count("onCommonItemTap"), 1);
}

}  // namespace
