/*
 * Plays the opening of a draw, then walks through the drawn cards until the result scene takes
 * over. Entering resets the counters, builds the opening and starts the per-frame update; the end
 * of the opening or a skip leads to endSS, which starts the card loop. checkNextIndex picks a
 * stage or a card for cardIndex, the stage hands over to the card, and the card raises the index
 * and calls checkNextIndex again. The stage field tells update, the skip button and the touch
 * handler which phase is running, so both effects set it first.
 */
#include "scenes/gacha/GameGachaAnimationScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/anim/AnimPlayer.h"
#include "scenes/gacha/GachaUi.h"

using records::intOf;
using records::textOf;
using gachaui::format;

namespace {

constexpr int kResultSceneId = 52;

// Compares text, not numbers, so a zero spelled in another way, such as "0.0", would count as the
// name of a background.
bool hasStage(const std::string& bg) { return !bg.empty() && bg != "0" && bg != "0.0000000"; }

// A particle system that removes itself when it has finished (none when the file is missing).
void addParticles(engine::Node* parent, const char* file, const engine::Vec2& at) {
    engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(file);
    if (!particles) return;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(at);
    // The huge z order keeps the particles in front of their siblings in the parent.
    parent->addChild(particles, 999999999);
}

}  // namespace

engine::Scene* GameGachaAnimationScene::createScene() { return SceneRegistry::wrap(create()); }

GameGachaAnimationScene* GameGachaAnimationScene::create() { return engine::createWithInit<GameGachaAnimationScene>(); }

bool GameGachaAnimationScene::init() {
    if (!Base::init()) return false;
    setName("GameGachaAnimationScene");
    return true;
}

void GameGachaAnimationScene::onEnter() {
    Base::onEnter();
    // Has to run before setUpUi, which reads gachaType to choose the opening sound.
    initValues();
    setUpUi();
    setListener();
    scheduleUpdate();
}

void GameGachaAnimationScene::eventFromView(const std::string&, engine::Ref*) {}

void GameGachaAnimationScene::initValues() {
    stage = 0;
    cardIndex = 0;
    // -1 means that no opening sound is held; update tests it both before playing and before
    // stopping.
    openingSeId = -1;
    gachaType = intOf(DataMaster::getInstance()->getGachaData(DataUser::getInstance()->selectedGachaId), "GACHA_TYPE");
}

void GameGachaAnimationScene::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    engine::Sprite* bg = gachaui::picture("image/bg/bg_gacha_stream.png");
    bg->setPosition(w / 2, h / 2);
    addChild(bg, 0);

    engine::AnimResourceManager* resources = engine::AnimResourceManager::getInstance();
    // The project has to be in the resource manager before the player built on that manager
    // selects it by name.
    resources->addData(Manager::getPathServerImage(kProjectFile), "", "", true);

    if (gachaType != 0) {
        openingSeName = "se_gacha_other";
    } else {
        // Type 0 chooses by the size of the result: one card gives "se_gacha_premium1", eleven
        // cards give "se_gacha_premium11". Other types never look at the number of cards.
        openingSeName = DataUser::getInstance()->gachaResultCards.size() < 2 ? "se_gacha_premium1" : "se_gacha_premium11";
    }

    playerControl = engine::AnimPlayerNode::create(resources);
    engine::AnimPlayer* player = playerControl->getPlayer();
    player->setData(kDataName);
    player->play(kAnimation, 1, 0);
    playerControl->setPosition(w / 2, h / 2);
    // Without a skip, this callback is the sole way out of stage 0.
    player->setPlayEndCallback([this](engine::AnimPlayer*) { playEndCallback(); });
    addChild(playerControl, 1);

    skipButton = gachaui::addButton(this, "image/story/btn_skip.png", engine::Vec2(w - 75, h - 30), 2, -1,
                                    [this](engine::Ref* s) { onSkip(s); });
}

void GameGachaAnimationScene::setListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so one that this listener claims still travels on to the
    // listeners behind it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// ===================================================================================== opening

void GameGachaAnimationScene::update(float) {
    if (stage == 0) {
        // The null test matters after endSS: when it goes straight to the result, stage is still 0
        // but the player is gone. The test for -1 keeps the sound from starting again if several
        // updates see frame 1.
        if (playerControl && playerControl->getPlayer()->getFrameNo() == 1 && openingSeId == -1)
            openingSeId = Manager::playSE(openingSeName, true);
        return;
    }
    if (openingSeId != -1) {
        Manager::stopSe(openingSeId);
        // Resetting the id makes the stop happen once instead of on each later frame.
        openingSeId = -1;
    }
}

