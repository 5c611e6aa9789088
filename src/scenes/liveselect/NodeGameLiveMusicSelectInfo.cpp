// The song select panel: the info frame of the song in the centre, the difficulty buttons and the
// arrows.
#include <algorithm>
#include <array>
#include <string>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/LiveSelectUi.h"
#include "widgets/WidgetPictures.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"

using records::intOf;
using records::textOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

// A store link exists unless the column is empty or a zero.
bool hasStoreLink(const std::string& store) { return !(store.empty() || store == "0" || store == "0.0000000"); }

}  // namespace

// Goes through the whole list without stopping at a match, so the last row with this id and level
// wins. The result points into songList and is good only until that list changes; null means the
// song has no row at this difficulty.
const Record* NodeGameLiveMusicSelect::findSongRow(int musicId, int difficulty) const {
    const Record* found = nullptr;
    for (const Record& row : songList) {
        if (intOf(row, "ID") == musicId && intOf(row, "LEVEL") == difficulty) found = &row;
    }
    return found;
}

// The string is set before the width is read, because the scale follows from the new text. A title
// twice as wide as kTitleWidth is drawn at 0.5, one that fits at 1.0, which also undoes the
// shrinking of the title before it.
void NodeGameLiveMusicSelect::showTitle(const std::string& title) {
    titleLabel->setString(title);
    const float width = titleLabel->getContentSize().width;
    titleLabel->setScale(width >= kTitleWidth ? kTitleWidth / width : 1.0f);
}

// A campaign disc names its campaign: the title of the disc in the centre (every campaign disc
// shares the song id -1), the song's cost 0, and nothing of the working state changes.
void NodeGameLiveMusicSelect::showCampaignInfo() {
    // The centre row is preferred because a search by id can't tell campaign discs apart. The
    // search is the fallback for when another disc, or none, is in the centre.
    const Record* centre = musicSelector ? musicSelector->centreRow() : nullptr;
    const Record* row = centre && intOf(*centre, "ID") == kCampaignDiscId ? centre : nullptr;
    if (!row) row = findSongRow(kCampaignDiscId, 1);
    showTitle(row ? textOf(*row, "TITLE") : std::string());
    groupLabel->setString("");
    discLevelLabel->setString("");
    staminaLabel->setString("0");
}

// Shows one song and makes it the selected one. If the list has no row for the song at this
// difficulty, the method returns before it touches a label or the working state, so the previous
// song stays shown and selected.
void NodeGameLiveMusicSelect::setSelectedMusicInfo(int difficulty, int musicId) {
    if (!titleLabel || !musicSelector) return;
    if (musicId == kCampaignDiscId) {
        // Campaign discs stand at every difficulty: their rows all have "LEVEL" 1.
        if (findSongRow(kCampaignDiscId, 1)) showCampaignInfo();
        return;
    }
    const Record* found = findSongRow(musicId, difficulty);
    if (!found) return;
    // Copied by value, so the rest of the method doesn't depend on a pointer into songList.
    const Record row = *found;
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // The number shown depends on the live type: stamina as a rule, the number of event items for
    // event songs, and 0 for the daily specials.
    int cost = intOf(row, "STAMINA");
    if (user->liveType == LiveType::kEventSongs) cost = intOf(row, "USE_ITEM_NUM");
    if (user->liveType == LiveType::kDailySpecials) cost = 0;

    loadInto(attributeIcon, liveselect::attributeIcon(intOf(row, "TYPE")));
    // The master row and its group come from the selector's song, not from the musicId argument,
    // so callers pass the selector's own id, as setDifficulty does.
    const Record music = master->getMusic(musicSelector->musicId);
    const Record group = master->getGroupInfo(intOf(music, "GROUP_ID"));
    showTitle(textOf(row, "TITLE"));
    groupLabel->setString(textOf(group, "NAME"));
    discLevelLabel->setString(std::to_string(intOf(row, "DISC_LV")));
    staminaLabel->setString(std::to_string(cost));

    // The live start relies on these: startSongDownload asks for the size of selectedMusicId, and
    // startLive matches selectedDifficulty when it looks up the special kind.
    user->selectedMusicId = intOf(row, "ID");
    user->selectedDifficulty = intOf(row, "LEVEL");
    user->selectedMusicType = intOf(row, "TYPE");
    if (storeButton) storeButton->setVisible(hasStoreLink(textOf(music, "STORE_ANDROID")));
    // Sent last, when the selected song is already in the working state.
    if (ownerBase) ownerBase->eventFromView("onPlaySampleMusic", nullptr);
}

