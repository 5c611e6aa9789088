// The card detail pop-up (owned and master cards, the flip, the favourite switch, the
// profile-member mode, the bars), the song detail pop-up and the chart-check tool's pop-up.
#include <gtest/gtest.h>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "support/PlayerFrameFixture.h"
#include "support/TinyPng.h"

namespace {

using testsupport::contains;
using testsupport::labelsUnder;
using testsupport::labelTexts;
using testsupport::spritesOf;

// A scene that records the favourite reports of the card detail pop-up.
class FavoriteBase : public testsupport::RecordingBase {
public:
    // Replaces the fixture's usual scene so that the favourite reports can be read back in the
    // order they arrived.
    static FavoriteBase* create() { return engine::createWithInit<FavoriteBase>(); }
    void onCharaFavorite(bool favorite, int charaId) override { favorites.emplace_back(favorite, charaId); }
    std::vector<std::pair<bool, int>> favorites;
};

// Card detail tests run on three master cards, 1001 to 1003, which differ in rarity and in whether
// their skill can be found. Player cards are added per test with ownCard and are all copies of
// card 1001.
class DetailPopupsTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override {
        PlayerFrameTest::SetUp();
        // scene and layer point to the same object. The typed pointer gives access to the recorded
        // favourites, while the shared helpers work through layer.
        scene = runLayer(FavoriteBase::create());
        layer = scene;
        // The four initial stats are all different, so a label with the wrong one would be
        // noticed. The skill and the captain skill share the same ids, which is why their texts
        // are later counted in pairs.
        auto cardRow = [](int id, int rare, int skillTable, int skillId) {
            return nlohmann::json{{"ID", id},
                                  {"TYPE", 2},
                                  {"RARE", rare},
                                  {"NAME", "カード" + std::to_string(id)},
                                  {"SKILL_ID", skillTable},
                                  {"SKILL_SUB_ID", skillId},
                                  {"CAPTAIN_SKILL_ID", skillTable},
                                  {"CAPTAIN_SKILL_SUB_ID", skillId},
                                  {"LIFE_INIT", 101},
                                  {"VOCAL_INIT", 202},
                                  {"PERFORM_INIT", 303},
                                  {"VISUAL_INIT", 404},
                                  {"SINMITSU_MAX", 50},
                                  {"EVO_SINMITSU_MAX", 100}};
        };
        // Card 1001 has a skill that exists, 1002 points at id 99, which has no row, and 1003 has
        // zeros, meaning no skill.
        ASSERT_TRUE(content->writeTable("master_chara.json",
                                        {cardRow(1001, 2, 1, 1), cardRow(1002, 3, 1, 99), cardRow(1003, 4, 0, 0)}));
        // Levels 1 and 4 carry different details: a master card must show the first, an owned card
        // with SKILL_LEVEL 4 the second.
        ASSERT_TRUE(content->writeTable(
            "master_skill1.json", {{{"ID", 1}, {"LEVEL", 1}, {"NAME", "アピール"}, {"DETAIL", "スコアアップ"}},
                                   {{"ID", 1}, {"LEVEL", 4}, {"NAME", "アピール"}, {"DETAIL", "スコアアップ4"}}}));
        ASSERT_TRUE(content->writeTable("master_captain_skill1.json",
                                        {{{"SKILL_ID", 1}, {"NAME", "センター"}, {"DETAIL", "ライフアップ"}}}));
        // Level 5 is the one level with an experience row, so at any other level the need counts
        // as 0.
        ASSERT_TRUE(content->writeTable("master_level.json", {{{"LEVEL", 5}, {"EXP_R", 200}}}));
        // Tables that were read before would still be served from the cache, so it is emptied
        // after the files are written.
        DataMaster::getInstance()->clearCache();
        for (const char* picture :
             {"image/lesson/btn_torev_on.png", "image/lesson/btn_rerev_on.png", "image/system/btn_ok.png",
              "image/system/btn_back2.png", "image/system/btn_change.png", "image/lesson/btn_protect_off.png",
              "image/lesson/btn_protect_on.png"})
            writeButton(picture, 60, 40);
    }
    // An owned card of 1001 (rarity 2): level, experience, affection and favourite as given.
    void ownCard(int id, int status, int level, int exp, int love, int favorite = 0) {
        // The fields listed are zeroed first so that the row is complete. RARE, LEVEL_MAX and
        // SINMITSU_MAX stay 0, so the caps a pop-up shows for this card, such as 5/40 and 10/50,
        // can't come from this row.
        Record row;
        for (const char* key :
             {"AWAKE_STATUS", "LUCK", "MEMBER", "GIRL_NO", "TYPE", "RARE", "LEVEL_MAX", "EVO_LEVEL_MAX", "SINMITSU_MAX",
              "EVO_SINMITSU_MAX", "EVO_ITEM", "LOVE_EXP", "SYSTEM_STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})
            row[key] = 0;
        row["ID"] = id;
        row["CHARA_ID"] = 1001;
        row["STATUS"] = status;
        row["LEVEL"] = level;
        row["LEVEL_EXP"] = exp;
        // These stats differ from the master card's 101 to 404, so the labels prove which of the
        // two sources was used.
        row["LIFE"] = 11;
        row["VOCAL"] = 22;
        row["PERFORM"] = 33;
        row["VISUAL"] = 44;
        row["LOVE"] = love;
        row["SKILL_LEVEL"] = 4;
        row["FAVORITE"] = favorite;
        du()->userChara_update(row);
    }
    // The album has seen the card's evolved form.
    void seenEvolved(int charaId) {
        du()->userAlbum_update(
            {{"CHARA_ID", charaId}, {"STATUS", 1}, {"STATUS_EVO_LV_MAX", 0}, {"STATUS_EVO_LOVE_MAX", 0}});
    }
    engine::Node* overlay() { return layer->getChildByTag(OverlayTag::kCharaDetail); }
    // A bar's fill is the width of its texture rectangle, with 150 as full. Experience comes first
    // and affection second; the list is empty when no bars are drawn.
    std::vector<float> barWidths() {
        std::vector<float> out;
        for (engine::Node* bar : spritesOf(overlay(), "image/lesson/bar_chara_exp.png"))
            out.push_back(static_cast<engine::Sprite*>(bar)->getTextureRect().size.width);
        return out;
    }
    // The overlay stays for its 0.1 s shrink after the close. Ten steps, about 0.167 s, outlast
    // it, so a following overlay() finds either nothing or the next pop-up.
    void closeDetail() {
        layer->closeCharaDetailPopup();
        step(10);
    }
    FavoriteBase* scene = nullptr;
};

TEST_F(DetailPopupsTest, MasterCardShowsItsFirstLevelInitialStatsAndNoBars) {
    // Type 26 asks for a master card by masterCharaId, type 25 for an owned card by userCharaId.
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1001}});
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(layer->isPopupOpen);
    // A master card is shown as if just obtained: level 1 of 40, affection 1 of 50 and skill level
    // 1 of 10, with the table's initial stats.
    auto texts = labelTexts(overlay());
    for (const char* text : {"カード1001", "1/40", "101", "202", "303", "404", "1/50", "アピール（Lv.1/10）",
                             "スコアアップ", "センター", "ライフアップ"})
        EXPECT_TRUE(contains(texts, text)) << text;
    EXPECT_TRUE(barWidths().empty());
    EXPECT_EQ(records::intOf(layer->popupDescription, "saved_masterCharaId"), 1001);
    EXPECT_EQ(records::intOf(layer->popupDescription, "saved_status"), 0);
    EXPECT_FALSE(spritesOf(overlay(), "image/system/frame_status_cool.png").empty());
    EXPECT_FALSE(spritesOf(overlay(), "image/system/icon_r.png").empty());
    // The album has not seen the evolved form: the flip is not offered.
    EXPECT_FALSE(spritesOf(overlay(), "image/lesson/btn_torev_off.png").empty());
    EXPECT_EQ(layer->toEvolvedButton, nullptr);
    EXPECT_FALSE(layer->evolvedCardNode->isVisible());
    EXPECT_TRUE(layer->unevolvedCardNode->isVisible());
    // 0.9 is the resting scale of a card face; the flip has to return to it.
    EXPECT_FLOAT_EQ(layer->unevolvedCardNode->getScaleX(), 0.9f);
    closeDetail();

    // The three skill rules: no skill, a skill this version lacks, a skill with its level.
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1003}});
    texts = labelTexts(overlay());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "なし"), 2);  // skill and captain skill
    closeDetail();
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1002}});
    texts = labelTexts(overlay());
    // Skill id 99 has no row, so both the skill and the captain skill show the notice instead of a
    // name.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "※このバージョンでは対応していません"), 2);
}

