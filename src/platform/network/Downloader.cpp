/*
 * Downloads queued tasks one at a time on a detached worker thread and posts progress and outcomes
 * to the main thread. The queue, stop flags and time-outs sit in one Shared block, jointly owned
 * by the downloader, the worker and the posted callbacks. run() takes a task and perform() drives
 * libcurl, which calls back into onData for bytes and onXfer for cancel and idle checks. Work is
 * counted with beginWork when a task is queued, and endWork must follow exactly once, whether the
 * task ran, was cancelled or was dropped at stop.
 */
#include "platform/network/Downloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/FileUtils.h"
#include "platform/MainThread.h"
#include "platform/PosixFile.h"
#include "platform/network/CurlGlobal.h"

namespace engine::network {

// The mutex guards queue, stop, the two time-outs and finished. api and owner are set before the
// worker starts and do not change, so they are read without it.
struct Downloader::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<const DownloadTask>> queue;
    bool stop = false;
    // Atomic because onXfer polls it during a transfer without taking the mutex.
    std::atomic<bool> cancelRunning{false};
    long connectMs = 30000;
    long idleMs = 60000;
    const CurlApi* api = nullptr;  // null: libcurl could not be loaded
    // The worker is handed off (detached): it sets finished when it has returned, and whoever
    // needs it gone (the destructor, the exit) waits for that under the mutex.
    bool finished = false;
    std::condition_variable ended;
    // Main thread only: false once the downloader is gone, so late callbacks are dropped.
    bool alive = true;
    // The worker may follow this pointer because the destructor waits for it to finish; posted
    // callbacks must test alive first.
    Downloader* owner = nullptr;

    void run();
    void perform(const std::shared_ptr<const DownloadTask>& task, long connectMs, long idleMs);
};

namespace {

constexpr int64_t kProgressStep = 64 * 1024;

// State of one transfer, on perform()'s stack. libcurl runs the callbacks inside easy_perform on
// the same thread, so the fields need no lock.
struct FileTransfer {
    Downloader::Shared* shared = nullptr;
    std::shared_ptr<Downloader::Shared> keep;
    std::shared_ptr<const DownloadTask> task;
    const CurlApi* api = nullptr;
    CURL* curl = nullptr;
    int fd = -1;
    int writeErrno = 0;
    long httpStatus = 0;
    bool badStatus = false;
    int64_t received = 0;
    int64_t reported = 0;
    int64_t expected = 0;
    long idleMs = 0;
    bool idleClockStarted = false;
    curl_off_t lastDown = -1;
    std::chrono::steady_clock::time_point lastActivity{};
    bool idleTimedOut = false;
};

// Copies the numbers and pointers into the closure, since the FileTransfer may be gone when the
// main thread runs it. With 16384-byte chunks, a 100000-byte file gives one report at 65536, then
// a last one with step 34464 and total 100000.
void postProgress(FileTransfer* t) {
    int64_t step = t->received - t->reported;
    t->reported = t->received;
    auto keep = t->keep;
    auto task = t->task;
    int64_t total = t->received, expected = t->expected;
    MainThread::post([keep, task, step, total, expected] {
        if (keep->alive && keep->owner->onTaskProgress) keep->owner->onTaskProgress(*task, step, total, expected);
    });
}

// Any return value other than n makes libcurl fail the transfer with a write error, so badStatus
// or writeErrno records the real cause for perform() to report.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<FileTransfer*>(user);
    size_t n = size * count;
    // Zero means the first chunk: the status is checked before anything is written, so an error
    // page's body never reaches the file.
    if (t->httpStatus == 0) {
        t->api->easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->httpStatus);
        if (t->httpStatus < 200 || t->httpStatus >= 300) {
            t->badStatus = true;
            return 0;
        }
        curl_off_t len = -1;
        t->api->easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        // libcurl gives -1 for an unknown length; it becomes 0, which also switches off the size
        // check in perform().
        t->expected = len > 0 ? static_cast<int64_t>(len) : 0;
    }
    if (!posixfile::writeAll(t->fd, data, n)) {
        t->writeErrno = errno;
        return 0;
    }
    t->received += static_cast<int64_t>(n);
    if (t->received - t->reported >= kProgressStep) postProgress(t);
    return n;
}

