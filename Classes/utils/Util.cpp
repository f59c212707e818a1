/*
 * Provides small conversions and node factories that mostly stand alone. The only state kept here
 * between calls is the picture host string, which one setter replaces and the picture address
 * builder reads. Both aspect helpers take their factors from viewScales, so they change nothing
 * while there is no view. The frame-list functions form a chain: the one given total sizes derives
 * a cell size, the other walks the cells and asks MySprite for each frame.
 */
#include "utils/Util.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/base/StringUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
// The string is built on first use, so it does not depend on the initialisation order of other
// statics. Returning a reference lets the setter replace it in place.
std::string& socialPictureHost()
{
    static std::string host = "https://graph.facebook.com";
    return host;
}

// The view's scale factors; 1 when no view exists yet (nothing to correct).
void viewScales(float& sx, float& sy)
{
    sx = sy = 1.f;
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        sx = view->getScaleX();
        sy = view->getScaleY();
    }
    // The callers divide one factor by the other, so a single non-positive value resets both.
    if (sx <= 0.f || sy <= 0.f) sx = sy = 1.f;
}
} // namespace

void Util::reScaleSprite(Node* node)
{
    if (!node) return;
    float sx, sy;
    viewScales(sx, sy);
    // The axis the view stretches more is reduced to match the other, so the node never grows.
    // With sx = 1 and sy = 2 a vertical scale of 1 becomes 0.5, and 0.5 x 2 equals the horizontal
    // 1. Equal factors take the else branch and multiply by 1.
    if (sx < sy)
        node->setScaleY(node->getScaleY() * sx / sy);
    else
        node->setScaleX(node->getScaleX() * sy / sx);
}

ClippingNode* Util::createCircleImage(const std::string& path, float radius)
{
    Sprite* sprite = Sprite::create(path);
    return sprite ? createCircleImage(sprite, radius) : nullptr;
}

ClippingNode* Util::createCircleImage(Sprite* sprite, float radius)
{
    if (!sprite || radius <= 0.f) return nullptr;
    const Size size = sprite->getContentSize();
    // The smaller ratio wins, so the whole picture fits the square around the circle: 200 x 100
    // with radius 50 gives min(0.5, 1) = 0.5, hence 100 x 50. An empty picture keeps its scale,
    // which avoids a division by zero.
    if (size.width > 0.f && size.height > 0.f)
        sprite->setScale(std::min(2.f * radius / size.width, 2.f * radius / size.height));
    sprite->setPosition(Vec2(radius, radius));
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidCircle(Vec2(radius, radius), radius, 360.f, 5000, Color4F(0.f, 0.f, 0.f, 0.f));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setContentSize(Size(2.f * radius, 2.f * radius));
    clip->addChild(sprite);
    return clip;
}

Color4F Util::RGB24F(const Color4B& c) { return Color4F(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); }

Color4F Util::RGB24F(int r, int g, int b, int a) { return Color4F(r / 255.f, g / 255.f, b / 255.f, a / 255.f); }

int64_t Util::systemCurrentMilisecond() { return Clock::nowMillis(); }

int Util::byteToInt(const unsigned char* bytes)
{
    // Each byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
    // 24 would overflow a signed int. FF FF FF FE gives -2.
    const uint32_t v = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return static_cast<int>(v);
}

int Util::byteToShort(const unsigned char* bytes) { return (bytes[0] << 8) | bytes[1]; }

Vec2 Util::getOriginPos(Node* node) { return node ? node->getPosition() : Vec2(); }

bool Util::isVn()
{
    std::string code = getLanguage();
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code.find("vn") != std::string::npos || code.find("vi") != std::string::npos;
}

std::string Util::getLanguage() { return Device::getLanguageCode(); }

std::string Util::getUrlFBIcon(const std::string& userId)
{
    // The slash is added here, so the host must be set without one at its end.
    return socialPictureHost() + "/" + userId + "/picture?type=large&width=200&height=200";
}