// Works in two passes: the first gathers which levels of the centre song are open and how often
// each was played, the second sets every button from that. If the current difficulty turns out not
// to be open, it then moves to the lowest open one.
void NodeGameLiveMusicSelect::setDifficlutyBtnVisible() {
    const int musicId = musicSelector ? musicSelector->musicId : 0;
    bool lockedNext = false;
    // Indexed by level 1 to 5; slot 0 stays unused.
    std::array<bool, 6> open{};
    std::array<int, 6> plays{};
    for (const Record& row : songList) {
        if (intOf(row, "ID") != musicId) continue;
        // One such row is enough to keep the whole song locked: every button stays hidden behind
        // its lock, and no other difficulty is chosen.
        if (records::cell(row, "IS_NEAREST").asBool()) {
            lockedNext = true;
            continue;
        }
        const int level = intOf(row, "LEVEL");
        // The range check also protects the two arrays, which have no slot above 5.
        if (level < 1 || level > 5 || !records::cell(row, "IS_OPEND").asBool()) continue;
        open[level] = true;
        plays[level] = intOf(row, "PLAY_COUNT");
    }

    // Bounded by the buttons that exist, since the loop indexes the badges, images and locks with
    // the same i.
    const int count = std::min<int>(difficultyCount, static_cast<int>(difficultyButtons.size()));
    for (int i = 0; i < count; ++i) {
        const int d = i + 1;
        // Each slot is first put into its locked look, so nothing is left over from the song shown
        // before.
        difficultyNewBadges[i]->setVisible(false);
        difficultySelectedImages[i]->setVisible(false);
        difficultyButtons[i]->setVisible(false);
        difficultyLockImages[i]->setVisible(true);
        if (lockedNext || !open[d]) continue;
        difficultyButtons[i]->setVisible(true);
        difficultyLockImages[i]->setVisible(false);
        // The selected difficulty shows its picture in place of the button and so can't be tapped
        // again.
        if (currentDifficulty == d) {
            difficultySelectedImages[i]->setVisible(true);
            difficultyButtons[i]->setVisible(false);
        }
        if (plays[d] == 0) difficultyNewBadges[i]->setVisible(true);
    }
    if (lockedNext) return;

    // Only the difficulties on offer count: the hardest one has no button on a list of four.
    const int offered = std::min(count, 5);
    // With four buttons and currentDifficulty 5, the check fails even if level 5 is open, and the
    // loop below picks the lowest open level from 1 to 4.
    if (currentDifficulty >= 1 && currentDifficulty <= offered && open[currentDifficulty]) return;
    for (int d = 1; d <= offered; ++d) {
        if (!open[d]) continue;
        // setDifficulty calls this method again. Once it has found the button tagged d - 1,
        // currentDifficulty is d, which is open, and the second pass ends at the check above.
        setDifficulty(d - 1);
        return;
    }
}

// Tags count from 0 and difficulties from 1, so tag 2 selects difficulty 3. A tag without a button
// keeps the current difficulty but still refreshes the panel. While the selector can't act,
// nothing changes.
void NodeGameLiveMusicSelect::setDifficulty(int tag) {
    if (!musicSelector || !musicSelector->canAction()) return;
    bool found = false;
    for (engine::MenuItemImage* button : difficultyButtons) {
        if (button->getTag() == tag) {
            button->selected();
            found = true;
        } else {
            button->unselected();
        }
    }
    if (found) currentDifficulty = tag + 1;
    // The selector is told first, because both calls below read its musicId.
    musicSelector->setDifficulty(currentDifficulty);
    setDifficlutyBtnVisible();
    setSelectedMusicInfo(currentDifficulty, musicSelector->musicId);
}

// The tap handler adds the checks that setDifficulty leaves out: no change during an animation or
// before the tutorial has ended.
void NodeGameLiveMusicSelect::onDifficulty(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (isAnimating || !button || !DataUser::getInstance()->isTutorialEnd || !musicSelector ||
        !musicSelector->canAction()) {
        return;
    }
    Manager::playSE("se_btn_light", true);
    setDifficulty(button->getTag());
}

void NodeGameLiveMusicSelect::onLeft(engine::Ref* sender) {
    if (isAnimating || !musicSelector || !musicSelector->canAction()) return;
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    // The directions are crossed: the left arrow calls the selector's onRight, and the right arrow
    // its onLeft.
    musicSelector->onRight();
}

void NodeGameLiveMusicSelect::onRight(engine::Ref* sender) {
    if (isAnimating || !musicSelector || !musicSelector->canAction()) return;
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    musicSelector->onLeft();
}
