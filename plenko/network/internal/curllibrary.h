#pragma once

#include <curl/curl.h>

#include <string>

namespace plenko {

/// The libcurl functions the HTTP client calls, from the library as it is
/// opened on first use (see SharedLibrary), with curl_global_init done.
struct CurlFunctions {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    const char* (*easyStrerror)(CURLcode);
    void (*easyCleanup)(CURL*);
};

/// libcurl, loaded and set up by the first call (from any thread: later
/// callers wait for the first, and see the same answer). Null when the
/// library cannot be loaded or set up; error (when given) then says why.
const CurlFunctions* curlFunctions(std::string* error);

} // namespace plenko
