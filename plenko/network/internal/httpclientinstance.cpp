#include "plenko/network/httpclient.h"

#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/serviceends.h"

// What the desktop's client (on libcurl) and the browser's (on fetch) share:
// the engine's one instance and the time-outs.

namespace plenko {

namespace {

HttpClient* s_instance = nullptr;

} // namespace

HttpClient* HttpClient::getInstance()
{
    return EngineLifetime::instance<HttpClient>(s_instance, "HttpClient");
}

void endHttpClient()
{
    HttpClient* client = EngineLifetime::takeInstance(s_instance);
    if (client) {
        client->stop();
        client->release();
    }
}

void HttpClient::setTimeoutForConnect(int seconds)
{
    timeoutForConnect = seconds;
}

void HttpClient::setTimeoutForRead(int seconds)
{
    timeoutForRead = seconds;
}

int HttpClient::getTimeoutForConnect() const
{
    return timeoutForConnect;
}

int HttpClient::getTimeoutForRead() const
{
    return timeoutForRead;
}

} // namespace plenko
