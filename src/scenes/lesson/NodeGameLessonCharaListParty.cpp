// NodeGameLessonCharaList: the team change of mode 1 (the comparison pop-up of the card in the
// slot and the tapped card, and the save) and the favourite marks of every mode.
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// A card's skill name and detail as the comparison shows them.
void skillTexts(const Record& card, const Record& master, std::string& name, std::string& detail) {
    // A SKILL_ID of 0 marks a card without a skill, so the fixed text for "none" is shown and no
    // master row is looked up. Every path through here sets both name and detail, so callers never
    // see leftovers from an earlier card.
    if (intOf(master, "SKILL_ID") == 0) {
        name = "なし";
        detail.clear();
        return;
    }
    const int level = intOf(card, "SKILL_LEVEL");
    const Record skill = DataMaster::getInstance()->getSkill(intOf(master, "SKILL_ID"), intOf(master, "SKILL_SUB_ID"), level);
    // An ID of -1 is how a skill that the master data does not have is recognised. The name is
    // blanked and the detail tells the player that this version does not support it.
    if (intOf(skill, "ID") == -1) {
        name.clear();
        detail = "※このバージョンでは対応していません";
        return;
    }
    char suffix[64];
    // At level 3 the suffix reads （Lv.3/10）. The maximum of 10 is fixed here and does not come
    // from the master row.
    std::snprintf(suffix, sizeof suffix, "（Lv.%d/%d）", level, 10);
    name = textOf(skill, "NAME") + suffix;
    detail = textOf(skill, "DETAIL");
}

// Only the width is fixed, and the height is passed as 0. The caller still has to position the
// label and add it to a node.
Label* textLabel(const std::string& text, int size, float width) {
    Label* label = Manager::getCommonLbl(size);
    label->setString(text);
    label->setTextColor(Manager::hexToColor("333333", 255));
    label->setDimensions(width, 0);
    return label;
}

}  // namespace

// Both arguments handed on are IDs of the player's own cards, not master CHARA_ID values, because
// onChangePopup looks them up with userChara_get.
void NodeGameLessonCharaList::onPartyTap(NodeCommonCharaButton* button, const Record& card) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(button);
    onChangePopup(DataUser::getInstance()->selectedPartyCharaId, intOf(card, "ID"));
}

