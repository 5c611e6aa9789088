// GameLiveScene: the playing frame and everything the play rules (LivePlay) ask of the screen:
// note and trail sprites in their batches, judgement pictures, particles, skill marks, the skill
// cut-in, the captions of the start, failure, full-combo and clear sequences, the live's pop-ups
// and the song's playback through the audio wrapper.
#include <algorithm>
#include <cstdio>

#include "app/AppData.h"
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Particle.h"
#include "platform/RenderTexture.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/live/LiveAutoplay.h"
#include "scenes/live/LivePausePopups.h"

namespace {
// A caption picture; an empty sprite when the picture is missing, so the caption's actions (and
// the end call that moves the live on) still run.
engine::Sprite* captionSprite(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}
}  // namespace

// ============================================================================ the frame

void GameLiveScene::syncPlayConfig() {
    // play.config holds copies, so a later change in DataUser, the song record or the visible size
    // does not reach it by itself; this has to run again.
    DataUser* user = DataUser::getInstance();
    LivePlayConfig& c = play.config;
    c.isTutorialEnd = user->isTutorialEnd;
    c.isCheckPlay = user->isCheckPlay;
    c.tutorialStep = user->tutorialStep;
    c.selectedBoostItemId = user->selectedBoostItemId;
    c.selectedSpecialMusicKind = user->selectedSpecialMusicKind;
    c.selectedDifficulty = user->selectedDifficulty;
    auto title = musicRecord.find("TITLE");
    c.songTitle = title == musicRecord.end() ? std::string() : title->second.asString();
    c.isLiveSeDisable = user->isLiveSeDisable;
    c.isLiveEffectDisable = user->isLiveEffectDisable;
    c.visibleWidth = visibleSize.width;
    c.visibleHeight = visibleSize.height;
}

// Called by setUpNode once the chart is filled. The chart and the autoplay ratios are handed over
// as pointers to this scene's members, so later changes to them are seen by play; the config is
// copied.
void GameLiveScene::bindPlay(const RecordList& lanes) {
    syncPlayConfig();
    play.bindChart(&chart);
    play.setLaneTable(lanes);
    play.judgeWindow = judgeWindow;
    play.swipeJudgeWindow = swipeJudgeWindow;
    play.travelTime = travelTime;
    play.laneAutoRatios = &autoplay.laneAutoRatios;
    // Without a party skill, play keeps the value it already has.
    if (partySkill) play.partySkill = partySkill;
}

void GameLiveScene::processingUpdate(float dt) { play.processingUpdate(dt); }
void GameLiveScene::startAnimationUpdate() { play.startAnimationUpdate(); }
void GameLiveScene::failedAnimationUpdate() { play.failedAnimationUpdate(); }
void GameLiveScene::fullComboAnimationUpdate() { play.fullComboAnimationUpdate(); }
void GameLiveScene::clearAnimationUpdate() { play.clearAnimationUpdate(); }
void GameLiveScene::showClearPartcle() { play.showClearPartcle(); }
void GameLiveScene::checkSinglePanel(Panel* note, float now) { play.judge.checkSinglePanel(note, now); }
void GameLiveScene::checkLongTapPanel(Panel* note, float now) { play.judge.checkLongTapPanel(note, now); }
void GameLiveScene::checkMultiTapPanel(Panel* note, float now) { play.judge.checkMultiTapPanel(note, now); }
void GameLiveScene::checkSwipePanel(Panel* note, float now) { play.judge.checkSwipePanel(note, now); }
void GameLiveScene::checkLocus(Panel* piece, float now) { play.judge.checkLocus(piece, now); }
int GameLiveScene::setJudge(int judge, int count, int damage) { return play.setJudge(judge, count, damage); }
int GameLiveScene::setJudge(int judge) { return play.setJudge(judge); }
int GameLiveScene::setJudge(int judge, int count) { return play.setJudge(judge, count); }
void GameLiveScene::checkScore(int judge) { play.checkScore(judge); }
void GameLiveScene::showSkillEffect(int member, int lane, int index, int rarity) {
    play.showSkillEffect(member, lane, index, rarity);
}
void GameLiveScene::showPartcle(int lane, int judge) { play.showPartcle(lane, judge); }
void GameLiveScene::showPartcle(const engine::Vec2&, int) {}
void GameLiveScene::showLongTapPartcle(int lane) { play.showLongTapPartcle(lane); }
void GameLiveScene::stopLongTapPartcle(int lane) { play.stopLongTapPartcle(lane); }
void GameLiveScene::playTapSound(int judge) { play.playTapSound(judge); }
void GameLiveScene::playSwipSound(int value) { play.playSwipSound(value); }
void GameLiveScene::playStickSound() { play.playStickSound(); }
bool GameLiveScene::isInBtnRect(int lane, const engine::Vec2& point) const {
    return play.input.isInBtnRect(lane, point.x, point.y);
}
double GameLiveScene::inQuad(double t, double duration, double to, double from) {
    return LiveClock::inQuad(t, duration, to, from);
}
void GameLiveScene::showConfirmPopup(int fromContinue) { play.showConfirmPopup(fromContinue); }
void GameLiveScene::showContinuePopup() { play.showContinuePopup(); }
void GameLiveScene::showTutorialEndConfirmPop() { play.showTutorialEndConfirmPop(); }
void GameLiveScene::showCheckPlayEndConfirmPop() { play.showCheckPlayEndConfirmPop(); }
void GameLiveScene::onPauseAndResume() { play.onPauseAndResume(); }

