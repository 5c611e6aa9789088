// Manager: the static helpers used by nearly every class. It holds no state of its own.
//
// Sections (bodies in the file named):
//   text, colours, number and time formats, string utilities ...... ManagerFormat.cpp
//   label factories, badges, rows of labels ........................ ManagerLabels.cpp
//   resource paths, server URLs, resource versions ................. ManagerPaths.cpp
//   time, time zone, day counts, stamina ........................... ManagerTime.cpp
//   scene switching, music, effects and voices ..................... (reserved area at the end)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace engine {
enum class TextHAlignment;
class Label;
class Layer;
class Menu;
class Node;
class Ref;
}  // namespace engine

// The game-wide printf-style debug log. It writes nothing; messages that must reach the log go
// through engine::log.
void log_d(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// One argument of Manager::fillMessage: a text (for "%s") or an integer (for "%d" and "%i").
struct MessageArg {
    MessageArg(std::string value) : text(std::move(value)) {}  // NOLINT: converts implicitly
    MessageArg(const char* value) : text(value) {}             // NOLINT
    MessageArg(int value) : isInteger(true), number(value) {}  // NOLINT
    bool isInteger = false;
    std::string text;
    long long number = 0;
};

class Manager {
public:
    Manager() = delete;

    // ============================================================ text, colours and formats

    // Theme colour by code 0..9 (alpha 255); black for any other code.
    static engine::Color4B getColor(int code);
    // Colour from six hex digits, two each for red, green and blue, with the given alpha.
    static engine::Color4B hexToColor(const std::string& hex, float alpha);
    static engine::Color3B hexToColor(const std::string& hex);
    // 2 "NORMAL", 3 "HARD", 4 "EXPERT", 5 "MOTHER", any other "EASY".
    static std::string getDifficultyString(int difficulty);

    // Thousands separated by "," with the fraction dropped (1234567.9 -> "1,234,567").
    static std::string getCommaFormat(double value);
    // A duration in the short forms of the interface: type 1 "%d時間%d分" / "%d分", type 2 adds
    // seconds, type 3 the bitmap-font form, any other type "%02d:%02d" (minutes, seconds).
    static std::string getShortTimeFormat(double seconds, int type);
    // The checked formatters: every master or server text used as a format goes through one of
    // these, never to printf.
    // The text filled with up to three arguments, texts and integers alike: "%s" takes a text,
    // "%d" or "%i" an integer (flags, and width and precision of at most two digits each, as
    // formatCategoryValue takes them), "%%" gives "%". A conversion of another kind than its
    // argument, a fourth conversion or any other conversion leaves the whole format as it
    // stands, nothing filled in; a slot without an argument stays empty.
    static std::string fillMessage(const std::string& format, const std::vector<MessageArg>& args);
    // A category's value: exactly "%d" gives the comma form; one numeric conversion ("%d", "%i"
    // with the score cut to a whole number, "%f", "%e", "%g", with flags, width and precision of at
    // most two digits each) among literal text and "%%" is filled with the score; any other text
    // stands as it is.
    static std::string formatCategoryValue(const std::string& valueType, double score);

    static std::string trim(const std::string& text);
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    static std::string strReplace(const std::string& text, const std::string& from, const std::string& to);
    static std::string UrlEncode(const std::string& text);
    static std::string UrlDecode(const std::string& text);
    static unsigned int hexToUInt(const std::string& text);
    static unsigned char ToHex(unsigned char n);
    static unsigned char FromHex(unsigned char c);
    // Shift_JIS lead byte: 0x81..0x9F or 0xE0..0xFC.
    static bool SJISMultiCheck(unsigned char b);
    // Characters of a Shift_JIS text (a lead byte and the byte after it count as one).
    static int StringCount(const char* text);

    // ============================================================ paths

    // Tutorial rule: "tutorial/" + name while the tutorial has not ended and its step is below 7,
    // otherwise the writable directory + "resource/" + name.
    static std::string getPathServerImage(const std::string& name);
    static std::string getPathServerItem(int type, int id);
    static std::string getPathServerItem(int id);
    static std::string getPathServerCharaImage(int chara, int status, int kind);
    static std::string getPathServerCharaFrame(int attribute, int rarity, int kind);
    static std::string getPathServerPlateBaseImage(int a, int id);
    static std::string getPathServerJson(const std::string& name);
    static std::string getPathLocalJson(const std::string& name);
    static std::string getPathServerPem(const std::string& name);
    static std::string getPathServerStory(const std::string& name);
    static std::string getPathServerMusic(const std::string& name);
    static std::string getPathTweetImage();
    static std::string getPathServerSound(const std::string& name);
    static std::string getPathServerLive2d(const std::string& name);
    // Removes writable "resource/story/" with its contents.
    static void removeLocalStoryResource();
    // "version" of the first object of writable "resource/version.json"; 0 when missing.
    static int getLocalDownloadedResVersion();
    // The number after "_" in "tutorial" of the first object of "resource/tutorial.json"; 0 when
    // missing.
    static int getLocalDownloadedTutorialVersion();

    // ============================================================ server URLs
    // Hosts come from the build per environment ("systemMode": 0 test, 2 review, any other
    // production). DataUser::serverUseSsl 1 switches a plain-HTTP host of the build to "https://";
    // a host that the build gives as "https://" stays on it whatever the switch says.

    static std::string getEnvApiUrl(const std::string& path);
    static std::string getEnvApi2Url(const std::string& path);
    static std::string getEnvOneTimeUrl();
    static std::string getEnvMakerUrl(const std::string& path);
    static std::string getEnvResUrl(const std::string& path);
    static std::string getEnvStaticUrl(const std::string& path);
    static std::string getEnvCoreServerUrl();
    // The scheme rule above for one host of the build: the host is trimmed and its scheme read
    // without regard to case (app/HostScheme.h); a bare host gets "http://", "http://" becomes
    // "https://" when useSsl is 1, "https://" is kept under every useSsl.
    static std::string withApiScheme(const std::string& host, int useSsl);
    // Hosts in place of the build's, for every environment, until cleared: the API and
    // server-information host, the resource folder address and the web base, each spelt as the
    // build spells its own (hostscheme::spelt: trimmed, the scheme in lower case, no slash at the
    // end, the resource folder with one). An empty text keeps the build's value; the scheme rule
    // above still applies. For local set-ups and the tests' loopback server.
    static void setEnvHostsOverride(const std::string& apiHost, const std::string& resUrl,
                                    const std::string& webHost);
    static void clearEnvHostsOverride();
    // Every server address of the run at one local server (a development server): the API and
    // the server information at URL, the resources at URL/resource/, the web pages at URL/web and
    // the purchase-record service at URL, URL spelt as above (a bare host is reached over
    // "http://"). False, with nothing changed, for an empty URL or one of another scheme.
    // clearLocalServer puts the build's addresses back.
    static bool setLocalServer(const std::string& url);
    static void clearLocalServer();

    // ============================================================ time and stamina

    // Epoch seconds of a local "YYYY-MM-DD hh:mm:ss" text (daylight saving off).
    static int getTimeStamp(const std::string& text);
    // Stores "timeZone" (as getTimeZoneFormat) and "gmtoff" (seconds east of UTC) together: true
    // when both are stored, false when neither is. *offset (when given) gets the offset
    // computed, stored or not.
    static bool setTimeZone(double* offset = nullptr);
    static std::string getTimeZoneFormat(double offsetSeconds);
    // Days since 1970-01-01 counted from today's local midnight (one less east of UTC).
    static int getPastDayCountFrom1970();
    // 0 Sunday .. 6 Saturday.
    static int getDayOfWeek(int year, int month, int day);
    // One stamina recovery step: a point per whole 360 s since DataUser::userStaminaUpTime, up to
    // the maximum; saves the status when a point was added.
    static void updateUserStamina();

    // ============================================================ labels and nodes
    // Every factory answers a new autoreleased label with empty text, a 240 x 30 box (the typed
    // and named bitmap fonts 240 x 60), left and top aligned, positioned by its lower-left corner
    // (the anchor point ignored). TTF labels are white; the forms without a size use 24. A font
    // file that cannot be found gives a system-font label with the same settings, never null.

    static engine::Label* getCommonLbl();
    static engine::Label* getCommonLbl(int size);   // "font/A-OTF-ShinMGoPro-Medium.otf"
    static engine::Label* getCommonLbl2();
    static engine::Label* getCommonLbl2(int size);  // "font/A-OTF-ShinMGoPro-DeBold.otf"
    static engine::Label* getCommonLbl3();
    static engine::Label* getCommonLbl3(int size);  // "font/A-OTF-ShinMGoPro-Ultra.otf"
    static engine::Label* getCommonLbl4();
    static engine::Label* getCommonLbl4(int size);  // the same font as getCommonLbl2
    static engine::Label* getBMCommonLbl();          // "font/disc_num.fnt", kerning -6
    static engine::Label* getBMRankLbl();            // "font/font_rank.fnt", kerning -7
    static engine::Label* getBMLvLbl();              // "font/font_lv.fnt", kerning -6
    static engine::Label* getBMTypeLbl(int type);    // "font/font_type%d.fnt", 240 x 60
    static engine::Label* getBMLbl(const std::string& name);  // "font/%s.fnt", 240 x 60

    // A medium-font label with its top-left corner at (x, y), the given width (height free),
    // alignment and colour, added to the layer at depth z.
    static engine::Label* showText(engine::Node* layer, const std::string& text, int size,
                                   const engine::Color4B& colour, int z, float x, float y, float width,
                                   engine::TextHAlignment hAlign);
    // A one-item menu with an image button (two pictures, callback, tag) added to the layer.
    static engine::Menu* showButton(engine::Node* layer, const std::string& normalImage,
                                    const std::string& selectedImage,
                                    const std::function<void(engine::Ref*)>& callback, int tag);
    // A number badge (kind 0 the icon frame, kind 10 the "ato" frame; count clamped to 99) added
    // to the node at depth 10 with the tag; answers the tag, or 0 when nothing was added.
    static int addCountBadge(int kind, engine::Node* node, int count, engine::Vec2 position);
    static int addCountBadge(int kind, engine::Node* node, int count, engine::Vec2 position, int tag);
    // Lays labels side by side from start: align 1 centred on start.x, 2 ending at start.x,
    // otherwise starting at it. Each label's box width becomes 0 (it follows the text).
    static void setTextAlignMultiLbl(const std::vector<engine::Label*>& labels, engine::Vec2 start, int align);

    // ==================================================================================
    // Scene switching, music, effects and voices: reserved for those functions.
    // ==================================================================================

    // ------------------------------------------------------------ scene switching (ManagerScene.cpp)
    // The scene of a scene id, with its music, ad banner and screen-name report; transition 1 fade,
    // 2 slide in from the left, 3 from the right (0.5 s each), any other value at once.
    static void gotoScene(int id);
    static void gotoScene(int id, int transition);
    // Whether the home screen has been opened since the title last was: set when gotoScene has
    // created the home scene (id 0, or any id that opens it), cleared when it opens the title
    // (id 1), which starts the start-up flow (and possibly another account) anew.
    static bool isHomeReached();
    static void pushScene(int id);  // does nothing
    // Restores the saved music, pops the scene stack and sends "onEndStory" to the scene below.
    static void popScene();
    // Ad spots: 1 spot 2, 2 spot 3, 3 spot 4, 99 none, any other spot 1 (mode 0/1 follow the
    // server switches DataUser::serverAdSpot1/2).
    static void showIconBanner(int type);
    static void showIconBanner(int type, int mode);
    static void showBanner();
    static void showInterstitial();

    // ------------------------------------------------------------ music, effects, voices (ManagerSound.cpp)
    // kind 0 music ("sound/bgm/"), 1 effect ("sound/se/"), 2 voice ("sound/system_voice/");
    // local: the packaged asset path, otherwise the downloaded resource (getPathServerImage).
    static std::string soundPath(const std::string& name, int kind, bool local);
    // Starts background music unless that name already plays; answers the current music id.
    static int playBGM(const std::string& name, bool local, bool loop);
    static int playBGM(const std::string& name, float volume, bool local, bool loop);
    // Stops the music and forgets its name ("SAVED_KEY_CURRENT_BGM" emptied).
    static void pauseBGM();
    static void pauseBGM(int id);
    // Pause and resume that keep the stored name.
    static void pauseBGM2();
    static void pauseBGM2(int id);
    static void resumeBGM();
    static void resumeBGM(int id);
    static int getBgmState(int id);
    static float getBgmTime(int id);
    static void stopAllSound();
    static int playSE(const std::string& name, bool local);
    static int playSE(const std::string& name, float volume, bool local);
    static void stopSe(int id);
    static void initMeterSE();
    static int playMeterSE(const std::string& name);
    static void stopMeterSE();
    static int playVOICE(const std::string& name, bool local);
    static int playVOICE(const std::string& name, float volume, bool local);
    static void stopVOICE();
    static void stopVOICE(int id);
    static void playRandomVOICE(int girl, int situation);
    // The audio ids of the music and the voice started last (-1 before any).
    static int getCurrentBgmId();
    static int getCurrentVoiceId();
    // Test support: forgets the music and voice ids, the ad spots and that the home was reached.
    static void resetSceneAndSoundStateForTesting();
};
