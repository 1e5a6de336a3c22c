#include "PictureFiles.h"
#include "render/Picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrt::render {
namespace {

using namespace testing;

// A DIB header and pixels of a 2 x 2 picture; rows bottom up.
std::string Dib(int bpp, const std::string& palette, const std::string& rows, int heightFactor = 1) {
  std::string s;
  Put32(s, 40);
  Put32(s, 2);
  Put32(s, 2 * heightFactor);
  Put16(s, 1);
  Put16(s, bpp);
  Put32(s, 0);
  Put32(s, static_cast<unsigned>(rows.size()));
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, static_cast<unsigned>(palette.size() / 4));
  Put32(s, 0);
  return s + palette + rows;
}

std::vector<std::uint32_t> PixelsOf(const Pixels& pixels) { return {pixels.begin(), pixels.end()}; }

std::string Bmp(const std::string& dib, unsigned pixelOffset) {
  std::string s = "BM";
  Put32(s, static_cast<unsigned>(14 + dib.size()));
  Put32(s, 0);
  Put32(s, pixelOffset);
  return s + dib;
}

TEST(Picture, Bmp24BitRowsBottomUp) {
  // Bottom row: blue, green; top row: red, white. Rows pad to 4 bytes.
  std::string rows = std::string("\xFF\x00\x00\x00\xFF\x00\0\0", 8) + std::string("\x00\x00\xFF\xFF\xFF\xFF\0\0", 8);
  auto p = DecodePicture(Bmp(Dib(24, "", rows), 54));
  ASSERT_TRUE(p);
  ASSERT_EQ(p->width, 2);
  ASSERT_EQ(p->height, 2);
  EXPECT_EQ(PixelsOf(p->frames[0].pixels),
            (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));
  EXPECT_FALSE(p->Animated());
}

TEST(Picture, Bmp8BitPaletteAndAGapBeforeThePixels) {
  std::string palette("\x00\x00\x00\x00\x10\x20\x30\x00", 8);
  std::string rows("\x01\x00\0\0\x00\x01\0\0", 8);
  std::string dib = Dib(8, palette, "");
  auto p = DecodePicture(Bmp(dib + "GAP!" + rows, static_cast<unsigned>(14 + dib.size() + 4)));
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelsOf(p->frames[0].pixels),
            (std::vector<std::uint32_t>{0xFF000000, 0xFF302010, 0xFF302010, 0xFF000000}));
}

TEST(Picture, DamagedFilesGiveNothing) {
  std::string rows(16, '\0');
  std::string good = Bmp(Dib(24, "", rows), 54);
  EXPECT_FALSE(DecodePicture(good.substr(0, 60)));  // pixels cut short
  EXPECT_FALSE(DecodePicture("BM"));
  EXPECT_FALSE(DecodePicture("GIF89a\x01"));
  EXPECT_FALSE(DecodePicture("not a picture"));
}

// A top-down height is negative; the most negative one has no positive
// counterpart and is refused like any other impossible size.
TEST(Picture, DibOfTheMostNegativeHeightIsRefused) {
  std::string dib = Dib(24, "", std::string(16, '\0'));
  dib.replace(8, 4, std::string("\x00\x00\x00\x80", 4));
  EXPECT_FALSE(DecodeDib(dib, false));
  EXPECT_FALSE(DecodeDib(dib, true));
}

TEST(Picture, IconTakesItsMaskAndTheNearestSize) {
  // 32 bits without alpha: the AND mask makes the first pixel transparent.
  std::string pixels;
  for (int i = 0; i < 4; ++i) pixels += std::string("\x80\x80\x80\x00", 4);
  std::string mask = std::string("\x80\0\0\0", 4) + std::string("\0\0\0\0", 4);  // bottom row first
  std::string dib = Dib(32, "", pixels + mask, 2);
  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, 1);
  ico += std::string("\x02\x02\0\0", 4);
  Put16(ico, 1);
  Put16(ico, 32);
  Put32(ico, static_cast<unsigned>(dib.size()));
  Put32(ico, 22);
  ico += dib;
  auto p = DecodePicture(ico, 32);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->width, 2);
  ASSERT_EQ(p->height, 2);
  EXPECT_EQ(p->frames[0].pixels[2], 0u);  // bottom-left, masked
  EXPECT_EQ(p->frames[0].pixels[0], 0xFF808080u);
}

