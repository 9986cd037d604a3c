#include "plenko/network/httpclient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plenko/base/director.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/network/httprequest.h"
#include "plenko/network/httprespone.h"
#include "plenko/network/internal/httpanswer.h"
#include "plenko/network/internal/httppending.h"

namespace plenko {

// In the browser the page's fetch sends the requests: no worker thread, all
// of them at once, each answer arriving on the page's event loop between
// frames. Answers still go through the director's queue, so a callback
// runs at the start of a frame as on the desktop, with the same statuses:
// NO_RESPONSE when no answer came (no server, a time-out, or another origin
// without the server's CORS consent, which the browser does not tell apart),
// SUCCESS for 200, FAILED for any other code.

namespace {

// A request in flight: the client's hold and the caller's reference travel
// with it as a plain pointer (see deliver).
struct InFlight {
    HttpRequest* request;
    emscripten_fetch_t* fetch;
    // Lists the answer in the client's inbox for the next frame.
    std::function<void(HttpRequest*, HttpRespone*)> arrived;
};
// Owned here until answered or dropped; a fetch carries its entry.
std::vector<InFlight*> s_inflight;

void fetchEnded(emscripten_fetch_t* fetch)
{
    InFlight* entry = static_cast<InFlight*>(fetch->userData);
    const auto found = std::find(s_inflight.begin(), s_inflight.end(), entry);
    if (found == s_inflight.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    s_inflight.erase(found);
    const std::unique_ptr<InFlight> taken(entry);
    HttpRequest* request = taken->request;
    HttpRespone* response = HttpRespone::create();
    response->setHttpRequest(request);
    const int code = fetch->status;
    const bool whole = fetch->readyState == 4 && code != 0;
    response->writeData(const_cast<char*>(fetch->data), whole ? static_cast<int>(fetch->numBytes) : 0);
    response->setOriginHttpCode(code);
    if (code == 0) {
        response->setHttpStatus(NO_RESPONSE);
        response->setErrorMessage("no answer from " + request->getUrl() +
                                  " (no server, a time-out, or another origin that does not allow this page)");
    } else if (code == 200) {
        response->setHttpStatus(SUCCESS);
    } else {
        response->setHttpStatus(FAILED);
        response->setErrorMessage("the server answered with code " + std::to_string(code));
    }
    emscripten_fetch_close(fetch);
    logOutAt(LogLevel::Debug, "  code:%d", code);
    taken->arrived(request, response);
}

} // namespace

struct HttpClient::Inbox {
    std::deque<std::pair<HttpRequest*, HttpRespone*>> answers;
    bool closed = false;

    void deliverNext()
    {
        if (closed || answers.empty())
            return;
        const std::pair<HttpRequest*, HttpRespone*> answer = answers.front();
        answers.pop_front();
        deliverAnswer(answer.first, answer.second);
    }
};

HttpClient::HttpClient()
    : inbox(std::make_shared<Inbox>()), timeoutForConnect(5), timeoutForRead(10), stopping(false),
      director(Director::getInstance())
{
    const StartupLog::Span span("http-client");
}

HttpClient::~HttpClient()
{
    stop();
}

void HttpClient::stop()
{
    stopping = true;
    // Closing a fetch in flight cancels it without calling it back.
    std::vector<InFlight*> inflight;
    inflight.swap(s_inflight);
    for (InFlight* each : inflight) {
        if (each->fetch)
            emscripten_fetch_close(each->fetch);
        dropUnanswered(each->request, nullptr);
        delete each;
    }
    inbox->closed = true;
    for (const auto& [request, response] : inbox->answers)
        dropUnanswered(request, response);
    inbox->answers.clear();
    HttpPending::dropAll();
}

void HttpClient::send(HttpRequest* request)
{
    if (stopping) {
        request->release();
        return;
    }
    // The caller's reference and the client's hold, both released by deliver.
    request->retain();
    HttpPending::sent();
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    const bool post = request->getHttpType() == POST;
    std::strcpy(attributes.requestMethod, post ? "POST" : "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has one limit for the whole exchange.
    attributes.timeoutMSecs = static_cast<unsigned long>(timeoutForConnect.load() + timeoutForRead.load()) * 1000;
    if (post) {
        // Up to its first zero byte, as on the desktop; the request keeps
        // the text alive until its answer.
        const std::string& body = request->getPostData();
        attributes.requestData = body.c_str();
        attributes.requestDataSize = std::strlen(body.c_str());
    }
    InFlight* entry = new InFlight{request, nullptr,
                                   [inbox = inbox, director = director](HttpRequest* answered, HttpRespone* response) {
                                       inbox->answers.emplace_back(answered, response);
                                       director->addFuncToMainThread([inbox] { inbox->deliverNext(); });
                                   }};
    s_inflight.push_back(entry);
    attributes.userData = entry;
    attributes.onsuccess = &fetchEnded;
    attributes.onerror = &fetchEnded;
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, request->getUrl().c_str());
    // An answer given at once has already taken the entry.
    if (std::find(s_inflight.begin(), s_inflight.end(), entry) != s_inflight.end())
        entry->fetch = fetch;
}

} // namespace plenko
