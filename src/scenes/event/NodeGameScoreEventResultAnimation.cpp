/*
 * Plays the closing sequence of a score event as a phase machine. The whole node tree is built
 * once on first entry, with the later parts transparent, hidden or shrunk. After that, update()
 * only starts actions, and the callbacks at the end of those actions set the phase that the next
 * update() picks up. Touches push the same phase variable on at the two waiting points, so phase
 * is the single state shared by timers, taps and frames. The virtual hooks for the event row, top
 * picture and ranking contents run during the build, after the parameters have been read.
 */
#include "scenes/event/NodeGameScoreEventResultAnimation.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

NodeGameScoreEventResultAnimation* NodeGameScoreEventResultAnimation::createWithParent(Base* owner,
                                                                                         const Record& params) {
    auto* panel = BaseNode::createFor<NodeGameScoreEventResultAnimation>(owner);
    // The parameters arrive only after createFor has returned, so init() cannot use them;
    // initValues() reads them on first entry.
    if (panel) panel->params = params;
    return panel;
}

NodeGameScoreEventResultAnimation::~NodeGameScoreEventResultAnimation() = default;

bool NodeGameScoreEventResultAnimation::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameScoreEventResultAnimation");
    return true;
}

void NodeGameScoreEventResultAnimation::onEnter() {
    BaseNode::onEnter();
    // Without this, update() would not run and the sequence would stay in phase 0.
    scheduleUpdate();
}

void NodeGameScoreEventResultAnimation::onFirstEnter() {
    // The order matters: the build uses visibleSize as well as the ids, ranks and master row that
    // initValues() sets.
    getSize();
    initValues();
    setUpUi();
}

void NodeGameScoreEventResultAnimation::eventFromView(const std::string&, Ref*) {}

void NodeGameScoreEventResultAnimation::initValues() {
    phase = 0;
    frameCount = 0;
    eventId = intOf(params, "EVENT_ID");
    pointRanking = intOf(params, "POINT_RANKING");
    point = intOf(params, "POINT");
    // Needs eventId from the lines above; setUpUi() later takes the background name "BG" from this
    // row.
    scoreEventRow = eventMasterRow(eventId);
}

Record NodeGameScoreEventResultAnimation::eventMasterRow(int id) { return DataMaster::getInstance()->getScoreEvent(id); }

std::string NodeGameScoreEventResultAnimation::topPicture() const {
    return eventparts::serverPicture("image/event/score/%d/bg_event_top.png", eventId);
}

void NodeGameScoreEventResultAnimation::fillRankingLayer() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addRankingTitle("image/event/text_ranking.png", Vec2(w / 2, h / 2 + 120));
    addRankFigure("font_ranking", pointRanking, 1, Vec2(0, h / 2 - 80), "rank");
}

void NodeGameScoreEventResultAnimation::addRankingTitle(const char* picture, const Vec2& at) {
    Sprite* title = widgetpictures::pictureOrEmpty(picture);
    title->setCascadeOpacityEnabled(true);
    title->setPosition(at);
    rankingLayer->addChild(title, 1);
}

// The place gets separators and a trailing "r", so 1234 becomes "1,234r". The label hangs in
// rankingLayer and therefore appears and scales with it.
void NodeGameScoreEventResultAnimation::addRankFigure(const char* font, int place, float kerning, const Vec2& at,
                                                      const char* name) {
    Label* rank = Manager::getBMLbl(font);
    rank->setWidth(visibleSize.width);
    rank->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    rank->setAdditionalKerning(kerning);
    rank->setString(Manager::getCommaFormat(place) + "r");
    rank->setName(name);
    rank->setPosition(at);
    rankingLayer->addChild(rank, 2);
}