// The argument has no effect; repeated calls are held off by isSettled in settleLive.
void GameLiveScene::endGame(int) { settleLive(); }

// ============================================================================ audio and scene calls

int GameLiveScene::audioState() { return CRIUtil::getInstance()->getAudioState(); }
// In milliseconds, for the playback last started by startMusic or onResume; an id from before a
// reload would ask for a stopped playback.
int64_t GameLiveScene::audioTimeMs() { return CRIUtil::getInstance()->getAudioTime(musicPlaybackId); }
void GameLiveScene::pauseSong() { CRIUtil::getInstance()->pauseAudioByCueId(musicPlaybackId); }
void GameLiveScene::playSe(const std::string& cue, int priority) {
    CRIUtil::getInstance()->playAudioByNameSe(cue, priority);
}
void GameLiveScene::playSimpleSe(const std::string& name) { Manager::playSE(name, true); }
void GameLiveScene::showSongLabels() {
    // Either label may be absent, so each is tested by itself.
    if (songInfoLabel) songInfoLabel->setVisible(true);
    if (coopTimerLabel) coopTimerLabel->setVisible(true);
}
// The screen keeps no separate first-start lists: the song line and countdown show with the song.
void GameLiveScene::showFirstStartNodes() {}
void GameLiveScene::openPopup(const Record& description) { showPopup(description); }
void GameLiveScene::grantContinueItem() { LivePausePopups::grantContinueItem(*DataUser::getInstance()); }
void GameLiveScene::sendEventLater(float seconds, const std::string& event) {
    // An action of the scene, so an event still waiting is dropped when the scene goes. The name
    // is captured by copy because the caller's string may be gone by then.
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this, event]() { eventFromView(event, this); })));
}
void GameLiveScene::pausePressEffect() {
    if (pauseTexture) btnEffect(pauseTexture);
}

// ============================================================================ notes and trails

void GameLiveScene::createNoteSprite(int tag, int picture, bool visible) {
    // A note whose picture cannot be made gets no entry in noteSprites. The methods below skip
    // unknown tags, so the play goes on without its sprite.
    if (!noteBatch || picture < 0 || size_t(picture) >= noteFrameNames.size()) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(noteFrameNames[size_t(picture)]);
    if (!sprite) return;
    sprite->setVisible(visible);
    // Stays at scale 0 until placeNoteSprite gives it a place and size, so even a visible note is
    // not seen at the batch's origin.
    sprite->setScale(0.0f);
    noteBatch->addChild(sprite, 0, tag);
    // The batch owns the sprite and the map holds a bare pointer. Whoever removes the sprite must
    // erase the entry as well, or the next placing uses a dead pointer. The tag must be free when
    // a note is created.
    noteSprites[tag] = sprite;
}

void GameLiveScene::placeNoteSprite(int tag, float x, float y, float scale) {
    auto it = noteSprites.find(tag);
    if (it == noteSprites.end()) return;
    it->second->setPosition(x, y);
    it->second->setScale(scale);
}

