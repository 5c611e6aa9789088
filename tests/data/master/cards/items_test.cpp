/*
 * Checks how an item type, an ID and a wanted size become a picture path, a scale and finally a
 * sprite, and how sub items and real presents are looked up. Tiny PNG files are written into the
 * temporary content folders where a test needs a picture to exist, because some paths and the
 * sprite fallback depend on that. The path cases come first in the chain: the sprite test then
 * relies on the same scale rule and adds the card frame.
 */
#include "RulesFixture.h"

#include "app/Manager.h"
#include "platform/Sprite.h"
#include "support/TinyPng.h"

namespace rulestest {
namespace {

class ItemRules : public RulesTest {
protected:
    void SetUp() override {
        // This override replaces the fixture's own SetUp, so without this call that setup would be
        // skipped.
        RulesTest::SetUp();
        DataUser::getInstance()->isTutorialEnd = true;  // pictures come from the downloaded resources
    }
    std::string resource(const std::string& name) const { return content.writableDir() + "resource/" + name; }
};

TEST_F(ItemRules, IconPathsAndScales) {
    // Scale is the wanted size divided by a nominal edge: 90 for sizes up to 90, 94 above that,
    // and 127 for the card types 2, 102 and 104. So 45 gives 45 / 90 = 0.5 and 188 gives 188 / 94
    // = 2. An empty name, "0" and "0.0000000" mean no override. Types 6 and 7 use picture 1
    // whatever the ID.
    struct Case {
        int type, id;
        float size;
        const char* fileName;
        std::string path;
        float scale;
    } cases[] = {
        {1, 12, 90, "", "image/item/item1_12.png", 1.0f},
        {1, 12, 94, "", "image/item/item94_1_12.png", 1.0f},
        {1, 12, 45, "", "image/item/item1_12.png", 0.5f},
        {1, 12, 90.5f, "", "image/item/item94_1_12.png", 90.5f / 94},  // above 90 is large
        {0, 3, 90, "0", "image/item/item0_3.png", 1.0f},
        {4, 8, 180, "0.0000000", "image/item/item94_4_8.png", 180.0f / 94},
        {5, 8, 45, "", "image/item/icon_rewardplate.png", 0.5f},
        {5, 8, 188, "own_plate", "image/item/icon_rewardplate.png", 2.0f},  // no override for plates
        {6, 30, 90, "", "image/item/item6_1.png", 1.0f},
        {6, 30, 94, "", "image/item/item94_6_1.png", 1.0f},
        {7, 30, 45, "", "image/item/item7_1.png", 0.5f},
        {7, 30, 100, "", "image/item/item94_7_1.png", 100.0f / 94},
        {200, 4, 90, "", "image/item/icon_real_present.png", 1.0f},  // picture missing
        {200, 4, 94, "", "image/item/icon_real_present94.png", 1.0f},
        {200, 5, 90, "", "image/item/item200_5.png", 1.0f},          // picture present
        {3, 2, 90, "banner_a", "image/item/banner_a.png", 1.0f},
        {2, 12, 127, "", "image/chara/icon/icon_chara12_1.png", 1.0f},
        {104, 12, 63.5f, "", "image/chara/icon/icon_chara12_1.png", 0.5f},
        {102, 12, 127, "card_x", "image/item/card_x.png", 1.0f},  // override keeps the card edge
        {3, 2, 90, "../../secret", "image/item/item3_2.png", 1.0f},  // stays in the image folder
    };
    // These files must exist before the loop, since type 200 chooses its path by whether the
    // picture is there. They measure 2 by 2 pixels while the expected scales stay at 1.0 and 0.5,
    // so the scale does not come from the picture itself.
    ASSERT_TRUE(testsupport::writeTinyPng(resource("image/item/item200_5.png"), 2, 2));
    ASSERT_TRUE(testsupport::writeTinyPng(resource("image/item/item1_12.png"), 2, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << "/" << c.id << " size " << c.size << " '" << c.fileName << "'");
        const Record d = master->getIconImagePath(c.type, c.id, c.size, c.fileName);
        EXPECT_EQ(textAt(d, "itemFileName"), resource(c.path));
        EXPECT_EQ(d.at("scale").getType(), RecordValue::Type::FLOAT);
        EXPECT_FLOAT_EQ(d.at("scale").asFloat(), c.scale);
        // The flag describes the path that was returned, so it is also true for the size 45 case,
        // which shares item1_12.png with size 90.
        const bool present = c.path == "image/item/item200_5.png" || c.path == "image/item/item1_12.png";
        EXPECT_EQ(d.at("isFileExits"), RecordValue(present));
    }
    EXPECT_EQ(textAt(master->getIconImagePath(1, 12, 90, ""), "itemFileName"),
              Manager::getPathServerImage("image/item/item1_12.png"));
}

TEST_F(ItemRules, BasicItemIconFiles) {
    // IDs 2 and 3 share one icon, 4 and 5 get the dummy picture, and the unknown IDs 9 and -1 fall
    // back to the coin.
    const std::pair<int, const char*> cases[] = {
        {1, "image/system/icon_coin.png"},       {2, "image/system/icon_juel.png"},
        {3, "image/system/icon_juel.png"},       {4, "image/btn_dmy.png"},
        {5, "image/btn_dmy.png"},                {6, "image/system/icon_friendpoint.png"},
        {7, "image/system/icon_storypoint.png"}, {8, "image/system/icon_coin.png"},
        {9, "image/system/icon_coin.png"},       {-1, "image/system/icon_coin.png"},
    };
    for (const auto& [id, file] : cases) EXPECT_EQ(DataMaster::getRewadIconFile(id), file) << id;
}

TEST_F(ItemRules, IconSpriteWithCardFrameAndFallbacks) {
    table("master_chara.json", json::array({{{"ID", 12}, {"TYPE", 2}, {"RARE", 3}}}));
    ASSERT_TRUE(testsupport::writeTinyPng(resource("image/chara/icon/icon_chara12_1.png"), 127, 127));
    // The frame name is built from the card's row, TYPE 2 and RARE 3. Unlike the card picture, it
    // is written directly under the writable folder, not under resource/.
    ASSERT_TRUE(testsupport::writeTinyPng(content.writableDir() + "image/chara/icon_frame/icon2_rare3_front.png", 127, 127));

    engine::Sprite* card = master->getIconSprite(2, 12, 63.5f, "");
    ASSERT_NE(card, nullptr);
    // The sprite comes back without a parent; adding it to a scene is left to the caller.
    EXPECT_EQ(card->getParent(), nullptr);
    EXPECT_FLOAT_EQ(card->getScaleX(), 0.5f);
    // The count has to be asserted first, because front() on an empty container is undefined.
    ASSERT_EQ(card->getChildren().size(), 1u);
    auto* frame = dynamic_cast<engine::Sprite*>(card->getChildren().front());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->getResourceName().find("icon2_rare3_front.png"), std::string::npos);
    EXPECT_FLOAT_EQ(frame->getPosition().x, 63.5f);
    EXPECT_FLOAT_EQ(frame->getPosition().y, 63.5f);