TEST_F(DetailPopupsTest, RefusedEarlyInTheTutorialForAMissingIdOrOverAnotherPopup) {
    du()->isTutorialEnd = false;
    // Step 5 is refused and step 6 accepted, which fixes the boundary while the tutorial is still
    // running.
    du()->tutorialStep = 5;
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1001}});
    EXPECT_EQ(overlay(), nullptr);
    du()->tutorialStep = 6;
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1001}});
    EXPECT_NE(overlay(), nullptr);
    closeDetail();
    du()->isTutorialEnd = true;
    // An id of 0 is refused for both kinds of card. The open flag must stay false as well, or the
    // next pop-up would be turned away.
    layer->showCharaDetailPopup({{"type", 25}, {"userCharaId", 0}});
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 0}});
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(layer->isPopupOpen);
    // An ordinary pop-up holds the open flag, so the card detail must not appear on top of it.
    layer->showPopup({{"type", 0}, {"title", "t"}, {"message", "m"}});
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1001}});
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(DetailPopupsTest, OwnedCardsUnevolvedAndEvolved) {
    ownCard(501, 0, 5, 50, 10);
    layer->showCharaDetailPopup({{"type", 25}, {"userCharaId", 501}});
    ASSERT_NE(overlay(), nullptr);
    auto texts = labelTexts(overlay());
    for (const char* text : {"5/40", "11", "22", "33", "44", "10/50", "アピール（Lv.4/10）", "スコアアップ4"})
        EXPECT_TRUE(contains(texts, text)) << text;
    EXPECT_FALSE(spritesOf(overlay(), "image/lesson/btn_torev_off.png").empty());
    EXPECT_TRUE(layer->unevolvedCardNode->isVisible());
    EXPECT_FALSE(layer->evolvedCardNode->isVisible());
    // Experience 50 of 200 fills 37.5 of the 150, affection 10 of 50 fills 30.
    EXPECT_EQ(barWidths(), (std::vector<float>{150.0f * 50 / 200, 150.0f * 10 / 50}));
    closeDetail();

    // Level 50 with no experience at all still gives a full first bar, because there is nothing
    // left to earn. Affection 100 of 100 fills the second.
    ownCard(502, 1, 50, 0, 100);  // at both caps
    layer->showCharaDetailPopup({{"type", 25}, {"userCharaId", 502}});
    texts = labelTexts(overlay());
    EXPECT_TRUE(contains(texts, "50/50"));    // the evolved level cap of rarity 2
    EXPECT_TRUE(contains(texts, "100/100"));  // EVO_SINMITSU_MAX
    EXPECT_FALSE(spritesOf(overlay(), "image/system/icon_rplus.png").empty());
    EXPECT_EQ(records::intOf(layer->popupDescription, "saved_status"), 1);
    // An evolved card opens on its evolved face and offers the way back, although seenEvolved was
    // not called for it.
    EXPECT_TRUE(layer->evolvedCardNode->isVisible());
    EXPECT_FALSE(layer->unevolvedCardNode->isVisible());
    ASSERT_NE(layer->toUnevolvedButton, nullptr);
    EXPECT_TRUE(layer->toUnevolvedButton->isVisible());
    EXPECT_FALSE(layer->toEvolvedButton->isVisible());
    EXPECT_EQ(barWidths(), (std::vector<float>{150, 150}));
}

