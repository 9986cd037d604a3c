/*
 * Holds the body and outcome of one HTTP exchange, with the body either replaced whole or grown
 * block by block. Both ways of writing share data, size and capacity and leave a zero byte at
 * data[size], so the body can be read as a C string. The status, code, request and message are
 * stored independently of the body.
 */
#include "plenko/network/httprespone.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "plenko/base/internal/check.h"

namespace plenko {

HttpRespone* HttpRespone::create()
{
    return new HttpRespone;
}

HttpRespone::HttpRespone()
    : data(nullptr), httpStatus(NO_RESPONSE), originHttpCode(0), size(0), httpRequest(nullptr), capacity(0)
{
}

HttpRespone::~HttpRespone()
{
    std::free(data);
}

void HttpRespone::writeData(void* bytes, int length)
{
    PLENKO_ASSERT(length >= 0 && (bytes || length == 0), "network/httprespone");
    // calloc zeroes the extra byte too, so the terminator needs no write of its own.
    std::size_t total = static_cast<std::size_t>(length) + 1;
    void* block = std::calloc(total, 1);
    if (!block)
        return;
    if (length > 0)
        std::memcpy(block, bytes, static_cast<std::size_t>(length));
    // Freed only after the copy, so a failed allocation keeps the old body and bytes may point
    // into it.
    std::free(data);
    data = block;
    size = length;
    capacity = total;
}

bool HttpRespone::appendData(const void* bytes, std::size_t length)
{
    std::size_t held = static_cast<std::size_t>(size);
    // Subtracting from INT_MAX cannot wrap, whereas held + length could.
    if (length > static_cast<std::size_t>(INT_MAX) - held)
        return false;
    std::size_t needed = held + length + 1;
    if (needed > capacity) {
        // With capacity 101 and 100 bytes held, adding 20 needs 121 and allocates 202.
        std::size_t grown = capacity * 2 > needed ? capacity * 2 : needed;
        void* block = std::realloc(data, grown);
        if (!block)
            return false;
        // Assigned only on success, since a failed realloc leaves the old block valid and still
        // owned here.
        data = block;
        capacity = grown;
    }
    char* body = static_cast<char*>(data);
    if (length > 0)
        std::memcpy(body + held, bytes, length);
    body[held + length] = '\0';
    size = static_cast<int>(held + length);
    return true;
}

void* HttpRespone::getData()
{
    return data;
}

int HttpRespone::getSize() const
{
    return size;
}

HttpStatus HttpRespone::getHttpStatus()
{
    return httpStatus;
}

void HttpRespone::setHttpStatus(HttpStatus status)
{
    httpStatus = status;
}

int HttpRespone::getOriginHttpCode() const
{
    return originHttpCode;
}

void HttpRespone::setOriginHttpCode(int code)
{
    originHttpCode = code;
}

HttpRequest* HttpRespone::getHttpRequest() const
{
    return httpRequest;
}

void HttpRespone::setHttpRequest(HttpRequest* request)
{
    httpRequest = request;
}

const char* HttpRespone::getErrorMessage() const
{
    return errorMessage.c_str();
}

void HttpRespone::setErrorMessage(const std::string& message)
{
    errorMessage = message;
}

} // namespace plenko
