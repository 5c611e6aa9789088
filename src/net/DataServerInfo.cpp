// DataServer: the server information and the static web files. None of these requests carries the
// authorization header line, none takes part in the token replay and none touches
// pendingRequestKind.
#include "app/AppData.h"
#include "app/Manager.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;

namespace {

// The alert text of a server-information reply that is no JSON.
constexpr const char* kServerInfoUnreadable = "91101";

// Every named text or number one level below the top of the reply: texts as text, numbers as int.
Record flattenServerInfo(const json11::Json& root) {
    Record out;
    auto take = [&out](const json11::Json& value) {
        if (!value.is_object()) return;  // values at the top and unnamed elements are not kept
        for (const auto& [name, member] : value.object_items()) {
            if (member.is_string())
                out[name] = member.string_value();
            else if (member.is_number())
                out[name] = member.int_value();
        }
    };
    if (root.is_object()) {
        for (const auto& [name, value] : root.object_items()) take(value);
    } else if (root.is_array()) {
        for (const auto& value : root.array_items()) take(value);
    }
    return out;
}

Record rankingShowRow(int id, int start, int end) {
    Record row;
    row["ID"] = id;
    row["START"] = start;
    row["END"] = end;
    return row;
}

}  // namespace

// ===================================================================================== server information

void DataServer::getServerInfo() {
    sendPost(Manager::getEnvCoreServerUrl(), AppData::getString("timeZone"), &DataServer::onGetServerInfoComplete,
             false);
}

void DataServer::onGetServerInfoComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getServerInfo;
    closeLoading();
    std::string body;
    if (!checkTransport(response, retry, body)) return;  // the previous information stays
    localServerInfo.clear();
    std::string error;
    json11::Json root = json11::Json::parse(body, error);
    if (!error.empty()) return showErrorAlert(retry, kServerInfoUnreadable);
    localServerInfo = flattenServerInfo(root);
    if (Base* base = runningBase()) base->checkServerInfo();
}

// ===================================================================================== web versions

void DataServer::getInfoWebVersion() {
    sendGet(Manager::getEnvStaticUrl("/web_ver.txt"), &DataServer::onGetInfoWebVersionComplete);
}

void DataServer::onGetInfoWebVersionComplete(HttpClient*, HttpResponse* response) {
    closeLoading();
    std::string body;
    if (!checkTransport(response, &DataServer::getInfoWebVersion, body)) return;
    // The versions are stored together; when they are not, the notice's button goes on with the
    // ones stored before (the news then waits for a later visit).
    engine::UserDefault::Batch versions;
    for (const std::string& line : Manager::split(body, "\n")) {
        std::vector<std::string> fields = Manager::split(line, ",");
        if (Manager::trim(fields[0]).empty()) continue;
        int version = fields.size() > 1 ? servertext::atoiText(fields[1]) : 0;
        AppData::setInt("server_" + fields[0] + "_version", version);
    }
    const bool stored = versions.commit();
    Base* base = runningBase();
    if (!stored && base) {
        base->settingsStoredOrShowSaveFailed(false, "the web versions", "onGetInfoWebVersionComplete");
        return;
    }
    sendEvent("onGetInfoWebVersionComplete");
}

// ===================================================================================== ranking show list

void DataServer::getInfoRankingShow() {
    infoRankingShowInfo.clear();
    sendGet(Manager::getEnvStaticUrl("/ranking_show.php"), &DataServer::onGetInfoRankingShowComplete);
}

void DataServer::onGetInfoRankingShowComplete(HttpClient*, HttpResponse* response) {
    closeLoading();
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
        // Without the list every ranking is shown as closed.
        for (int id = 1; id <= 3; ++id) infoRankingShowInfo.push_back(rankingShowRow(id, 0, 0));
        return sendEvent("onGetInfoRankingShowComplete");
    }
    std::string body;
    if (!checkTransport(response, &DataServer::getInfoRankingShow, body)) return;
    std::string error;
    json11::Json root = json11::Json::parse(body, error);
    for (const auto& item : root["openList"].array_items())
        infoRankingShowInfo.push_back(
            rankingShowRow(item["id"].int_value(), item["start"].int_value(), item["end"].int_value()));
    sendEvent("onGetInfoRankingShowComplete");
}

// ===================================================================================== share text and image

void DataServer::getTweetText() {
    sendGet(Manager::getEnvStaticUrl("/tweet.txt"), &DataServer::onGetTweetTextComplete);
}

void DataServer::onGetTweetTextComplete(HttpClient*, HttpResponse* response) {
    closeLoading();
    std::string body;
    if (!checkTransport(response, &DataServer::getTweetText, body)) return;
    AppData::setString("TWEET_TEXT", body);
    sendEvent("onGetTweetTextComplete");
}

void DataServer::getTweetImage() {
    sendGet(Manager::getEnvStaticUrl("/tweet.png"), &DataServer::onGetTweetImageComplete);
}

void DataServer::onGetTweetImageComplete(HttpClient*, HttpResponse* response) {
    closeLoading();
    std::string trimmed;
    if (!checkTransport(response, &DataServer::getTweetImage, trimmed)) return;
    auto* files = engine::FileUtils::getInstance();
    std::string path = Manager::getPathTweetImage();
    std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos) files->createDirectory(path.substr(0, slash + 1));
    // The picture is written untrimmed; a picture that cannot be stored leaves the share without it.
    if (!files->writeDataToFile(response->getResponseData(), path))
        engine::log("share image: cannot write %s", path.c_str());
    sendEvent("onGetTweetImageComplete");
}