TEST_F(DetailPopupsTest, BarsWithoutANeedOrACapAreFull) {
    ownCard(503, 0, 7, 999, 3);  // no level row for 7: a need of 0
    // Replaces the whole table with a single card whose affection cap is 0. Neither bar has a
    // usable divisor now, and both must come out full instead of dividing by zero.
    ASSERT_TRUE(
        content->writeTable("master_chara.json", {{{"ID", 1001}, {"TYPE", 1}, {"RARE", 2}, {"SINMITSU_MAX", 0}}}));
    DataMaster::getInstance()->clearCache();
    layer->showCharaDetailPopup({{"type", 25}, {"userCharaId", 503}});
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(barWidths(), (std::vector<float>{150, 150}));
}

TEST_F(DetailPopupsTest, FlipToTheEvolvedFaceAndBackWithItsTimings) {
    // Written before the pop-up opens, because the flip buttons depend on it: for a card whose
    // evolved form was not seen, toEvolvedButton stays null.
    seenEvolved(1001);
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1001}});
    ASSERT_NE(layer->toEvolvedButton, nullptr);
    EXPECT_TRUE(layer->toEvolvedButton->isVisible());
    EXPECT_FALSE(layer->toUnevolvedButton->isVisible());
    EXPECT_TRUE(layer->unevolvedCardNode->isVisible());
    EXPECT_FALSE(layer->evolvedCardNode->isVisible());

    ASSERT_TRUE(tapPicture("image/lesson/btn_torev_on.png"));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_positive"});
    // The buttons change places at the tap itself, before either face has moved.
    EXPECT_TRUE(layer->toUnevolvedButton->isVisible());
    EXPECT_FALSE(layer->toEvolvedButton->isVisible());
    // The face shown narrows first and is hidden at 0.15 s. The other is fully open at 0.2 s, so
    // the faces take turns and do not overlap.
    step(9);  // 0.15 s
    EXPECT_FALSE(layer->unevolvedCardNode->isVisible());
    EXPECT_FLOAT_EQ(layer->unevolvedCardNode->getScaleX(), 0.9f);  // put back for the next flip
    step(3);                                                       // 0.2 s
    EXPECT_TRUE(layer->evolvedCardNode->isVisible());
    EXPECT_FLOAT_EQ(layer->evolvedCardNode->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(layer->evolvedCardNode->getScaleY(), 0.9f);

    ASSERT_TRUE(tapPicture("image/lesson/btn_rerev_on.png"));
    step(12);
    EXPECT_TRUE(layer->unevolvedCardNode->isVisible());
    EXPECT_FALSE(layer->evolvedCardNode->isVisible());
    EXPECT_TRUE(layer->toEvolvedButton->isVisible());
}