// A non-zero return makes libcurl abort the transfer. With idleMs 60000 and the last byte seen at
// 10 s, a call at 69 s goes on and one at 70 s aborts.
int onXfer(void* user, curl_off_t, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<FileTransfer*>(user);
    if (t->shared->cancelRunning.load() || exiting()) return 1;
    if (t->idleMs <= 0) return 0;
    auto now = std::chrono::steady_clock::now();
    if (!t->idleClockStarted) {
        curl_off_t pretransfer = 0;
        t->api->easy_getinfo(t->curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        // Still looking up, connecting or in the TLS handshake: the connect time-out covers this
        // stage, so the idle clock must not run yet.
        if (pretransfer <= 0) return 0;
        t->idleClockStarted = true;
        t->lastActivity = now;
        t->lastDown = dlNow;
        return 0;
    }
    // Any change counts as activity, not only growth.
    if (dlNow != t->lastDown) {
        t->lastDown = dlNow;
        t->lastActivity = now;
        return 0;
    }
    if (std::chrono::duration_cast<std::chrono::milliseconds>(now - t->lastActivity).count() >= t->idleMs) {
        t->idleTimedOut = true;
        return 1;
    }
    return 0;
}

}  // namespace

Downloader::Downloader() : shared_(std::make_shared<Shared>()) {
    shared_->api = ensureCurlGlobal();
    shared_->owner = this;
    // The closure's own reference keeps the mutex and condition variable alive until the thread is
    // done with them, even when the destructor wakes and releases its own.
    std::thread([keep = shared_] {
        keep->run();
        std::lock_guard<std::mutex> lock(keep->mutex);
        keep->finished = true;
        keep->ended.notify_all();
    }).detach();
    // At exit the tasks never started are counted off and dropped (a downloader gone by then has
    // counted off its own), and the worker is stopped: the exit waits (at most kExitWaitMs) until
    // it has returned, so none is left running while the process ends.
    atExitCountOff([weak = std::weak_ptr<Shared>(shared_)] {
        // A strong reference here would keep the state until the process ends, as the handler is
        // never unregistered.
        std::shared_ptr<Shared> shared = weak.lock();
        if (!shared) return;
        std::unique_lock<std::mutex> lock(shared->mutex);
        for (size_t i = 0; i < shared->queue.size(); ++i) MainThread::endWork();
        // Emptied under the same lock as the count, so run() finds nothing to count off a second
        // time.
        shared->queue.clear();
        shared->stop = true;
        shared->wake.notify_all();
        shared->ended.wait_for(lock, std::chrono::milliseconds(kExitWaitMs), [&] { return shared->finished; });
    });
}

Downloader::~Downloader() {
    shared_->alive = false;
    {
        // run() clears cancelRunning under this mutex, and only after seeing stop unset, so the
        // cancel set here cannot be wiped by a task being started.
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
        shared_->cancelRunning = true;
    }
    shared_->wake.notify_all();
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->ended.wait(lock, [this] { return shared_->finished; });
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(DownloadTask{url, storagePath, identifier});
    // Counted before the task is visible to the worker, which could otherwise finish it and call
    // endWork first.
    MainThread::beginWork();
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->queue.push_back(task);
    }
    shared_->wake.notify_one();
    return task;
}

// Negative values become 0. An idle time of 0 turns the idle check off; a connect time of 0
// selects libcurl's built-in default. The worker copies both when it takes a task, so a running
// one keeps its old values.
void Downloader::setTimeoutsMs(long connectMs, long idleMs) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->connectMs = connectMs < 0 ? 0 : connectMs;
    shared_->idleMs = idleMs < 0 ? 0 : idleMs;
}

void Downloader::cancelAll() {
    std::deque<std::shared_ptr<const DownloadTask>> dropped;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        dropped.swap(shared_->queue);
        // Set under the lock that empties the queue: a task is either dropped here or already
        // taken and aborted by onXfer. With nothing running the flag stays set harmlessly until
        // run() resets it for the next task.
        shared_->cancelRunning = true;
    }
    auto keep = shared_;
    for (auto& task : dropped) {
        // Posted before endWork, so the callback is already queued when the task is counted off.
        MainThread::post([keep, task] {
            if (keep->alive && keep->owner->onTaskError) keep->owner->onTaskError(*task, kErrorCancelled, 0, "cancelled");
        });
        MainThread::endWork();
    }
}

void Downloader::Shared::run() {
    for (;;) {
        std::shared_ptr<const DownloadTask> task;
        long cms, ims;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stop || !queue.empty(); });
            if (stop) {
                // Tasks never started: still count them off.
                for (size_t i = 0; i < queue.size(); ++i) MainThread::endWork();
                queue.clear();
                return;
            }
        }
        // Once the process exits the worker returns: what is queued never starts.
        CurlSpan span;  // ends after the task is counted off: the exit finds it ended
        if (!span.entered()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stop || queue.empty()) continue;  // cancelled or stopped meanwhile: the wait decides
            task = queue.front();
            queue.pop_front();
            cancelRunning = false;
            cms = connectMs;
            ims = idleMs;
        }
        // Runs without the mutex, so queueing and cancelling do not block for the length of a
        // transfer.
        perform(task, cms, ims);
        MainThread::endWork();
    }
}

