#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
class Node;
class Sprite;
class Label;
class ClippingNode;
} // namespace engine

/// Stateless helpers of the UI kit: aspect correction under the stretched design resolution, colours,
/// the wall clock, big-endian readers, the device language, money and time formatting, frame lists.
class Util {
public:
    /// Multiplies the node's vertical scale by sx / sy when sx < sy, else its horizontal scale by sy / sx
    /// (sx, sy: the view's scale factors). Each call corrects once more.
    static void reScaleSprite(engine::Node* node);
    /// A clipping node of 2r x 2r (anchor middle) showing the sprite scaled into a circle of radius r.
    static engine::ClippingNode* createCircleImage(const std::string& path, float radius);
    static engine::ClippingNode* createCircleImage(engine::Sprite* sprite, float radius);
    static engine::Color4F RGB24F(const engine::Color4B& colour);
    static engine::Color4F RGB24F(int r, int g, int b, int a);
    /// Wall-clock milliseconds since the epoch (the engine's injectable clock).
    static int64_t systemCurrentMilisecond();
    /// The first 4 bytes, big-endian, as a signed 32-bit int. The caller guarantees 4 readable bytes.
    static int byteToInt(const unsigned char* bytes);
    /// The first 2 bytes, big-endian, 0..65535. The caller guarantees 2 readable bytes.
    static int byteToShort(const unsigned char* bytes);
    static engine::Vec2 getOriginPos(engine::Node* node);
    /// True when the device language code, lower-cased, contains "vn" or "vi".
    static bool isVn();
    static std::string getLanguage();
    /// The social network's profile-picture address of a user.
    static std::string getUrlFBIcon(const std::string& userId);
    /// Host of the social network's picture service; a setting, not a literal of the callers.
    static void setSocialPictureHost(const std::string& host);
    /// Digits grouped by "." in threes; a negative value gives "0".
    static std::string convertMoneyToString(int64_t value);
    /// Short form with a K, M, B or T suffix; a negative value gives "0".
    static std::string convertMoneyToString2(int64_t value);
    /// Frames of image `imageId` cut row by row into cells of w x h texture pixels.
    static engine::Vector<engine::SpriteFrame*> getlistFrame(int imageId, int rows, int columns, int width, int height);
    static engine::Vector<engine::SpriteFrame*> getlistFrame1(int imageId, int rows, int columns, int totalWidth,
                                                              int totalHeight);
    /// The factors reScaleSprite applies (shrink) or their enlarging counterpart.
    static engine::Vec2 getRescaleCapinset(bool shrink);
    /// Lines may break inside words when the label's text has no blank.
    static void setBreakLabel(engine::Label* label);
    /// "%02d:%02d" of minutes and seconds.
    static std::string convertTime(int seconds);
    static std::string getUrlAvatar(int id);
    static std::string getUrlAvatar(int id, int type, const std::string& userId);
};