void GameLiveScene::removeNoteSprite(int tag) {
    auto it = noteSprites.find(tag);
    if (it == noteSprites.end()) return;
    it->second->removeFromParentAndCleanup(true);
    noteSprites.erase(it);
}

// The hit counterpart of removeNoteSprite: the note leaves the batch and the map in the same way,
// but a short burst takes its place.
void GameLiveScene::noteHitEffect(int tag) {
    auto it = noteSprites.find(tag);
    if (it == noteSprites.end()) return;
    removeAction(it->second);
    noteSprites.erase(it);
}

void GameLiveScene::removeAction(engine::Node* noteSprite) {
    if (!noteSprite) return;
    // Copied before the removal, which can free the sprite; the pointer is not used again after
    // it.
    const engine::Vec2 position = noteSprite->getPosition();
    noteSprite->removeFromParentAndCleanup(true);
    // Reads the effect's frame from the end of noteFrameNames, where setUpNode puts it.
    if (!noteBatch || noteFrameNames.empty()) return;
    engine::Sprite* effect = engine::Sprite::createWithSpriteFrameName(noteFrameNames.back());
    if (!effect) return;
    effect->setPosition(position);
    noteBatch->addChild(effect);
    // Grows to double size in 0.08 seconds, fades in 0.05 and removes itself. The effect is not
    // entered in noteSprites, so no tag refers to it.
    effect->runAction(engine::Sequence::create(engine::EaseOut::create(engine::ScaleTo::create(0.08f, 2.0f), 2.0f),
                                               engine::FadeOut::create(0.05f), engine::RemoveSelf::create(true)));
}

void GameLiveScene::createTrailSprite(int tag, bool diagonal, int opacity, float rotation) {
    engine::SpriteBatchNode* batch = diagonal ? diagonalTrailBatch : trailBatch;
    if (!batch) return;
    // Children of a batch must share its texture, so the sprite is made from the batch's own one.
    engine::Sprite* sprite = engine::Sprite::createWithTexture(batch->getTexture());
    if (!sprite) return;
    // Clamped before the cast to 8 bits, where 300 would wrap round to 44 and a negative value
    // would turn into a visible one.
    sprite->setOpacity(uint8_t(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity));
    // The rotation is used for straight pieces alone; a diagonal one keeps its picture's own
    // slant.
    if (!diagonal) sprite->setRotation(rotation);
    // Straight and diagonal pieces have a map each, so the same tag can stand in both. Placing and
    // removing must pass the same diagonal value as the creation did.
    batch->addChild(sprite, 0, tag);
    (diagonal ? diagonalTrailSprites : trailSprites)[tag] = sprite;
}

void GameLiveScene::placeTrailSprite(int tag, bool diagonal, float x, float y, float width, float height) {
    auto& sprites = diagonal ? diagonalTrailSprites : trailSprites;
    auto it = sprites.find(tag);
    if (it == sprites.end()) return;
    it->second->setPosition(x, y);
    // The size is set by cutting the texture from its corner, not by scaling, so a shorter piece
    // shows less of the picture and its pattern is not squeezed.
    it->second->setTextureRect(engine::Rect(0, 0, width, height));
}

// With the wrong diagonal value the lookup goes to the other map and misses the piece, or hits
// another one with the same tag.
void GameLiveScene::removeTrailSprite(int tag, bool diagonal) {
    auto& sprites = diagonal ? diagonalTrailSprites : trailSprites;
    auto it = sprites.find(tag);
    if (it == sprites.end()) return;
    it->second->removeFromParentAndCleanup(true);
    sprites.erase(it);
}

// The judgement is the index of its picture. One picture at most is shown: judgement 2 shows the
// third and hides the rest, and a value outside the list, such as -1, hides them all.
void GameLiveScene::showJudgePicture(int judge) {
    for (size_t j = 0; j < judgeSprites.size(); ++j) {
        engine::Sprite* picture = judgeSprites[j];
        if (!picture) continue;
        const bool shown = int(j) == judge;
        picture->setVisible(shown);
        if (shown) btnEffect(picture);
    }
}

void GameLiveScene::hideJudgePictures() {
    for (engine::Sprite* picture : judgeSprites)
        if (picture) picture->setVisible(false);
}

