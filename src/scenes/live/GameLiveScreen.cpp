// GameLiveScene: the live screen (setUpUi), its displays (updateLabels and the LiveScreen calls)
// and the autoplay switch.
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Particle.h"
#include "platform/RenderTexture.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/live/GameLiveScene.h"

namespace {
using records::intOf;
using records::textOf;
// The text is built in 64 bytes on the stack; snprintf cuts anything longer instead of
// overrunning. Each format passed here must take exactly one int.
std::string format(const char* fmt, int value) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}
// Draws a picture into the recording render texture at the point (it stays no node of the scene).
void bake(const std::string& file, float x, float y, float width = 0.0f) {
    // A picture that cannot be created is left out silently, so the layer is still finished
    // without it.
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return;
    // A width of 0 keeps the picture's own size. Otherwise both axes scale alike: a picture 500
    // wide with width 250 gets scale 0.5. The second test keeps a picture without width from being
    // a divisor.
    if (width > 0.0f && sprite->getContentSize().width > 0.0f) sprite->setScale(width / sprite->getContentSize().width);
    sprite->setPosition(x, y);
    // visit() draws at once into whichever render texture is recording, so bake() belongs between
    // begin and end of that texture.
    sprite->visit();
}
// Gives an empty sprite when the file cannot be loaded, so callers may use the result without a
// null test. Such a sprite may have no width, which is why code that scales by width tests it
// first.
engine::Sprite* picture(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}
// The order is the index into scoreMeters: 0 to 4 are the score bands from lowest to highest,
// matching scoreLabels, and 5 is the flash laid over the current band.
const char* const kMeterFiles[6] = {"image/game/meter_score_d.png", "image/game/meter_score_c.png",
                                    "image/game/meter_score_b.png", "image/game/meter_score_a.png",
                                    "image/game/meter_score_s.png", "image/game/meter_score_m.png"};
}  // namespace

