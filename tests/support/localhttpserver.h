#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

/// One request as the server received it.
struct HttpExchange {
    std::string method;
    std::string path;
    std::string body;
};

/// What the server answers. With stall set it sends nothing at all and keeps
/// the connection open until the client hangs up or the server stops.
struct HttpReply {
    HttpReply(int status = 200, std::string body = "", bool stall = false)
        : status(status), body(std::move(body)), stall(stall)
    {
    }

    int status = 200;
    std::string body;
    bool stall = false;
    /// When not empty, sent as it is in place of a built answer, and the
    /// connection is closed after it: answers whose framing is broken on
    /// purpose.
    std::string raw;
    /// When above 0, raw is followed by one byte every trickleMillis until
    /// the client hangs up or the server stops.
    int trickleMillis = 0;
};

/// A small HTTP/1.1 server on 127.0.0.1 (a port the system picks), serving
/// one connection at a time on its own thread, one request per connection.
/// The handler runs on the server thread.
class LocalHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    explicit LocalHttpServer(Handler handler);
    /// Stops the server thread and closes the socket.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return _port; }
    /// "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    /// Every request received so far, in arrival order.
    std::vector<HttpExchange> received() const;

    /// A port on 127.0.0.1 that nothing listens on: bound, then closed.
    static int closedPort();

private:
    void serve();
    void handle(int connection);
    /// Sends reply.raw, then trickles bytes when asked to.
    void answerRaw(int connection, const HttpReply& reply);

    Handler _handler;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::vector<HttpExchange> _received;
    std::thread _thread;
};

} // namespace testsupport