void Util::setSocialPictureHost(const std::string& host) { socialPictureHost() = host; }

std::string Util::convertMoneyToString(int64_t value)
{
    if (value < 0) return "0";
    const std::string digits = StringUtils::format("%llu", static_cast<unsigned long long>(value));
    // The head holds the 0 to 2 digits that do not fill a group. 1234567 has a head of "1" and
    // becomes "1.234.567"; 123456 has none, and the check for an empty result then prevents a
    // leading dot.
    const size_t head = digits.size() % 3;
    std::string out = digits.substr(0, head);
    for (size_t i = head; i < digits.size(); i += 3) {
        if (!out.empty()) out += '.';
        out += digits.substr(i, 3);
    }
    return out;
}

std::string Util::convertMoneyToString2(int64_t value)
{
    // As the grouped form: read as unsigned, a negative value would show as trillions.
    if (value < 0) return "0";
    const unsigned long long v = static_cast<unsigned long long>(value);
    // The number of digits chooses the unit, so each threshold is a power of ten: 999 stays plain
    // and 1000 is the first value with a K.
    const size_t n = StringUtils::format("%llu", v).size();
    if (n <= 3) return StringUtils::format("%d", static_cast<int>(value));
    // The width of 5 pads short numbers with a blank: 1500 gives " 1.50K".
    if (n <= 6) return StringUtils::format("%5.2fK", static_cast<float>(value) / 1000.f);
    // Larger units divide as integers: the fraction is dropped before formatting.
    if (n <= 9) return StringUtils::format("%5.2fM", static_cast<double>(v / 1000000ULL));
    if (n <= 12) return StringUtils::format("%5.2fB", static_cast<double>(v / 1000000000ULL));
    return StringUtils::format("%5.2fT", static_cast<double>(v / 1000000000000ULL));
}

Vector<SpriteFrame*> Util::getlistFrame(int imageId, int rows, int columns, int width, int height)
{
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            SpriteFrame* frame = MySprite::createSpriteFrame(imageId, Rect(float(j * width), float(i * height),
                                                                           float(width), float(height)));
            // A frame that cannot be made is left out, so the list may be shorter than rows x
            // columns and later indices move up.
            if (frame) frames.pushBack(frame);
        }
    }
    return frames;
}

Vector<SpriteFrame*> Util::getlistFrame1(int imageId, int rows, int columns, int totalWidth, int totalHeight)
{
    // This guards the divisions below. They are whole-number divisions, so 100 pixels over 3
    // columns give cells of 33 and the last pixel is not used.
    if (rows <= 0 || columns <= 0) return {};
    return getlistFrame(imageId, rows, columns, totalWidth / columns, totalHeight / rows);
}

Vec2 Util::getRescaleCapinset(bool shrink)
{
    float sx, sy;
    viewScales(sx, sy);
    if (shrink) return sx < sy ? Vec2(1.f, sx / sy) : Vec2(sy / sx, 1.f);
    // With sx = 1 and sy = 2 shrinking gives (1, 0.5) and enlarging gives (2, 1): the same ratio
    // is reached by growing the other axis.
    return sx < sy ? Vec2(sy / sx, 1.f) : Vec2(1.f, sx / sy);
}

void Util::setBreakLabel(Label* label)
{
    if (!label) return;
    const std::string& text = label->getString();
    // Empty text has no blank either, so it also turns on breaking inside words.
    const bool hasBlank = std::any_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    label->setLineBreakWithoutSpace(!hasBlank);
}

// Minutes do not roll over into hours: 3725 seconds give "62:05".
std::string Util::convertTime(int seconds) { return StringUtils::format("%02d:%02d", seconds / 60, seconds % 60); }

std::string Util::getUrlAvatar(int) { return ""; }

std::string Util::getUrlAvatar(int id, int type, const std::string& userId)
{
    if (id < 0 && type == 1) return getUrlFBIcon(userId);
    return getUrlAvatar(id);
}