// Builds every node the displays write to. It reads musicRecord, partyCards, laneAutoRatios,
// score, life, combo and isAutoplay, so these have to be filled before. The per-slot lists are
// appended to and not cleared here, so a second run would add a second set.
void GameLiveScene::setUpUi() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const float W = visibleSize.width, H = visibleSize.height;

    // 1. Song texts, the black backdrop and the baked static layer.
    const std::string bg = textOf(musicRecord, "BG"), title = textOf(musicRecord, "TITLE");
    // Title and background name come from the scene's musicRecord; the group and the short credit
    // come from this master row.
    const Record songMaster = master->getMusic(user->selectedMusicId);
    // The backdrop shares z-order 0 with the static layer and is added first, so it is drawn
    // beneath it and shows wherever the layer stays transparent.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), W, H), 0);
    staticLayer = engine::RenderTexture::create(int(W), int(H));
    staticLayer->setPosition(W / 2.0f, H / 2.0f);
    addChild(staticLayer, 0);
    // From here to end() in step 9, whatever is visited lands in the static layer. The gauges and
    // labels created in between are only added as children, not visited, so they stay nodes that
    // can change during play.
    staticLayer->beginWithClear(0, 0, 0, 0);

    // 2. The song's group.
    songGroupId = intOf(songMaster, "GROUP_ID");
    const std::string groupName = textOf(master->getGroupInfo(songGroupId), "NAME");

    // 3. Static pictures.
    const std::string bgPath = Manager::getPathServerImage("image/bg/" + bg);
    // Without a background name or its file, the dimming layer and the tap backdrop are left out
    // too, and the black backdrop remains.
    if (!bg.empty() && engine::FileUtils::getInstance()->isFileExist(bgPath)) {
        bake(bgPath, W / 2.0f, H / 2.0f);
        // Alpha 140 of 255 darkens the background by about 55 percent. It has to be visited after
        // the background and before the frames, which are meant to stay bright.
        engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 140), W, H);
        dim->visit();
        bake("image/bg/bg_livetap.png", W / 2.0f, H / 2.0f);
    }
    bake("image/game/frame_score1.png", 245, 581);
    bake("image/game/frame_life.png", 846, 577);
    bake("image/game/txt_combo.png", 568, 603);

    // 4. Score gauge.
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* meter = picture(kMeterFiles[i]);
        // Anchored at the left middle, the gauge grows to the right as its texture rect widens.
        // Its left edge sits at 245 - 225 = 20.
        meter->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        meter->setPosition(245 - 225, 581);
        // Zero width makes the gauge start empty; showScore() widens it.
        meter->setTextureRect(engine::Rect(0, 0, 0, scoreMeterHeight));
        // The flash (index 5) stays visible throughout and is hidden by opacity alone, because
        // showScore() fades it and never touches its visibility.
        meter->setVisible(i == 0 || i == 5);
        if (i == 5) meter->setOpacity(0);
        addChild(meter, 9);
        scoreMeters[size_t(i)] = meter;
    }
    // This half of the frame has to cover the gauge, so it is a node added after the meters at the
    // same z-order, while frame_score1 lies baked below them.
    engine::Sprite* scoreFrame = picture("image/game/frame_score2.png");
    scoreFrame->setPosition(245, 581);
    addChild(scoreFrame, 9);

    // 5. Score labels, one per band.
    for (int i = 0; i < 5; ++i) {
        engine::Label* label = Manager::getCommonLbl2(14);
        label->setDimensions(W, 60);
        // Right alignment in a fixed box keeps the end of the number in place. The text is padded
        // to seven digits, so 1234 reads 0001234, and a longer score would grow to the left.
        label->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
        label->setTextColor(Manager::hexToColor("449eff", 255));
        label->setAdditionalKerning(1);
        label->setPosition(245 - 1118, 581 - 34 - 11);
        label->setString(format("%07d", int(score)));
        label->setVisible(i == 0);
        addChild(label, 9);
        scoreLabels[size_t(i)] = label;
    }

    // 6.-8. Life gauge, life and combo numbers.
    lifeMeter = picture("image/game/meter_life.png");
    lifeMeterLow = picture("image/game/meter_life_20per.png");
    // Both life gauges lie on the same spot and showLife() swaps them. Their texture rect is not
    // set here, so the gauge looks full until the first showLife().
    for (engine::Sprite* meter : {lifeMeter, lifeMeterLow}) {
        meter->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        meter->setPosition(846 - 177, 577 - 9);
        addChild(meter, 9);
    }
    lifeMeterLow->setVisible(false);
    lifeLabel = Manager::getCommonLbl2(14);
    lifeLabel->setDimensions(W, 60);
    lifeLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    lifeLabel->setTextColor(Manager::hexToColor("fc659d", 255));
    lifeLabel->setAdditionalKerning(1);
    lifeLabel->setPosition(846 - 66, 577 - 29 - 12);
    lifeLabel->setString(format("%03d", life));
    addChild(lifeLabel, 9);
    comboLabel = Manager::getBMLbl("live_combo-export");
    comboLabel->setDimensions(180, 80);
    comboLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    comboLabel->setPosition(478, 500);
    comboLabel->setAdditionalKerning(1);
    comboLabel->setString(format("%d", combo));
    addChild(comboLabel, 9);

    // 9. The static layer is done.
    staticLayer->end();

    // 10. Hit buttons, one per unit slot.
    const RecordList lanes = master->getLiveButtons();
    // Slots count from 1 and run in order, because buildLaneButton() appends to lists that are
    // read by slot. laneOrder turns the slot into the lane, and the lane picks the row of the
    // button table.
    for (int slot = 1; slot <= 7; ++slot) {
        const int lane = laneOrder[size_t(slot - 1)];
        buildLaneButton(slot, lane, lanes[size_t(lane)]);
    }

    // 11. Pause button.
    pauseTexture = engine::RenderTexture::create(90, 54);
    pauseTexture->setPosition(1089, 581);
    addChild(pauseTexture, 4);
    // The sprite is only drawn into the texture and never added to the scene; it is still needed
    // afterwards for its size.
    engine::Sprite* stop = picture("image/game/btn_stop.png");
    pauseTexture->begin();
    stop->setPosition(45, 27);
    stop->visit();
    pauseTexture->end();
    const engine::Size stopSize = stop->getContentSize();
    // The rect starts at the lower left corner, so half the size is taken off the centre: a
    // picture 80 wide spans x from 1049 to 1129. pauseRect is a reference into the play rules, so
    // this assignment sets their touch area.
    pauseRect = engine::Rect(1089 - stopSize.width / 2, 581 - stopSize.height / 2, stopSize.width, stopSize.height);

    // 12. Judgement pictures.
    const char* judgeFiles[5] = {"image/game/txt_perfect.png", "image/game/txt_great.png", "image/game/txt_good.png",
                                 "image/game/txt_bad.png", "image/game/txt_miss.png"};
    // The five pictures share one place and start hidden. Their order, perfect to miss, is the
    // index into judgeSprites.
    for (int j = 0; j < 5; ++j) {
        engine::Sprite* s = picture(judgeFiles[j]);
        s->setPosition(W / 2, H / 2 - 80);
        s->setVisible(false);
        addChild(s, 8);
        judgeSprites[size_t(j)] = s;
    }

    // 13. Skill indicators: score up, combo up, life up, life guard, score plus.
    struct Indicator {
        // The array order is the indicator index, not the order on the screen. In the upper row
        // they stand 122 apart, at x = 73, 195, 317 and 439: life up, life guard, score up, score
        // plus. Combo up sits 34 below life up.
        const char* file;
        float x, y;
    } indicators[5] = {{"image/game/label_scoreup.png", 317, H - 104},
                       {"image/game/label_comboup.png", 73, H - 138},
                       {"image/game/label_lifeup.png", 73, H - 104},
                       {"image/game/label_lifeguard.png", 195, H - 104},
                       {"image/game/label_scoreplus.png", 439, H - 104}};
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* s = picture(indicators[i].file);
        s->setPosition(indicators[i].x, indicators[i].y);
        s->setVisible(false);
        addChild(s, 9);
        skillIndicators[size_t(i)] = s;
    }

    // 14. Autoplay button, then the current autoplay state applied.
    engine::Sprite* autoButton = picture(isAutoplay ? "image/live/btn_auto_on.png" : "image/live/btn_auto_off.png");
    autoButton->setPosition(W - 105, 50);
    addChild(autoButton, 11, kAutoplayButtonTag);
    const engine::Size autoSize = autoButton->getContentSize();
    autoplayRect = engine::Rect(W - 105 - autoSize.width / 2, 50 - autoSize.height / 2, autoSize.width, autoSize.height);
    // Has to follow the button and the lane labels, since applying the state works on the scene's
    // nodes.
    onChangeAutoplayDo(false);

    // 15. Song introduction panel: the loading cover of the preparation.
    engine::Node* cover = engine::Node::create();
    cover->setContentSize(engine::Size(W, H));
    // Lets one opacity on the cover fade everything inside it; without it the children would stay
    // opaque while the cover is at 0.
    cover->setCascadeOpacityEnabled(true);
    cover->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    cover->setPosition(W / 2, H / 2 - 40);
    // The cover's centre is 40 below the middle, so its lower edge is at y = -40. A layer only H
    // high would leave a strip of 40 open at the top; H + 300 reaches up to H + 260.
    cover->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 153), W, H + 300));
    engine::Sprite* disc = picture(Manager::getPathServerImage(format("image/music/img_disc%d.png", user->selectedMusicId)));
    // Brings the disc to 280 wide whatever its source size: a 560 wide picture gets scale 0.5.
    if (disc->getContentSize().width > 0) disc->setScale(280.0f / disc->getContentSize().width);
    disc->setPosition(W / 2, H / 2 + 60);
    cover->addChild(disc);
    engine::Sprite* discFrame = picture("image/game/frame_disc_live.png");
    discFrame->setPosition(W / 2, H / 2 + 60);
    cover->addChild(discFrame);
    engine::Label* titleLine = Manager::getCommonLbl2(25);
    titleLine->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    titleLine->setAdditionalKerning(-1);
    titleLine->setIgnoreAnchorPointForPosition(false);
    titleLine->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    titleLine->setString(title + " / " + groupName);
    titleLine->setPosition(W / 2, H / 2 - 146 - 15);
    // Measured after setString(), because the size follows the text. A title 850 wide is scaled by
    // 0.8 to fit 680, and the centred anchor keeps it in the middle; shorter titles keep their
    // size.
    if (titleLine->getContentSize().width >= 680) titleLine->setScale(680.0f / titleLine->getContentSize().width);
    cover->addChild(titleLine);
    engine::Label* credit = Manager::getCommonLbl2(16);
    credit->setDimensions(W, 23);
    credit->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    credit->setString(textOf(songMaster, "SHORT_CREDIT"));
    credit->setPosition(0, H / 2 - 160 - 45);
    cover->addChild(credit);
    cover->setOpacity(0);
    // Shares z-order 11 with the autoplay button but is added later, so it covers the button as
    // well as the gauges and lanes below.
    addChild(cover, 11, kCoverTag);

    // 16. Song line, shown once the song plays.
    songInfoLabel = Manager::getCommonLbl4(16);
    songInfoLabel->setDimensions(W, 32);
    songInfoLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    songInfoLabel->setAdditionalKerning(-1);
    songInfoLabel->setString("♪" + title + " / " + groupName);
    songInfoLabel->setPosition(0, 2);
    songInfoLabel->setVisible(false);
    addChild(songInfoLabel, 0);

    // 17. Coop battle countdown.
    coopTimerLabel = Manager::getBMLbl("font_live_countdown-export2x");
    coopTimerLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    coopTimerLabel->setVerticalAlignment(engine::TextVAlignment::CENTER);
    coopTimerLabel->setIgnoreAnchorPointForPosition(false);
    coopTimerLabel->setAnchorPoint(engine::Vec2(0, 0));
    coopTimerLabel->setDimensions(W, 30);
    coopTimerLabel->setPosition(14, 38);
    coopTimerLabel->setAdditionalKerning(1);
    coopTimerLabel->setString("");
    // The label is made for every kind of live, empty and hidden.
    coopTimerLabel->setVisible(false);
    addChild(coopTimerLabel, 9);
}

