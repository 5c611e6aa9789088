// The disc carousel: the state icons of every disc and the property panel of the song in the
// centre (lock, mission badges, special mark, event item, time left, boost events) with the OK and
// favourite buttons.
#include <cstdio>
#include <string>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/LiveSelectUi.h"
#include "scenes/liveselect/NodeMusicSelector.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::cell;
using records::intOf;
using records::textOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

constexpr float kFade = 0.1f;
constexpr int kDailyEventRareItem = 5;
constexpr int kDailyEventRareChara = 6;

// The result is cut at 127 characters by the buffer, and the format must hold exactly one integer
// conversion: "ランク%d" with 12 gives "ランク12".
std::string formatPath(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Opacity 0, shown, then in over 0.1 s.
void fadeIn(engine::Node* node) {
    // A missing node is ignored. Running actions are stopped first, so an earlier fade cannot keep
    // changing the opacity that starts again from 0 here.
    if (!node) return;
    node->stopAllActions();
    node->setOpacity(0);
    node->setVisible(true);
    node->runAction(engine::FadeIn::create(kFade));
}

// A frame label of the property panel: 16 points, as wide as the frame, centred, "363636".
engine::Label* frameLabel(engine::Node* frame, const std::string& text, float x) {
    engine::Label* label = Manager::getCommonLbl(16);
    label->setDimensions(frame->getContentSize().width, 30);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setTextColor(Manager::hexToColor("363636", 255));
    label->setString(text);
    label->setPosition(x, 0);
    frame->addChild(label);
    return label;
}

// The mission badge of one kind: the last grade whose threshold the value reaches; empty when none.
std::string badgeGrade(const Record& mission, const char* columnPrefix, int value) {
    static const char* const kGrades[4] = {"C", "B", "A", "S"};
    std::string grade;
    for (const char* g : kGrades) {
        // The loop does not stop at a match, so a later grade overrides an earlier one. With
        // thresholds 100, 300, 600 and 1000, a value of 500 passes C and B and ends as "B"; a
        // value of 50 leaves the grade empty.
        if (intOf(mission, std::string(columnPrefix) + g) <= value) grade = g;
    }
    return grade;
}

}  // namespace

void NodeMusicSelector::setNewIcons() {
    for (int i = 0; i < discCount; ++i) setNewIcon(disc(i));
}

// Two rows are combined: the disc's visible row gives the lock and download state, while the row
// of the same song at the current difficulty gives the play count. Without a row for this
// difficulty the icons keep their present state.
void NodeMusicSelector::setNewIcon(NodeMusic* d) {
    const Record* row = rowOf(d);
    if (!row) return;
    const int id = intOf(*row, "ID");
    const Record* listed = nullptr;
    for (const Record& candidate : musicList) {
        if (intOf(candidate, "ID") == id && intOf(candidate, "LEVEL") == difficulty) {
            listed = &candidate;
            break;
        }
    }
    if (!listed) return;
    engine::Node* shade = d->getChildByTag(NodeMusic::kShadeTag);
    engine::Node* download = d->getChildByTag(NodeMusic::kDownloadTag);
    engine::Node* fresh = d->getChildByTag(NodeMusic::kNewTag);
    // A song marked as nearest shows neither the download nor the new icon. It is shaded, except
    // for a campaign disc, which shares this branch but stays bright.
    if (cell(*row, "IS_NEAREST").asBool()) {
        shade->setVisible(id != kCampaignDiscId);
        download->setVisible(false);
        fresh->setVisible(false);
        return;
    }
    shade->setVisible(false);
    const bool downloaded = cell(*row, "IS_DOWNLOADED").asBool();
    const bool played = intOf(*listed, "PLAY_COUNT") != 0;
    // The two icons exclude each other: a song not downloaded shows the download icon even when
    // unplayed, a downloaded unplayed one shows the new icon, and a downloaded played one shows
    // neither.
    download->setVisible(!downloaded);
    fresh->setVisible(downloaded && !played);
}

// The panel is destroyed, but the frame and rare icons belong to the discs and are merely made
// transparent, so they can be faded in again. All discs are covered because the centre may have
// moved since they were shown.
void NodeMusicSelector::hideMusicProperty() {
    if (engine::Node* property = getChildByTag(kPropertyTag)) property->removeFromParent();
    for (int i = 0; i < discCount; ++i) {
        NodeMusic* d = disc(i);
        if (!d) continue;
        for (int tag : {NodeMusic::kFrameTag, NodeMusic::kRareGetTag, NodeMusic::kRareItemTag}) {
            if (engine::Node* child = d->getChildByTag(tag)) child->setOpacity(0);
        }
    }
}

BaseNode* NodeMusicSelector::addPropertyPanel() {
    BaseNode* property = BaseNode::create();
    property->setContentSize(engine::Size(kBandHeight, kBandHeight));
    property->setCascadeOpacityEnabled(true);
    property->setAnchorPoint(Vec2(0.5f, 0.0f));
    // A single disc stands in the middle of the screen. Otherwise the integer half of the disc
    // count picks the slot: six discs put the panel three slot widths from the left.
    const float x = discCount == 1 ? visibleSize.width / 2 : slotWidth() * static_cast<float>(discCount / 2);
    property->setPosition(x, kDiscY);
    addChild(property, 3, kPropertyTag);
    return property;
}

