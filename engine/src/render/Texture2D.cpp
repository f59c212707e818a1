/*
 * Creates GL 2D textures from decoded images or raw pixels and owns the resulting GL name for the
 * object's lifetime. The image path hands over to the raw-data path, where the size checks, upload
 * and field updates happen. A name of 0 means there is no GL texture, and the later update and
 * filter calls test for it first. Calls that bind the texture put the previous binding back before
 * they return. All of this needs a current GL context on the calling thread.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "render/GLCommon.h"

namespace engine {

namespace {
constexpr const char* TAG = "Texture2D";

// Any format other than A8 is treated as RGBA. With GL_UNSIGNED_BYTE that gives 1 byte per pixel
// for A8 and 4 for RGBA.
GLenum glFormat(Texture2D::PixelFormat format)
{
    return format == Texture2D::PixelFormat::A8 ? GL_ALPHA : GL_RGBA;
}
} // namespace

Texture2D* Texture2D::createWithImage(const Image* image)
{
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        // Drops the reference that came with new, so a failed init leaves nothing for the caller
        // to free.
        texture->release();
        return nullptr;
    }
    // The caller gets a pointer it doesn't own and must retain it to keep it beyond the
    // autorelease pool.
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithData(const void* pixels, PixelFormat format, int width, int height,
                                     bool premultipliedAlpha)
{
    auto* texture = new Texture2D();
    if (!texture->initWithData(pixels, format, width, height, premultipliedAlpha)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D()
{
    releaseGL();
}

// Zeroing the name makes a second call harmless, so both the destructor and a repeated init can
// use it.
void Texture2D::releaseGL()
{
    if (_name != 0) {
        const GLuint name = _name;
        glDeleteTextures(1, &name);
        _name = 0;
    }
}

bool Texture2D::initWithImage(const Image* image)
{
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        ENGINE_LOGE(TAG, "initWithImage: no decoded image");
        return false;
    }
    return initWithData(image->getData(), PixelFormat::RGBA8888, image->getWidth(), image->getHeight(),
                        image->hasPremultipliedAlpha());
}

bool Texture2D::initWithData(const void* pixels, PixelFormat format, int width, int height, bool premultipliedAlpha)
{
    if (width <= 0 || height <= 0 || width > Image::MAX_DIMENSION || height > Image::MAX_DIMENSION) {
        ENGINE_LOGE(TAG, "initWithData: bad size %d x %d", width, height);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A limit still at 0 means the query gave no answer; the check is then skipped and
    // glGenTextures below reports the failure.
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        ENGINE_LOGE(TAG, "initWithData: %d x %d exceeds the GL limit %d", width, height, maxSize);
        return false;
    }
    // A size rejected above leaves an existing texture untouched; from here on the old one is
    // gone, and a failure leaves the name at 0.
    releaseGL();
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        ENGINE_LOGE(TAG, "initWithData: glGenTextures failed (no current GL context?)");
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed. With GL's default alignment of 4, a 5-pixel-wide A8 row would be
    // read as 8 bytes, skewing the picture and reading past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLenum fmt = glFormat(format);
    // The internal format repeats the pixel format, as OpenGL ES 2 requires. Null pixels allocate
    // storage with undefined contents, to be filled by updateWithData().
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt), width, height, 0, fmt, GL_UNSIGNED_BYTE, pixels);
    const bool failed = gl::checkError("glTexImage2D", __FILE__, __LINE__);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (failed) {
        glDeleteTextures(1, &name);
        return false;
    }
    _name = name;
    _width = width;
    _height = height;
    _format = format;
    _premultipliedAlpha = premultipliedAlpha;
    return true;
}

// Overwrites a rectangle in place, with pixels in the format given at init. The rectangle must fit
// completely: on a 64-wide texture, x 60 with width 4 passes, while width 5 reaches 65 and is
// refused.
bool Texture2D::updateWithData(const void* pixels, int x, int y, int width, int height)
{
    if (_name == 0 || !pixels || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > _width ||
        y + height > _height) {
        ENGINE_LOGE(TAG, "updateWithData: rect (%d, %d, %d, %d) outside %d x %d", x, y, width, height, _width,
                    _height);
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum fmt = glFormat(_format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, fmt, GL_UNSIGNED_BYTE, pixels);
    const bool failed = gl::checkError("glTexSubImage2D", __FILE__, __LINE__);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return !failed;
}

// Filter state belongs to the texture object, so it has to be bound for the change and the setting
// persists afterwards.
void Texture2D::setAntiAliasTexParameters()
{
    if (_name == 0) return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void Texture2D::setAliasTexParameters()
{
    if (_name == 0) return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

} // namespace engine
