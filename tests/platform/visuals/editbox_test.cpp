// Edit box delegate order, typing rules; web view navigation and its veto.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "visuals_helpers.h"

using namespace engine;
using ui::EditBox;
using ui::EditBoxDelegate;

namespace {

// Turns each delegate call into a string in one list, so a test can compare the order of calls and
// their arguments in a single check.
struct Recorder : EditBoxDelegate {
    std::vector<std::string> calls;
    std::function<void(EditBox*)> onReturn;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox* box) override {
        calls.push_back("return");
        // The hook is optional, and calling an empty std::function would throw. It runs after
        // "return" is logged, so the record is complete even if the hook removes the box.
        if (onReturn) onReturn(box);
    }
    void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction action) override {
        calls.push_back(action == EditBoxEndAction::RETURN ? "endAction:return" : "endAction:other");
    }
};

class EditBoxTest : public visualstest::VisualsTest {
protected:
    // The box gets the address of rec, so every box made in one test reports to the same recorder;
    // tests clear its calls between stages.
    EditBox* makeBox(int maxLength) {
        writePng("image/btn_dmy.png", 40, 40);
        EditBox* box = EditBox::create(Size(336, 50), ui::Scale9Sprite::create("image/btn_dmy.png"));
        box->setPosition(568, 320);
        box->setMaxLength(maxLength);
        box->setPlaceHolder("ここに入力してください");
        box->setDelegate(&rec);
        scene()->addChild(box);
        return box;
    }
    Recorder rec;
};

}  // namespace

TEST_F(EditBoxTest, DelegateHearsBeginChangesAndEndInOrder) {
    EditBox* box = makeBox(20);
    // The 40x40 image must be stretched to the size of the box.
    EXPECT_EQ(box->getBackgroundSprite()->getPreferredSize(), Size(336, 50));
    EXPECT_FALSE(box->typeText("x")) << "no keyboard yet";
    // Calls the touch handler directly with ENDED, the event that opens the keyboard; real taps
    // are tried further down.
    box->touchDownAction(box, ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(box->isKeyboardOpen());
    box->openKeyboard();  // already open: no second begin
    box->typeText("abc");
    box->deleteBackward();
    box->pressReturn();
    EXPECT_FALSE(box->isKeyboardOpen());
    // Each change reports the whole text, not the piece typed. Return closes the keyboard by
    // itself, and the action comes before "end" and "return".
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin", "changed:abc", "changed:ab", "endAction:return",
                                                   "end", "return"}));
    EXPECT_EQ(box->getText(), "ab");

    // A tap on the box opens the keyboard; a tap beside it does not.
    rec.calls.clear();
    tap(100, 100);
    EXPECT_FALSE(box->isKeyboardOpen());
    // The point where makeBox placed the box.
    tap(568, 320);
    EXPECT_TRUE(box->isKeyboardOpen());
    box->closeKeyboard();
    // Closing without the return key still sends "return"; only the action differs.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin", "endAction:other", "end", "return"}));
}

TEST_F(EditBoxTest, TypingKeepsTheLimitAndTheLineRule) {
    // The changes field counts edits that altered the text. With limit 5, "abc" fits, "defg" is
    // cut to "de", and "x" finds no room and sends nothing, so three inputs give 2 changes.
    struct Case {
        const char* what;
        int maxLength;
        EditBox::InputMode mode;
        std::vector<std::string> typed;
        std::string text;
        int changes;
    } cases[] = {
        {"limit 5", 5, EditBox::InputMode::SINGLE_LINE, {"abc", "defg", "x"}, "abcde", 2},
        {"Japanese counts characters", 3, EditBox::InputMode::SINGLE_LINE, {"あいうえ"}, "あいう", 1},
        {"no limit", -1, EditBox::InputMode::ANY, {"a\nb"}, "a\nb", 1},
        {"single line drops breaks", 10, EditBox::InputMode::EMAIL_ADDRESS, {"a\r\nb"}, "ab", 1},
        {"nothing typed", 5, EditBox::InputMode::SINGLE_LINE, {""}, "", 0},
    };
    for (const auto& c : cases) {
        EditBox* box = makeBox(c.maxLength);
        box->setInputMode(c.mode);
        // The recorder outlives each box, so calls from the previous case would otherwise be
        // counted.
        rec.calls.clear();
        box->openKeyboard();
        for (const auto& t : c.typed) box->typeText(t);
        EXPECT_EQ(box->getText(), c.text) << c.what;
        // rfind with position 0 matches only at the start of the string, which leaves out "begin".
        EXPECT_EQ(int(std::count_if(rec.calls.begin(), rec.calls.end(),
                                    [](const std::string& s) { return s.rfind("changed:", 0) == 0; })),
                  c.changes)
            << c.what;
        box->removeFromParent();
    }
    EditBox* box = makeBox(4);
    box->setText("programmatic text");
    EXPECT_EQ(box->getText(), "programmatic text") << "the limit is for typing";
    box->openKeyboard();
    // Unlike setText, replaceText counts as typing, so six characters are cut to the limit of 4.
    box->replaceText("123456");
    EXPECT_EQ(box->getText(), "1234");
}

