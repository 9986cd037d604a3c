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
    using Callback = std::function<void(HttpRequest*, HttpRespone*)>;

    /// new HttpRequest for url and method; count 1, not autoreleased.
    static HttpRequest* create(const std::string& url, HttpType type);

    /// Cleans up the libcurl handle of the last transfer, if any.
    ~HttpRequest() override;

    void setUrl(const std::string& url);
    const std::string& getUrl() const;
    /// Body of a POST; sent up to its first zero byte.
    void setPostData(const std::string& data);
    const std::string& getPostData() const;
    void setHttpType(HttpType type);
    HttpType getHttpType();
    /// Called on the frame-loop thread with the request and its response;
    /// an empty callback is skipped.
    void setCallback(const Callback& callback);
    const Callback& getHttpCallback();
    /// Takes ownership of a libcurl easy handle; a different handle held
    /// from an earlier transfer is cleaned up first.
    void setCURLhandle(void* handle);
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
