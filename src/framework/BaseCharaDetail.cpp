// Base: the card detail pop-up: one card, owned or of the master data, with its two pictures and
// the flip between them, its name, attribute, rarity, level and experience, stats, affection,
// skill and captain skill, the favourite switch and, in the album's profile-member mode, the
// button to the profile member change.
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"
#include "widgets/NodeCommonCharaButton.h"

using namespace engine;

namespace {

using records::intOf;
using records::textOf;

// A key that is absent reads as false, so a caller may leave out the flags it does not need.
bool boolOf(const Record& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->second.asBool();
}

// The values of "type" in the description. readCard tests for the first alone, so a request of
// another type is read from the master data.
constexpr int kTypeUserChara = 25;
constexpr int kTypeMasterChara = 26;
// The resting scale of both card pictures. The flip has to end on the same value, otherwise a card
// would change size after being turned.
constexpr float kCardScale = 0.9f;
constexpr float kBarWidth = 150.0f;
constexpr int kSkillLevelMax = 10;

// A card as the pop-up shows it.
struct CardView {
    int masterId = 0;
    // 0 selects the unevolved level and affection caps, and another value the evolved ones. It
    // also decides which picture the pop-up starts on.
    int status = 0;
    Record master;
    bool owned = false;
    // The defaults of 1 here and for love and skillLevel are what a master data card shows, since
    // readCard sets them for an owned card alone.
    int level = 1;
    int levelCap = 0;
    int levelExp = 0;
    // The experience that levelExp is measured against in the bar. It stays 0 for a master data
    // card, which gets no bars.
    int nextExp = 0;
    int stats[4] = {0, 0, 0, 0};  // LIFE, VOCAL, PERFORM, VISUAL
    int love = 1;
    int loveCap = 0;
    int skillLevel = 1;
    int favorite = 0;
};

// Fills the view from one of two sources. An owned card joins the player's record with its master
// row, while a master data card is shown as a fresh one, at level 1 with its starting stats.
CardView readCard(const Record& description, int type) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    CardView v;
    static const char* const kStats[] = {"LIFE", "VOCAL", "PERFORM", "VISUAL"};
    if (type == kTypeUserChara) {
        Record card = user->userChara_get(intOf(description, "userCharaId"));
        v.owned = true;
        v.masterId = intOf(card, "CHARA_ID");
        // The master row has to be read before the caps below, which depend on its rarity and
        // affection columns.
        v.master = master->getCharaData(v.masterId);
        v.status = intOf(card, "STATUS");
        const int rare = intOf(v.master, "RARE");
        v.level = intOf(card, "LEVEL");
        v.levelCap = master->getMaxLevelByRare(rare, v.status);
        v.levelExp = intOf(card, "LEVEL_EXP");
        v.nextExp = master->getNextExpByRare(v.level, rare);
        for (int i = 0; i < 4; ++i) v.stats[i] = intOf(card, kStats[i]);
        v.love = intOf(card, "LOVE");
        // An evolved card has its own affection cap in the master row, so the column follows the
        // status.
        v.loveCap = intOf(v.master, v.status == 0 ? "SINMITSU_MAX" : "EVO_SINMITSU_MAX");
        v.skillLevel = intOf(card, "SKILL_LEVEL");
        v.favorite = intOf(card, "FAVORITE");
    } else {
        v.masterId = intOf(description, "masterCharaId");
        v.master = master->getCharaData(v.masterId);
        // A master data card is measured as unevolved, hence the fixed status 0.
        v.levelCap = master->getMaxLevelByRare(intOf(v.master, "RARE"), 0);
        // The starting stats sit in columns named after the stat, so "VOCAL" is read from
        // "VOCAL_INIT".
        for (int i = 0; i < 4; ++i) v.stats[i] = intOf(v.master, std::string(kStats[i]) + "_INIT");
        v.loveCap = intOf(v.master, "SINMITSU_MAX");
    }
    return v;
}