TEST_F(EditBoxTest, DelegateMayRemoveTheBox) {
    EditBox* box = makeBox(10);
    // Removes the box from inside its own callback, while pressReturn is still running on it.
    rec.onReturn = [](EditBox* b) { b->removeFromParent(); };
    box->openKeyboard();
    box->typeText("name");
    box->pressReturn();
    // Two more frames let any late use of the removed box show up.
    step(2);
    EXPECT_EQ(scene()->getChildrenCount(), 0);
}

TEST_F(EditBoxTest, DisabledBoxAndSceneExitCloseWithoutCalls) {
    EditBox* box = makeBox(10);
    box->setEnabled(false);
    // A disabled box ignores the request, so the keyboard stays closed until it is enabled again.
    box->openKeyboard();
    EXPECT_FALSE(box->isKeyboardOpen());
    box->setEnabled(true);
    box->openKeyboard();
    // Drops the "begin" just logged, so the list stays empty only if removal makes no delegate
    // calls.
    rec.calls.clear();
    box->removeFromParent();
    EXPECT_FALSE(box->isKeyboardOpen());
    EXPECT_TRUE(rec.calls.empty());
}

// ---- web view ----------------------------------------------------------------------------------

namespace {

// The game's link rule: follow only the page loaded last; rewrite its own scheme and load that.
struct LinkRule {
    std::string current;
    std::vector<std::string> opened;  // handed to the system browser
    bool operator()(ui::WebView* view, const std::string& url) {
        if (url == current) return true;
        auto at = url.find("q7://");
        if (at != std::string::npos) {
            current = "http://" + url.substr(at + 5);
            view->loadURL(current);
            return true;
        }
        opened.push_back(url);
        return false;
    }
};

}  // namespace

TEST_F(EditBoxTest, WebViewAsksBeforeEveryNavigation) {
    auto* web = ui::WebView::create();
    web->setContentSize(Size(900, 420));
    scene()->addChild(web);
    // Shared ownership lets the handler and the test see the same state; a rule copied into the
    // handler would keep its own current and opened.
    auto rule = std::make_shared<LinkRule>();
    web->setOnShouldStartLoading([rule](ui::WebView* v, const std::string& url) { return (*rule)(v, url); });
    std::vector<std::string> finished;
    web->setOnDidFinishLoading([&](ui::WebView*, const std::string& url) { finished.push_back(url); });

    // Must be set before loading, or the rule would treat the first page as a foreign link and
    // refuse it.
    rule->current = "http://web/news.html";
    web->loadURL(rule->current);
    EXPECT_EQ(web->getLoadedURL(), "") << "handled at the next frame";
    EXPECT_EQ(web->getPendingLoadCount(), 1);
    step();
    EXPECT_EQ(web->getLoadedURL(), "http://web/news.html");

    // The veto comes back at once as the result, with no frame in between.
    EXPECT_FALSE(web->tapLink("https://elsewhere.example/x"));
    EXPECT_EQ(web->getLoadedURL(), "http://web/news.html") << "a vetoed link leaves the page";
    EXPECT_EQ(rule->opened, std::vector<std::string>{"https://elsewhere.example/x"});

    EXPECT_TRUE(web->tapLink("junk q7://web/help.html"));
    step();
    EXPECT_EQ(web->getLoadedURL(), "http://web/help.html");
    EXPECT_EQ(finished.back(), "http://web/help.html");
    // The list holds the first page, the refused link, the tapped link and the rewritten load.
    // Index 1 is the refused link, and refused navigations are recorded too.
    ASSERT_GE(web->getNavigations().size(), 4u);
    EXPECT_FALSE(web->getNavigations()[1].allowed);
    EXPECT_TRUE(web->getNavigations()[1].fromPage);

    web->reload();
    step();
    EXPECT_EQ(web->getLoadedURL(), "http://web/help.html");
    web->goBack();
    step();
    // Going back must keep the page that was left, so that it can be reached again.
    EXPECT_TRUE(web->canGoForward());

    // A view removed with a load pending is not touched afterwards.
    web->loadURL("http://web/late.html");
    // Removed before any step, so the load is still waiting when the next frames run.
    web->removeFromParent();
    step(2);
}
