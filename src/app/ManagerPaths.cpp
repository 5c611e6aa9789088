/*
 * Works out where the game's resources lie and which server URLs it calls. Many file paths pass
 * through the tutorial rule, which picks a packaged or a downloaded copy from the user's tutorial
 * progress; others point straight at the downloaded folder or at a fixed relative path. A URL
 * starts from a host: a run-time override wins when set, otherwise the build's host for the
 * current system mode is taken, and the path is appended. The override is one shared record, read
 * again for each URL, so setting or clearing it changes the next URL built.
 */
#include <cstdio>
#include <cstdlib>

#include "app/AppData.h"
#include "app/BuildConfig.h"
#include "app/HostScheme.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/iap/TarnIap.h"
#include "platform/FileUtils.h"

namespace {

std::string printfPath(const char* fmt, int a, int b) {
    char buffer[256];
    // snprintf cuts a result longer than 255 characters and still ends it with a null, so the
    // buffer can't overflow.
    std::snprintf(buffer, sizeof buffer, fmt, a, b);
    return buffer;
}

std::string printfPath(const char* fmt, int a) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, a);
    return buffer;
}

std::string downloaded(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + "resource/" + name;
}

bool useTutorialCopies() {
    DataUser* user = DataUser::getInstance();
    // Both conditions must hold. Step 6 of a running tutorial uses the packaged copies, step 7 the
    // downloaded ones, and a finished tutorial uses the downloaded ones whatever its step says.
    return !user->isTutorialEnd && user->tutorialStep < 7;
}

// The packaged tutorial copy before the tutorial reaches step 7, the downloaded copy after.
std::string tutorialRule(const std::string& name) {
    return useTutorialCopies() ? "tutorial/" + name : downloaded(name);
}

enum class Env { Test, Production, Review };

Env environment() {
    switch (AppData::getInt("systemMode")) {
        case 0: return Env::Test;
        case 2: return Env::Review;
        // Mode 1 and any unknown value end here, so an unexpected setting selects production.
        default: return Env::Production;
    }
}

// Run-time replacements of the build's hosts (Manager::setEnvHostsOverride).
struct HostsOverride {
    std::string api;
    std::string res;
    std::string web;
};
// Returns a reference to the one shared record, which the setter and the clearer assign through.
// An empty field means no override for that host, and each field is judged on its own.
HostsOverride& hostsOverride() {
    static HostsOverride hosts;
    return hosts;
}

// Takes the environment as an argument so that getEnvCoreServerUrl can ask for production whatever
// the system mode is. An API override still comes first.
std::string apiHostSetting(Env env) {
    if (!hostsOverride().api.empty()) return hostsOverride().api;
    switch (env) {
        case Env::Test: return buildconfig::kServerHostTest;
        case Env::Review: return buildconfig::kServerHostReview;
        default: return buildconfig::kServerHostProduction;
    }
}

// Searching backwards from position 0 can match only at the start, so the rest of the string isn't
// scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Stops the build on a malformed host setting. Overrides arrive at run time, so setLocalServer
// makes the same check itself.
static_assert(hostscheme::isServerHostSetting(buildconfig::kServerHostTest) &&
                  hostscheme::isServerHostSetting(buildconfig::kServerHostProduction) &&
                  hostscheme::isServerHostSetting(buildconfig::kServerHostReview),
              "SEVENLANE_SERVER_HOST_* must be a bare host or begin with http:// or https://");

// A host (of the build or an override) with its own scheme, trimmed, in lower case and without a
// slash at its end, so that it meets its paths at one slash; a bare host gets "http://".
std::string withScheme(const std::string& host) {
    std::string_view rest = hostscheme::withoutScheme(host);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const std::string scheme = hostscheme::schemeOf(host) == hostscheme::Scheme::Https ? "https://" : "http://";
    return scheme + std::string(rest);
}

// The API base: the switch may move a plain-HTTP host to TLS, never the other way.
std::string apiBase() {
    return Manager::withApiScheme(apiHostSetting(environment()), DataUser::getInstance()->serverUseSsl);
}

// A missing file gives an empty list, which both version readers turn into version 0.
RecordList readResourceJson(const std::string& fileName) {
    auto* files = engine::FileUtils::getInstance();
    std::string path = downloaded(fileName);
    if (!files->isFileExist(path)) {
        log_d("NOT FOUND version.json");
        return {};
    }
    return DataMaster::parseJsonString(files->getStringFromFile(path), false);
}

}  // namespace