// Name and description of a skill row: "なし" without a skill, the notice for a skill this version
// lacks, else the row's name (with the level suffix for a skill) and its "DETAIL".
std::pair<std::string, std::string> skillTexts(int skillTable, const Record& row, int level, bool withLevel) {
    // This test comes before the one on the row, so a card without a skill shows "なし" whatever the
    // lookup returned for table 0.
    if (skillTable == 0) return {"なし", ""};
    if (intOf(row, "ID") == -1) return {"", "※このバージョンでは対応していません"};
    std::string name = textOf(row, "NAME");
    if (withLevel) {
        // The buffer is ample: in UTF-8 each full-width bracket takes three bytes, so even an
        // eleven-character level needs 24 bytes with the terminator.
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, "（Lv.%d/%d）", level, kSkillLevelMax);
        name += suffix;
    }
    return {name, textOf(row, "DETAIL")};
}

// The width of a bar of value over cap: full at the cap, and full when there is no cap to
// measure against (a missing level row or an affection cap of 0).
float barWidth(int value, int cap, bool atCap) {
    // The test on the cap also guards the division below. With a value of 30 and a cap of 120 the
    // bar is 150 * 30 / 120 = 37.5 wide.
    if (atCap || cap <= 0) return kBarWidth;
    return kBarWidth * static_cast<float>(value) / static_cast<float>(cap);
}

// Types other than 2 and 3 fall back to the cute frame, so the caller gets a path for every
// attribute.
const char* attributeFrame(int type) {
    switch (type) {
        case 2: return "image/system/frame_status_cool.png";
        case 3: return "image/system/frame_status_fine.png";
        default: return "image/system/frame_status_cute.png";
    }
}


const char* favoritePicture(int favorite) {
    return favorite == 1 ? "image/lesson/btn_protect_on.png" : "image/lesson/btn_protect_off.png";
}

// A text of the status frame, placed by its lower-left corner.
Label* addText(Node* frame, Label* label, const std::string& text, const Vec2& at, const Size& box,
               const char* colour = "333333") {
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setAdditionalKerning(-1);
    label->setDimensions(box.width, box.height);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(at);
    label->setString(text);
    frame->addChild(label);
    // The label is handed back so that a caller can go on setting it up, as the two skill
    // descriptions do with their line height.
    return label;
}

Label* bold(int size) {
    Label* label = Manager::getCommonLbl2(size);
    label->enableBold();
    return label;
}

std::string fraction(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

}  // namespace