void Downloader::Shared::perform(const std::shared_ptr<const DownloadTask>& task, long cms, long ims) {
    // The shared state outlives every posted callback.
    std::shared_ptr<Shared> keep(owner->shared_);
    auto postError = [&](int code, int internal, const std::string& text) {
        MainThread::post([keep, task, code, internal, text] {
            if (keep->alive && keep->owner->onTaskError) keep->owner->onTaskError(*task, code, internal, text);
        });
    };

    // Being in the same directory as the target keeps the final rename within one file system,
    // where it replaces the old file in one step.
    const std::string part = task->storagePath + ".part";
    if (task->storagePath.empty()) {
        postError(Downloader::kErrorFileIO, ENOENT, "empty storage path");
        return;
    }
    if (!api) {
        postError(Downloader::kErrorNetwork, CURLE_FAILED_INIT, curlUnavailable());
        return;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(task->storagePath).parent_path();
    // A failure is not reported here; it shows up as the error of the open below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    FileTransfer t;
    t.shared = this;
    t.keep = keep;
    t.task = task;
    t.api = api;
    t.idleMs = ims;
    // Never through a link (nor a dangling one) left at the temporary path.
    t.fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (t.fd < 0) {
        int e = errno;
        postError(Downloader::kErrorFileIO, e, std::string("cannot create ") + part + ": " + std::strerror(e));
        return;
    }
    CURL* curl = api->easy_init();
    if (!curl) {
        ::close(t.fd);
        ::unlink(part.c_str());
        postError(Downloader::kErrorNetwork, CURLE_FAILED_INIT, "cannot create a transfer");
        return;
    }
    t.curl = curl;
    char errbuf[CURL_ERROR_SIZE] = {0};
    setUpTransfer(*api, curl, task->requestURL, true);
    api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, cms);
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    api->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // libcurl leaves progress calls off by default; without this onXfer would not run, and neither
    // cancelling nor the idle time-out would work.
    api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onXfer);
    api->easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    CURLcode rc = api->easy_perform(curl);
    // A reply without a body never reaches onData, so its status is still unread.
    if (t.httpStatus == 0) api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.httpStatus);
    api->easy_cleanup(curl);

    bool ok = rc == CURLE_OK && t.httpStatus >= 200 && t.httpStatus < 300 && !t.badStatus;
    if (ok && t.expected > 0 && t.received != t.expected) ok = false;
    int syncErr = 0;
    // The data is synced before the rename, so that a power loss does not leave the final name on
    // a file whose contents were never written out.
    if (ok && ::fsync(t.fd) != 0) syncErr = errno;
    if (::close(t.fd) != 0 && ok && !syncErr) syncErr = errno;

    if (ok && !syncErr && ::rename(part.c_str(), task->storagePath.c_str()) != 0) syncErr = errno;
    if (!ok || syncErr) {
        ::unlink(part.c_str());
        // The recorded causes are tested before rc, which only shows that a callback stopped the
        // transfer. A 404 with a body ends with rc as a write error, yet badStatus makes it
        // kErrorHttpStatus with 404.
        if (cancelRunning.load()) {
            postError(Downloader::kErrorCancelled, 0, "cancelled");
        } else if (t.badStatus || (rc == CURLE_OK && (t.httpStatus < 200 || t.httpStatus >= 300))) {
            postError(Downloader::kErrorHttpStatus, static_cast<int>(t.httpStatus),
                      "HTTP status " + std::to_string(t.httpStatus));
        } else if (t.writeErrno || syncErr) {
            int e = t.writeErrno ? t.writeErrno : syncErr;
            postError(Downloader::kErrorFileIO, e, std::string("cannot write ") + part + ": " + std::strerror(e));
        } else if (t.idleTimedOut) {
            postError(Downloader::kErrorNetwork, CURLE_OPERATION_TIMEDOUT,
                      "no data for " + std::to_string(ims) + " ms");
        } else if (rc == CURLE_OK) {
            postError(Downloader::kErrorIncomplete, 0,
                      "received " + std::to_string(t.received) + " of " + std::to_string(t.expected) + " bytes");
        } else {
            std::string why = api->easy_strerror(rc);
            if (errbuf[0]) why += std::string(": ") + errbuf;
            postError(Downloader::kErrorNetwork, static_cast<int>(rc), why);
        }
        return;
    }
    // Last progress report: the whole file.
    if (t.received != t.reported || t.received == 0) postProgress(&t);
    // Posted after the last progress report. The cache is purged even when the downloader is gone,
    // because the file is in place either way.
    MainThread::post([keep, task] {
        // A new file in place: names are looked up afresh.
        FileUtils::getInstance()->purgeCachedEntries();
        if (keep->alive && keep->owner->onFileTaskSuccess) keep->owner->onFileTaskSuccess(*task);
    });
}

}  // namespace engine::network
