#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

namespace plenko {

class HttpRequest;

/// Sends HTTP requests on one worker thread, one at a time in the order of
/// send(), and answers each on the frame-loop thread through the director's
/// main-thread queue, so callbacks run at the start of a later frame.
///
/// The singleton lives, and its detached worker runs, until the process
/// ends; it is never destroyed. libcurl is loaded and set up by the first
/// request, on the worker, so a game that sends none never loads it; when it
/// cannot be loaded every request fails with the loader's reason as its
/// error message. send() may be called from the frame-loop
/// thread only (it changes a reference count); the time-out setters from any.
class PLENKO_API HttpClient : public Ref {
public:
    /// The one client; the first call creates it and starts its worker.
    static HttpClient* getInstance();

    /// Starts the detached worker thread. Use
    /// getInstance(): a client must never be destroyed while its worker runs.
    HttpClient();
    /// Never runs for the singleton, which lives until the process ends; no
    /// client may be destroyed while its worker runs.
    ~HttpClient() override;

    /// Queues request and returns at once. Takes over the caller's
    /// reference: the client releases the request after its callback ran.
    void send(HttpRequest* request);

    /// Seconds allowed for connecting (default 5), for requests set up
    /// after the call.
    void setTimeoutForConnect(int seconds);
    /// Seconds allowed for the whole transfer (default 10), for requests set
    /// up after the call.
    void setTimeoutForRead(int seconds);
    /// Seconds allowed for connecting.
    int getTimeoutForConnect() const;
    /// Seconds allowed for the whole transfer.
    int getTimeoutForRead() const;

private:
    void workFunc();
    void doRequest_curl(RefPtr<HttpRequest> request);
    /// libcurl's write callback: appends one block to the response (the user
    /// pointer) and returns the bytes taken; fewer ends the transfer.
    static std::size_t writeFunction(char* bytes, std::size_t size, std::size_t count, void* userdata);

    // Each entry is the client's hold taken by send(); the caller's
    // reference travels with it untouched until the answer is delivered.
    std::deque<RefPtr<HttpRequest>> requests;
    std::condition_variable condition;
    std::mutex mutex;
    // Written by the game's thread, read by the worker per request.
    std::atomic<int> timeoutForConnect;
    std::atomic<int> timeoutForRead;
};

} // namespace plenko
