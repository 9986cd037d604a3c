#pragma once

namespace plenko {

/// The method of an HTTP request. Any other value is sent with libcurl's
/// default method (GET) and none of the per-method settings; the fixed
/// underlying type makes such values well defined.
enum HttpType : int {
    POST = 0, ///< body taken from HttpRequest::getPostData
    GET = 1,  ///< no body
};

} // namespace plenko
