// LiveResultLeastPage: the plain form of a result page whose own content is not built yet. It
// follows the result pages' rules: made by its class's createWithParent(scene), it slides its OK
// button in ("onEndShowNodes"), and OK ("se_btn_positive") slides it out with the page's next
// step, which the page then passes to the scene's eventFromView with a null sender.
//
// The page classes of the scene's chain that stand in this form (score, song missions, the event
// pages and affection) derive from it; each one's full page replaces its class, keeping its name,
// its createWithParent(Base*) and the next step it sends.
#pragma once

#include <string>
#include <vector>

#include "framework/BaseNode.h"
#include "platform/Ref.h"

namespace engine {
class Menu;
}

class LiveResultLeastPage : public BaseNode {
public:
    static constexpr int kOkMenuTag = 1;

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // OK: slides out and passes the next step on (only while it waits for OK).
    void gotoNext(engine::Ref* sender);

    std::string nextEvent;
    // 999 waits for OK, -1 is leaving.
    int pageState = 999;
    // The events the page received, in order (least form: it acts only on its next step).
    std::vector<std::string> receivedEvents;
    engine::Menu* okMenu = nullptr;

protected:
    template <class Page>
    static Page* createPage(Base* scene, const char* next) {
        auto* page = engine::createWithInit<Page>();
        if (!page) return nullptr;
        page->ownerBase = scene;
        page->nextEvent = next;
        return page;
    }
};