void Base::showCharaDetailPopup(Record description) {
    DataUser* user = DataUser::getInstance();
    // Until the tutorial has ended, the pop-up stays shut for steps below 6. Once it has ended,
    // the step no longer matters.
    if (!user->isTutorialEnd && user->tutorialStep < 6) return;
    const int type = intOf(description, "type");
    // The id that counts depends on the type, and an id of 0 opens nothing. These checks come
    // before any member is changed, so a refused request leaves no trace.
    if (type == kTypeUserChara && intOf(description, "userCharaId") == 0) return;
    if (type == kTypeMasterChara && intOf(description, "masterCharaId") == 0) return;
    // The flag is shared with the PIN pop-up, so neither opens while the other is up.
    if (isPopupOpen) return;

    isPopupOpen = true;
    // The description is moved from here, so the code below reads the member. It is kept because
    // the favourite switch needs the card id later.
    popupDescription = std::move(description);
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kCharaDetail, 170));
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    const bool toRotate = boolOf(popupDescription, "toRotate");
    const bool showFavorite = boolOf(popupDescription, "toShowFavoriteBtn");
    const bool memberChange = boolOf(popupDescription, "IS_PROFILE_MENBER_CHANGE");

    // A background that its pack has not brought yet is left out.
    if (Sprite* bg = Sprite::create(Manager::getPathServerImage("image/bg/bg11.png"))) {
        bg->setPosition(w / 2, h / 2);
        inner->addChild(bg);
    }
    CardView card = readCard(popupDescription, type);
    // A working copy for the favourite switch, which flips this member instead of reading the
    // record again. It is 0 for a master data card.
    detailFavorite = card.favorite;
    // The card's master id and status are stored with the request, because for an owned card they
    // come from the player's record.
    popupDescription["saved_masterCharaId"] = card.masterId;
    popupDescription["saved_status"] = card.status;

    DataMaster* master = DataMaster::getInstance();
    const int skillTable = intOf(card.master, "SKILL_ID");
    auto [skillName, skillDetail] =
        skillTexts(skillTable, master->getSkill(skillTable, intOf(card.master, "SKILL_SUB_ID"), card.skillLevel),
                   card.skillLevel, true);
    const int captainTable = intOf(card.master, "CAPTAIN_SKILL_ID");
    // The captain skill has no level, so 0 is passed and the suffix is switched off.
    auto [captainName, captainDetail] = skillTexts(
        captainTable, master->getCaptainSkill(captainTable, intOf(card.master, "CAPTAIN_SKILL_SUB_ID")), 0, false);

    // ---- status frame ----
    const int attribute = intOf(card.master, "TYPE");
    Sprite* frame = Sprite::create(attributeFrame(attribute));
    // An empty sprite stands in for a missing picture, because the texts, icons and bars below
    // need a parent.
    if (!frame) frame = Sprite::create();
    frame->setPosition(w / 2 + 230, h / 2 + 10);
    inner->addChild(frame);
    // The y axis points up, so places are given as distances below the upper edge. The name, for
    // instance, has its lower edge at top - 58 and is 30 high, so it ends at top - 28.
    const float top = frame->getContentSize().height;
    if (Sprite* icon = Sprite::create(widgetpictures::cardAttributeIcon(attribute))) {
        icon->setPosition(40, top - 40);
        frame->addChild(icon);
    }
    if (Sprite* icon = Sprite::create(widgetpictures::rarityIcon(intOf(card.master, "RARE"), card.status))) {
        icon->setPosition(90, top - 40);
        frame->addChild(icon);
    }
    addText(frame, bold(24), textOf(card.master, "NAME"), Vec2(130, top - 58), Size(380, 30), "ffffff");
    addText(frame, Manager::getCommonLbl(16), fraction(card.level, card.levelCap), Vec2(130, top - 100), Size(150, 24));
    // The order follows CardView::stats: LIFE above VOCAL in the left column, PERFORM above VISUAL
    // in the right one.
    const Vec2 statPlaces[] = {{130, top - 160}, {130, top - 190}, {330, top - 160}, {330, top - 190}};
    for (int i = 0; i < 4; ++i)
        addText(frame, Manager::getCommonLbl(16), std::to_string(card.stats[i]), statPlaces[i], Size(120, 24));
    addText(frame, Manager::getCommonLbl(16), fraction(card.love, card.loveCap), Vec2(130, top - 220), Size(150, 24));
    addText(frame, bold(17), skillName, Vec2(30, top - 270), Size(480, 26));
    addText(frame, Manager::getCommonLbl(16), skillDetail, Vec2(30, top - 322), Size(400, 50))->setLineHeight(22);
    addText(frame, bold(17), captainName, Vec2(30, top - 352), Size(480, 26));
    addText(frame, Manager::getCommonLbl(16), captainDetail, Vec2(30, top - 404), Size(500, 50))->setLineHeight(22);

    if (card.owned) {
        // Each bar is centred 12 below the lower edge of its figures: top - 100 gives top - 112,
        // and top - 220 gives top - 232.
        const float bars[][2] = {
            {barWidth(card.levelExp, card.nextExp, card.level == card.levelCap), top - 112},
            {barWidth(card.love, card.loveCap, card.love == card.loveCap), top - 232},
        };
        for (const auto& bar : bars) {
            if (Sprite* sprite = Sprite::create("image/lesson/bar_chara_exp.png")) {
                // With the anchor on the left edge, the bar starts at x 130 whatever its width.
                // The texture rectangle crops the picture instead of squeezing it.
                sprite->setAnchorPoint(Vec2(0, 0.5f));
                sprite->setTextureRect(Rect(0, 0, bar[0], 15));
                sprite->setPosition(130, bar[1]);
                frame->addChild(sprite);
            }
        }
    }

    // ---- card pictures ----
    unevolvedCardNode = NodeCommonCharaButton::createCardWithShadow(card.masterId, 0);
    evolvedCardNode = NodeCommonCharaButton::createCardWithShadow(card.masterId, 1);
    for (Node** slot : {&unevolvedCardNode, &evolvedCardNode}) {
        if (!*slot) *slot = Sprite::create();
        (*slot)->setPosition(320, h / 2 - 24);
        (*slot)->setScale(kCardScale);
        if (toRotate) (*slot)->setRotation(-4);
        inner->addChild(*slot);
    }

    // ---- bottom row ----
    const float toggleX = memberChange ? w - 470 : w - 500;
    const float okX = memberChange ? w - 340 : w - 240;
    bool albumEvolved = false;
    // An owned card can be flipped once it is evolved. For a master data card the album decides:
    // its entry must exist and have status 1.
    bool offered = card.status != 0;
    if (!card.owned) {
        Record album = user->userAlbum_get(card.masterId);
        albumEvolved = !album.empty() && intOf(album, "STATUS") == 1;
        offered = albumEvolved;
    }
    // Both stay null when no flip is offered, and the flip and the member change button test for
    // that.
    toEvolvedButton = nullptr;
    toUnevolvedButton = nullptr;
    if (offered) {
        // The two flip buttons share one place and take turns being visible, so the visible one
        // tells which face is showing.
        toEvolvedButton = addPopupButton(inner, "image/lesson/btn_torev_on.png", Vec2(toggleX, 41),
                                         [this](Ref*) { flipCharaDetail(true); });
        toUnevolvedButton = addPopupButton(inner, "image/lesson/btn_rerev_on.png", Vec2(toggleX, 41),
                                           [this](Ref*) { flipCharaDetail(false); });
        // Status 0 with a flip on offer means a master data card whose evolved form is in the
        // album. It starts on the unevolved picture, an evolved owned card on the evolved one.
        if (card.status == 0) {
            toUnevolvedButton->setVisible(false);
            evolvedCardNode->setVisible(false);
        } else {
            toEvolvedButton->setVisible(false);
            unevolvedCardNode->setVisible(false);
        }
    } else {
        // Without a flip, a plain picture of the disabled button fills the place and takes no
        // touches.
        if (Sprite* off = Sprite::create("image/lesson/btn_torev_off.png")) {
            off->setPosition(toggleX, 41);
            inner->addChild(off, 5);
        }
        evolvedCardNode->setVisible(false);
    }

    addPopupButton(inner, memberChange ? "image/system/btn_back2.png" : "image/system/btn_ok.png", Vec2(okX, 41),
                   [this](Ref*) {
                       // The listener may drop the last reference to this screen, so one is held
                       // until the handler ends. Closing comes before the event, so the listener
                       // already finds isPopupOpen cleared.
                       RefPtr<Base> keep(this);
                       Manager::playSE("se_btn_positive", true);
                       closeCharaDetailPopup();
                       eventFromView("onCloseCharaDetailPopup", nullptr);
                   });
    if (memberChange) {
        // The name and id are copied into the handler, since the local card is gone when the
        // button is pressed.
        std::string name = textOf(card.master, "NAME");
        const int masterId = card.masterId;
        addPopupButton(
            inner, "image/system/btn_change.png", Vec2(w - 150, 41), [this, name, masterId, albumEvolved](Ref*) {
                Manager::playSE("se_btn_positive", true);
                // The face is read at the moment of the press: a visible button back to the
                // unevolved card means that the evolved picture is showing.
                const bool evolvedFace = toUnevolvedButton && toUnevolvedButton->isVisible();
                showProfileMemberChangePopup(
                    {{"name", name}, {"masterCharaId", masterId}, {"status", albumEvolved && evolvedFace ? 1 : 0}});
            });
    }

    favoriteButton = nullptr;
    if (showFavorite) {
        favoriteButton = addPopupButton(inner, favoritePicture(detailFavorite), Vec2(w - 90, h - 50),
                                        [this](Ref*) { toggleCharaDetailFavorite(); });
    }
    popIn(inner);
}

