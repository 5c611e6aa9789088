/*
 * Checks the settings front end, AppData, together with the two stores it relies on:
 * engine::UserDefault for plain settings and engine::CredentialStore for tokens and continue
 * codes. The tests write through the typed setters and read back, with restartStores() between the
 * two where a value must outlast the running store. Others look into both stores directly, because
 * AppData alone would not show which of them holds a key. One test plants values in the plain
 * store first, to show that a read or a write through AppData moves them out.
 */
#include "app/AppData.h"

#include "AppFixture.h"

namespace {

class AppDataTest : public AppFixture {};

TEST_F(AppDataTest, NeverWrittenKeysReadAsZeroValues) {
    EXPECT_EQ(AppData::getInt("systemMode"), 0);
    EXPECT_EQ(AppData::getFloat("userVolumeBgm"), 0.0f);
    EXPECT_EQ(AppData::getDouble("gmtoff"), 0);
    EXPECT_FALSE(AppData::getBool("isTutorialEnd"));
    EXPECT_EQ(AppData::getString("timeZone"), "");
    EXPECT_EQ(AppData::getString("accessToken"), "");
}

TEST_F(AppDataTest, GetDoubleTruncatesTowardZero) {
    // The result is a whole number: -0.5 reads as 0, not -1, and 1e12 does not fit an int, so it
    // reads as the largest int, 2147483647.
    const struct { double stored; int read; } cases[] = {
        {3600.75, 3600}, {-0.5, 0}, {-3600.75, -3600}, {32400.0, 32400}, {1e12, 2147483647},
    };
    for (const auto& c : cases) {
        AppData::setDouble("gmtoff", c.stored);
        EXPECT_EQ(AppData::getDouble("gmtoff"), c.read) << c.stored;
    }
}

TEST_F(AppDataTest, ValuesSurviveARestartOfTheStore) {
    AppData::setInt("systemMode", 2);
    AppData::setFloat("userVolumeSe", 0.6f);
    AppData::setBool("isTutorialEnd", true);
    AppData::setString("timeZone", "+0900");
    restartStores();
    EXPECT_EQ(AppData::getInt("systemMode"), 2);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeSe"), 0.6f);
    EXPECT_TRUE(AppData::getBool("isTutorialEnd"));
    EXPECT_EQ(AppData::getString("timeZone"), "+0900");
}

TEST_F(AppDataTest, TokensLiveInTheCredentialStoreOnly) {
    AppData::setString("accessToken", "tok-123");
    AppData::setString("secretToken", "sec-456");
    // The continue codes hand the player's data over: credentials as well.
    AppData::setString("continueCode", "ABCD1234");
    AppData::setString("inputContinueCode", "WXYZ9876");
    restartStores();
    EXPECT_EQ(AppData::getString("accessToken"), "tok-123");
    EXPECT_EQ(AppData::getString("secretToken"), "sec-456");
    EXPECT_EQ(AppData::getString("continueCode"), "ABCD1234");
    EXPECT_EQ(AppData::getString("inputContinueCode"), "WXYZ9876");
    for (const char* key : {"accessToken", "secretToken", "continueCode", "inputContinueCode"}) {
        EXPECT_TRUE(AppData::isCredentialKey(key)) << key;
        EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(key)) << key;
    }
    // Shares the prefix of continueCode but is no credential, so matching key names by prefix
    // would break this.
    EXPECT_FALSE(AppData::isCredentialKey("continueCodeStart"));
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("secretToken"), "sec-456");
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("continueCode"), "ABCD1234");
    // Clearing a token (a new player) leaves it empty.
    AppData::setString("accessToken", "");
    EXPECT_EQ(AppData::getString("accessToken"), "");
}

TEST_F(AppDataTest, TokensLeftInPlainSettingsAreMovedOnce) {
    engine::UserDefault::getInstance()->setStringForKey("accessToken", "old-token");
    engine::UserDefault::getInstance()->setStringForKey("secretToken", "old-secret");
    // This read does the move: afterwards the plain copy is gone and the credential store holds
    // the value.
    EXPECT_EQ(AppData::getString("accessToken"), "old-token");
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("accessToken"));
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("accessToken"), "old-token");
    // A new value set before the other key was ever read still removes the old plain copy.
    AppData::setString("secretToken", "new-secret");
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("secretToken"));
    restartStores();
    EXPECT_EQ(AppData::getString("secretToken"), "new-secret");
}

}  // namespace
