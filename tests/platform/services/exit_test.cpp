// The network workers at exit: a program that returns from main with a request and a download in
// flight ends cleanly, whatever moment of the transfers the exit meets, run many times at once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "services_helpers.h"

extern char** environ;

namespace {

// Answers every path slowly: the headers after a short wait, then a few bytes every 10 ms for
// three seconds (until the client goes).
class SlowServer {
public:
    SlowServer() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server_.Get(".*", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                for (int chunk = 0; chunk < 300; ++chunk) {
                    if (!sink.write("0123456789abcdef", 16)) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                sink.done();
                return true;
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~SlowServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/slow.bin"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

TEST(ExitTest, ReturningFromMainWithTransfersInFlightNeverCrashes) {
    SlowServer server;
    servicestest::TempHome home;
    constexpr int kRuns = 240;
    constexpr int kAtOnce = 24;
    // Exits met at every moment: connecting, waiting for the headers, receiving.
    auto delayOf = [](int run) { return std::to_string(run % 40); };

    std::map<pid_t, int> running;
    std::vector<std::string> failures;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid <= 0) return;
        const int run = running[pid];
        running.erase(pid);
        if (WIFSIGNALED(status))
            failures.push_back("run " + std::to_string(run) + ": signal " + std::to_string(WTERMSIG(status)));
        else if (WEXITSTATUS(status) != 0)
            failures.push_back("run " + std::to_string(run) + ": exit " + std::to_string(WEXITSTATUS(status)));
    };
    const auto began = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
        if (static_cast<int>(running.size()) >= kAtOnce) reap();
        const pid_t pid = start({SEVENLANE_EXIT_PROGRAM, server.url(), home.path() + "file" + std::to_string(run),
                                 delayOf(run)});
        ASSERT_GT(pid, 0) << SEVENLANE_EXIT_PROGRAM;
        running[pid] = run;
    }
    while (!running.empty()) reap();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kRuns << " runs failed, the first: " << failures.front();
    // Each exit waits for its workers only until their next progress call.
    EXPECT_LT(seconds, 60.0);
    // No download was left behind: neither a file nor its ".part".
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

}  // namespace