void NodeGameScoreEventResultAnimation::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(layer, 0);
    contentLayer = layer;
    // The listener is bound to the transparent full-size layer, so it lives as long as that layer
    // does. Swallowing works together with the true returned by onTouchBegan().
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, layer);
    dispatcher->setPriority(listener, -1);

    Sprite* top = widgetpictures::pictureOrEmpty(topPicture());
    top->setAnchorPoint(Vec2::ZERO);
    addChild(top, 0);
    eventBackground = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/" + textOf(scoreEventRow, "BG")));
    eventBackground->setAnchorPoint(Vec2::ZERO);
    // Stays hidden until phase 20, which fades it in over the top picture. Both have z 0, so the
    // order of adding decides which one covers the other.
    eventBackground->setOpacity(0);
    eventBackground->setVisible(false);
    addChild(eventBackground, 0);
    // Added after both backgrounds at the same z, so this half-transparent black darkens them but
    // not the layers at z 1.
    addChild(LayerColor::create(Color4B(0, 0, 0, 127), w, h), 0);

    titleLayer = Layer::create();
    // Opacity has to cascade through the layer and the title sprite, or the stars, which are
    // children of the title, would not fade with it.
    titleLayer->setCascadeOpacityEnabled(true);
    titleLayer->setOpacity(0);
    addChild(titleLayer, 1);
    Sprite* title = widgetpictures::pictureOrEmpty("image/event/text_title.png");
    title->setCascadeOpacityEnabled(true);
    title->setPosition(w / 2, h / 2);
    titleLayer->addChild(title, 1);
    static const Vec2 kStars[] = {Vec2(278, 100), Vec2(298, 30), Vec2(858, 120), Vec2(844, 38)};
    for (int i = 1; i <= 4; ++i) {
        const int r = static_cast<int>(engine::arc4random() % 20);
        // r is 0 to 19, so one turn takes 1.0 to 2.9 seconds; r = 13 gives 2.3.
        const float turn = static_cast<float>(r) / 10.0f + 1.0f;
        const Vec2 at = kStars[i - 1];
        Sprite* shadow = widgetpictures::pictureOrEmpty(widgetpictures::formatInt("image/event/star%d_2.png", i));
        // Offset 3 right and 3 down, and added before its star at the same z, so it shows beneath
        // it.
        shadow->setPosition(at.x + 3, at.y - 3);
        title->addChild(shadow, 1);
        Sprite* star = widgetpictures::pictureOrEmpty(widgetpictures::formatInt("image/event/star%d_1.png", i));
        star->setName(widgetpictures::formatInt("star%d", i));
        star->setPosition(at);
        title->addChild(star, 1);
        // Each sprite needs an action of its own, but both use the same duration, which keeps
        // shadow and star turning together.
        for (Sprite* spinning : {shadow, star}) spinning->runAction(RepeatForever::create(RotateBy::create(turn, 360)));
    }

    rankingLayer = Layer::create();
    rankingLayer->setCascadeOpacityEnabled(true);
    rankingLayer->setVisible(false);
    // Practically a point; phase 30 makes the layer visible and scales it up to 1.
    rankingLayer->setScale(0.0000001f);
    addChild(rankingLayer, 1);
    // Must follow the creation of rankingLayer, because the helpers add their nodes to it.
    fillRankingLayer();

    pointLayer = Layer::create();
    pointLayer->setCascadeOpacityEnabled(true);
    pointLayer->setOpacity(0);
    addChild(pointLayer, 1);
    Sprite* pointText = widgetpictures::pictureOrEmpty("image/event/txt_point.png");
    pointText->setCascadeOpacityEnabled(true);
    pointText->setPosition(w / 2, 110);
    pointLayer->addChild(pointText, 1);
    Label* points = Manager::getBMLbl("font_combo_result");
    points->setWidth(w);
    points->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    points->setAdditionalKerning(1);
    points->setString(std::to_string(point));
    points->setName("point");
    points->setPosition(0, 30);
    pointLayer->addChild(points, 2);
}

