/*
 * Passes each touch-down and move on to the owner scene's touchEffect, through a listener tied to
 * this node that is set up when the node enters.
 */
#include "widgets/NodeCommonTouchEffect.h"

#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"

NodeCommonTouchEffect* NodeCommonTouchEffect::createWithParent(Base* scene) {
    auto* node = engine::createWithInit<NodeCommonTouchEffect>();
    if (!node) return nullptr;
    node->ownerBase = scene;
    node->setName("NodeCommonTouchEffect");
    return node;
}

void NodeCommonTouchEffect::onEnter() {
    BaseNode::onEnter();
    getSize();
    setListener();
}

void NodeCommonTouchEffect::setListener() {
    // onEnter may run more than once; a second listener would ask for each effect twice.
    if (listening_) return;
    listening_ = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (ownerBase) ownerBase->touchEffect(touch->getLocation(), 20);
        // Claimed even without an owner scene; an unclaimed touch would send no moves.
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (ownerBase) ownerBase->touchEffect(touch->getLocation(), 4);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