TEST_F(DetailPopupsTest, ProfileMemberChangePassesTheFaceShown) {
    seenEvolved(1001);
    auto changeText = [&] {
        engine::Node* change = layer->getChildByTag(OverlayTag::kProfileMemberChange);
        std::vector<std::string> texts = labelTexts(change);
        if (change) layer->removeChildByTag(OverlayTag::kProfileMemberChange);
        return texts.size() > 1 ? texts[1] : std::string("<none>");
    };
    // The key has to be spelled exactly like this, since the pop-up looks it up by that name.
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1001}, {"IS_PROFILE_MENBER_CHANGE", true}});
    EXPECT_FALSE(spritesOf(overlay(), "image/system/btn_back2.png").empty());
    ASSERT_TRUE(tapPicture("image/system/btn_change.png"));
    // The message names the face on display: 進化前 before the flip and 進化後 after it, for the same
    // card.
    EXPECT_EQ(changeText(), "プロフィールページに\n表示されるメンバーを\nカード1001(進化前)\nに変更しますか？");
    ASSERT_TRUE(tapPicture("image/lesson/btn_torev_on.png"));
    // Lets the whole flip finish, so that the change button is pressed with the evolved face
    // showing.
    step(12);
    ASSERT_TRUE(tapPicture("image/system/btn_change.png"));
    EXPECT_EQ(changeText(), "プロフィールページに\n表示されるメンバーを\nカード1001(進化後)\nに変更しますか？");
    EXPECT_TRUE(layer->isPopupOpen);  // the card detail stays open under it

    // The back button closes: the flag at once, the overlay after its 0.1 s shrink.
    ASSERT_TRUE(tapPicture("image/system/btn_back2.png"));
    EXPECT_FALSE(layer->isPopupOpen);
    // The close event is sent together with the cleared flag, while the overlay is still
    // shrinking. A handler that opens another pop-up must expect the old node to be there still.
    EXPECT_EQ(layer->events, std::vector<std::string>{"onCloseCharaDetailPopup"});
    ASSERT_NE(overlay(), nullptr);
    // Seven steps are about 0.117 s, just past the shrink.
    step(7);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(DetailPopupsTest, FavouriteTwiceRestoresTheStoredValue) {
    ownCard(504, 0, 5, 0, 1, 0);
    // Reads the row anew on each call, so it shows what was stored and not what the pop-up
    // remembers.
    auto stored = [] { return records::intOf(DataUser::getInstance()->userChara_get(504), "FAVORITE"); };
    layer->showCharaDetailPopup({{"type", 25}, {"userCharaId", 504}, {"toShowFavoriteBtn", true}});
    ASSERT_NE(layer->favoriteButton, nullptr);
    // Tapping by picture also checks the swap: after the first tap the button must carry the "on"
    // picture, or the second tap would find nothing to press.
    ASSERT_TRUE(tapPicture("image/lesson/btn_protect_off.png"));
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(layer->detailFavorite, 1);
    ASSERT_TRUE(tapPicture("image/lesson/btn_protect_on.png"));
    EXPECT_EQ(stored(), 0);
    // The report carries the owned card's id, 504, not its master id 1001.
    EXPECT_EQ(scene->favorites, (std::vector<std::pair<bool, int>>{{true, 504}, {false, 504}}));
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"se_btn_positive", "se_btn_negative"}));
    // Storing the favourite must not reset the other fields; the level from ownCard is still 5.
    EXPECT_EQ(records::intOf(du()->userChara_get(504), "LEVEL"), 5);  // the rest of the row kept
}

