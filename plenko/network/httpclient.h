#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

namespace plenko {

class Director;
class HttpRequest;
class HttpRespone;

/// Sends HTTP requests on one worker thread, one at a time in the order of
/// send(), and answers each on the frame-loop thread through the director's
/// main-thread queue, so callbacks run at the start of a later frame.
///
/// The engine's client lives until the engine ends (the director's
/// release). Then it takes no more requests, breaks off the one in flight
/// (within about a second, whatever its time-outs), joins its worker and
/// releases every request not yet answered without calling its callback: no
/// callback runs after the end. libcurl is loaded and set up by the first
/// request, on the worker, so a game that sends none never loads it; when it
/// cannot be loaded every request fails with the loader's reason as its
/// error message. send() may be called from the frame-loop thread only (it
/// changes a reference count); the time-out setters from any.
class PLENKO_API HttpClient : public Ref {
public:
    /// The engine's client; the first call creates it and starts its
    /// worker. After the engine ended, asking for it before a new
    /// Application exists stops the process with one line naming the
    /// mistake.
    static HttpClient* getInstance();

    /// Starts the worker thread; answers go through the director's queue.
    /// Games use getInstance().
    HttpClient();
    /// Stops as the engine's end does (see the class comment): takes no
    /// more requests, breaks off the one in flight, joins the worker and
    /// releases what was not answered without calling back. Frame-loop
    /// thread only.
    ~HttpClient() override;

    /// Queues request and returns at once. Takes over the caller's
    /// reference: the client releases the request after its callback ran.
    /// Once the client has stopped, the request is released at once and
    /// never called back.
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
    friend void endHttpClient();

    void workFunc();
    void doRequest_curl(RefPtr<HttpRequest> request);
    /// Frame-loop thread: the stop the class comment describes.
    void stop();
    /// libcurl's write callback: appends one block to the response (the user
    /// pointer) and returns the bytes taken; fewer ends the transfer.
    static std::size_t writeFunction(char* bytes, std::size_t size, std::size_t count, void* userdata);

    // Each entry is the client's hold taken by send(); the caller's
    // reference travels with it untouched until the answer is delivered.
    std::deque<RefPtr<HttpRequest>> requests;
    // Answers waiting for their frame. Shared with the functions queued on
    // the director, which may outlive the client.
    struct Inbox;
    std::shared_ptr<Inbox> inbox;
    std::condition_variable condition;
    std::mutex mutex;
    // Written by the game's thread, read by the worker per request.
    std::atomic<int> timeoutForConnect;
    std::atomic<int> timeoutForRead;
    // Set once by stop(); the worker's transfer reads it to break off.
    std::atomic<bool> stopping;
    // Where answers are queued for the frame-loop thread.
    Director* director;
    // Last: it starts when everything above is ready.
    std::thread worker;
};

} // namespace plenko
