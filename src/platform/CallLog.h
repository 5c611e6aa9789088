// A thread-safe record of the calls a stand-in service received: the operation's name, its
// arguments in order and the answer it gave. The audio layers and the SDK stand-ins keep one each,
// and tests read them.
#pragma once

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
    void add(std::string name, ValueVector args = {}, Value result = Value()) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(RecordedCall{std::move(name), std::move(args), std::move(result)});
    }
    std::vector<RecordedCall> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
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
    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
};

}  // namespace engine