// Builds one button in two forms: visible sprites (frame and card) and a hidden texture with the
// same pictures baked in. Tags, rects and labels go by lane; textures, sprites and particles are
// appended by slot, so calls must come in slot order. laneSprites gets two entries a call: slot 3
// owns indices 4 and 5.
void GameLiveScene::buildLaneButton(int slot, int lane, const Record& laneRow) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const float x = float(intOf(laneRow, "BUTTON_CENTER_X"));
    // The table measures y from the top, the scene from the bottom: with a height of 640, a row
    // value of 500 becomes 140.
    const float y = visibleSize.height - float(intOf(laneRow, "BUTTON_CENTER_Y"));
    const Record& card = partyCards[size_t(slot - 1)];
    const int charaId = intOf(card, "CHARA_ID"), status = intOf(card, "STATUS");
    const Record charaMaster = master->getCharaData(charaId);
    const int type = intOf(charaMaster, "TYPE"), rare = intOf(charaMaster, "RARE");
    // Compares with songGroupId, which setUpUi() sets in step 2, so that step has to come before
    // the buttons.
    const bool ownGroup = intOf(charaMaster, "SERIES") == songGroupId;
    const std::string bgFile = Manager::getPathServerCharaFrame(type, rare, 1);
    const std::string frontFile = Manager::getPathServerCharaFrame(type, rare, 2);
    const std::string cardFile = Manager::getPathServerCharaImage(charaId, status, 0);
    // Frames and cards of different source sizes are all brought to 124 wide so that they line up.
    auto scaled = [](const std::string& file) {
        engine::Sprite* s = picture(file);
        if (s->getContentSize().width > 0) s->setScale(124.0f / s->getContentSize().width);
        return s;
    };

    engine::RenderTexture* texture = engine::RenderTexture::create(130, 130);
    texture->setPosition(x, y);
    texture->setVisible(false);
    addChild(texture, 4);
    laneTextures.push_back(texture);
    // Unlike pauseRect and autoplayRect, this rect is given the button's centre as its origin, not
    // a corner.
    laneRects[size_t(lane)] = engine::Rect(x, y, 188, 188);
    if (ownGroup) skipIntroLanes.push_back(lane);

    engine::Sprite* bg = scaled(bgFile);
    bg->setPosition(x, y);
    // Frame and card are found by tag: lane 3 has 2403 and 103. At equal z-order the card is added
    // second and so lies over the frame.
    addChild(bg, 4, kLaneFrameTag + lane);
    laneSprites.push_back(bg);
    engine::Sprite* cardPicture = scaled(cardFile);
    cardPicture->setPosition(x, y);
    addChild(cardPicture, 4, kLaneButtonTag + lane);
    laneSprites.push_back(cardPicture);

    texture->begin();
    auto bakeAt = [](engine::Sprite* s, float bx, float by) {
        s->setPosition(bx, by);
        s->visit();
    };
    // The centre of the 130 square texture is 65, which leaves a margin of 3 around a picture 124
    // wide.
    bakeAt(scaled(bgFile), 65, 65);
    bakeAt(scaled(cardFile), 65, 65);
    const engine::Size cardSize = cardPicture->getContentSize();
    // Made with picture() and not scaled(): as a child of the card it inherits the card's scale
    // and is placed in the card's unscaled coordinates, hence half the content size.
    engine::Sprite* innerBg = picture(bgFile);
    innerBg->setPosition(cardSize.width / 2, cardSize.height / 2);
    innerBg->setVisible(false);
    cardPicture->addChild(innerBg, 0, 1);
    // Baked pictures cover each other in call order, so for a card outside the song's group this
    // second background is painted over the card.
    if (!ownGroup) bakeAt(scaled(bgFile), 65, 65);
    engine::Sprite* innerFront = picture(frontFile);
    innerFront->setPosition(cardSize.width / 2, cardSize.height / 2);
    cardPicture->addChild(innerFront);
    bakeAt(scaled(frontFile), cardSize.width / 2, cardSize.height / 2);
    texture->end();

    // With the effects disabled, this list and touchParticles stay empty, so a slot is a valid
    // index into them only while the effects are on.
    if (!user->isLiveEffectDisable) {
        if (auto* longTouch = engine::ParticleSystemQuad::create("particle/node_long_touch.plist")) {
            longTouch->setPosition(x, y);
            longTouch->setDuration(engine::ParticleSystem::DURATION_INFINITY);
            // The emitter is endless and would otherwise start at once; stopped here, it waits
            // until it is needed.
            longTouch->stopSystem();
            addChild(longTouch, 6);
            longTapParticles.push_back(longTouch);
        }
    }

    engine::Label* weight = Manager::getCommonLbl3(14);
    weight->setDimensions(200, 30);
    weight->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    weight->setPosition(x - 97, y - 95);
    // laneAutoRatios must be drawn before the buttons are built, as the text is set from it here.
    // A PERFECT value of 85 reads "perf.85%".
    weight->setString(format("perf.%d%%", intOf(laneAutoRatios[size_t(lane)], "PERFECT")));
    // Types 2 and 3 get blue and orange; any other value falls through to the pink outline.
    engine::Color4B outline = type == 2 ? engine::Color4B(0, 95, 255, 255)
                              : type == 3 ? engine::Color4B(228, 147, 0, 255)
                                          : engine::Color4B(255, 0, 109, 255);
    weight->enableOutline(outline, 2);
    weight->setAdditionalKerning(0);
    weight->setVisible(false);
    addChild(weight, 4);
    laneAutoLabels[size_t(lane)] = weight;

    if (!user->isLiveEffectDisable) {
        if (auto* touch = engine::ParticleSystemQuad::create("particle/node_touch.plist")) {
            touch->setPosition(x, y);
            touch->stopSystem();
            // Keeps the rate from the particle file as the play rules' base value. Each slot
            // writes it again, with the same value, since all load the same file.
            touchParticleBase = touch->getEmissionRate();
            addChild(touch, 6);
            touchParticles.push_back(touch);
        }
    }
}