// The rate is set before the restart so that the new burst already uses it. A slot outside the
// list or without a particle is skipped.
void GameLiveScene::showTouchParticle(int slot, float emissionRate) {
    if (slot < 0 || size_t(slot) >= touchParticles.size() || !touchParticles[size_t(slot)]) return;
    engine::ParticleSystemQuad* particle = touchParticles[size_t(slot)];
    particle->setEmissionRate(emissionRate);
    particle->resetSystem();
}

void GameLiveScene::showLongTapParticle(int slot) {
    if (slot < 0 || size_t(slot) >= longTapParticles.size() || !longTapParticles[size_t(slot)]) return;
    // Calls may repeat while a note is held; restarting an active system would throw away its
    // living particles each time.
    if (!longTapParticles[size_t(slot)]->isActive()) longTapParticles[size_t(slot)]->resetSystem();
}

void GameLiveScene::stopLongTapParticle(int slot) {
    if (slot < 0 || size_t(slot) >= longTapParticles.size() || !longTapParticles[size_t(slot)]) return;
    // Ends the emission only; particles already in the air live out their time.
    longTapParticles[size_t(slot)]->stopSystem();
}

// ============================================================================ skills and cut-in

void GameLiveScene::showSkillIcon(int member, bool visible) {
    // The member may be negative or beyond the party's icons, and a slot may be empty; each case
    // leaves the screen as it is.
    if (member >= 0 && size_t(member) < skillIconSprites.size() && skillIconSprites[size_t(member)])
        skillIconSprites[size_t(member)]->setVisible(visible);
}

void GameLiveScene::showSkillIndicator(int index, bool visible) {
    if (index >= 0 && size_t(index) < skillIndicators.size() && skillIndicators[size_t(index)])
        skillIndicators[size_t(index)]->setVisible(visible);
}

// Sends the member's card across the screen with the rising pieces and the skill name. The
// caller's done is called once the card has left, or at once when there is no card, so the caller
// can wait for it in both cases.
void GameLiveScene::showCutIn(int member, bool left, const std::vector<CutInPiece>& pieces,
                              std::function<void()> done) {
    const float w = visibleSize.width, h = visibleSize.height;
    // A negative member turns into a huge index here; the test below rejects it before m is used.
    const size_t m = size_t(member);
    if (member < 0 || m >= cutInCards.size() || !cutInCards[m]) {
        // No card for this member: nothing to show, and the side is free again at once.
        if (done) done();
        return;
    }
    if (m < skillEffectTextures.size()) {
        for (const CutInPiece& p : pieces) {
            // p.texture must be a valid index into this member's textures.
            engine::Sprite* piece = engine::Sprite::createWithTexture(skillEffectTextures[m][size_t(p.texture)]);
            if (!piece) continue;
            piece->setScale(p.scale);
            piece->setOpacity(uint8_t(p.opacity));
            piece->setPosition(p.x, p.y);
            addChild(piece, 2);
            // Each piece is made for this one cut-in and removes itself after its fade-in, 1.5
            // seconds of rising and a 0.1 second fade-out.
            piece->runAction(engine::Sequence::create(
                engine::FadeIn::create(p.fadeIn),
                engine::EaseIn::create(engine::MoveBy::create(1.5f, engine::Vec2(0.0f, p.rise)), 2.0f),
                engine::FadeOut::create(0.1f), engine::RemoveSelf::create(true)));
        }
    }
    engine::Node* card = cutInCards[m];
    const float y = h * 0.5f - 70.0f;
    // The card starts and ends half a screen outside. At a width of 640 a left cut-in goes from
    // -320 to 200, drifts to 440 and leaves for 960; a right one runs the same places backwards.
    const float from = left ? -w * 0.5f : w * 1.5f, to = left ? w * 1.5f : -w * 0.5f;
    const float in = left ? w * 0.5f - 120.0f : w * 0.5f + 120.0f, out = left ? w * 0.5f + 120.0f : w * 0.5f - 120.0f;
    // The card is kept and used again, so a run still under way has to stop before the card is put
    // back at its start.
    card->stopAllActions();
    card->setPosition(from, y);
    // Takes 0.1 + 1.5 + 0.1 = 1.7 seconds until done is called.
    card->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(0.1f, engine::Vec2(in, y)), 3.0f),
        engine::MoveTo::create(1.5f, engine::Vec2(out, y)),
        engine::EaseIn::create(engine::MoveTo::create(0.1f, engine::Vec2(to, y)), 3.0f),
        engine::CallFunc::create([done]() {
            if (done) done();
        })));
    if (m < skillNameSprites.size() && skillNameSprites[m]) {
        engine::Sprite* name = skillNameSprites[m];
        // Also a reused sprite: without the stop and the reset to opacity 0, remains of an earlier
        // run would mix with this one.
        name->stopAllActions();
        name->setPosition(w * 0.5f, h - 180.0f);
        name->setOpacity(0);
        // In view from 0.1 seconds and faded out at 1.6, the moment the card begins to leave.
        name->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeIn::create(0.1f),
                                                 engine::DelayTime::create(1.3f), engine::FadeOut::create(0.1f)));
    }
}

