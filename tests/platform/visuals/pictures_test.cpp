// PNG headers, textures, sprites, nine-slice sprites and sprite frames.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "support/TinyPng.h"
#include "visuals_helpers.h"

using namespace engine;
using visualstest::VisualsTest;

namespace {

// Works on its own copy, so the caller's bytes stay intact for the other rows. `at` must lie
// inside the string.
std::string withByte(std::string s, size_t at, char v) {
    s[at] = v;
    return s;
}

}  // namespace

TEST(PngHeader, ReadsSizeOrFailsClearly) {
    const std::string good = testsupport::tinyPngBytes(7, 300);
    // `error` is empty for a good header; a failing row must also report a size of 0 by 0. In a
    // PNG the signature fills bytes 0 to 7, the chunk type starts at 12, the width at 16 and the
    // height at 20. Changing byte 20 alters the height and leaves a stale CRC. Changing byte 12
    // breaks the CRC as well, as it covers the type, so the type has to be checked first to give
    // its own message.
    struct Case {
        const char* what;
        std::string bytes;
        int w, h;
        const char* error;
    } cases[] = {
        {"1x1", testsupport::tinyPngBytes(1, 1), 1, 1, ""},
        {"7x300", good, 7, 300, ""},
        {"design size", testsupport::tinyPngBytes(1136, 640), 1136, 640, ""},
        {"empty", "", 0, 0, "empty file"},
        {"text file", "hello, I am not a picture at all, really not", 0, 0, "not a PNG file"},
        {"JPEG", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
                     std::string(20, '\0'), 0, 0, "not a PNG file"},
        {"signature only", good.substr(0, 8), 0, 0, "truncated PNG header"},
        {"half signature", good.substr(0, 5), 0, 0, "truncated PNG header"},
        {"cut in IHDR", good.substr(0, 24), 0, 0, "truncated PNG header"},
        {"bad CRC", withByte(good, 20, '\x01'), 0, 0, "corrupt PNG header (bad CRC)"},
        {"first chunk not IHDR", withByte(good, 12, 'X'), 0, 0, "PNG file does not start with an IHDR chunk"},
    };
    for (const auto& c : cases) {
        PngHeader h = parsePngHeader(c.bytes);
        EXPECT_EQ(h.ok, std::string(c.error).empty()) << c.what;
        EXPECT_EQ(h.width, c.w) << c.what;
        EXPECT_EQ(h.height, c.h) << c.what;
        EXPECT_EQ(h.error, c.error) << c.what;
    }
    // A zero-size picture with a valid CRC is refused too.
    std::string zero = good;
    // Bytes 16 to 19 are the width.
    zero.replace(16, 4, std::string(4, '\0'));
    // The CRC covers the 4 type bytes and the 13 data bytes, 17 in all from offset 12. It is
    // computed anew so that the zero size is refused and not the checksum.
    uint32_t crc = pngCrc32(reinterpret_cast<const unsigned char*>(zero.data()) + 12, 17);
    // The CRC follows at 12 + 17 = 29, highest byte first, so the shifts run 24, 16, 8, 0.
    for (int i = 0; i < 4; ++i) zero[size_t(29 + i)] = char((crc >> (24 - 8 * i)) & 0xFF);
    EXPECT_EQ(parsePngHeader(zero).error, "PNG picture of zero size");
    EXPECT_EQ(readPngHeaderFromFile("/nonexistent/dir/x.png").error, "cannot open");
}

