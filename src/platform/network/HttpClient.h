// The HTTP client: one shared client with one worker thread that performs requests in the order
// they were sent (libcurl). The reply is handed to the main thread (MainThread::post); the
// response callback never runs inside send().
//
// A request carries exactly the header lines it is given: libcurl's own "Accept" line, its default
// form content type and its "Expect" line are suppressed unless the caller gives them. TLS
// peer and host verification stay on. Redirects are not followed: a redirect's reply is the
// response.
//
// Before each request leaves, the worker waits for the credential store to have every change
// made so far on disk; a request that finds them not stored fails without leaving
// (HttpResponse::Failure::CredentialsNotStored).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::network {

class HttpClient;
class HttpResponse;

using HttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

class HttpRequest {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest() = default;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // The body bytes (sent with POST and PUT; a POST without data sends an empty body).
    void setRequestData(const char* data, size_t length) { data_.assign(data ? data : "", data ? length : 0); }
    void setRequestData(const std::string& data) { data_ = data; }
    const std::string& getRequestData() const { return data_; }
    size_t getRequestDataSize() const { return data_.size(); }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Whole header lines ("Name: value"), sent as given and in this order.
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    void setResponseCallback(HttpRequestCallback callback) { callback_ = std::move(callback); }
    const HttpRequestCallback& getResponseCallback() const { return callback_; }

private:
    Type type_ = Type::UNKNOWN;
    std::string url_;
    std::string data_;
    std::string tag_;
    std::vector<std::string> headers_;
    HttpRequestCallback callback_;
};

class HttpResponse {
public:
    explicit HttpResponse(std::shared_ptr<HttpRequest> request) : request_(std::move(request)) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    // True when the exchange completed at the transport level (whatever the HTTP status);
    // false for a refused connection, a time-out, a broken connection or a TLS failure.
    bool isSucceed() const { return succeed_; }
    // HTTP status code; 0 when no status line arrived.
    long getResponseCode() const { return responseCode_; }
    // The body bytes.
    const std::string& getResponseData() const { return body_; }
    std::string getResponseDataString() const { return body_; }
    // The reply's header lines as received (status line included).
    const std::vector<std::string>& getResponseHeaders() const { return responseHeaders_; }
    // Why the request failed (empty on success).
    const std::string& getErrorBuffer() const { return error_; }
    // What kind of failure a request that did not succeed met: the transport's, or the credential
    // store's (the account's keys set before the request could not be stored, so the request,
    // which may carry them, never left; a save-failure to show, not a network one).
    enum class Failure { Transport, CredentialsNotStored };
    Failure getFailure() const { return failure_; }

    // Filled by the client.
    void setSucceed(bool v) { succeed_ = v; }
    void setResponseCode(long v) { responseCode_ = v; }
    std::string& body() { return body_; }
    std::vector<std::string>& responseHeaders() { return responseHeaders_; }
    void setErrorBuffer(const std::string& v) { error_ = v; }
    void setFailure(Failure v) { failure_ = v; }

private:
    std::shared_ptr<HttpRequest> request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::string body_;
    std::vector<std::string> responseHeaders_;
    std::string error_;
    Failure failure_ = Failure::Transport;
};

class HttpClient {
public:
    static HttpClient* getInstance();

    // Queues the request for the worker; returns at once. The request's callback later runs on
    // the main thread with the response. The settings (time-outs, cookies) in force at this call
    // apply to the request. It leaves only once the stores' commits made before this call are
    // durable (platform/Durability.h; the worker waits, at most one bound per stall): one that
    // cannot be made so fails as a transfer that did not start.
    void send(std::shared_ptr<HttpRequest> request);
    // Convenience: sends a copy of the request.
    void send(const HttpRequest& request) { send(std::make_shared<HttpRequest>(request)); }

    // Client-wide settings; they stay in force for every later request.
    // Connect time-out: longest wait for the connection (TLS handshake included).
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    // Read time-out: longest time without any byte moving once connected.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;
    // Millisecond forms of the two time-outs.
    void setTimeoutsMs(long connectMs, long readMs);

    // Cookies: kept across requests and runs in a cookie file (default "cookieFile.txt" in the
    // writable directory, or the given path).
    void enableCookies(const std::string& cookieFile = "");
    void disableCookies();
    std::string getCookieFilename() const;

    // Requests queued or running.
    int pendingCount() const;

private:
    HttpClient();
    struct Impl;
    Impl* impl_;
};

}  // namespace engine::network
