#include "plenko/network/internal/httpanswer.h"

#include "plenko/base/refptr.h"
#include "plenko/network/httprequest.h"
#include "plenko/network/httprespone.h"
#include "plenko/network/internal/httppending.h"

namespace plenko {

void deliverAnswer(HttpRequest* request, HttpRespone* response)
{
    const RefPtr<HttpRespone> answer = RefPtr<HttpRespone>::adopt(response);
    const RefPtr<HttpRequest> clientHold = RefPtr<HttpRequest>::adopt(request);
    const RefPtr<HttpRequest> callerReference = RefPtr<HttpRequest>::adopt(request);
    // A copy, so a callback that replaces the request's callback does not
    // destroy the function object it is running in.
    HttpRequest::Callback callback = request->getHttpCallback();
    HttpPending::answered();
    if (callback)
        callback(request, response);
}

void dropUnanswered(HttpRequest* request, HttpRespone* response)
{
    if (response)
        response->release();
    request->release();
    request->release();
}

} // namespace plenko