TEST_F(VisualsTest, SpriteTakesItsSizeFromThePngHeader) {
    writePng("image/a.png", 100, 50);
    writePng("image/tall.png", 3, 700);
    for (auto [name, w, h] : {std::tuple{"image/a.png", 100, 50}, std::tuple{"image/tall.png", 3, 700}}) {
        Sprite* s = Sprite::create(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->getContentSize(), Size(float(w), float(h))) << name;
        EXPECT_EQ(s->getTextureRect(), Rect(0, 0, float(w), float(h))) << name;
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    // The writable directory is searched first: a downloaded picture replaces the packaged one.
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "image/b.png", 20, 10));
    // The two pictures differ in size, so the 20 by 10 below shows which folder was read.
    writePng("image/b.png", 40, 40);
    EXPECT_EQ(Sprite::create("image/b.png")->getContentSize(), Size(20, 10));

    // The rectangle starts at y = 70 in a picture 50 high: the size comes from the rectangle as
    // given, with no clipping to the texture.
    Sprite* cut = Sprite::create("image/a.png", Rect(0, 70, 48, 30));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getContentSize(), Size(48, 30));
    cut->setTextureRect(Rect(0, 0, 0, 0));
    EXPECT_EQ(cut->getContentSize(), Size(0, 0));
    // Setting a texture by path resets the rectangle to the whole picture, even after it was
    // emptied.
    cut->setTexture("image/tall.png");
    EXPECT_EQ(cut->getContentSize(), Size(3, 700));
    EXPECT_EQ(cut->getResourceName(), "image/tall.png");
    // setTexture with a texture object keeps the rectangle, as the engine does.
    cut->setTextureRect(Rect(0, 0, 1, 1));
    cut->setTexture(TextureCache::getInstance()->addImage("image/a.png"));
    EXPECT_EQ(cut->getContentSize(), Size(1, 1));
    cut->setFlippedX(true);
    EXPECT_TRUE(cut->isFlippedX());
    EXPECT_FALSE(cut->isFlippedY());
}