void Base::flipCharaDetail(bool toEvolved) {
    // Closing clears these pointers while the overlay is still shrinking, so a late tap ends here.
    if (!toEvolvedButton || !toUnevolvedButton || !evolvedCardNode || !unevolvedCardNode) return;
    Manager::playSE("se_btn_positive", true);
    (toEvolved ? toUnevolvedButton : toEvolvedButton)->setVisible(true);
    (toEvolved ? toEvolvedButton : toUnevolvedButton)->setVisible(false);
    Node* away = toEvolved ? unevolvedCardNode : evolvedCardNode;
    Node* in = toEvolved ? evolvedCardNode : unevolvedCardNode;
    // A quick second tap can arrive during a flip. Without the stop, the earlier sequence would
    // run on and hide the card that is now coming in.
    away->stopAllActions();
    in->stopAllActions();
    const float s = kCardScale;
    // The leaving card turns through its mirror image to zero width in 0.1 + 0.05 seconds. Its
    // scale is then restored and it is hidden, ready for the next flip.
    away->runAction(
        Sequence::create(ScaleTo::create(0.1f, -s, s), ScaleTo::create(0.05f, 0, s), CallFunc::create([away, s] {
                             away->setScale(s);
                             away->setVisible(false);
                         })));
    // Zero width keeps the incoming card unseen until its turn. Its delay of 0.15 seconds matches
    // the leaving card's run, so the whole flip takes 0.2 seconds.
    in->setScaleX(0);
    in->setScaleY(s);
    in->runAction(Sequence::create(DelayTime::create(0.15f), Show::create(), ScaleTo::create(0.05f, s, s)));
}

