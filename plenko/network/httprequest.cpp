/*
 * Keeps the data of one HTTP exchange and owns its libcurl handle. The worker reads address, body
 * and method to set up a transfer, then stores the handle here; the callback is read later, at
 * delivery.
 */
#include "plenko/network/httprequest.h"

#include "plenko/network/internal/curllibrary.h"

namespace plenko {

HttpRequest* HttpRequest::create(const std::string& url, HttpType type)
{
    return new HttpRequest(url, type);
}

HttpRequest::HttpRequest(const std::string& url, HttpType type) : curlHandle(nullptr), url(url), httpType(type)
{
}

HttpRequest::~HttpRequest()
{
    // A handle exists only once a transfer has loaded libcurl.
    if (curlHandle)
        curlFunctions(nullptr)->easyCleanup(static_cast<CURL*>(curlHandle));
}

void HttpRequest::setUrl(const std::string& value)
{
    url = value;
}

const std::string& HttpRequest::getUrl() const
{
    return url;
}

void HttpRequest::setPostData(const std::string& data)
{
    postData = data;
}

// The worker passes libcurl a pointer into this string, which CURLOPT_POSTFIELDS does not copy, so
// the body must stay unchanged until the transfer ends.
const std::string& HttpRequest::getPostData() const
{
    return postData;
}

void HttpRequest::setHttpType(HttpType type)
{
    httpType = type;
}

HttpType HttpRequest::getHttpType()
{
    return httpType;
}

void HttpRequest::setCallback(const Callback& value)
{
    callback = value;
}

const HttpRequest::Callback& HttpRequest::getHttpCallback()
{
    return callback;
}

void HttpRequest::setCURLhandle(void* handle)
{
    // A request sent again gets a new handle; the old one would leak.
    if (curlHandle && curlHandle != handle)
        curlFunctions(nullptr)->easyCleanup(static_cast<CURL*>(curlHandle));
    // Storing the handle already held changes nothing; null leaves the destructor nothing to clean
    // up.
    curlHandle = handle;
}

void* HttpRequest::getCURLhandle() const
{
    return curlHandle;
}

} // namespace plenko
