// HTTP client: 200 sequential small POSTs to a loopback server in this process, each reply taken
// on the main thread before the next request is sent.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "WorkDone.h"
#include "platform/MainThread.h"
#include "platform/network/HttpClient.h"

namespace {

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

// Keeps one request in flight at a time: the callback sets done, and the inner loop drains until
// it sees that, so the measured time covers 200 full round trips one after another.
void BM_Http200SequentialRequests(benchmark::State& state) {
    httplib::Server server;
    server.Post("/api/v1/user/login/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"OK","data":{"login":1}})", "application/json");
    });
    server.set_tcp_nodelay(true);  // without it the small reply waits on delayed acknowledgement
    // Binding here, before the listener thread starts, makes the port known in time for the URL.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/v1/user/login/";
    engine::MainThread::markMainThread();
    int failures = 0;
    long long replies = 0;

    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // The callback captures done by reference, so this scope has to outlast the reply; the
            // wait below sees to that.
            bool done = false;
            auto req = std::make_shared<HttpRequest>();
            req->setRequestType(HttpRequest::Type::POST);
            req->setUrl(url);
            req->setHeaders({R"(AuthorizationOAuth: oauth_consumer_key="k",oauth_token="t")"});
            req->setRequestData(R"({"userid":"12345","os":"2"})");
            req->setResponseCallback([&](HttpClient*, HttpResponse* r) {
                done = true;
                ++replies;
                if (!r->isSucceed() || r->getResponseCode() != 200) ++failures;
            });
            HttpClient::getInstance()->send(req);
            // The second test skips the sleep once the reply is in. There is no timeout: if the
            // callback never ran, this loop would not end.
            while (!done) {
                engine::MainThread::drain();
                if (!done) std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
    }
    // Five iterations of 200 requests must give 1,000 replies, successful or not; failures are
    // checked separately.
    workdone::expect(state, double(replies), "replies", double(state.iterations() * 200));
    workdone::expectNone(state, failures, "failed requests");
    state.SetItemsProcessed(state.iterations() * 200);
    state.counters["failures"] = failures;
    state.SetLabel("200 sequential POSTs (~30-byte body, ~35-byte reply) to 127.0.0.1");
    // listen_after_bind returns only once the server is stopped, so joining first would block
    // forever.
    server.stop();
    thread.join();
}
BENCHMARK(BM_Http200SequentialRequests)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