void NodeGameLessonCharaList::onChangePopup(int currentUserCharaId, int newUserCharaId) {
    // The flag is set before anything is built, so a second tap cannot stack another comparison.
    // Both buttons clear it again; any new way of closing the pop-up must do the same, or no later
    // tap will open one.
    if (isChangePopupOpen) return;
    isChangePopupOpen = true;
    DataUser* user = DataUser::getInstance();
    // The team row is read when the pop-up opens and is changed only when the player accepts. The
    // slot, in contrast, is read from selectedPartyPos at the moment of the press.
    editParty = user->userParty_get(user->selectedPartyId);
    const Record current = user->userChara_get(currentUserCharaId);
    const Record tapped = user->userChara_get(newUserCharaId);

    Node* inner = addPanelPopup(kChangePopupTag);
    Sprite* frame = widgetpictures::pictureOrEmpty("image/lesson/popup_team_confirm.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    // The card now in the slot goes to the left half and the tapped card to the right. The x
    // values are relative to the frame, not the screen.
    addChangeHalf(frame, current, 224);
    addChangeHalf(frame, tapped, 620);

    const float y = visibleSize.height / 2 - 220;
    inner->addChild(pictureButton("image/system/btn_no.png", Vec2(visibleSize.width / 2 - 150, y),
                                  [this](Ref*) {
                                      Manager::playSE("se_btn_negative", true);
                                      removeChildByTag(kChangePopupTag);
                                      isChangePopupOpen = false;
                                  }, -1, "negative"),
                    3);
    // The save keeps the panel and the tapped card's record from the moment the pop-up is built.
    inner->addChild(pictureButton("image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 150, y),
                                  [this, tapped](Ref*) {
                                      // Holds a reference until the callback returns, so the
                                      // members used below stay valid even if one of the events
                                      // makes the parent drop this panel.
                                      RefPtr<NodeGameLessonCharaList> keep(this);
                                      Manager::playSE("se_btn_positive", true);
                                      removeChildByTag(kChangePopupTag);
                                      isChangePopupOpen = false;
                                      DataUser* user = DataUser::getInstance();
                                      // A team that could not be read is not written back (a row
                                      // without its ID would be stored as a new team).
                                      if (!editParty.empty()) {
                                          // The position counts from 0 and the columns from 1, so
                                          // position 0 writes CHARA_ID_1 and position 2 writes
                                          // CHARA_ID_3. Despite the column name, the value stored
                                          // is the player card's ID.
                                          editParty["CHARA_ID_" + std::to_string(user->selectedPartyPos + 1)] =
                                              intOf(tapped, "ID");
                                          user->userParty_update(editParty);
                                      }
                                      // Sent after the write, so a handler that rereads the team
                                      // finds the new card. Both events also go out when the team
                                      // was empty and nothing was written.
                                      if (ownerBase) ownerBase->eventFromView("updateParty", nullptr);
                                      eventFromView("onBack", nullptr);
                                  }, -1, "positive"),
                    3);
}

void NodeGameLessonCharaList::addChangeHalf(Node* frame, const Record& card, float x) {
    // A slot that holds no owned card (an emptied slot holds 0) shows no card and no texts.
    const bool owned = intOf(card, "ID") > 0;
    // The empty record stands in for an unowned card and is never read, since each use of master
    // below is guarded by owned.
    const Record master = owned ? DataMaster::getInstance()->getCharaData(intOf(card, "CHARA_ID")) : Record();
    if (owned) {
        // If no button can be made, the half still shows its values and skill texts, only without
        // the card picture.
        if (auto* button = NodeCommonCharaButton::createWithParent(ownerBase, this, master, card, 114.0f)) {
            button->setTag(-1);
            button->setPosition(x, 266);
            frame->addChild(button, 1);
        }
    }
    // Gives an empty string rather than a zero for an unowned slot, so the four labels exist in
    // both cases but stay blank.
    auto stat = [&](const char* key) {
        if (!owned) return std::string();
        char text[32];
        std::snprintf(text, sizeof text, "%d", intOf(card, key));
        return std::string(text);
    };
    static const char* const kStats[4] = {"LIFE", "VOCAL", "PERFORM", "VISUAL"};
    for (int i = 0; i < 4; ++i) {
        Label* value = textLabel(stat(kStats[i]), 20, 120);
        // The rows run downwards 26 apart, at y 200, 174, 148 and 122, in the order of kStats.
        value->setPosition(x + 20, 200 - 26.0f * static_cast<float>(i));
        frame->addChild(value, 1);
    }
    std::string name, detail;
    if (owned) skillTexts(card, master, name, detail);
    Label* nameLabel = textLabel(name, 18, 320);
    nameLabel->setPosition(x - 160, 80);
    frame->addChild(nameLabel, 1);
    Label* detailLabel = textLabel(detail, 16, 320);
    detailLabel->setPosition(x - 160, 54);
    frame->addChild(detailLabel, 1);
}

// Changes the card rows held in memory, by reference, and then the button if there is one. Nothing
// is written to the database here.
void NodeGameLessonCharaList::onCharaFavorite(bool favorite, int userCharaId) {
    for (Record& card : DataUser::getInstance()->userCharaList) {
        if (intOf(card, "ID") != userCharaId) continue;
        card["FAVORITE"] = favorite ? "1" : "0";
        // A card without a button shows the row's flag when its button is made.
        NodeCommonCharaButton* button = builtButtonAt(intOf(card, "_TARGET_INDEX"));
        if (!button) continue;
        button->setFavoriteIcon(favorite);
        // Modes 3 and 5 work out again whether the card can be chosen. The row is updated first so
        // that this check receives the new flag.
        if (listMode == 3 || listMode == 5) checkIconEnable(button, card);
    }
}
