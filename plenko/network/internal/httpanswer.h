#pragma once

namespace plenko {

class HttpRequest;
class HttpRespone;

// An answer's references cross to the frame-loop thread as plain pointers:
// the response's only one, the client's hold from send() and the reference
// the caller handed over with it. Frame-loop thread only, the one that may
// change counts.

// Takes the three back into holders, calls the request's callback and lets
// them go when it has returned (the request's two first).
void deliverAnswer(HttpRequest* request, HttpRespone* response);
// An answer that will never be delivered: the references go without a
// callback (response may be null).
void dropUnanswered(HttpRequest* request, HttpRespone* response);

} // namespace plenko