void Base::toggleCharaDetailFavorite() {
    // The favourite callback runs in the middle of this method, so a reference keeps the screen
    // alive for the lines after it.
    RefPtr<Base> keep(this);
    DataUser* user = DataUser::getInstance();
    const int charaId = intOf(popupDescription, "userCharaId");
    detailFavorite = detailFavorite == 0 ? 1 : 0;
    Manager::playSE(detailFavorite == 1 ? "se_btn_positive" : "se_btn_negative", true);
    onCharaFavorite(detailFavorite == 1, charaId);
    Record card = user->userChara_get(charaId);
    // An empty record means there is no such card to write back. The change goes into the full
    // record, so its other fields are kept.
    if (!card.empty()) {
        card["FAVORITE"] = detailFavorite;
        user->userChara_update(card);
    }
    // The cast gives null when there is no favourite button, and a picture that cannot be loaded
    // leaves the old one in place.
    if (auto* button = dynamic_cast<MenuItemSprite*>(favoriteButton))
        if (Sprite* picture = Sprite::create(favoritePicture(detailFavorite))) button->setNormalImage(picture);
}

void Base::closeCharaDetailPopup() {
    Node* overlay = getChildByTag(OverlayTag::kCharaDetail);
    if (!overlay) return;
    // The flag is cleared before the overlay has shrunk away, so the next pop-up need not wait for
    // the animation.
    isPopupOpen = false;
    overlay->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0e-7f), RemoveSelf::create()));
    // The nodes go with the overlay 0.1 seconds later, so the pointers are dropped now and cannot
    // outlive them.
    unevolvedCardNode = nullptr;
    evolvedCardNode = nullptr;
    toEvolvedButton = nullptr;
    toUnevolvedButton = nullptr;
    favoriteButton = nullptr;
}