// ============================================================================ displays

void GameLiveScene::updateLabels() {
    // The marks go in from lowest to highest, C, B, A, S, the reverse of the members' declaration
    // order. All four are floats, so a swapped pair would compile unnoticed. The scene passes
    // itself as the screen that receives the display calls.
    labels.update(combo, score, life, lifeMax,
                  LiveScreenRules::Marks{missionScoreC, missionScoreB, missionScoreA, missionScoreS}, *this);
}

void GameLiveScene::showCombo(int value) {
    if (comboLabel) comboLabel->setString(format("%d", value));
}

void GameLiveScene::showScore(int value, int band, float gaugeWidth) {
    // Resetting the opacity and stopping the running actions makes a quick second score change
    // restart the 0.3 second flash instead of stacking another on it.
    if (engine::Sprite* flash = scoreMeters[5]) {
        flash->setOpacity(0);
        flash->stopAllActions();
        flash->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::DelayTime::create(0.1f),
                                                  engine::FadeOut::create(0.1f)));
    }
    // Hidden labels get the text too, so a change of band shows the current score at once. A band
    // outside 0 to 4 would hide all labels and all band meters.
    for (int i = 0; i < 5; ++i) {
        if (scoreLabels[size_t(i)]) {
            scoreLabels[size_t(i)]->setVisible(i == band);
            scoreLabels[size_t(i)]->setString(format("%07d", value));
        }
        if (scoreMeters[size_t(i)]) scoreMeters[size_t(i)]->setVisible(i == band);
    }
    // The flash is cut to the same width as the bands, so it lights up only the filled part of the
    // gauge.
    for (engine::Sprite* meter : scoreMeters)
        if (meter) meter->setTextureRect(engine::Rect(0, 0, gaugeWidth, scoreMeterHeight));
}

// The caller decides when life counts as low. Both gauges are cut to the same width, so swapping
// them does not make the bar jump; a ratio of 0.5 shows the left half of lifeMeterWidth.
void GameLiveScene::showLife(int value, float ratio, bool low) {
    if (lifeLabel) lifeLabel->setString(format("%03d", value));
    if (lifeMeter) lifeMeter->setVisible(!low);
    if (lifeMeterLow) lifeMeterLow->setVisible(low);
    for (engine::Sprite* meter : {lifeMeter, lifeMeterLow})
        if (meter) meter->setTextureRect(engine::Rect(0, 0, ratio * lifeMeterWidth, lifeMeterHeight));
}

// ============================================================================ autoplay switch

void GameLiveScene::onChangeAutoplay(engine::Ref*) { play.onChangeAutoplay(); }

// The switch itself is LivePlay's; the nodes, DataUser::isAutoPlay and the stored setting are
// applyAutoplay's (GameLivePlay.cpp).
void GameLiveScene::onChangeAutoplayDo(bool toggle) { play.onChangeAutoplayDo(toggle); }