// ------------------------------------------------------------------------------------ song detail

class MusicDetailTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override {
        PlayerFrameTest::SetUp();
        writeButton("image/system/btn_ok.png");
    }
    void song(int id, const std::string& title, int type, const std::string& credit) {
        // Each call leaves a table with just this one song, so earlier songs are gone. The cache
        // is cleared for the same reason as with the cards.
        ASSERT_TRUE(content->writeTable("master_music.json",
                                        {{{"ID", id}, {"TITLE", title}, {"TYPE", type}, {"CREDIT", credit}}}));
        DataMaster::getInstance()->clearCache();
    }
    engine::Node* overlay() { return layer->getChildByTag(OverlayTag::kMusicDetail); }
    // Matches the full text exactly and returns null when no label has it.
    engine::Label* labelOf(const std::string& text) {
        for (engine::Label* label : labelsUnder(overlay()))
            if (label->getString() == text) return label;
        return nullptr;
    }
    // Looks among the direct children of the overlay's first child, so the pop-up must be open
    // when this is called. Null means that no scroll view was built.
    engine::ui::ScrollView* creditView() {
        for (engine::Node* child : overlay()->getChildren().front()->getChildren())
            if (auto* view = dynamic_cast<engine::ui::ScrollView*>(child)) return view;
        return nullptr;
    }
};

TEST_F(MusicDetailTest, TitleNeverWiderThan580) {
    // Half-width letters of the size-26 title are 13 wide.
    struct {
        // At 13 per letter, 46 letters are 598 wide and shrink to about 0.97, 45 are 585 and
        // shrink to about 0.99, and 44 are 572, which fits and keeps scale 1.
        int letters;
        float scale;
    } cases[] = {{46, 580.0f / 598.0f}, {45, 580.0f / 585.0f}, {44, 1.0f}, {3, 1.0f}};
    for (auto c : cases) {
        const std::string title(static_cast<size_t>(c.letters), 'a');
        song(7, title, 1, "");
        layer->showMusicDetailPopup({{"MUSIC_ID", 7}});
        engine::Label* label = labelOf(title);
        ASSERT_NE(label, nullptr);
        // The content size stays unscaled, so the title is narrowed by its x scale alone and not
        // by a smaller font.
        EXPECT_FLOAT_EQ(label->getContentSize().width, 13.0f * c.letters);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale) << c.letters;
        // Needed inside the loop: while one song pop-up is open, a request for another is ignored.
        layer->closeMusicDetailPopup();
    }
}

