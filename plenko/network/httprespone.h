#pragma once

#include <cstddef>
#include <string>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/network/httpstatus.h"

namespace plenko {

class HttpClient;
class HttpRequest;

/// The answer to one HttpRequest, delivered to its callback on the
/// frame-loop thread. Made by the client's worker thread with create().
///
/// Ownership: the client releases the response right after the callback;
/// retain it there to keep it. The body is owned and always followed by one
/// zero byte once the response is delivered (an empty body is "" with size 0).
class PLENKO_API HttpRespone : public Ref {
public:
    /// new HttpRespone with no body; count 1, not autoreleased.
    static HttpRespone* create();

    /// Frees the body.
    ~HttpRespone() override;

    /// Replaces the body with a copy of length bytes (length >= 0; bytes may
    /// be null when length is 0), followed by a zero byte.
    void writeData(void* bytes, int length);

    /// The body bytes plus a terminating zero; null before any write.
    void* getData();
    /// Body length in bytes, the terminating zero not counted.
    int getSize() const;
    /// How the exchange ended; see HttpStatus.
    HttpStatus getHttpStatus();
    /// Set by the client before the callback.
    void setHttpStatus(HttpStatus status);
    /// The HTTP response code (0 when no response arrived).
    int getOriginHttpCode() const;
    /// Set by the client before the callback.
    void setOriginHttpCode(int code);
    /// The request answered (not owned).
    HttpRequest* getHttpRequest() const;
    /// Set by the client; no reference is taken.
    void setHttpRequest(HttpRequest* request);
    /// Why the exchange did not succeed, in words (a refused connection, a
    /// body cut short, a time-out, a code other than 200); "" exactly when
    /// the status is SUCCESS. Owned by the response, valid while it lives.
    const char* getErrorMessage() const;
    /// Set by the client before the callback; the text is copied.
    void setErrorMessage(const std::string& message);

private:
    friend class HttpClient;
    PLENKO_TEST_ACCESS

    HttpRespone();

    /// Appends a block after the body received so far; false (body left
    /// as it was) when it cannot be held: more than INT_MAX bytes in all,
    /// or no memory.
    bool appendData(const void* bytes, std::size_t length);

    void* data;
    HttpStatus httpStatus;
    int originHttpCode;
    int size;
    HttpRequest* httpRequest;
    // Bytes allocated for data (body plus zero byte and room to grow), so a
    // body of many blocks is not copied again for every block.
    std::size_t capacity;
    std::string errorMessage;
};

} // namespace plenko
