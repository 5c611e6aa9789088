// The link rule of every in-game web page pop-up: the news, help and terms pop-ups and the
// information pages of other screens (gacha, events, rankings) all apply this one function as
// their web view's should-start-loading callback. Given the address the page wants to open:
//
//   1. the address the pop-up itself last loaded (currentAddress)      -> true, the load goes on;
//   2. else an address containing "q7://" (tested first): the text from the first "q7://" to the
//      end, with every "q7://" in it replaced by the plain-link target, is loaded in the same view
//      and becomes currentAddress                                       -> true;
//   3. else an address containing "q7s://": the same with "https://"    -> true;
//   4. any other address is handed to the system to open outside the game
//      (app::Application::openURL)                                      -> false, the view stays.
//
// Rule 1 lets through the loads the pop-up starts (first page, tab pages, rewritten links). Any
// text before the scheme is dropped. The plain-link target is "http://" (LinkForm::Plain, the form
// of every page pop-up but help) or the web base Manager::getEnvStaticUrl("/") (LinkForm::WebBase,
// the help pop-up), so that a help link names a page of the web base; "q7s://" always gives
// "https://".
#pragma once

#include <string>

namespace engine::ui {
class WebView;
}

namespace weblinks {

enum class LinkForm { Plain, WebBase };

// The rule above; view may be null (nothing is loaded then, the answers stay the same).
bool followLink(engine::ui::WebView* view, std::string& currentAddress, const std::string& url, LinkForm form);

}  // namespace weblinks