TEST_F(VisualsTest, MissingOrBrokenPictureGivesNullUnlessPlaceholders) {
    writeFile("image/text.png", "not a png");
    // Twenty bytes hold the signature and the start of the header, so the picture is recognised as
    // PNG but cannot be read.
    writeFile("image/cut.png", testsupport::tinyPngBytes(10, 10).substr(0, 20));
    for (const char* name : {"image/none.png", "image/text.png", "image/cut.png", ""}) {
        EXPECT_EQ(Sprite::create(name), nullptr) << name;
        EXPECT_EQ(ui::Scale9Sprite::create(name), nullptr) << name;
        EXPECT_EQ(SpriteBatchNode::create(name), nullptr) << name;
        EXPECT_EQ(Sprite::createWithSpriteFrameName(name), nullptr) << name;
    }
    EXPECT_EQ(TextureCache::getInstance()->addImage("image/text.png"), nullptr);
    // Read directly after the failing load, so the message belongs to that file.
    EXPECT_EQ(TextureCache::getInstance()->getLastError(), "not a PNG file");

    // An image button with a missing picture is still a button, of size zero.
    MenuItemImage* item = MenuItemImage::create("image/none.png", "image/none.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));

    Config::setPlaceholderPictures(true);
    // Placeholders cover broken files as well as missing ones: the sprite exists with a size of
    // zero, and its texture says that it is a placeholder.
    for (const char* name : {"image/none.png", "image/text.png", "image/cut.png"}) {
        Sprite* s = Sprite::create(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->getContentSize(), Size(0, 0)) << name;
        ASSERT_NE(s->getTexture(), nullptr);
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
        EXPECT_NE(s->getDumpText().find("placeholder"), std::string::npos);
    }
    EXPECT_NE(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    // A real picture is still real with placeholders on.
    writePng("image/real.png", 5, 6);
    EXPECT_EQ(Sprite::create("image/real.png")->getContentSize(), Size(5, 6));
}

TEST_F(VisualsTest, TextureCacheSharesAndPurges) {
    writePng("image/a.png", 8, 8);
    auto* cache = TextureCache::getInstance();
    // The cache is a shared instance, so it is emptied first to make the pointer comparisons below
    // start from a fresh load.
    cache->removeAllTextures();
    Texture2D* t = cache->addImage("image/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache->addImage("image/a.png"), t);
    EXPECT_EQ(cache->getTextureForKey("image/a.png"), t);
    {
        RefPtr<Sprite> held(Sprite::create("image/a.png"));
        // The purge spares a texture that something besides the cache still holds, here the
        // sprite.
        Director::getInstance()->purgeCachedData();
        EXPECT_EQ(cache->getTextureForKey("image/a.png"), t) << "a texture in use survives the purge";
    }
    step();  // the sprite's autorelease reference goes at the end of the frame
    // With the sprite gone the cache alone held the texture, so the purge drops it. `t` must not
    // be dereferenced from here on.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache->getTextureForKey("image/a.png"), nullptr);
}

TEST_F(VisualsTest, NineSliceKeepsInsetsAndTakesPreferredSize) {
    writePng("image/system/bar_download_meter.png", 320, 20);
    // The first rectangle is the part of the picture used, the second the stretchable centre
    // inside it. The right inset follows as 320 - 10 - 300 = 10.
    auto* meter = ui::Scale9Sprite::create("image/system/bar_download_meter.png", Rect(0, 0, 320, 20),
                                           Rect(10, 0, 300, 20));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->getContentSize(), Size(320, 20));
    EXPECT_EQ(meter->getOriginalSize(), Size(320, 20));
    EXPECT_EQ(meter->getCapInsets(), Rect(10, 0, 300, 20));
    EXPECT_FLOAT_EQ(meter->getInsetLeft(), 10);
    EXPECT_FLOAT_EQ(meter->getInsetRight(), 10);
    // Content size and preferred size are one value here, whichever setter is used, and a width of
    // 0 is accepted, as for an empty meter.
    meter->setContentSize(Size(0, 20));
    EXPECT_EQ(meter->getPreferredSize(), Size(0, 20));
    meter->setPreferredSize(Size(160, 20));
    EXPECT_EQ(meter->getContentSize(), Size(160, 20));
    meter->setTextureRect(Rect(0, 0, 100, 20));
    EXPECT_EQ(meter->getContentSize(), Size(160, 20)) << "the preferred size stays";

    auto* plain = ui::Scale9Sprite::create("image/system/bar_download_meter.png");
    ASSERT_NE(plain, nullptr);
    // With no insets given, the centre is the middle third in both directions.
    EXPECT_EQ(plain->getEffectiveCapInsets(), Rect(320 / 3.0f, 20 / 3.0f, 320 / 3.0f, 20 / 3.0f));
}

TEST_F(VisualsTest, SpriteFramesFromASheet) {
    writePng("image/ranking/ranking_1.png", 64, 64);
    // The frame is the 10 by 20 area in the sheet, sourceSize the picture before trimming. The
    // sprite reports 12 by 22 as its content size and keeps 10 by 20 as its texture rectangle.
    ValueMap frameA{{"frame", Value("{{0,0},{10,20}}")},
                    {"offset", Value("{1,-1}")},
                    {"rotated", Value(false)},
                    {"sourceSize", Value("{12,22}")}};
    ValueMap frameB{{"frame", Value("{{10,0},{30,30}}")}, {"rotated", Value(true)}, {"sourceSize", Value("{30,30}")}};
    ValueMap frames{{"icon_a.png", Value(frameA)}, {"icon_b.png", Value(frameB)}};
    // The texture name has no folder; it is resolved beside the plist, as the path checked below
    // shows.
    ValueMap meta{{"format", Value(2)}, {"textureFileName", Value("ranking_1.png")}};
    writePlist("image/ranking/ranking_1.plist", ValueMap{{"frames", Value(frames)}, {"metadata", Value(meta)}});

    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("image/ranking/ranking_1.plist"));
    Sprite* a = Sprite::createWithSpriteFrameName("icon_a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(12, 22));
    EXPECT_EQ(a->getTextureRect(), Rect(0, 0, 10, 20));
    EXPECT_EQ(a->getTexture()->getPath(), "image/ranking/ranking_1.png");
    // Changing the frame replaces the size and the rotation flag along with the rectangle.
    a->setSpriteFrame("icon_b.png");
    EXPECT_TRUE(a->isTextureRectRotated());
    EXPECT_EQ(a->getContentSize(), Size(30, 30));
    auto* batch = SpriteBatchNode::create("image/ranking/ranking_1.png", 1024);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 1024);

    // Frames are forgotten by the plist they came from, so the same path must be passed as when
    // they were added. After that, both the lookup and the creation by name give null.
    cache->removeSpriteFramesFromFile("image/ranking/ranking_1.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("icon_a.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("icon_a.png"), nullptr);
    EXPECT_FALSE(cache->addSpriteFramesWithFile("image/none.plist"));
}
