// HTTP: fetches a URL with GET and shows the answer's body in a label. The
// request runs on the client's own thread; its callback comes back on the
// frame loop, so it may change nodes.
//
//   http URL [--frames N]
//
// --frames N ends the program after N frames. When the answer arrives it
// prints one line: "http: <code> <body>", or "http: failed: <reason>".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

// Shows the answer in the label and prints it.
void showAnswer(Text* label, HttpRespone* response)
{
    if (response->getHttpStatus() != SUCCESS) {
        std::printf("http: failed: %s\n", response->getErrorMessage());
        label->setString(std::string("Failed: ") + response->getErrorMessage());
        return;
    }
    // The body is followed by a zero byte, but it may hold zero bytes of its
    // own: its size says where it ends.
    std::string body(static_cast<const char*>(response->getData()), response->getSize());
    std::printf("http: %d %s\n", response->getOriginHttpCode(), body.c_str());
    label->setString(body);
}

class HttpScene : public Scene {
public:
    explicit HttpScene(const std::string& url) : url(url) {}

    bool init() override
    {
        Text* label = Text::create("Fetching " + url, "DejaVuSans.ttf");
        label->setFontSize(16);
        label->setPosition(240, 160);
        addChild(label);

        // The client takes over the request's reference and releases it
        // after the callback. The callback holds the label in a RefPtr: if
        // the scene is gone before the answer comes, the label is still there
        // to be written to.
        HttpRequest* request = HttpRequest::create(url, GET);
        RefPtr<Text> shown(label);
        request->setCallback([shown](HttpRequest*, HttpRespone* response) { showAnswer(shown.get(), response); });
        HttpClient::getInstance()->send(request);
        return true;
    }

private:
    std::string url;
};

// The number after --frames, or 0 when there is none.
int frameLimit(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--frames") == 0) {
        std::fprintf(stderr, "usage: http URL [--frames N]\n");
        return 2;
    }
    const int frames = frameLimit(argc, argv);
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        Application_Win32 application("http", 480, 320);
        Director* director = Director::getInstance();
        director->runWithScene(new HttpScene(argv[1]));
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        director->release();
    }
    return 0;
}
