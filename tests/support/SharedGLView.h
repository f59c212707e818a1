#pragma once

namespace engine {
class GLViewEGL;
}

namespace testenv {

/// The program's one headless GL view of 1200 x 720, made at the first call that can have one (titled `name`) and
/// kept to the end; null while no EGL context can be had.
engine::GLViewEGL* sharedGLView(const char* name);

} // namespace testenv
