// DataServer: the chart-maker tool server, a developer tool of the title screen that lists the
// makers and their charts and downloads a chart and its sound bank into "resource/".
//
// The requests carry the header line, so they use the API's own scheme (Manager::getEnvMakerUrl).
// The downloaded files take plain file names only: whatever the server or the selection says,
// nothing is written outside "resource/".
#include <functional>
#include <string>

#include "app/AppData.h"
#include "app/Manager.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Value.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;

namespace {

constexpr const char* kTool = "quorvane";

// Writes one file of the tool into "resource/"; false (one log line) when the name is refused or
// the file cannot be written. The tool then goes on with what it already has.
bool writeToolFile(const std::string& name, const std::function<bool(const std::string&)>& write) {
    if (!DataServer::isPlainFileName(name)) {
        engine::log("chart maker: refused file name \"%s\"", name.c_str());
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "resource/";
    files->createDirectory(folder);
    if (!write(folder + name)) {
        engine::log("chart maker: cannot write %s", name.c_str());
        return false;
    }
    return true;
}

std::string selected(const char* key) { return AppData::getString(key); }

}  // namespace

bool DataServer::isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool DataServer::makerTransportFailed(HttpResponse* response, const char* event) {
    if (response && response->isSucceed()) return false;
    closeLoading();
    pendingRequestKind = 0;
    sendEvent(event);
    return true;
}

// ===================================================================================== lists

void DataServer::getMakerList() {
    sendPost(Manager::getEnvMakerUrl(std::string("/list/") + kTool), "{}", &DataServer::onGetMakerListComplete, true);
}

void DataServer::onGetMakerListComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getMakerList;
    Reply reply;
    if (!beginEmptying(response, RequestKind::kChartMakerTool, retry, reply, [this] { makerListData.clear(); }))
        return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    for (const json11::Json& row : reply.json["list"].array_items())
        makerListData.push_back(servertext::readReply(row, {{"folder", true}, {"lastupdate", true}}));
    sendEvent(reply.json["makerList"].int_value() == 1 ? "onGetExcelListComplete" : "onGetMakerListComplete");
}

void DataServer::getMakerExcelList() {
    sendPost(Manager::getEnvMakerUrl(std::string("/list/") + kTool + "/" + selected("selectedMaker") + "/"), "{}",
             &DataServer::onGetMakerExcelListComplete, true);
}

void DataServer::onGetMakerExcelListComplete(HttpClient*, HttpResponse* response) {
    makerExcelListData.clear();
    if (makerTransportFailed(response, "onGetMakerExcelListComplete")) return;
    Sender retry = &DataServer::getMakerExcelList;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kChartMakerTool, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    const std::vector<servertext::ReplyKey> keys = {{"folder", true},     {"filename", true}, {"acb", true},
                                                    {"acbName", true},    {"lastupdate", true}, {"modified"},
                                                    {"acbModified"}};
    for (const json11::Json& row : reply.json["list"].array_items())
        makerExcelListData.push_back(servertext::readReply(row, keys));
    sendEvent("onGetMakerExcelListComplete");
}

// ===================================================================================== files

void DataServer::getMakerExcelData() {
    sendPost(Manager::getEnvMakerUrl(std::string("/detail/") + kTool + "/" + selected("selectedMaker") + "/" +
                                     selected("selectedExcel")),
             "{}", &DataServer::onGetMakerExcelDataComplete, true);
}

void DataServer::onGetMakerExcelDataComplete(HttpClient*, HttpResponse* response) {
    if (makerTransportFailed(response, "onGetMakerExcelDataComplete")) return;
    Sender retry = &DataServer::getMakerExcelData;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kChartMakerTool, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    const std::string name = reply.json["filename"].string_value();
    // The encrypted pair of the chart and its name, as the tool reads it back.
    const engine::ValueMap chart = {{"json", engine::Value(reply.json["json"].string_value())},
                                    {"c", engine::Value(reply.json["c"].string_value())},
                                    {"filename", engine::Value(name)}};
    auto* files = engine::FileUtils::getInstance();
    if (writeToolFile(name, [&](const std::string& path) { return files->writeValueMapToFile(chart, path); }))
        AppData::setInt("se_" + selected("selectedExcel"), AppData::getInt("selectedModified"));
    sendEvent("onGetMakerExcelDataComplete");
}

void DataServer::getMakerAcb() {
    sendPost(Manager::getEnvMakerUrl(std::string("/acb/") + kTool + "/" + selected("selectedMaker") + "/" +
                                     selected("selectedAcb")),
             "{}", &DataServer::onGetMakerAcbComplete, true);
}

void DataServer::onGetMakerAcbComplete(HttpClient*, HttpResponse* response) {
    if (makerTransportFailed(response, "onGetMakerAcbComplete")) return;
    // The sound bank itself, not JSON: the transport checks of the standard completion only.
    closeLoading();
    pendingRequestKind = 0;
    std::string trimmed;
    if (!checkTransport(response, &DataServer::getMakerAcb, trimmed)) return;
    auto* files = engine::FileUtils::getInstance();
    // Written as received, untrimmed.
    if (writeToolFile(selected("selectedAcb"),
                      [&](const std::string& path) { return files->writeDataToFile(response->getResponseData(), path); }))
        AppData::setInt("sa_" + selected("selectedAcbName"), AppData::getInt("selectedAcbModified"));
    sendEvent("onGetMakerAcbComplete");
}
