// Sprite files are decoded only when they are real pictures of a sensible size: anything else is refused
// with the reason, before any pixel memory is set aside.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/ImageDecoder.h"

namespace sky {
namespace {

// A 2 × 1 PNG: one red pixel, one green.
const unsigned char kTwoPixels[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,
                                    0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
                                    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                                    0x1f, 0x04, 0x01, 0x10, 0xf8, 0x03, 0xfd, 0x4e, 0x95, 0xc1, 0x6f, 0x00,
                                    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string TwoPixels() {
    return std::string(reinterpret_cast<const char*>(kTwoPixels), sizeof(kTwoPixels));
}

// The same file claiming to be `side` × `side` pixels (its header's width and height rewritten).
std::string Claiming(uint32_t side) {
    std::string bytes = TwoPixels();
    for (const size_t at : {16u, 20u}) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((side >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

TEST(ImageDecoderTest, APictureDecodesToItsRgbaPixels) {
    RgbaImage image;
    std::string problem;
    ASSERT_TRUE(DecodeRgbaImage(TwoPixels(), 4096, image, problem)) << problem;
    EXPECT_EQ(2, image.width);
    EXPECT_EQ(1, image.height);
    EXPECT_EQ((std::vector<unsigned char>{255, 0, 0, 255, 0, 255, 0, 255}), image.pixels);
}

struct BadPicture {
    const char* name;
    std::string bytes;
    const char* message;
};

TEST(ImageDecoderTest, WhatIsNotASensiblePictureIsRefusedWithTheReason) {
    const BadPicture cases[] = {
        {"empty", "", "not a picture that can be read"},
        {"text", "this is not a picture", "not a picture that can be read"},
        {"cut after its header", TwoPixels().substr(0, 40), "a damaged picture"},
        {"claims a gigabyte of pixels", Claiming(16000),
         "a picture of 16000 × 16000 pixels, expected at most 4096"},
        {"claims more sides than an int", Claiming(0xffffffffu), "not a picture that can be read"},
    };
    for (const BadPicture& c : cases) {
        RgbaImage image;
        std::string problem;
        EXPECT_FALSE(DecodeRgbaImage(c.bytes, 4096, image, problem)) << c.name;
        EXPECT_NE(problem.find(c.message), std::string::npos) << c.name << ": " << problem;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

}  // namespace
}  // namespace sky
