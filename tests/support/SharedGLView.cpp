#include "SharedGLView.h"

#include "engine/platform/GLViewEGL.h"

namespace testenv {

engine::GLViewEGL* sharedGLView(const char* name)
{
    static engine::GLViewEGL* view = nullptr;
    if (view) return view;
    view = engine::GLViewEGL::create(name, 1200, 720);
    if (view) view->retain(); // one GL context for the whole program
    return view;
}

} // namespace testenv