std::string Manager::getPathServerImage(const std::string& name) { return tutorialRule(name); }

std::string Manager::getPathServerItem(int type, int id) {
    return tutorialRule(printfPath("image/item/item%d_%d.png", type, id));
}

std::string Manager::getPathServerItem(int id) { return getPathServerItem(1, id); }

// The kind selects folder and size. Kinds 0, 10 and 11 ignore the status and use picture 1; kinds
// 12, 20 and 21 use status + 1, so status 0 names the file ending in "_1". Character 0 gets a
// fixed placeholder for kinds 0, 20 and 21. An unknown kind gives an empty string.
std::string Manager::getPathServerCharaImage(int chara, int status, int kind) {
    switch (kind) {
        case 0:
            if (chara == 0) return "image/another/icon_noget.png";
            return tutorialRule(printfPath("image/chara/icon/icon_chara%d_%d.png", chara, 1));
        case 10: return tutorialRule(printfPath("image/chara/card640/chara%d_%d.png", chara, 1));
        case 11: return tutorialRule(printfPath("image/chara/card160/chara%d_%d.png", chara, 1));
        case 12: return tutorialRule(printfPath("image/chara/large/chara%d_%d.png", chara, status + 1));
        case 20:
            if (chara == 0) return "image/btn_dmy.png";
            return tutorialRule(printfPath("image/chara/stand/stand_chara%d_%d.png", chara, status + 1));
        case 21:
            if (chara == 0) return "image/btn_dmy.png";
            return tutorialRule(printfPath("image/chara/stand/stand_small_chara%d_%d.png", chara, status + 1));
        case 100: return "image/chara/card_frame640/card_shadow.png";
        case 101: return "image/chara/card_frame160/card_shadow.png";
        case 201:
        case 202:
        case 203: {
            // Kind 202 gives 2 and so "effect_2.png". The tutorial copy lies in a different folder
            // from the normal one, which is why tutorialRule can't build this path.
            int n = kind - 200;
            if (useTutorialCopies()) return printfPath("tutorial/image/chara/effect/effect_%d.png", n);
            return printfPath("image/live/effect_%d.png", n);
        }
        default: return std::string();
    }
}

// Kind 1 is the background and kind 2 the front of the same frame: attribute 2 with rarity 3 gives
// "icon2_rare3_bg.png" or "icon2_rare3_front.png". Other kinds give an empty string.
std::string Manager::getPathServerCharaFrame(int attribute, int rarity, int kind) {
    if (kind == 1) return printfPath("image/chara/icon_frame/icon%d_rare%d_bg.png", attribute, rarity);
    if (kind == 2) return printfPath("image/chara/icon_frame/icon%d_rare%d_front.png", attribute, rarity);
    return std::string();
}

std::string Manager::getPathServerPlateBaseImage(int a, int id) {
    if (a < 1) return downloaded(printfPath("image/item/profile/plate_group%d.png", id));
    return downloaded(printfPath("image/item/profile/plate_rewardplate%d.png", id));
}

// Skips the tutorial rule, so the downloaded copy is named even while the tutorial runs.
std::string Manager::getPathServerJson(const std::string& name) { return downloaded("json/" + name); }

std::string Manager::getPathLocalJson(const std::string& name) { return "json/" + name; }

std::string Manager::getPathServerPem(const std::string& name) { return tutorialRule(name); }

std::string Manager::getPathServerStory(const std::string& name) {
    // The name serves as both folder and file: "s1" becomes "story/s1/s1.acb".
    return tutorialRule("story/" + name + "/" + name + ".acb");
}

std::string Manager::getPathServerMusic(const std::string& name) { return tutorialRule("music/" + name + ".acb"); }

std::string Manager::getPathTweetImage() { return tutorialRule("tmp_tweet.png"); }

std::string Manager::getPathServerSound(const std::string& name) { return name; }

std::string Manager::getPathServerLive2d(const std::string& name) { return name; }

// Deletes the whole downloaded story folder. Packaged tutorial stories lie elsewhere and stay.
void Manager::removeLocalStoryResource() {
    auto* files = engine::FileUtils::getInstance();
    std::string dir = files->getWritablePath() + "resource/story/";
    if (files->isDirectoryExist(dir)) files->removeDirectory(dir);
}

