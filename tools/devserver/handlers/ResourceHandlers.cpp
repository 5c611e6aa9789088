// The resource server's size files and the chart-maker tool server. A prepared profile holds every
// resource of the development content, so each size file the client can ask for (the tutorial,
// the whole of the development resource version and its update from version 0, each song of the
// content) answers 0 bytes. The tool server lists one maker, "dev", with one chart: the dense
// chart of the content's long song, served as an encrypted data pair made with the development
// key, and a small sound bank. Size requests carry no body; the tool's requests carry "{}"; any
// other body gets the invalid-input status.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DenseChart.h"
#include "DevServer.h"

namespace devserver {

namespace {

using nlohmann::json;

// The songs of the development content, the timing check play's song among them.
constexpr int kSongs[] = {1, 2, 3, 9999};

constexpr const char* kMakerPath = "/maker";
constexpr const char* kTool = "quorvane";
constexpr const char* kMaker = "dev";
constexpr const char* kChart = "dev_dense.plist";
constexpr const char* kSoundBank = "dev_dense.acb";

bool emptyToolBody(const testsupport::ReceivedRequest& request) {
    const json body = json::parse(request.body, nullptr, false);
    return body.is_object() && body.empty();
}

void addToolPath(DevServer& server, const std::string& path, std::function<testsupport::ScriptedReply()> answer) {
    server.loopback().onRequest(std::string(kMakerPath) + path,
                                [answer = std::move(answer)](const testsupport::ReceivedRequest& request) {
                                    return emptyToolBody(request) ? answer() : statusReply(kInvalidInput);
                                });
}

}  // namespace

void addResourceSizeHandlers(DevServer& server) {
    std::vector<std::string> files = {"tutorial/tutorial_1/1/1.json",
                                      std::to_string(kResourceVersion) + "/all.json",
                                      std::to_string(kResourceVersion) + "/0.json"};
    for (int song : kSongs) files.push_back("music/music" + std::to_string(song) + "/1/1.json");
    for (const std::string& file : files)
        server.loopback().onRequest("/resource/" + file, [](const testsupport::ReceivedRequest& request) {
            return request.body.empty() ? statusReply("OK", "\"SIZE\":0") : statusReply(kInvalidInput);
        });
}

void addChartMakerHandlers(DevServer& server) {
    const std::string tool = std::string("/") + kTool;
    const std::string maker = tool + "/" + kMaker + "/";
    addToolPath(server, "/list" + tool, [] {
        const json list = json::array({{{"folder", kMaker}, {"lastupdate", "2026-01-01 09:00:00"}}});
        return statusReply("OK", "\"makerList\":0,\"list\":" + list.dump());
    });
    addToolPath(server, "/list" + maker, [] {
        const json list = json::array({{{"folder", kMaker},
                                        {"filename", kChart},
                                        {"acb", kSoundBank},
                                        {"acbName", "dev_dense"},
                                        {"lastupdate", "2026-01-01 09:00:00"},
                                        {"modified", 1},
                                        {"acbModified", 1}}});
        return statusReply("OK", "\"list\":" + list.dump());
    });
    DevServer* dev = &server;
    addToolPath(server, "/detail" + maker + kChart, [dev] {
        const content::EncryptedPair pair = dev->writer().encrypt(densechart::json());
        const json members = {{"json", pair.dataBlock}, {"c", pair.keyBlock}, {"filename", kChart}};
        const std::string text = members.dump();
        return statusReply("OK", text.substr(1, text.size() - 2));
    });
    addToolPath(server, "/acb" + maker + kSoundBank,
                [] { return testsupport::ScriptedReply::text(std::string("DEVACB\0\x01\x02\x03", 10)); });
}

}  // namespace devserver
