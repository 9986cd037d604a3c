#include "plenko/network/internal/curllibrary.h"

#include "plenko/base/internal/sharedlibrary.h"
#include "plenko/base/internal/startuplog.h"

namespace plenko {

namespace {

constexpr const char* kLibraryFile = PLENKO_CURL_LIBRARY;

using LoadedCurl = LoadedFunctions<CurlFunctions>;

LoadedCurl load()
{
    const StartupLog::Span span("http-library");
    LoadedCurl curl;
    SharedLibrary library;
    CURLcode (*globalInit)(long) = nullptr;
    CurlFunctions& f = curl.functions;
    if (!library.open(kLibraryFile, &curl.error) || !library.resolve("curl_global_init", globalInit, &curl.error) ||
        !library.resolve("curl_easy_init", f.easyInit, &curl.error) ||
        !library.resolve("curl_easy_setopt", f.easySetopt, &curl.error) ||
        !library.resolve("curl_easy_perform", f.easyPerform, &curl.error) ||
        !library.resolve("curl_easy_getinfo", f.easyGetinfo, &curl.error) ||
        !library.resolve("curl_easy_strerror", f.easyStrerror, &curl.error) ||
        !library.resolve("curl_easy_cleanup", f.easyCleanup, &curl.error))
        return curl;
    // The default set-up includes SSL, so https addresses work; nothing here
    // relaxes libcurl's certificate or host checks.
    const CURLcode started = globalInit(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK) {
        curl.error = std::string("libcurl could not be set up (") + f.easyStrerror(started) + ")";
        return curl;
    }
    curl.ready = true;
    return curl;
}

} // namespace

const CurlFunctions* curlFunctions(std::string* error)
{
    // A function-local static: the first caller loads, concurrent callers
    // wait for it.
    static const LoadedCurl curl = load();
    return curl.answer(error);
}

} // namespace plenko