int Manager::getLocalDownloadedResVersion() {
    RecordList list = readResourceJson("version.json");
    if (list.empty()) return 0;
    // Looks only at the first record, and uses find so that a missing field reads as 0.
    auto it = list.front().find("version");
    return it == list.front().end() ? 0 : it->second.asInt();
}

int Manager::getLocalDownloadedTutorialVersion() {
    RecordList list = readResourceJson("tutorial.json");
    if (list.empty()) return 0;
    auto it = list.front().find("tutorial");
    if (it == list.front().end()) return 0;
    // The number is the second piece between underscores: "a_12" gives 12. Text without an
    // underscore gives 0, and so does a piece that atoi can't read.
    std::vector<std::string> parts = split(it->second.asString(), "_");
    if (parts.size() < 2) return 0;
    return std::atoi(parts[1].c_str());
}

std::string Manager::withApiScheme(const std::string& host, int useSsl) {
    std::string out = withScheme(host);
    if (useSsl == 1 && startsWith(out, "http://")) out = "https://" + out.substr(7);
    return out;
}

// Nothing is put between "/api/v1" and the path, so the path must bring its own leading slash.
std::string Manager::getEnvApiUrl(const std::string& path) { return apiBase() + "/api/v1" + path; }

std::string Manager::getEnvApi2Url(const std::string& path) { return getEnvApiUrl(path); }

std::string Manager::getEnvOneTimeUrl() { return apiBase() + "/api/v1/resource/dl"; }

// The tool's requests carry the access token: the same scheme as the API itself.
std::string Manager::getEnvMakerUrl(const std::string& path) { return apiBase() + "/maker" + path; }

std::string Manager::getEnvResUrl(const std::string& path) {
    // Base and path are joined as they stand. The base set by setLocalServer ends in a slash, so
    // there the path needs none.
    if (!hostsOverride().res.empty()) return hostsOverride().res + path;
    switch (environment()) {
        case Env::Test: return buildconfig::kResUrlTest + path;
        case Env::Review: return buildconfig::kResUrlReview + path;
        default: return buildconfig::kResUrlProduction + path;
    }
}

// The web base and a page path meet at exactly one slash, whichever side brings it.
static std::string joinWebPath(std::string base, const std::string& path) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Drops the path's leading slashes: "host/" and "//a" give "host/a", and an empty path gives
    // "host/".
    std::size_t start = 0;
    while (start < path.size() && path[start] == '/') ++start;
    return base + "/" + path.substr(start);
}

std::string Manager::getEnvStaticUrl(const std::string& path) {
    std::string base = hostsOverride().web;
    if (base.empty()) {
        switch (environment()) {
            case Env::Test: base = buildconfig::kWebHostTest; break;
            case Env::Review: base = buildconfig::kWebHostReview; break;
            default: base = buildconfig::kWebHostProduction; break;
        }
    }
    return joinWebPath(base, path);
}

std::string Manager::getEnvCoreServerUrl() {
    // Stays on the production host in test and review modes, and keeps the host's own scheme
    // because serverUseSsl isn't consulted here.
    return withScheme(apiHostSetting(Env::Production)) + "/info/info_android.php";
}

void Manager::setEnvHostsOverride(const std::string& apiHost, const std::string& resUrl, const std::string& webHost) {
    hostsOverride() =
        HostsOverride{hostscheme::spelt(apiHost), hostscheme::spelt(resUrl, true), hostscheme::spelt(webHost)};
}

void Manager::clearEnvHostsOverride() { hostsOverride() = HostsOverride{}; }

bool Manager::setLocalServer(const std::string& url) {
    // Both refusals come before anything is changed, so a rejected URL leaves the previous
    // override in force.
    if (!hostscheme::isServerHostSetting(url)) return false;
    std::string base = hostscheme::spelt(url);
    if (base.empty()) return false;
    // The resource and web URLs are built without withScheme, so the scheme has to be part of the
    // base already.
    if (hostscheme::schemeOf(base) == hostscheme::Scheme::Bare) base = "http://" + base;
    setEnvHostsOverride(base, base + "/resource/", base + "/web");
    // TarnIap is given the base separately, so it must be set and cleared together with the
    // override.
    TarnIap::setBaseUrl(base);
    return true;
}

void Manager::clearLocalServer() {
    clearEnvHostsOverride();
    TarnIap::setBaseUrl("");
}