TEST_F(MusicDetailTest, AttributeIconDiscAndCredits) {
    struct {
        // Types 1 to 3 have an icon of their own. 0 and 4, on either side of that range, must both
        // fall back to the "all" icon.
        int type;
        const char* icon;
    } icons[] = {{1, "image/live/icon_cute.png"},
                 {2, "image/live/icon_cool.png"},
                 {3, "image/live/icon_fine.png"},
                 {0, "image/live/icon_all.png"},
                 {4, "image/live/icon_all.png"}};
    for (auto c : icons) {
        song(7, "t", c.type, "");
        layer->showMusicDetailPopup({{"MUSIC_ID", 7}});
        EXPECT_FALSE(spritesOf(overlay(), c.icon).empty()) << c.type;
        layer->closeMusicDetailPopup();
    }

    // A short credit sits at the top of the 230-high view; a long one scrolls from its top.
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/music/img_disc7.png", 440, 440));
    song(7, "t", 1, "作詞：A");
    layer->showMusicDetailPopup({{"MUSIC_ID", 7}});
    // The disc picture is found through the song id, 7, below the writable directory. At scale 0.5
    // the 440-pixel picture takes up 220.
    auto discs = spritesOf(overlay(), writableDir() + "resource/image/music/img_disc7.png");
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_FLOAT_EQ(discs[0]->getScale(), 0.5f);
    engine::ui::ScrollView* view = creditView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), engine::Size(280, 230));
    EXPECT_FALSE(view->isBounceEnabled());
    // The scrolled area is never lower than the view, so a short text leaves it at 230 with
    // nothing to scroll.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 230);
    engine::Label* credit = labelOf("作詞：A");
    ASSERT_NE(credit, nullptr);
    // The label's y is its lower edge, so y plus height reaching 230 puts the first line right at
    // the top of the view.
    EXPECT_FLOAT_EQ(credit->getPositionY() + credit->getContentSize().height, 230);
    layer->closeMusicDetailPopup();

    std::string longCredit;
    for (int i = 0; i < 12; ++i) longCredit += "作詞作曲編曲\n";
    song(7, "t", 1, longCredit);
    layer->showMusicDetailPopup({{"MUSIC_ID", 7}});
    view = creditView();
    const float height = labelOf(longCredit)->getContentSize().height;
    ASSERT_GT(height, 230);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, height);
    // The offset is negative by the part that doesn't fit. A text 400 high would give -170, which
    // lines up the two top edges and starts reading at the first line.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 230 - height);  // at the top
}

TEST_F(MusicDetailTest, OkClosesWithoutAnEventAndAMissingDiscIsLeftOut) {
    // No disc picture is written for song 8, and the pop-up must open all the same.
    song(8, "t", 2, "c");
    layer->showMusicDetailPopup({{"MUSIC_ID", 8}});
    EXPECT_TRUE(layer->isPopupOpen);
    EXPECT_EQ(records::intOf(layer->popupDescription, "MUSIC_ID"), 8);
    layer->showMusicDetailPopup({{"MUSIC_ID", 9}});  // modal
    // The description still names song 8, so the refused second request did not overwrite it
    // either.
    EXPECT_EQ(records::intOf(layer->popupDescription, "MUSIC_ID"), 8);
    ASSERT_TRUE(tapPicture("image/system/btn_ok.png"));
    // No step is needed in between: unlike the card detail, this pop-up has no closing animation
    // and sends no close event.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(layer->isPopupOpen);
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_positive"});
}

// ------------------------------------------------------------------------------------ chart-check tool

TEST_F(MusicDetailTest, ChartCheckPopupOfType1AndTheOthers) {
    layer->showPopupMaker({{"type", 1}, {"message", "リストに戻りますか？"}});
    engine::Node* popup = layer->getChildByTag(OverlayTag::kPopup);
    ASSERT_NE(popup, nullptr);
    auto frames = spritesOf(popup, "image/system/popup_1.png");
    ASSERT_EQ(frames.size(), 1u);
    // Checked before any frame has run: the frame starts fully transparent.
    EXPECT_EQ(frames[0]->getOpacity(), 0);
    const float w = layer->visibleSize.width;
    // The places are not symmetric about the centre: 120 to the left for "no" and 140 to the right
    // for "yes". In an area 1136 wide that means x 448 and 708.
    for (auto [picture, x] :
         {std::pair{"image/maker/btn_no.png", w / 2 - 120}, {"image/maker/btn_yes.png", w / 2 + 140}}) {
        auto buttons = spritesOf(popup, picture);
        ASSERT_FALSE(buttons.empty()) << picture;
        // The picture's parent is the menu item and the item's parent the menu, which is the node
        // that carries the position.
        engine::Node* menu = buttons[0]->getParent()->getParent();
        EXPECT_EQ(menu->getPosition(), engine::Vec2(x, 200)) << picture;
    }
    layer->closePopup();
    // The types on either side of 1 must show neither the message nor the "no" button, although a
    // message is passed in.
    for (int type : {0, 2}) {
        layer->showPopupMaker({{"type", type}, {"message", "x"}});
        EXPECT_TRUE(labelTexts(layer->getChildByTag(OverlayTag::kPopup)).empty());
        EXPECT_TRUE(spritesOf(layer->getChildByTag(OverlayTag::kPopup), "image/maker/btn_no.png").empty());
        layer->closePopup();
    }
}

}  // namespace
