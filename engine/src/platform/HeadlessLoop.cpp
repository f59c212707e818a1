#include "engine/platform/HeadlessLoop.h"

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

namespace engine {

unsigned int HeadlessLoop::run(unsigned int frames)
{
    Director* director = Director::getInstance();
    unsigned int ran = 0;
    while (ran < frames && !director->isEnded()) {
        // A view may still deliver input (e.g. an offscreen backend replaying events).
        if (GLView* view = director->getOpenGLView()) view->pollEvents();
        director->mainLoop(_dt);
        ++ran;
    }
    return ran;
}

unsigned int HeadlessLoop::runUntilEnded(unsigned int maxFrames) { return run(maxFrames); }

} // namespace engine