void GameGachaAnimationScene::playEndCallback() { endSS(); }

// Shared end of the opening, reached from the player's end callback and from a skip. Clearing
// playerControl keeps update from using the removed node.
void GameGachaAnimationScene::endSS() {
    if (playerControl) {
        playerControl->getPlayer()->stop();
        playerControl->removeFromParent();
        playerControl = nullptr;
    }
    // The data goes after the node that was playing from it.
    engine::AnimResourceManager::getInstance()->removeAllData();
    if (gachaType == 1) {
        Manager::gotoScene(kResultSceneId);
        return;
    }
    checkNextIndex();
}

void GameGachaAnimationScene::onSkip(engine::Ref*) {
    if (stage == 1 || stage == 2) {
        Manager::gotoScene(kResultSceneId);
        return;
    }
    endSS();
    // Stopped here and not left to update, because a type 1 gacha stays in stage 0 and update
    // would return before reaching its own stop.
    Manager::stopSe(openingSeId);
}

// ===================================================================================== cards

void GameGachaAnimationScene::checkNextIndex() {
    const RecordList& cards = DataUser::getInstance()->gachaResultCards;
    const int count = static_cast<int>(cards.size());
    // Ends the loop, and also covers an empty result, which opens the result scene at once. With
    // 11 cards the indexes 0 to 10 are shown and the call with 11 lands here.
    if (cardIndex >= count) {
        Manager::gotoScene(kResultSceneId);
        return;
    }
    // Set before either effect starts, since startCardEffect takes the length of its pauses from
    // it.
    isLastCard = cardIndex == count - 1;
    if (hasStage(textOf(cards[cardIndex], "BG"))) {
        startStageEffect();
    } else {
        startCardEffect();
    }
}

void GameGachaAnimationScene::startStageEffect() {
    stage = 1;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const Record row = DataUser::getInstance()->gachaResultCards[cardIndex];
    const int cardId = intOf(row, "ID");
    const int idol = intOf(DataMaster::getInstance()->getCharaData(cardId), "NO");

    // A stage that ran to its end leaves its empty layer behind, and this is where that layer
    // goes. After a touch the pointer is already null.
    if (stageLayer) stageLayer->removeFromParent();
    stageLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    addChild(stageLayer, 0);

    engine::Sprite* bg = gachaui::picture(Manager::getPathServerImage(format("image/bg/%s.png", textOf(row, "BG").c_str())));
    bg->setPosition(w / 2, h / 2);
    bg->setOpacity(0);
    bg->runAction(engine::FadeIn::create(0.2f));
    stageLayer->addChild(bg, 0);

    engine::Sprite* idolPicture = gachaui::picture(Manager::getPathServerCharaImage(cardId, 0, 20));
    idolPicture->setPosition(w / 2, h / 2);
    idolPicture->setOpacity(0);
    // The idol hangs on the background, so removing bg takes both away together with the idol's
    // sequence.
    bg->addChild(idolPicture, 1);
    // A local copy for the callback, so that bg is removed from the layer it was added to,
    // whatever stageLayer points at by then.
    engine::LayerColor* layer = stageLayer;
    // The clock of the stage: 0.5 s of waiting and 0.3 s of fading put the voice and particles at
    // 0.8 s, and 3.5 s more put the hand-over at 4.3 s.
    idolPicture->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::FadeIn::create(0.3f), engine::CallFunc::create([bg, idol, w, h] {
            const char* voice = (engine::Random::arc4random() & 1) ? "gacha/gacha_girl%d_2" : "gacha/gacha_girl%d";
            Manager::playVOICE(format(voice, idol), false);
            addParticles(bg, "particle/gacha_effect.plist", engine::Vec2(w / 2, h / 2));
        }),
        engine::DelayTime::create(3.5f), engine::CallFunc::create([this, bg, layer] {
            // The stage layer stays, empty, until the next stage replaces it.
            engine::RefPtr<engine::Node> keep(bg);
            // This runs inside an action of a child of bg. The reference in keep holds bg until
            // the callback returns; without it the removal could destroy the node whose action is
            // still running.
            layer->removeChild(bg);
            if (stage == 1) startCardEffect();
        })));
}

