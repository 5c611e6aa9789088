// A program that returns from main while a request and a download are in flight, for the exit
// test: exit_in_flight URL STORAGE_PATH DELAY_MS. It sends a GET of URL through the HTTP client,
// starts a file task of URL into STORAGE_PATH on a downloader that is never destroyed (as the
// game's) and queues a second one behind it (into STORAGE_PATH ".next", never started: the exit
// comes first), sleeps DELAY_MS and returns 0. Its last exit step (registered first) exits 3 when
// background work is still counted in flight by then: the workers must be done before exit
// destroys the process's statics.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/MainThread.h"
#include "platform/network/Downloader.h"
#include "platform/network/HttpClient.h"

namespace {

void workersEndedBeforeExit() {
    if (engine::MainThread::workInFlight() != 0) _exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    std::atexit(workersEndedBeforeExit);
    const std::string url = argv[1];

    auto request = std::make_shared<engine::network::HttpRequest>();
    request->setRequestType(engine::network::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setResponseCallback([](engine::network::HttpClient*, engine::network::HttpResponse*) {});
    engine::network::HttpClient::getInstance()->send(request);

    static auto* downloader = new engine::network::Downloader();
    downloader->createDownloadFileTask(url, argv[2], "exit");
    downloader->createDownloadFileTask(url, std::string(argv[2]) + ".next", "queued");

    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    return 0;
}
