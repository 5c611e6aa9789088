// A thread-safe record of the calls a stand-in service received: the operation's name, its
// arguments in order and the answer it gave. The audio layers and the SDK stand-ins keep one each,
// and tests read them.
//
// By default a log keeps every call, which is what a test reads. A session that no test reads (the
// runner) sets a tail instead (keepTail): from then on every log keeps only its latest calls, so a
// session of any length holds the same memory for them.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace engine {

struct RecordedCall {
    std::string name;
    ValueVector args;
    Value result;  // the answer given, nothing for calls without one
};

class CallLog {
public:
    // Every log of the process keeps at most its latest `calls` calls from its next call on (0:
    // every call, the default).
    static void keepTail(size_t calls) { tail().store(calls, std::memory_order_relaxed); }
    static size_t tailLimit() { return tail().load(std::memory_order_relaxed); }

    // A record of calls in order, cut to the tail when one is set.
    template <typename Call>
    static void keep(std::deque<Call>& calls, Call call) {
        calls.push_back(std::move(call));
        const size_t limit = tailLimit();
        while (limit > 0 && calls.size() > limit) calls.pop_front();
    }

    void add(std::string name, ValueVector args = {}, Value result = Value()) {
        std::lock_guard<std::mutex> lock(mutex_);
        keep(calls_, RecordedCall{std::move(name), std::move(args), std::move(result)});
    }
    std::vector<RecordedCall> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return {calls_.begin(), calls_.end()};
    }
    std::vector<RecordedCall> named(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<RecordedCall> out;
        for (const auto& c : calls_)
            if (c.name == name) out.push_back(c);
        return out;
    }
    size_t count(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const auto& c : calls_)
            if (c.name == name) ++n;
        return n;
    }
    std::vector<std::string> names() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        out.reserve(calls_.size());
        for (const auto& c : calls_) out.push_back(c.name);
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

private:
    static std::atomic<size_t>& tail() {
        static std::atomic<size_t> limit{0};
        return limit;
    }

    mutable std::mutex mutex_;
    std::deque<RecordedCall> calls_;
};

}  // namespace engine
