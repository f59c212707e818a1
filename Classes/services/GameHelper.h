#pragma once

#include <string>

class SendSMSDelegate;

/// Bridge to the phone's services in the Java classes "com/games/helper/game/GameHelper" (web pages, store,
/// sharing, SMS, pictures) and "com/games/helper/game/GGHelper" (leaderboards). No instances; the one SMS delegate
/// slot is not owned and is read on the engine's main thread when an answer arrives.
class GameHelper {
public:
    static SendSMSDelegate* mDelegate;

    /// Opens only http, https and store ("market") links; anything else is refused with a log line.
    static void openWeb(const std::string& url);
    static void gotoStore(const std::string& link);
    static void rate();
    /// Stores the delegate (told the result later), then asks Java to send.
    static void sendSms(const std::string& number, const std::string& text, SendSMSDelegate* delegate);
    static void callPhone(const std::string& number);
    /// The texts are not passed: Java shares the game itself.
    static void shareApp(const std::string& first, const std::string& second);
    static void shareImg(const std::string& first, const std::string& second);
    static void submitScore(int score, const std::string& board);
    static void showLeaderBoard(const std::string& board);
    static bool checkInstallStep1(const std::string& scheme);
    static bool checkInstallStep2(const std::string& scheme);
    /// Passes a copy of `length` bytes of `data` (none when length <= 0 or data is null).
    static void reSizeImg(const unsigned char* data, int length, const std::string& path, int width, int height);
    static void reSizeImg(const std::string& path, int width, int height);
    static void onChangeNetwork(int state);

    /// The SMS result from Java, on the main thread: told to the delegate in the slot now.
    static void onSendSms(int result);
    /// Empties the SMS slot when it holds `delegate`.
    static void clearDelegate(SendSMSDelegate* delegate);

    /// True for the links openWeb opens: scheme http, https or market (any case), "://", then a non-empty rest
    /// free of blanks and control characters.
    static bool isOpenableLink(const std::string& url);
};