// ============================================================================ sequences

void GameLiveScene::runStartCaption(bool firstStart, std::function<void()> done) {
    // Shows the start caption: it shrinks into place in 0.3 seconds, stays for 1 and flies out in
    // 0.4. On the first start the lanes' buttons turn over as well. done is called without a test,
    // so it must not be empty.
    const float w = visibleSize.width, h = visibleSize.height;
    engine::Sprite* caption = captionSprite("image/game/txt_livestart.png");
    caption->setPosition(w * 0.5f, h * 0.5f);
    caption->setScale(8.0f);
    caption->setOpacity(0);
    addChild(caption, 9);
    caption->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.1f),
                              engine::EaseIn::create(engine::ScaleTo::create(0.3f, 1.0f), 5.0f)),
        engine::DelayTime::create(1.0f),
        engine::Spawn::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.4f, 7.5f)),
                              engine::FadeOut::create(0.4f)),
        engine::RemoveSelf::create(true), engine::CallFunc::create([done]() { done(); })));
    // Later starts show the caption alone; the lanes are already in place.
    if (!firstStart) return;
    for (int lane = 0; lane < 7; ++lane) {
        // A lane listed here keeps its frame and button as they are.
        if (std::find(skipIntroLanes.begin(), skipIntroLanes.end(), lane) != skipIntroLanes.end()) continue;
        engine::Node* part = getChildByTag(kLaneFrameTag + lane);
        engine::Node* button = getChildByTag(kLaneButtonTag + lane);
        // The frame returns after 0.7 seconds, just after the button's turn of 0.3 + 0.3 = 0.6
        // seconds has ended.
        if (part) {
            part->setVisible(false);
            part->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::Show::create()));
        }
        // Only the width goes to 0 and back, which looks like a card turning; 0.9538461 is the
        // scale the button ends with in both directions.
        if (button) {
            button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.0f, 0.9538461f),
                                                       engine::ScaleTo::create(0.3f, 0.9538461f, 0.9538461f)));
            // Shown at 0.3 seconds, when the button has no width, so the change itself is not
            // seen.
            if (engine::Node* inner = button->getChildByTag(1))
                inner->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create()));
        }
    }
}