TEST(Picture, GifFramesComposeWithTransparencyAndDisposal) {
  std::string gif = GifHeader(2, 1);
  gif += GifFrame(0, 0, 2, 1, {1, 2}, 5, 1, -1);   // red, green; kept
  gif += GifFrame(1, 0, 1, 1, {3}, 7, 2, -1);      // blue over green; then cleared
  gif += GifFrame(0, 0, 2, 1, {0, 1}, 0, 0, 0);    // index 0 transparent
  gif += ';';
  auto p = DecodePicture(gif);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->frames.size(), 3u);
  EXPECT_EQ(PixelsOf(p->frames[0].pixels), (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00}));
  EXPECT_EQ(PixelsOf(p->frames[1].pixels), (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF}));
  EXPECT_EQ(PixelsOf(p->frames[2].pixels), (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFF0000}));
  EXPECT_EQ(p->frames[0].delayMs, 50);
  EXPECT_EQ(p->frames[2].delayMs, 100);  // no delay shows as 100 ms
  EXPECT_TRUE(p->Animated());
  EXPECT_EQ(&p->FrameAt(0), &p->frames[0]);
  EXPECT_EQ(&p->FrameAt(60), &p->frames[1]);
  EXPECT_EQ(&p->FrameAt(250 + 60), &p->frames[1]);  // it loops
}

TEST(Picture, GifFrameRestoredToThePreviousCanvas) {
  std::string gif = GifHeader(2, 1);
  gif += GifFrame(0, 0, 2, 1, {1, 2}, 5, 1, -1);  // red, green; kept
  gif += GifFrame(0, 0, 1, 1, {3}, 5, 3, -1);     // blue over red; then restored
  gif += GifFrame(1, 0, 1, 1, {3}, 5, 0, -1);     // blue over green
  gif += ';';
  auto p = DecodePicture(gif);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->frames.size(), 3u);
  EXPECT_EQ(PixelsOf(p->frames[1].pixels), (std::vector<std::uint32_t>{0xFF0000FF, 0xFF00FF00}));
  EXPECT_EQ(PixelsOf(p->frames[2].pixels), (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF}));
}

// Each frame starts from the canvas the frame before left: restored twice
// in a row, then cleared, then kept.
TEST(Picture, GifDisposalsCarryOverFromFrameToFrame) {
  std::string gif = GifHeader(3, 1);
  gif += GifFrame(0, 0, 3, 1, {1, 1, 1}, 5, 1, -1);  // red, red, red; kept
  gif += GifFrame(0, 0, 1, 1, {2}, 5, 3, -1);        // green over the first; then restored
  gif += GifFrame(1, 0, 1, 1, {3}, 5, 3, -1);        // blue over the second; then restored
  gif += GifFrame(2, 0, 1, 1, {2}, 5, 2, -1);        // green over the third; then cleared
  gif += GifFrame(0, 0, 1, 1, {3}, 5, 0, -1);        // blue over the first
  gif += ';';
  auto p = DecodePicture(gif);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->frames.size(), 5u);
  const std::uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
  EXPECT_EQ(PixelsOf(p->frames[1].pixels), (std::vector<std::uint32_t>{g, r, r}));
  EXPECT_EQ(PixelsOf(p->frames[2].pixels), (std::vector<std::uint32_t>{r, b, r}));
  EXPECT_EQ(PixelsOf(p->frames[3].pixels), (std::vector<std::uint32_t>{r, r, g}));
  EXPECT_EQ(PixelsOf(p->frames[4].pixels), (std::vector<std::uint32_t>{b, r, 0}));
}

// Frames that draw on different rows of a taller canvas: each next canvas
// holds every row an earlier frame left, and only those.
TEST(Picture, GifFramesOnOtherRowsKeepWhatEarlierFramesDrew) {
  std::string gif = GifHeader(2, 3);
  gif += GifFrame(0, 1, 2, 1, {1, 1}, 5, 1, -1);  // red, red on the middle row; kept
  gif += GifFrame(0, 0, 1, 1, {2}, 5, 3, -1);     // green at the top; then restored
  gif += GifFrame(1, 2, 1, 1, {3}, 5, 2, -1);     // blue at the bottom; then cleared
  gif += GifFrame(0, 2, 1, 1, {1}, 5, 0, -1);     // red at the bottom
  auto p = DecodePicture(gif + ';');
  ASSERT_TRUE(p);
  ASSERT_EQ(p->frames.size(), 4u);
  const std::uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
  EXPECT_EQ(PixelsOf(p->frames[0].pixels), (std::vector<std::uint32_t>{0, 0, r, r, 0, 0}));
  EXPECT_EQ(PixelsOf(p->frames[1].pixels), (std::vector<std::uint32_t>{g, 0, r, r, 0, 0}));
  EXPECT_EQ(PixelsOf(p->frames[2].pixels), (std::vector<std::uint32_t>{0, 0, r, r, 0, b}));
  EXPECT_EQ(PixelsOf(p->frames[3].pixels), (std::vector<std::uint32_t>{0, 0, r, r, r, 0}));
}