// Phases without a case (2, 10, 21, 31, 99, 999) do nothing here: they wait for an action's
// callback or a tap, or mark the end.
void NodeGameScoreEventResultAnimation::update(float) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    switch (phase) {
        case 0:
            // The first 29 updates return here; the 30th resets the counter and falls through, so
            // the title starts in that same frame.
            if (++frameCount < kOpeningFrames) return;
            frameCount = 0;
            phase = 1;
            [[fallthrough]];
        case 1:
            // Set before the actions start, so the next frame cannot start them again. Phase 3
            // follows after 0.5 s of zoom and 0.5 s of rest.
            phase = 2;
            Manager::playSE("se_full_combo", true);
            titleLayer->setOpacity(0);
            titleLayer->setScale(3);
            titleLayer->runAction(Sequence::create(
                Spawn::create(EaseIn::create(ScaleTo::create(0.5f, 1.0f), 2.0f), FadeIn::create(0.5f)),
                DelayTime::create(0.5f), CallFunc::create([this] { phase = 3; })));
            runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, w, h] {
                                           widgetpictures::burst(this, "particle/game_rank_result2.plist", Vec2(w / 2, h / 2), 5);
                                       })));
            return;
        case 3: {
            tapMenu = widgetpictures::buttonMenu("image/event/text_tap_to_next.png", [this](Ref* s) { tapToStart(s); }, 0);
            tapMenu->setName("tapToStart");
            // Starts at height 50 and rises by 50 while fading in, ending at 100.
            tapMenu->setPosition(w / 2, 50);
            tapMenu->setCascadeOpacityEnabled(true);
            tapMenu->setOpacity(0);
            addChild(tapMenu, 2);
            tapMenu->runAction(Spawn::create(FadeIn::create(0.2f), MoveBy::create(0.2f, Vec2(0, 50))));
            // Leaving phase 3 in the same call means that only one menu is added.
            phase = 10;
            return;
        }
        case 20:
            // 0.5 s of shrinking and moving up plus 0.8 s of rest: the ranking starts 1.3 s after
            // the tap is handled.
            titleLayer->runAction(Sequence::create(
                Spawn::create(EaseOut::create(ScaleTo::create(0.5f, 0.6f), 2.0f), MoveTo::create(0.5f, Vec2(0, 240))),
                DelayTime::create(0.8f), CallFunc::create([this] { phase = 30; })));
            // An invisible node is not drawn whatever its opacity, so it must be shown before the
            // fade.
            eventBackground->setVisible(true);
            eventBackground->runAction(FadeIn::create(0.5f));
            phase = 21;
            return;
        case 30:
            Manager::playSE("se_highscore_fullcombo", true);
            rankingLayer->setVisible(true);
            // Taps can close the panel once phase 99 is set, 0.1 s of growth plus 0.8 s later.
            rankingLayer->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.1f, 1.0f), 2.0f),
                                                     DelayTime::create(0.8f), CallFunc::create([this] { phase = 99; })));
            pointLayer->runAction(FadeIn::create(0.3f));
            widgetpictures::burst(this, "particle/game_rank_result.plist", Vec2(w / 2, h / 2), 3);
            phase = 31;
            return;
        default:
            return;
    }
}

bool NodeGameScoreEventResultAnimation::onTouchBegan(Touch*, Event*) {
    if (phase == 99) {
        onEnd();
    } else if (phase == 10) {
        toNext();
    }
    // Returned in every phase, so that touches are claimed even while an animation runs and do not
    // reach listeners behind the panel.
    return true;
}

void NodeGameScoreEventResultAnimation::tapToStart(Ref*) { toNext(); }

void NodeGameScoreEventResultAnimation::toNext() {
    // Both the button and a touch anywhere lead here; the guard lets just the first one through,
    // since it leaves phase 20 behind.
    if (phase != 10) return;
    Manager::playSE("se_btn_positive", true);
    if (tapMenu) tapMenu->removeFromParent();
    tapMenu = nullptr;
    phase = 20;
}

void NodeGameScoreEventResultAnimation::onEnd() {
    Manager::playSE("se_btn_negative", true);
    // Neither update() nor onTouchBegan() handles 999, so further taps during the fade cannot
    // start a second ending.
    phase = 999;
    // Lets the fade of the panel reach its children.
    setCascadeOpacityEnabled(true);
    runAction(Sequence::create(FadeOut::create(0.2f), CallFunc::create([this] {
                                   // The owner is told before the removal, because
                                   // removeFromParent() may destroy the panel and must stay the
                                   // last step.
                                   if (ownerBase) ownerBase->eventFromView("onEndResultAnimation", nullptr);
                                   removeFromParent();
                               })));
}
