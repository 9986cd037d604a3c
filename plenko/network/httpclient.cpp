#include "plenko/network/httpclient.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "plenko/base/director.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/network/httprequest.h"
#include "plenko/network/httprespone.h"
#include "plenko/network/internal/curllibrary.h"
#include "plenko/network/internal/httpanswer.h"
#include "plenko/network/internal/httppending.h"

namespace plenko {

namespace {

// A status line decides between NO_RESPONSE and the rest; after it, a
// transfer that broke off (body cut short, bad chunking, time-out) is a
// failure whatever the code said.
HttpStatus statusFor(long code, CURLcode result)
{
    if (code == 0)
        return NO_RESPONSE;
    if (code == 200 && result == CURLE_OK)
        return SUCCESS;
    return FAILED;
}

// libcurl's detailed text when it gave one, its short text otherwise; for a
// complete exchange with a code other than 200, the code. Without libcurl
// the detail says why it could not be loaded.
std::string failureText(const CurlFunctions* curl, long code, CURLcode result, const char* detail)
{
    if (result != CURLE_OK)
        return detail[0] || !curl ? detail : curl->easyStrerror(result);
    if (code != 200)
        return "the server answered with code " + std::to_string(code);
    return "";
}

// libcurl's progress callback, called at least about once a second while a
// transfer waits: a non-zero answer breaks the transfer off.
int breakOffWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

} // namespace

// Each request carries the client's hold and the caller's reference, each
// response its one reference (see deliver): plain pointers, because counts
// change on the frame-loop thread only.
struct HttpClient::Inbox {
    std::mutex mutex;
    std::deque<std::pair<HttpRequest*, HttpRespone*>> answers;
    // Set when the client stops: answers still queued on the director find
    // nothing, and what is listed is the stopping thread's to release.
    bool closed = false;

    // Frame-loop thread: hands the oldest answer to its callback.
    void deliverNext()
    {
        std::pair<HttpRequest*, HttpRespone*> answer;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (closed || answers.empty())
                return;
            answer = answers.front();
            answers.pop_front();
        }
        deliverAnswer(answer.first, answer.second);
    }
};

HttpClient::HttpClient()
    : inbox(std::make_shared<Inbox>()), timeoutForConnect(5), timeoutForRead(10), stopping(false),
      director(Director::getInstance()), worker(&HttpClient::workFunc, this)
{
    const StartupLog::Span span("http-client");
}

HttpClient::~HttpClient()
{
    stop();
}

void HttpClient::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    condition.notify_all();
    if (worker.joinable())
        worker.join();
    // The worker is gone: whatever it left is this thread's to release.
    std::deque<RefPtr<HttpRequest>> queued;
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued.swap(requests);
    }
    std::deque<std::pair<HttpRequest*, HttpRespone*>> unanswered;
    {
        std::lock_guard<std::mutex> lock(inbox->mutex);
        inbox->closed = true;
        unanswered.swap(inbox->answers);
    }
    for (RefPtr<HttpRequest>& hold : queued)
        dropUnanswered(hold.detach(), nullptr);
    for (const auto& [request, response] : unanswered)
        dropUnanswered(request, response);
    HttpPending::dropAll();
}

void HttpClient::send(HttpRequest* request)
{
    if (stopping) {
        request->release();
        return;
    }
    RefPtr<HttpRequest> hold(request);
    HttpPending::sent();
    {
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(std::move(hold));
    }
    condition.notify_one();
}

void HttpClient::workFunc()
{
    for (;;) {
        // Moved, never copied: no count changes on this thread.
        RefPtr<HttpRequest> request;
        {
            std::unique_lock<std::mutex> lock(mutex);
            condition.wait(lock, [this] { return stopping || !requests.empty(); });
            if (stopping)
                return;
            request = std::move(requests.front());
            requests.pop_front();
        }
        doRequest_curl(std::move(request));
    }
}

void HttpClient::doRequest_curl(RefPtr<HttpRequest> hold)
{
    // The hold goes with the request to the frame-loop thread, which alone
    // may release it (see deliver).
    HttpRequest* request = hold.detach();
    HttpRespone* response = HttpRespone::create();
    response->setHttpRequest(request);

    long code = 0;
    CURLcode result = CURLE_FAILED_INIT;
    char detail[CURL_ERROR_SIZE] = "";
    // Loaded by the first request, on this thread, so that no game pays for
    // libcurl and its TLS libraries before it sends anything.
    std::string loadError;
    const CurlFunctions* curl = curlFunctions(&loadError);
    if (!curl)
        std::snprintf(detail, sizeof detail, "%s", loadError.c_str());
    CURL* handle = curl ? curl->easyInit() : nullptr;
    if (handle) {
        curl->easySetopt(handle, CURLOPT_ERRORBUFFER, detail);
        curl->easySetopt(handle, CURLOPT_URL, request->getUrl().c_str());
        curl->easySetopt(handle, CURLOPT_WRITEFUNCTION, &HttpClient::writeFunction);
        curl->easySetopt(handle, CURLOPT_WRITEDATA, response);
        curl->easySetopt(handle, CURLOPT_TIMEOUT, static_cast<long>(timeoutForRead.load()));
        curl->easySetopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutForConnect.load()));
        // The engine's end must not wait out a silent server's time-out.
        curl->easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl->easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &breakOffWhenStopping);
        curl->easySetopt(handle, CURLOPT_XFERINFODATA, &stopping);
        if (request->getHttpType() == POST) {
            curl->easySetopt(handle, CURLOPT_POST, 1L);
            curl->easySetopt(handle, CURLOPT_POSTFIELDS, request->getPostData().c_str());
        } else if (request->getHttpType() == GET) {
            curl->easySetopt(handle, CURLOPT_HTTPGET, 1L);
        }
        request->setCURLhandle(handle);

        result = curl->easyPerform(handle);
        curl->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &code);
        // The buffer lives on this stack frame; the handle outlives it.
        curl->easySetopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    }

    logOutAt(LogLevel::Debug, "  code:%ld", code);
    response->setHttpStatus(statusFor(code, result));
    response->setErrorMessage(failureText(curl, code, result, detail));
    response->setOriginHttpCode(static_cast<int>(code));
    if (!response->getData())
        response->writeData(nullptr, 0);

    // Listed only after the last write to the response: the inbox's lock
    // then orders those writes before the callback's reads. Once the client
    // stops, nothing more is queued; stop() releases what is listed.
    bool deliverable = false;
    {
        std::lock_guard<std::mutex> lock(inbox->mutex);
        inbox->answers.emplace_back(request, response);
        deliverable = !inbox->closed && !stopping;
    }
    if (deliverable)
        director->addFuncToMainThread([inbox = inbox] { inbox->deliverNext(); });
}

std::size_t HttpClient::writeFunction(char* bytes, std::size_t size, std::size_t count, void* userdata)
{
    HttpRespone* response = static_cast<HttpRespone*>(userdata);
    std::size_t length = size * count;
    // Returning less than the block makes libcurl stop with a write error;
    // what arrived so far stays in the response.
    return response->appendData(bytes, length) ? length : 0;
}

} // namespace plenko