// Codes past the roots stand for strings of the table the stream builds: a
// code one past the table is the previous string and its own first index,
// and codes widen by a bit once the table fills their width.
TEST(Picture, GifCodesBuildOnTheirTable) {
  std::string gif = GifHeader(4, 2);
  gif += GifImage(0, 0, 4, 2, false,
                  {{4, 3}, {1, 3}, {2, 3},  // red, green; 6 is red green
                   {6, 3},                  // red green; 7 is green red, and codes take 4 bits
                   {8, 4},                  // one past the table: red green red
                   {3, 4}, {5, 4}});        // blue, end
  auto p = DecodePicture(gif + ';');
  ASSERT_TRUE(p);
  const std::uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
  EXPECT_EQ(PixelsOf(p->frames[0].pixels), (std::vector<std::uint32_t>{r, g, r, g, r, g, r, b}));
}

// A stream that ends before its image is full shows the pixels it gave; one
// that gives none or holds a code it cannot know is damaged, in any frame.
TEST(Picture, GifCodesCutShortOrDamaged) {
  const std::uint32_t r = 0xFFFF0000, g = 0xFF00FF00;
  struct Case {
    std::vector<GifCode> codes;
    bool decodes;
    std::vector<std::uint32_t> pixels;
  } cases[] = {
      // Each stream that decodes fills its last byte with fewer bits than a code takes.
      {{{4, 3}, {1, 3}, {4, 3}, {2, 3}, {4, 3}}, true, {r, g, 0, 0}},  // no end code
      {{{4, 3}, {5, 3}}, true, {0, 0, 0, 0}},                          // an end code at once
      {{{4, 3}, {4, 3}}, false, {}},                                   // no pixel at all
      {{{4, 3}, {6, 3}}, false, {}},                                   // a string before any root
      {{{4, 3}, {1, 3}, {7, 3}}, false, {}},                           // two past the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    const std::string image = GifImage(0, 0, 2, 2, false, c.codes);
    auto p = DecodePicture(GifHeader(2, 2) + image + ';');
    ASSERT_EQ(p.has_value(), c.decodes);
    if (p) {
      EXPECT_EQ(PixelsOf(p->frames[0].pixels), c.pixels);
    }
    // After a sound first frame, a damaged second one refuses the whole file.
    auto two = DecodePicture(GifHeader(2, 2) + GifFrame(0, 0, 2, 2, {1, 1, 1, 1}, 5, 0, -1) + image + ';');
    EXPECT_EQ(two.has_value(), c.decodes);
  }
}

// An interlaced image gives every eighth row from the first, every eighth
// from the fifth, every fourth from the third, then every second; what lies
// past the canvas's right or bottom edge is dropped.
TEST(Picture, GifInterlacedRowsAndEdgesOfTheCanvas) {
  std::vector<GifCode> codes;
  for (int i : {1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 2, 3, 3, 2, 1}) codes.push_back({4, 3}), codes.push_back({i, 3});
  auto p = DecodePicture(GifHeader(3, 4) + GifImage(1, 0, 3, 5, true, codes) + ';');
  ASSERT_TRUE(p);
  const std::uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
  EXPECT_EQ(PixelsOf(p->frames[0].pixels), (std::vector<std::uint32_t>{0, r, r,  // first row of the file
                                                            0, r, g,   // fourth
                                                            0, b, b,   // third
                                                            0, b, g}));  // fifth; the second is off the canvas
}

// A small file must not make the decoder allocate without bound: sides past
// the decoder's maximum, and more frame memory in all than it allows, are
// refused like a damaged file.
TEST(Picture, GifSizesAndFrameMemoryAreBounded) {
  const std::string oneFrame = GifFrame(0, 0, 1, 1, {1}, 0, 0, -1);
  std::string hugeFrame = GifHeader(1, 1) + GifFrame(0, 0, 65535, 65535, {1}, 0, 0, -1) + ';';
  std::string hugeCanvas = GifHeader(16384, 16384) + oneFrame + ';';
  std::string eightFrames = GifHeader(1024, 1024), nineFrames;
  for (int i = 0; i < 8; ++i) eightFrames += oneFrame;
  nineFrames = eightFrames + oneFrame + ';';
  eightFrames += ';';
  EXPECT_FALSE(DecodePicture(hugeFrame));
  EXPECT_FALSE(DecodePicture(hugeCanvas));
  EXPECT_FALSE(DecodePicture(nineFrames));
  auto p = DecodePicture(eightFrames);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->frames.size(), 8u);
}

// The interface's largest animation, its splash for displays above 168 dpi:
// 12 frames on a canvas of 800 x 530.
TEST(Picture, GifAsLargeAsTheInterfacesSplashDecodes) {
  std::string gif = GifHeader(800, 530);
  for (int i = 0; i < 12; ++i) gif += GifFrame(0, 0, 1, 1, {1}, 5, 0, -1);
  auto p = DecodePicture(gif + ';');
  ASSERT_TRUE(p);
  EXPECT_EQ(p->frames.size(), 12u);
}

}  // namespace
}  // namespace scrt::render
