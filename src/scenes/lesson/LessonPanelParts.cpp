/*
 * Gives the lesson panels their common drawing pieces and card queries as free functions. The
 * drawing helpers create a node, place it and attach it to the parent they are given, while the
 * card helpers read the current DataUser on each call and keep nothing. No state is held here
 * between calls; the status frame pointer belongs to the calling panel.
 */
#include "scenes/lesson/LessonPanelParts.h"

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Particle.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace lessonparts {

// The extra 0 has no effect, since printf-style functions ignore arguments the format does not
// use.
std::string formatted(const char* format, int value) { return formatted(format, value, 0); }

std::string formatted(const char* format, int a, int b) {
    // Sized to the whole text (a format may be long, as the pop-up messages are).
    const int length = std::snprintf(nullptr, 0, format, a, b);
    if (length <= 0) return std::string();
    // The added character holds the terminator that snprintf writes: "%d/%d" with 3 and 10 needs 4
    // characters and a buffer of 5, cut back to 4.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, a, b);
    text.resize(static_cast<size_t>(length));
    return text;
}

Label* addLabel(Node* parent, int size, const std::string& text, const std::string& colour, const Vec2& position,
                TextHAlignment align, int z) {
    Label* label = Manager::getCommonLbl(size);
    label->setString(text);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setHorizontalAlignment(align);
    // The factory's label is placed by the lower-left corner of its box.
    const float box = label->getDimensions().width;
    // For a box 200 wide at x 300, the corner goes to 200 when centred and 100 when right-aligned.
    const float shift = align == TextHAlignment::CENTER ? box / 2 : align == TextHAlignment::RIGHT ? box : 0.0f;
    label->setPosition(position.x - shift, position.y);
    if (parent) parent->addChild(label, z);
    return label;
}

float expFraction(int have, int need) {
    if (need <= 0) return 0.0f;
    // The casts avoid integer division, which would turn 50 of 200 into 0 instead of 0.25.
    return std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f);
}

Sprite* addExpBar(Node* parent, const Vec2& leftMiddle, float fraction) {
    Sprite* bar = widgetpictures::pictureOrEmpty("image/lesson/bar_chara_exp_lesson_before.png");
    bar->setAnchorPoint(Vec2(0.0f, 0.5f));
    // A fraction of 0.25 keeps the left 37.5 of 150; the left anchor holds that end still.
    bar->setTextureRect(Rect(0, 0, kExpBarWidth * std::clamp(fraction, 0.0f, 1.0f), kExpBarHeight));
    bar->setPosition(leftMiddle);
    if (parent) parent->addChild(bar, 1);
    return bar;
}

void addTapCatchers(Node* parent, const std::vector<Vec2>& centres, const Size& box, int z) {
    for (const Vec2& centre : centres) {
        Label* dot = Manager::getCommonLbl();
        dot->setString(".");
        dot->setDimensions(box.width, box.height);
        auto* item = MenuItemLabel::create(dot, [](Ref*) { engine::log("dmy"); });
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(centre);
        if (parent) parent->addChild(menu, z);
    }
}

RecordList givenUpCards(const std::vector<int>& userCharaIds, int reason) {
    DataUser* user = DataUser::getInstance();
    RecordList cards;
    for (int id : userCharaIds) {
        Record card = user->userChara_get(id);
        card["REASON_ID"] = reason;
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<int> teamMemberIds() {
    // Empty slots add their 0 and repeats are kept, so a test with contains should be made with a
    // real card id.
    std::vector<int> ids;
    for (const Record& team : DataUser::getInstance()->userParty_get())
        for (int slot = 1; slot <= 7; ++slot) ids.push_back(intOf(team, "CHARA_ID_" + std::to_string(slot)));
    return ids;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void readyStatusFrame(Sprite*& frame, const char* picture, const Vec2& at, Node* parent,
                      std::vector<Node*>& leftNodes) {
    if (frame) {
        // A later call ignores the picture and position and does not register the frame twice in
        // leftNodes.
        frame->removeAllChildren();
        return;
    }
    frame = widgetpictures::pictureOrEmpty(picture);
    frame->setPosition(at);
    parent->addChild(frame, 2);
    leftNodes.push_back(frame);
}

void addParticles(Node* parent, const char* plist, const Vec2& at, int z) {
    if (!parent) return;
    if (ParticleSystemQuad* particles = ParticleSystemQuad::create(plist)) {
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(at);
        parent->addChild(particles, z);
    }
}

}  // namespace lessonparts
