/*
 * Answers HTTP requests on a loopback port from one background thread, so client code can be
 * tested without a network. The constructor binds, listens and starts serve(), which accepts a
 * connection, passes it to handle() and closes it before taking the next. handle() reads the
 * request, records it, asks the handler for a reply and sends that built, raw or not at all. The
 * test's thread shares _received with the server under _mutex, and the _stop flag ends the loops.
 */
#include "localhttpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

// The longest single wait in poll(), so a loop with nothing to read looks at _stop again about
// every 50 ms.
constexpr int kPollMillis = 50;

int boundLoopbackSocket()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; portOf() finds out which one it chose.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    return fd;
}

int portOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of a header in the head of a request (names compared without
// case), or "" when it is absent.
std::string headerValue(const std::string& head, const std::string& name)
{
    std::string lowered = lowerCase(head);
    // The line break in front and the colon behind make the whole name match: "Length" does not
    // find "Content-Length". The request line has no break before it, so it is not searched as a
    // header.
    std::string key = "\r\n" + lowerCase(name) + ":";
    std::size_t at = lowered.find(key);
    if (at == std::string::npos)
        return "";
    std::size_t begin = at + key.size();
    // The last header has no line break after it, because the head is cut at the blank line. end
    // is then npos, and substr() takes everything that is left.
    std::size_t end = head.find("\r\n", begin);
    std::string value = head.substr(begin, end - begin);
    std::size_t first = value.find_first_not_of(' ');
    return first == std::string::npos ? "" : value.substr(first);
}

const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
        // that has hung up into an error return; otherwise SIGPIPE could end the test process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : _handler(std::move(handler))
{
    _listener = boundLoopbackSocket();
    if (::listen(_listener, 16) != 0) {
        ::close(_listener);
        throw std::runtime_error("listen failed");
    }
    _port = portOf(_listener);
    // Started last, since serve() uses _listener at once.
    _thread = std::thread(&LocalHttpServer::serve, this);
}

LocalHttpServer::~LocalHttpServer()
{
    // The order matters: the thread polls _listener until it sees the flag, so the socket is
    // closed only after the join. A handler still running is waited for.
    _stop = true;
    _thread.join();
    ::close(_listener);
}

std::string LocalHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<HttpExchange> LocalHttpServer::received() const
{
    // Returns a copy made under the lock, as the server thread may be appending meanwhile.
    std::lock_guard<std::mutex> lock(_mutex);
    return _received;
}

int LocalHttpServer::closedPort()
{
    int fd = boundLoopbackSocket();
    int port = portOf(fd);
    ::close(fd);
    return port;
}

void LocalHttpServer::serve()
{
    while (!_stop) {
        pollfd waiting{_listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMillis) <= 0)
            continue;
        int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        handle(connection);
        ::close(connection);
    }
}

void LocalHttpServer::handle(int connection)
{
    // Read the head, then as many body bytes as Content-Length announces.
    std::string bytes;
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    bool continueSent = false;
    char buffer[16384];
    while (!_stop) {
        if (headEnd == std::string::npos) {
            headEnd = bytes.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::string head = bytes.substr(0, headEnd);
                // Without a Content-Length the value is "", which strtoul() reads as 0, so the
                // request ends at the blank line.
                bodyLength = std::strtoul(headerValue(head, "Content-Length").c_str(), nullptr, 10);
                // A client that sent this header may hold its body back until it gets the interim
                // answer.
                if (!continueSent && lowerCase(headerValue(head, "Expect")) == "100-continue") {
                    sendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
                    continueSent = true;
                }
            }
        }
        // The 4 is the blank line's "\r\n\r\n": with headEnd 40 and a body of 5, the request is
        // complete at 49 bytes.
        if (headEnd != std::string::npos && bytes.size() >= headEnd + 4 + bodyLength)
            break;
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMillis) <= 0)
            continue;
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (_stop)
        return;

    HttpExchange exchange;
    std::string requestLine = bytes.substr(0, bytes.find("\r\n"));
    std::size_t space = requestLine.find(' ');
    exchange.method = requestLine.substr(0, space);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 6 - 3 - 1 = 2 characters from
    // 4: "/a".
    exchange.path = requestLine.substr(space + 1, requestLine.find(' ', space + 1) - space - 1);
    exchange.body = bytes.substr(headEnd + 4, bodyLength);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Recorded before any answer goes out, so a client that has its reply finds the request in
        // received(). The lock is gone before the handler runs, which may therefore call
        // received() itself.
        _received.push_back(exchange);
    }

    HttpReply reply = _handler(exchange);
    if (reply.stall) {
        // Hold the connection without a byte until the client gives up.
        while (!_stop) {
            pollfd waiting{connection, POLLIN, 0};
            // Further bytes from the client are read and dropped; a result of 0 or less means the
            // connection is over.
            if (::poll(&waiting, 1, kPollMillis) > 0 && ::recv(connection, buffer, sizeof buffer, 0) <= 0)
                return;
        }
        return;
    }
    if (!reply.raw.empty()) {
        answerRaw(connection, reply);
        return;
    }
    std::string answer =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(reply.body.size()) +
        "\r\nConnection: close\r\n\r\n";
    if (sendAll(connection, answer))
        sendAll(connection, reply.body);
}

void LocalHttpServer::answerRaw(int connection, const HttpReply& reply)
{
    if (!sendAll(connection, reply.raw) || reply.trickleMillis <= 0)
        return;
    // A failed send is how the client's hang-up is noticed here.
    while (!_stop && sendAll(connection, "x"))
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleMillis));
}

} // namespace testsupport