void GameGachaAnimationScene::startCardEffect() {
    stage = 2;
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const Record row = user->gachaResultCards[cardIndex];
    const int cardId = intOf(row, "ID");
    const int rarity = intOf(row, "RARE");
    const bool isNew = records::cell(row, "IS_NEW").asBool();
    const Record owned = user->userChara_get(intOf(row, "USER_CHARA_ID"));

    Manager::playSE(rarity == 2 ? "se_gacha_r" : rarity == 3 ? "se_gacha_sr" : rarity == 4 ? "se_gacha_ur" : "se_gacha_n",
                    true);

    // A fresh layer for each card, held by no member: the last step of the sequence below removes
    // it with everything on it.
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    addChild(layer, 0);

    engine::Sprite* radiation = gachaui::picture("image/gacha/radiation.png");
    radiation->setPosition(w / 2, h / 2);
    // Never finishes by itself; it ends when the card's layer is removed.
    radiation->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360)));
    layer->addChild(radiation, 0);

    engine::Sprite* card = gachaui::picture(Manager::getPathServerCharaImage(cardId, 0, 10));
    card->setPosition(w / 2, h / 2);
    card->setOpacity(0);
    card->setScale(2.0f);
    layer->addChild(card, 1);
    // Rarity 3 with "STATUS" 1 gives "card_rare3rev.png", any other status "card_rare3.png". As a
    // child of the card, the frame follows its scaling.
    engine::Sprite* frame = gachaui::picture(Manager::getPathServerImage(
        format("image/chara/card640/card_rare%d%s.png", rarity, intOf(owned, "STATUS") == 1 ? "rev" : "")));
    frame->setAnchorPoint(engine::Vec2(0, 0));
    frame->setPosition(0, 0);
    card->addChild(frame);

    engine::Sprite* newIcon = gachaui::picture("image/gacha/icon_new1.png");
    newIcon->setPosition(725, h - 49);
    // The icon is created for old cards too but stays invisible; the extra step for new cards
    // fades it in.
    newIcon->setOpacity(0);
    layer->addChild(newIcon, 2);

    // Rarities other than 3 and 4 keep this picture for both texts, so the loop below needs no
    // special case.
    const char* texts[2] = {"image/btn_dmy.png", "image/btn_dmy.png"};
    if (rarity == 4) {
        texts[0] = "image/gacha/txt_urget1.png";
        texts[1] = "image/gacha/txt_urget2.png";
    } else if (rarity == 3) {
        texts[0] = "image/gacha/txt_srget1.png";
        texts[1] = "image/gacha/txt_srget2.png";
    }
    const engine::Vec2 textAt[2] = {engine::Vec2(298, h - 208), engine::Vec2(796, h - 496)};
    for (int t = 0; t < 2; ++t) {
        engine::Sprite* text = gachaui::picture(texts[t]);
        text->setPosition(textAt[t]);
        text->setOpacity(0);
        text->setScale(0.01f);
        layer->addChild(text, 2);
        // Visible after 0.1 s, at 120% size after 0.4 s and settled at 100% after 0.7 s.
        text->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.3f, 1.2f),
                                                 engine::ScaleTo::create(0.3f, 1.0f)));
    }

    // The first step lasts 0.5 s, the longer of its two parts. An ordinary card therefore takes
    // 0.5 + 0.5 = 1.0 s, a new one 1.8 s, the last one 2.0 s and a new last one 4.4 s.
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::Spawn::create(engine::FadeIn::create(0.3f), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 0.95f))),
        engine::CallFunc::create([layer, w, h] { addParticles(layer, "particle/game_card_effect.plist", engine::Vec2(w / 2, h / 2)); }),
        engine::DelayTime::create(isLastCard ? 1.5f : 0.5f),
    };
    if (isNew) {
        steps.push_back(engine::CallFunc::create([newIcon] {
            // The icon runs its own action, so the sequence does not wait for it: the pause pushed
            // next counts from the moment the icon starts.
            newIcon->runAction(engine::Sequence::create(engine::FadeIn::create(0.3f),
                                                        engine::EaseBounceOut::create(engine::ScaleTo::create(0.3f, 1.0f))));
        }));
        steps.push_back(engine::DelayTime::create(isLastCard ? 2.4f : 0.8f));
    }
    steps.push_back(engine::CallFunc::create([this, layer] {
        // The sequence belongs to a child of this layer, so the layer is held until the callback
        // is done. The index has to rise before checkNextIndex, or the same card would be shown
        // again.
        engine::RefPtr<engine::Node> keep(layer);
        layer->removeFromParent();
        ++cardIndex;
        checkNextIndex();
    }));
    card->runAction(engine::Sequence::create(steps));
}

bool GameGachaAnimationScene::onTouchBegan(engine::Touch*, engine::Event*) {
    if (stage == 1 && stageLayer) {
        // Removing the stage ends its pending actions: its own hand-over never comes.
        stageLayer->removeFromParent();
        // Cleared so that the next startStageEffect does not remove a node that is already gone.
        stageLayer = nullptr;
        Manager::stopVOICE();
        startCardEffect();
    }
    return true;
}