    // Missing picture: the stand-in picture without a frame; with the stand-in missing too, still
    // a sprite the caller can add.
    engine::Sprite* missing = master->getIconSprite(2, 13, 127, "");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->getChildren().empty());
    ASSERT_TRUE(testsupport::writeTinyPng(content.assetsDir() + "image/btn_dmy.png", 4, 4));
    engine::Sprite* standIn = master->getIconSprite(1, 99, 45, "");
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(standIn->getResourceName().find("image/btn_dmy.png"), std::string::npos);
    EXPECT_FLOAT_EQ(standIn->getScaleX(), 0.5f);
    EXPECT_TRUE(standIn->getChildren().empty());
}

TEST_F(ItemRules, ItemTablesAndRealPresents) {
    table("master_sub_item.json", json::array({
                                      {{"ID", 1}, {"NAME", "a"}, {"SYSTEM", 3}, {"MAX", 99}, {"PLAY_RARE_FRAG", 0}},
                                      {{"ID", 2}, {"NAME", "b"}, {"SYSTEM", 6}, {"MAX", 99}, {"PLAY_RARE_FRAG", 1}},
                                      {{"ID", 3}, {"NAME", "c"}, {"SYSTEM", 3}, {"MAX", 99}, {"PLAY_RARE_FRAG", 0}},
                                  }));
    table("master_sub_item_detail3.json", json::array({{{"ID", 3}, {"VALUE", 15}}}));
    table("master_real_present.json",
          json::array({{{"ItemType", 200}, {"ItemId", 1}, {"Url", 0}, {"UserIdParam", ""}, {"TitleParam", ""}, {"MessageParam", ""}},
                       {{"ItemType", 200}, {"ItemId", 2}, {"Url", "https://form.invalid/"}, {"UserIdParam", "?u="},
                        {"TitleParam", "&t="}, {"MessageParam", "&m="}}}));

    EXPECT_EQ(column(master->getSubItemDataBySystemId(3), "ID"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(master->getSubItemDataBySystemId(9).empty());
    EXPECT_EQ(textAt(master->getSubItemData(2), "NAME"), "b");
    EXPECT_TRUE(master->getSubItemData(4).empty());
    // The first argument is part of the table name, master_sub_item_detail3.json, and the second
    // is the item ID.
    EXPECT_EQ(intAt(master->getSubItemDetail(3, 3), "VALUE"), 15);
    EXPECT_TRUE(master->getSubItemDetail(5, 3).empty());  // no such detail table

    // Url is the number 0 in the table, and a number read as text carries seven decimals. That is
    // the same text the icon paths accept as no file name.
    EXPECT_EQ(textAt(master->getRealPresent(200, 1), "Url"), "0.0000000");
    EXPECT_EQ(textAt(master->getRealPresent(200, 2), "UserIdParam"), "?u=");
    EXPECT_TRUE(master->getRealPresent(200, 3).empty());
    // Type and ID must both match: ItemId 1 exists, but under type 200.
    EXPECT_TRUE(master->getRealPresent(1, 1).empty());
}

}  // namespace
}  // namespace rulestest
