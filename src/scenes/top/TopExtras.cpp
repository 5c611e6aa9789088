// Top: the operations that no button of the screen is bound to: the story, mission and panel
// mission switches, the offer-wall page, the developer switches and the story-open notice.
#include "app/AppData.h"
#include "app/AppPlatform.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/top/Top.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using records::textOf;

// The scene changes only when pressSceneButton returns true. It returns false while isBusy is set,
// so a second tap during a scene switch does nothing; gotoMission and gotoPanelMisison keep the
// same rule.
void Top::gotoStory(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_top_menu")) Manager::gotoScene(40);
}

void Top::gotoMission(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_positive")) Manager::gotoScene(240);
}

void Top::gotoPanelMisison(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_positive")) Manager::gotoScene(250);
}

// Joins build constants, the player's USER_ID and the stored APD_DIGEST, which is read here and
// not computed. Encoding keeps a value from breaking the query: an identifier "a&b" has to travel
// as "a%26b", or the part after the ampersand would be read as another parameter.
std::string Top::appDriverUrl() {
    // The values come from the player data and the stored settings: each is encoded for the query.
    const std::string identifier = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    return std::string(buildconfig::kOfferWallHost) + "/3.1." + buildconfig::kOfferWallSiteId + "i" +
           "?identifier=" + Manager::UrlEncode(identifier) +
           "&media_id=" + Manager::UrlEncode(buildconfig::kOfferWallMediaId) +
           "&digest=" + Manager::UrlEncode(AppData::getString("APD_DIGEST"));
}

void Top::debugAppDriver(engine::Ref*) { app::Application::openURL(appDriverUrl()); }

void Top::debugAppDriver2(engine::Ref*) { NativeLauncher::nativeLaunch("onAppDriver", "", "", "", 0, 0, 0); }

void Top::gotoDebugStory(engine::Ref* sender) {
    pressButton(sender, "se_btn_positive");
    Manager::pushScene(900);
}

void Top::adjustTimingLeft(engine::Ref* sender) { pressButton(sender, "se_btn_positive"); }

void Top::adjustTimingRight(engine::Ref* sender) { pressButton(sender, "se_btn_positive"); }

void Top::changeDebugMode(engine::Ref* sender) {
    pressButton(sender, "se_btn_positive");
    DataUser* user = DataUser::getInstance();
    // The flag lives in the shared DataUser, not in this screen. setLabel has to come after the
    // flip because it reads the flag afresh.
    user->isDebugMode = !user->isDebugMode;
    setLabel();
}

void Top::setLabel() {
    if (debugModeLabel) debugModeLabel->setString(DataUser::getInstance()->isDebugMode ? "DEBUG" : "Normal");
}

// Shows at most one notice per call, an event story before a personal one; with neither waiting
// nothing is built. The method returns once the pop-up is up, and the button callbacks do the rest
// later.
bool Top::checkPersonalStoryDayOpenPopup() {
    DataUser* user = DataUser::getInstance();
    // Kind 0 an event story (id "EVENT_ID"), kind 1 a personal story (id "GIRL").
    int kind = 0;
    Record story;
    if (!user->openedEventStory.empty()) {
        story = user->openedEventStory;
    } else if (!user->openedPersonalStory.empty()) {
        kind = 1;
        story = user->openedPersonalStory;
    } else {
        return true;
    }
    // Id and stage are copied out as plain ints because story is a local, gone by the time a
    // button is tapped.
    const int id = intOf(story, kind == 0 ? "EVENT_ID" : "GIRL");
    const int stage = intOf(story, "STAGE");

    engine::LayerColor* dim = addDimmedLayer(kStoryOpenTag, 170);
    engine::Layer* inner = addInnerLayer(dim);
    engine::Sprite* picture = widgetpictures::pictureOrEmpty("image/system/popup_storyopen.png");
    picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(picture);
    const engine::Size size = picture->getContentSize();
    const engine::Color4B ink(54, 54, 54, 255);

    engine::Label* text = Manager::getCommonLbl(22);
    text->setTextColor(ink);
    text->setDimensions(330, 170);
    text->setLineHeight(28);
    text->setString("「" + textOf(story, "TITLE") + "」\nが開放可能になりました！\n※必要ストーリーPt=" +
                    std::to_string(intOf(story, "OPEN_POINT")));
    text->setPosition(size.width / 2 - 165, size.height / 2 - 40);
    picture->addChild(text, 1);

    engine::Label* reward = Manager::getCommonLbl(19);
    reward->setTextColor(ink);
    reward->setString(Manager::getCommaFormat(intOf(story, "REWARD_ITEMNUM")));
    reward->setPosition(size.width / 2, 70);
    picture->addChild(reward, 1);
    engine::Sprite* icon =
        widgetpictures::pictureOrEmpty(DataMaster::getRewadIconFile(intOf(story, "REWARD_ITEMID")));
    icon->setPosition(size.width / 2 - 30, 85);
    picture->addChild(icon, 1);

    // Shared ending of both buttons: it takes the overlay down by the tag given to the dimmed
    // layer and empties both records. A record left filled would bring the notice up again at the
    // next check. The buttons hold it by value, since they outlive this call.
    auto finish = [this, user] {
        removeOverlay(kStoryOpenTag);
        user->openedEventStory.clear();
        user->openedPersonalStory.clear();
    };
    const engine::Vec2 centre(visibleSize.width / 2, 80);
    addPopupButton(inner, "image/live/btn_after.png", centre + engine::Vec2(-100, 0), [finish](engine::Ref*) {
        Manager::playSE("se_btn_negative", true);
        finish();
    });
    addPopupButton(inner, "image/live/btn_read.png", centre + engine::Vec2(100, 0), [finish, user, id, stage, kind](engine::Ref*) {
        Manager::playSE("se_btn_negative", true);
        // The jump target is written before the scene change. A personal story with GIRL 7 and
        // STAGE 3 gives sceneJumpParam 7, sceneJumpParam2 3 and scene 43; an event story puts its
        // EVENT_ID in the first field and goes to scene 44.
        user->sceneJumpParam = id;
        user->sceneJumpParam2 = stage;
        Manager::gotoScene(kind == 1 ? 43 : 44);
        finish();
    });
    popIn(inner);
    return true;
}
