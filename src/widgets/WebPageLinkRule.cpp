/*
 * Decides for each address a page wants to open whether the view goes on, loads a rewritten
 * address instead or leaves it to the system. loadRewritten notes what it loaded in
 * currentAddress, so followLink lets that address through when the view asks about it.
 */
#include "widgets/WebPageLinkRule.h"

#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "platform/WebView.h"

namespace weblinks {

namespace {

constexpr const char* kPlainScheme = "q7://";
constexpr const char* kSecureScheme = "q7s://";

// Cuts the address at the first scheme, rewrites every scheme in the rest and loads it in place.
void loadRewritten(engine::ui::WebView* view, std::string& currentAddress, const std::string& url,
                   const std::string& scheme, const std::string& target) {
    const std::string rewritten = Manager::strReplace(url.substr(url.find(scheme)), scheme, target);
    if (view) view->loadURL(rewritten);
    currentAddress = rewritten;
}

}  // namespace

bool followLink(engine::ui::WebView* view, std::string& currentAddress, const std::string& url, LinkForm form) {
    if (url == currentAddress) return true;
    if (url.find(kPlainScheme) != std::string::npos) {
        const std::string target = form == LinkForm::WebBase ? Manager::getEnvStaticUrl("/") : "http://";
        loadRewritten(view, currentAddress, url, kPlainScheme, target);
        return true;
    }
    if (url.find(kSecureScheme) != std::string::npos) {
        loadRewritten(view, currentAddress, url, kSecureScheme, "https://");
        return true;
    }
    app::Application::openURL(url);
    return false;
}

}  // namespace weblinks