void NodeMusicSelector::addSpecialMark(BaseNode* property, int specialType, const std::string& icon) {
    // The panel is 272 wide and high, so x 136 is its middle and y 292 lies 20 above its top edge.
    addPicture(property, specialMusicPicture(specialType, icon), Vec2(136, 292), 2);
}

// A campaign disc: its own special mark, and its campaign becomes the carousel's tag (the pack
// that OK asks to buy). Every campaign disc shares the id -1, so the disc's own row says which.
void NodeMusicSelector::showBannerProperty(const Record& bannerRow) {
    // The caller returns right after this method, before its closing fade, so this panel appears
    // at full opacity at once.
    BaseNode* property = addPropertyPanel();
    addSpecialMark(property, intOf(bannerRow, "SPECIAL_TYPE"), textOf(bannerRow, "ICON"));
    setTag(intOf(bannerRow, "BANNER_ID"));
}

// Rebuilds the centre song's panel from scratch. The old one goes first, so at most one child
// carries the panel tag, and the early returns below for no disc or no song data leave the
// carousel without a panel.
void NodeMusicSelector::showMusicProperty() {
    hideMusicProperty();
    if (discCount == 0) return;
    DataUser* user = DataUser::getInstance();
    const int liveType = user->liveType;

    const Record* listed = nullptr;
    for (const Record& row : musicList) {
        if (intOf(row, "ID") == musicId && intOf(row, "LEVEL") == difficulty) listed = &row;
    }
    int openRank = 0;
    bool nearest = false;
    int specialType = 0;
    std::string icon;
    // Rank and nearest flag are read for the live types outside these three, and the special mark
    // for daily specials. For daily and event songs nearest stays false, so a locked song there
    // gets no rank text.
    if (listed && liveType != LiveType::kDailySongs && liveType != LiveType::kEventSongs &&
        liveType != LiveType::kDailySpecials) {
        openRank = intOf(*listed, "OPEN_RANK");
        nearest = cell(*listed, "IS_NEAREST").asBool();
    } else if (listed && liveType == LiveType::kDailySpecials) {
        specialType = intOf(*listed, "SPECIAL_TYPE");
        icon = textOf(*listed, "ICON");
    }

    if (musicId < 0 && liveType == LiveType::kDailySpecials) {
        // The shared id cannot tell campaigns apart, so the row comes from the centre disc itself
        // instead of a search by musicId. If the centre row is no campaign, an empty record is
        // passed on.
        const Record* own = centreRow();
        Record banner;
        if (own && intOf(*own, "ID") == kCampaignDiscId) banner = *own;
        showBannerProperty(banner);
        return;
    }

    const Record data =
        DataMaster::getInstance()->getMusicTitleForLive(liveType, user->liveEventType, user->liveEventDetailId,
                                                        musicId, difficulty);
    if (data.empty()) return;

    BaseNode* property = addPropertyPanel();
    const Record record = user->userMusic_get(musicId, difficulty);
    const int recordId = intOf(record, "MUSIC_ID");
    // Two forms of record mean locked: MUSIC_ID -1, or MUSIC_ID and DIFFICULTY both 0. A MUSIC_ID
    // of 0 with a difficulty other than 0 still counts as open.
    const bool open = !(recordId == -1 || (recordId == 0 && intOf(record, "DIFFICULTY") == 0));
    if (!open) {
        if (nearest) {
            const float width = property->getContentSize().width;
            struct Line {
                std::string text;
                int size;
                // The two lines stand 30 apart, which is the height given to each label, so they
                // stack without overlapping.
                float bottom;
            } lines[2] = {{formatPath("ランク%d", openRank), 24, 136}, {"で開放", 22, 106}};
            for (const Line& line : lines) {
                engine::Label* label = Manager::getCommonLbl2(line.size);
                label->setDimensions(width, 30);
                label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
                label->setString(line.text);
                label->setPosition(0, line.bottom);
                property->addChild(label);
            }
        }
        setButtonShown(kFavoriteTag, false);
        setButtonShown(kOkTag, false);
    } else {
        showCentreFrame();
        // This asks the file system for the song file, whereas the disc icons go by the
        // IS_DOWNLOADED column.
        const bool downloaded =
            engine::FileUtils::getInstance()->isFileExist(Manager::getPathServerMusic(textOf(data, "MUSIC")));
        // A daily special shows its mark in place of the mission badges, whether or not its file
        // is present.
        if (liveType == LiveType::kDailySpecials) {
            addSpecialMark(property, specialType, icon);
        } else if (downloaded) {
            addMissionBadges(property, data);
        }
        // The item frame and the time frame use the same spot at the bottom of the panel. They
        // cannot meet, since liveType holds one value.
        if (liveType == LiveType::kEventSongs) addEventItemFrame(property, data);
        if (liveType == LiveType::kDailySongs) addTimeFrame(property, data);
        showDailyEventIcons(data);
        if (user->isTutorialEnd && (liveType == LiveType::kAllSongs || liveType == LiveType::kFavourites)) {
            setButtonShown(kFavoriteTag, true);
            setFavoriteImage(intOf(user->userMusicInfo_get(musicId), "FAVORITE") == 1);
        }
        setButtonShown(kOkTag, true);
    }
    // Runs after the children are added; the panel passes its opacity down, so they appear
    // together with it.
    fadeIn(property);
}

