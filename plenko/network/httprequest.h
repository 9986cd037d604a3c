#pragma once

#include <functional>
#include <string>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/network/httptype.h"

namespace plenko {

class HttpRespone;

/// One GET or POST to send with HttpClient::send. Made only by create().
///
/// Ownership: create() returns count 1, not autoreleased. send() takes that
/// reference over; the client releases the request after its callback has
/// run on the frame-loop thread, so the caller must not release it. Retain
/// it in the callback to keep it longer.
/// Set every field before send(): from then on the worker thread reads them.
class PLENKO_API HttpRequest : public Ref {
public:
    /// What a request calls with itself and its response once answered. Neither
    /// is retained for it: retain them to keep them past the call.
    using Callback = std::function<void(HttpRequest*, HttpRespone*)>;

    /// new HttpRequest for url and method; count 1, not autoreleased.
    static HttpRequest* create(const std::string& url, HttpType type);

    /// Cleans up the libcurl handle of the last transfer, if any.
    ~HttpRequest() override;

    /// The address to send to, as libcurl takes it (scheme included).
    void setUrl(const std::string& url);
    /// The address set last.
    const std::string& getUrl() const;
    /// Body of a POST; sent up to its first zero byte.
    void setPostData(const std::string& data);
    /// The body set with setPostData; empty by default.
    const std::string& getPostData() const;
    /// The method, POST or GET.
    void setHttpType(HttpType type);
    /// The method set last.
    HttpType getHttpType();
    /// Called on the frame-loop thread with the request and its response;
    /// an empty callback is skipped.
    void setCallback(const Callback& callback);
    /// The callback set last; empty by default.
    const Callback& getHttpCallback();
    /// Takes ownership of a libcurl easy handle; a different handle held
    /// from an earlier transfer is cleaned up first.
    void setCURLhandle(void* handle);
    /// The libcurl easy handle of the last transfer (a CURL*), or null before
    /// any; owned by the request.
    void* getCURLhandle() const;

private:
    HttpRequest(const std::string& url, HttpType type);

    void* curlHandle;
    std::string postData;
    std::string url;
    HttpType httpType;
    Callback callback;
};

} // namespace plenko