void GameLiveScene::setAutoLabel(int lane, bool on, const std::vector<std::string>& texts) {
    if (lane < 0 || lane > 6) return;
    engine::Label* label = laneAutoLabels[size_t(lane)];
    if (!label) return;
    // The loop started by an earlier call runs without end and would go on changing the text and
    // opacity beside the new one.
    label->stopAllActions();
    if (!on) {
        label->setVisible(false);
        return;
    }
    label->setVisible(true);
    // The label starts unseen, so the first text fades in like the later ones.
    label->setOpacity(0);
    std::vector<engine::FiniteTimeAction*> steps;
    // Each text adds four steps: set, fade in, stay, fade out. Two texts make a loop of eight
    // steps. The text is captured by copy because the steps outlive the caller's list.
    for (const std::string& text : texts) {
        steps.push_back(engine::CallFunc::create([label, text]() { label->setString(text); }));
        steps.push_back(engine::FadeIn::create(LiveAutoplay::kLabelFadeIn));
        steps.push_back(engine::DelayTime::create(LiveAutoplay::kLabelStay));
        steps.push_back(engine::FadeOut::create(LiveAutoplay::kLabelFadeOut));
    }
    // Without texts there is nothing to repeat, and the label stays at opacity 0.
    if (!steps.empty()) label->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

// A full-screen, centred parent for the caption sequences. It passes its opacity on to its
// children, which lets runFailedCaption fade in the dimming layer through the overlay alone. The
// tag is how the overlay is found again for its removal.
engine::Node* GameLiveScene::makeOverlay(int tag) {
    const float w = visibleSize.width, h = visibleSize.height;
    engine::Node* overlay = engine::Node::create();
    overlay->setContentSize(engine::Size(w, h));
    overlay->setCascadeOpacityEnabled(true);
    overlay->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    overlay->setPosition(w * 0.5f, h * 0.5f);
    addChild(overlay, 11, tag);
    return overlay;
}

// Puts three turning stars on a caption, each with a shadow. The places are in the caption's own
// coordinates, so the stars move and scale along with it. A missing picture leaves out just that
// star or shadow.
void GameLiveScene::addStars(engine::Node* caption, const char* kind, const std::array<engine::Vec2, 3>& places,
                             const std::array<float, 3>& periods) {
    for (int k = 1; k <= 3; ++k) {
        char shadow[96], star[96];
        std::snprintf(shadow, sizeof shadow, "image/game/img_star%d_%s_s.png", k, kind);
        std::snprintf(star, sizeof star, "image/game/img_star%d_%s.png", k, kind);
        const engine::Vec2 at = places[size_t(k - 1)];
        const float period = periods[size_t(k - 1)];
        if (engine::Sprite* s = engine::Sprite::create(shadow)) {
            // Three units right and down, and added before the star so that it lies beneath it.
            s->setPosition(at.x + 3.0f, at.y - 3.0f);
            caption->addChild(s);
            // Turns about its own centre with the star's period, so the two stay in step while the
            // shadow's offset keeps its direction.
            s->runAction(engine::RepeatForever::create(engine::RotateBy::create(period, 360.0f)));
        }
        if (engine::Sprite* s = engine::Sprite::create(star)) {
            s->setPosition(at);
            caption->addChild(s);
            s->runAction(engine::RepeatForever::create(engine::RotateBy::create(period, 360.0f)));
        }
    }
}

// Dims the live and drops the failure caption in from above. The overlay is not removed here: it
// stays after done until removeFailureOverlay or the end of the scene.
void GameLiveScene::runFailedCaption(std::function<void()> done) {
    const float w = visibleSize.width, h = visibleSize.height;
    engine::Node* overlay = makeOverlay(kResultOverlayTag);
    // Starts unseen and fades in over 0.25 seconds; the caption waits just as long before it
    // falls.
    overlay->setOpacity(0);
    overlay->runAction(engine::FadeIn::create(0.25f));
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 191), w, h);
    dim->setPosition(0.0f, 0.0f);
    overlay->addChild(dim);
    engine::Sprite* caption = captionSprite("image/game/txt_livemiss.png");
    // One screen height above its resting place: at a height of 960 it falls from 1440 to 480, the
    // middle.
    caption->setPosition(w * 0.5f, h * 1.5f);
    overlay->addChild(caption, 9);
    // done is called after 0.25 + 1.0 + 1.0 = 2.25 seconds and must not be empty.
    caption->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25f),
        engine::EaseBounceOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, -h))),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([done]() { done(); })));
}

void GameLiveScene::runFullComboCaption(const std::array<float, 3>& periods, std::function<void()> done) {
    const float w = visibleSize.width, h = visibleSize.height;
    // Has a tag of its own, so removeFailureOverlay, which looks for the result overlay, does not
    // touch it.
    engine::Node* overlay = makeOverlay(kFullComboOverlayTag);
    engine::Sprite* caption = captionSprite("image/game/txt_fullcombo.png");
    caption->setPosition(w * 0.5f, h * 0.5f);
    caption->setOpacity(0);
    caption->setScale(3.0f);
    overlay->addChild(caption, 9);
    // The caption shrinks from triple size while fading in, stays and fades out, 0.5 + 1.0 + 0.2 =
    // 1.7 seconds in all.
    caption->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseOut::create(engine::ScaleTo::create(0.5f, 1.0f), 2.0f),
                              engine::FadeIn::create(0.5f)),
        engine::DelayTime::create(1.0f), engine::FadeOut::create(0.2f), engine::CallFunc::create([this, done]() {
            // The overlay goes before done is called, so nothing of it is left on the screen when
            // the next step begins. It is looked up by its tag because it may already be gone.
            if (engine::Node* o = getChildByTag(kFullComboOverlayTag)) o->removeFromParentAndCleanup(true);
            done();
        })));
    addStars(caption, "fullcombo", {engine::Vec2(258, 60), engine::Vec2(538, 160), engine::Vec2(888, 60)}, periods);
}