void NodeMusicSelector::showCentreFrame() {
    NodeMusic* centre = disc(centerDiscTag);
    auto* frame = centre ? dynamic_cast<engine::Sprite*>(centre->getChildByTag(NodeMusic::kFrameTag)) : nullptr;
    if (!frame) return;
    loadInto(frame, "image/music/frame_disc.png");
    fadeIn(frame);
}

// Badges need the song's mission row; a song without one shows none.
void NodeMusicSelector::addMissionBadges(BaseNode* property, const Record& data) {
    const Record mission = DataMaster::getInstance()->getMissionData(intOf(data, "MISSION"));
    if (mission.empty()) return;
    const Record record = DataUser::getInstance()->userMusic_get(musicId, difficulty);
    struct Badge {
        const char* prefix;
        const char* value;
        const char* picture;
        float x;
    } badges[3] = {{"MISSION_SCORE_", "HIGH_SCORE", "image/live/icon_score_%s.png", 56},
                   {"MISSION_COMBO_", "MAX_COMBO", "image/live/icon_combo_%s.png", 136},
                   {"MISSION_PLAY_", "CELAR_COUNT", "image/live/icon_clear_%s.png", 216}};
    // The three badges stand 80 apart around the panel's middle at 136. A kind whose lowest
    // threshold is not reached is left out, and the others keep their places.
    for (const Badge& badge : badges) {
        std::string grade = badgeGrade(mission, badge.prefix, intOf(record, badge.value));
        if (grade.empty()) continue;
        // The picture names use lower case while the mission columns use upper case: grade "B"
        // reads MISSION_SCORE_B but loads icon_score_b.png.
        grade[0] = static_cast<char>(grade[0] - 'A' + 'a');
        char picture[64];
        std::snprintf(picture, sizeof picture, badge.picture, grade.c_str());
        addPicture(property, picture, Vec2(badge.x, 288), 3);
    }
}

void NodeMusicSelector::addEventItemFrame(BaseNode* property, const Record& data) {
    DataUser* user = DataUser::getInstance();
    engine::Sprite* frame = addPicture(property, "image/live/frame_score_event_item.png", Vec2(136, 0), 3);
    // Opacity is handed down level by level, so the frame needs this as well for its icon and
    // label to fade with the panel.
    frame->setCascadeOpacityEnabled(true);
    const char* format = user->liveEventType == kTeamScoreEvent
                             ? "image/event/team_score/%d/icon_score_event_item_small.png"
                             : "image/event/score/%d/icon_score_event_item_small.png";
    // The event's detail id is a folder of the path: for id 12 outside a team score event it is
    // image/event/score/12/.
    addPicture(frame, Manager::getPathServerImage(formatPath(format, user->liveEventDetailId)), Vec2(94, 20), 0);
    const int owned = intOf(user->userScoreEventItem_get(intOf(data, "USE_ITEM_ID")), "ITEM_NUM");
    frameLabel(frame, Manager::getCommaFormat(owned), 56);
}

void NodeMusicSelector::addTimeFrame(BaseNode* property, const Record& data) {
    engine::Sprite* frame = addPicture(property, "image/live/frame_time.png", Vec2(136, 0), 3);
    frame->setCascadeOpacityEnabled(true);
    // The time left is read once, when the panel is built; nothing here refreshes it while the
    // panel stays up.
    frameLabel(frame, DataMaster::getInstance()->getDailyMusicLeftTime(data), 30);
}

void NodeMusicSelector::showDailyEventIcons(const Record& data) {
    bool rareChara = false;
    bool rareItem = false;
    // The flags gather over all events of the song, so several events of one type still light a
    // single icon.
    for (const Record& event :
         DataMaster::getInstance()->getEnableDailyEventDataByUserIdAndMusicId(intOf(data, "ID"), intOf(data, "TYPE"))) {
        rareChara = rareChara || intOf(event, "TYPE") == kDailyEventRareChara;
        rareItem = rareItem || intOf(event, "TYPE") == kDailyEventRareItem;
    }
    NodeMusic* centre = disc(centerDiscTag);
    if (!centre) return;
    if (rareChara) {
        engine::Node* icon = centre->getChildByTag(NodeMusic::kRareGetTag);
        icon->setPosition(-99, 108);
        fadeIn(icon);
    }
    if (rareItem) {
        engine::Node* icon = centre->getChildByTag(NodeMusic::kRareItemTag);
        // The rare item icon takes the upper place at 108 when it is alone and moves 40 down, to
        // 68, when the rare character icon already stands there.
        icon->setPosition(-99, rareChara ? 68 : 108);
        fadeIn(icon);
    }
}
