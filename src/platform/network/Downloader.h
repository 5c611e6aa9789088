// The file downloader (libcurl). A file task fetches a URL into a storage path: the bytes go to
// storagePath + ".part", which is renamed to the storage path only once the whole file has
// arrived, so an interrupted download never leaves a file at the storage path (nor a ".part").
// A link at the ".part" path is not followed: the task fails with kErrorFileIO (ELOOP).
// Tasks run one after another on the downloader's own worker thread; every callback is
// delivered on the main thread (MainThread::post), never inside createDownloadFileTask.
// Redirects are followed (up to 5); a task that starts on https follows them to https only, and a
// redirect to plain http fails it as kErrorNetwork with nothing written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::network {

struct DownloadTask {
    std::string requestURL;
    std::string storagePath;
    std::string identifier;
};

class Downloader {
public:
    // Error codes of onTaskError (the internal code is then the libcurl code, the HTTP status,
    // or errno, as named).
    enum Error {
        kErrorNetwork = 1,     // transport failure; internal: libcurl code
        kErrorHttpStatus = 2,  // the server answered with a status other than 2xx; internal: status
        kErrorFileIO = 3,      // the file could not be written or renamed; internal: errno
        kErrorIncomplete = 4,  // fewer bytes arrived than announced; internal: 0
        kErrorCancelled = 5,   // the downloader was destroyed or the task cancelled; internal: 0
    };

    Downloader();
    ~Downloader();  // cancels what runs and waits until the worker has returned; no callback follows
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Queues a file task; returns at once.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                               const std::string& identifier = "");

    // Progress: bytes of this step, bytes received in all, bytes expected (0 when the server did
    // not announce a length). totalReceived never goes backwards and the last report of a
    // successful task has totalReceived equal to the file's size.
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    // The file is complete at task.storagePath.
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

    // Time-outs: connect, and the longest time without any byte arriving.
    void setTimeoutsMs(long connectMs, long idleMs);
    // Cancels queued and running tasks (each reports kErrorCancelled).
    void cancelAll();

    struct Shared;  // worker state (Downloader.cpp)

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine::network