// Unlike the full-combo caption, this one leaves its overlay in place when done is called, 0.5 +
// 2.0 = 2.5 seconds after the start.
void GameLiveScene::runClearCaption(const std::array<float, 3>& periods, std::function<void()> done) {
    const float w = visibleSize.width, h = visibleSize.height;
    engine::Node* overlay = makeOverlay(kResultOverlayTag);
    engine::Sprite* caption = captionSprite("image/game/txt_liveclear.png");
    caption->setPosition(w * 0.5f, h * 0.5f);
    caption->setScale(0.001f);
    overlay->addChild(caption, 9);
    caption->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
                                                engine::DelayTime::create(2.0f),
                                                engine::CallFunc::create([done]() { done(); })));
    addStars(caption, "liveclear", {engine::Vec2(258, 110), engine::Vec2(668, 50), engine::Vec2(888, 140)}, periods);
}

// Two bursts from the middle of the screen with mirrored angles, 20 and -20. The values set below
// replace those from the particle files; a file that cannot be loaded leaves out its burst.
void GameLiveScene::showClearParticles() {
    const float w = visibleSize.width, h = visibleSize.height;
    const char* files[2] = {"particle/game_clear.plist", "particle/game_clear2.plist"};
    for (int i = 0; i < 2; ++i) {
        engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(files[i]);
        if (!particle) continue;
        // No pointer to the particle is kept, so it has to remove itself when it has finished.
        particle->setAutoRemoveOnFinish(true);
        particle->setPosition(w * 0.5f, h * 0.5f);
        particle->setAngle(i == 0 ? 20.0f : -20.0f);
        particle->setLife(0.6f);
        particle->setSpeedVar(140.0f);
        particle->setTangentialAccel(50.0f);
        particle->setStartSize(50.0f);
        particle->setStartSizeVar(30.0f);
        addChild(particle, 6);
    }
}

// ============================================================================ autoplay

void GameLiveScene::applyAutoplay(bool on) {
    // Null when the button is absent or not a sprite; the rest of the switch works without it.
    auto* button = dynamic_cast<engine::Sprite*>(getChildByTag(kAutoplayButtonTag));
    if (!on) {
        // The pointer is cleared with the removal, so switching off twice does not touch a removed
        // layer.
        if (autoplayBlockLayer) autoplayBlockLayer->removeFromParent();
        autoplayBlockLayer = nullptr;
        if (button) {
            button->setTexture(LiveAutoplay::kOffPicture);
            button->stopAllActions();
        }
        for (engine::Label* label : laneAutoLabels)
            if (label) {
                label->stopAllActions();
                label->setVisible(false);
            }
    } else {
        // Set when autoplay is switched on; the other branch leaves the flag as it is.
        DataUser::getInstance()->isAutoPlay = true;
        // Switching on twice replaces the layer, so two of them do not take touches at once.
        if (autoplayBlockLayer) autoplayBlockLayer->removeFromParent();
        autoplayBlockLayer =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
        addChild(autoplayBlockLayer, LiveAutoplay::kBlockLayerZ, LiveAutoplay::kBlockLayerTag);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Together with the true returned below, this keeps a touch from reaching the listeners
        // after this one; the play rules learn of it through blockLayerTouchBegan instead.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 p = touch->getLocation();
            play.blockLayerTouchBegan(p.x, p.y);
            return true;
        };
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(listener, autoplayBlockLayer);
        dispatcher->setPriority(listener, -1);
        // The button pulses between normal size and 1.1 times in a loop of 1.4 seconds. The
        // earlier pulse is stopped first so that two do not run together.
        if (button) {
            button->setTexture(LiveAutoplay::kOnPicture);
            button->stopAllActions();
            button->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::EaseInOut::create(engine::ScaleTo::create(0.7f, 1.1f), 2.0f),
                engine::EaseInOut::create(engine::ScaleTo::create(0.7f, 1.0f), 2.0f))));
        }
    }
    // Written for both directions and on every call, so the stored switch matches the last
    // request.
    AppData::setInt("AUTOPLAY_SWITCH", on ? 1 : 0);
}
