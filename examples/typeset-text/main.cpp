// Typeset text: a paragraph set on the font's baseline (descenders hang
// below it, kerned pairs such as "AV" and "To" close up), broken at a line
// feed, wrapped at spaces to a width and centred; above it, a label in the
// compact layout that labels have by default, for comparison.
//
//   typeset-text [--frames N]
//
// --frames N ends the program after N frames. On the way out it prints the
// paragraph's box and the width it was wrapped at.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

const int kWidth = 480;
const int kHeight = 320;
const float kWrapWidth = 400.0f;

class TypesetScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(20, 20, 30, 255));

        Text* compact = Text::create("Compact: typography", "DejaVuSans.ttf");
        compact->setFontSize(18);
        compact->setColor(Color3B(150, 150, 150));
        compact->setPosition(kWidth / 2.0f, kHeight - 24.0f);
        addChild(compact);

        // The anchor places the paragraph's whole box, so (0.5, 0.5) centres
        // it on the position however many lines the wrapping makes.
        paragraph = Text::create("AVATAR: To Typeset, Wavy Type\n"
                                 "Quickly jumping gray dogs and puppies wrap at spaces when the line is full.",
                                 "DejaVuSans.ttf");
        paragraph->setLayout(TextLayout::Typeset);
        paragraph->setFontSize(24);
        paragraph->setAlignment(TextAlign::Center);
        paragraph->setMaxLineWidth(kWrapWidth);
        paragraph->setPosition(kWidth / 2.0f, kHeight / 2.0f - 10.0f);
        addChild(paragraph);
        return true;
    }

    void report() const
    {
        const Vec2 box = paragraph->getContentSize();
        std::printf("typeset-text: box %.0f x %.0f, wrapped at %.0f\n", box.x, box.y, kWrapWidth);
    }

private:
    Text* paragraph = nullptr; // kept alive as a child of the scene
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
    const int frames = frameLimit(argc, argv);
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        Application_Win32 application("typeset-text", kWidth, kHeight);
        Director* director = Director::getInstance();
        TypesetScene* scene = new TypesetScene; // the director takes this reference
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->report();
        director->release();
    }
    return 0;
}
