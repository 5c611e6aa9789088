// Shared pieces of the service tests: a fresh writable directory per test and a frame pump.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace servicestest {

// Makes a fresh directory, points the writable path at it and closes both stores so they reopen
// there; on destruction removes it and restores the previous writable path.
class TempHome {
public:
    TempHome();
    ~TempHome();
    const std::string& path() const { return path_; }  // ends in "/"

private:
    std::string path_;
    std::string previous_;
};

// Runs frames (drains the main-thread queue, then sleeps a little) until done() holds or the
// time-out passes. Returns done() at the end and the number of frames run in *frames.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10),
               int* frames = nullptr);

// Runs frames until no background work is in flight and the queue is empty.
void pumpIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

std::string readFile(const std::string& path);

}  // namespace servicestest
