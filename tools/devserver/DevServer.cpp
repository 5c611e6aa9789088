/*
 * Keeps the state that the request handlers share, namely the log, the registered players, the
 * issued access tokens and the last reports, under one mutex. The constructor hooks logging onto
 * every request and then installs the handler groups. A request leads to its player through the
 * token in its header, which gives a user id and then the registered player. Reports are
 * remembered by that id and the request path, so that a repeat can be told from a new one.
 */
#include "DevServer.h"

namespace devserver {

DevServer::DevServer(Options options) : options_(std::move(options)), writer_(options_.privateKeyPem) {
    loopback_.onEveryRequest([this](const testsupport::ReceivedRequest& request) {
        log(request.method + " " + request.path);
    });
    addServerInfoHandlers(*this);
    addRegistrationHandlers(*this);
    addLoginHandlers(*this);
    addAccountHandlers(*this);
    addPresentHandlers(*this);
    addFriendHandlers(*this);
    addLiveHandlers(*this);
    addCheerHandlers(*this);
    addScoreEventHandlers(*this);
    addTeamScoreEventHandlers(*this);
    addExchangeEventHandlers(*this);
    addCoopHandlers(*this);
    addMenuHandlers(*this);
    addUserLogHandlers(*this);
    addResourceSizeHandlers(*this);
    addChartMakerHandlers(*this);
    addPurchaseRecordHandlers(*this);
}

// The hook captures this, so it is taken off while the members that log uses still exist.
DevServer::~DevServer() { loopback_.onEveryRequest(nullptr); }

void DevServer::log(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        // Copied under the lock but called after its release, so a sink may call logLines without
        // a deadlock.
        sink = options_.onLog;
    }
    if (sink) sink(line);
}

std::vector<std::string> DevServer::logLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void DevServer::registered(const Player& player) {
    std::lock_guard<std::mutex> lock(mutex_);
    players_.push_back(player);
}

void DevServer::issued(const std::string& accessToken, const std::string& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    tokens_.emplace_back(accessToken, userId);
}

std::string DevServer::accessTokenOf(const testsupport::ReceivedRequest& request) {
    // The client's header: oauth_consumer_key="...",oauth_token="<access token>".
    const std::string header = request.header("AuthorizationOAuth");
    const std::string mark = "oauth_token=\"";
    const size_t start = header.find(mark);
    if (start == std::string::npos) return "";
    // The search starts past the opening quote: oauth_token="abc" at 0 has its mark end at 13 and
    // the closing quote at 16, which leaves 3 characters.
    const size_t end = header.find('"', start + mark.size());
    if (end == std::string::npos) return "";
    return header.substr(start + mark.size(), end - start - mark.size());
}

DevServer::Player DevServer::playerOf(const testsupport::ReceivedRequest& request) const {
    const std::string token = accessTokenOf(request);
    if (token.empty()) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [issuedToken, id] : tokens_) {
        if (issuedToken != token) continue;
        for (const Player& player : players_)
            if (player.id == id) return player;
        // A token issued for an id with no registered player still yields that id, so its reports
        // stay apart from others.
        return {id, "", 0};
    }
    return {};
}

void DevServer::liveBegun(const testsupport::ReceivedRequest& request) {
    // playerOf takes the same non-recursive mutex, so it must finish before the lock below.
    const std::string id = playerOf(request).id;
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops the reports of every path, so a new live may send the same text again.
    lastReports_.erase(id);
}

bool DevServer::takeReport(const testsupport::ReceivedRequest& request, const std::string& report) {
    const std::string id = playerOf(request).id;
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the latest text per path is kept: A, A, B, A gives true, false, true, true.
    std::string& last = lastReports_[id][request.path];
    if (last == report) return false;
    last = report;
    return true;
}

testsupport::ScriptedReply statusReply(const std::string& status, const std::string& members) {
    std::string body = "{\"status\":\"" + status + "\"";
    // members goes in verbatim, so it must be finished JSON members without braces or a leading
    // comma, the form pairMembers returns.
    if (!members.empty()) body += "," + members;
    body += "}";
    return testsupport::ScriptedReply::json(body);
}

std::string pairMembers(const DevServer& server, const std::string& keyName, const std::string& dataName,
                        const std::string& plain) {
    content::EncryptedPair pair = server.writer().encrypt(plain);
    return "\"" + keyName + "\":\"" + pair.keyBlock + "\",\"" + dataName + "\":\"" + pair.dataBlock + "\"";
}

}  // namespace devserver
