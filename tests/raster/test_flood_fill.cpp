// The flood fill: which pixels join the region (four neighbours, the
// tolerance against the start pixel, palette colours, the mask), what it
// paints them with (colour, tiled pattern, the four gradients) and the
// inputs it refuses.
#include "raster/picture/flood_fill.h"
#include "raster/picture/rastra.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A picture drawn as text: each character is looked up in `values`.
TDib FromRows(const std::vector<std::string>& rows, int bits, const std::string& chars,
              const std::vector<std::uint32_t>& values)
{
    // Width comes from the first row and height from the row count; each pixel takes the value at
    // its character's position in chars, so every row must be as long as the first and use only
    // characters of chars.
    return MakePicture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), bits, [&](int x, int y) {
        return values[chars.find(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])];
    });
}

// The picture as text: '#' where the pixel has value v, '.' elsewhere.
std::vector<std::string> Where(const TDib& dib, std::uint32_t v)
{
    // Raw pixel values are compared, so for palette pictures v is an index, not a colour.
    std::vector<std::string> rows;
    for (int y = 0; y < DibHeight(dib); ++y) {
        std::string s;
        for (int x = 0; x < DibWidth(dib); ++x)
            s += getpixel(dib, x, y) == v ? '#' : '.';
        rows.push_back(s);
    }
    return rows;
}

// A 1-bit picture of the given size; filldib needs a work picture of the target's size.
TDib Bitmap(int w, int h)
{
    TDib dib;
    newdib(dib, w, h, 1, nullptr, 0);
    return dib;
}

TDib MaskFrom(const std::vector<std::string>& rows)
{
    // '#' becomes 1 and any other character 0.
    return MakePicture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1,
                       [&](int x, int y) { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? 1u : 0u; });
}

bool Fill(const TDib& dib, int x, int y, std::uint32_t colour, int tolerance, const TDib* mask = nullptr,
          int style = 0, std::uint32_t colour2 = 0, int direction = 0, const TDib* pattern = nullptr)
{
    // A fresh work picture is made for each call; it is also passed as the mask, with mask use
    // off, and as the pattern when none is given. The arguments go in filldib's order: colour,
    // second colour, tolerance, mask, mask in use, work, style, direction, pattern.
    TDib work = Bitmap(DibWidth(dib), DibHeight(dib));
    return filldib(dib, x, y, colour, colour2, tolerance, mask ? *mask : work, mask != nullptr, work, style,
                   direction, pattern ? *pattern : work);
}

constexpr std::uint32_t kRed = RGB(255, 0, 0);

} // namespace

TEST(FloodFill, TheRegionGrowsThroughFourNeighboursWithinTheToleranceOfTheStartPixel)
{
    const std::string chars = "abcdef";
    // a white, b black, c grey 120, d grey 140, e (100,100,126), f (125,75,100)
    const std::vector<std::uint32_t> colours{RGB(100, 100, 100), RGB(0, 0, 0),        RGB(120, 120, 120),
                                             RGB(140, 140, 140), RGB(100, 100, 126),   RGB(125, 75, 100)};
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        int x, y, tolerance;
        std::vector<std::string> filled;
    };
    // With tolerance 25, c at 120 joins a start of 100 but d at 140 does not, though only 20 from
    // c; f differs from the start by at most 25 and joins, while e's blue is 26 away, so a
    // difference equal to the tolerance still joins.
    const Case cases[] = {
        {"pixels touching at a corner are not joined",
         {"abbb", "babb", "bbab"}, 0, 0, 0,
         {"#...", "....", "...."}},
        {"a comb whose teeth are reached only through the rows above and below",
         {"ababa", "ababa", "aaaaa", "babab", "aaaab"}, 0, 0, 0,
         {"#.#.#", "#.#.#", "#####", ".#.#.", "####."}},
        {"each pixel is measured against the start pixel, not against its neighbour",
         {"acdb"}, 0, 0, 25,
         {"##.."}},
        {"tolerance 0 takes only the very colour",
         {"aacaa"}, 0, 0, 0,
         {"##..."}},
        {"the largest channel difference counts",
         {"af", "ea"}, 0, 0, 25,
         {"##", ".#"}},
        {"a region reaching every edge of the picture",
         {"aaaa", "abba", "aaaa"}, 3, 2, 0,
         {"####", "#..#", "####"}},
    };
    // Coordinates are (x, y) with y the row index from the top; the last case starts at the
    // bottom-right corner (3, 2).
    for (const Case& c : cases) {
        const TDib dib = FromRows(c.picture, 24, chars, colours);
        ASSERT_TRUE(Fill(dib, c.x, c.y, kRed, c.tolerance)) << c.what;
        EXPECT_EQ(Where(dib, kRed), c.filled) << c.what;
    }
}

TEST(FloodFill, PalettePicturesCompareTheColoursOfTheirEntries)
{
    // 8 bits: entries 10 and 11 hold the same colour, 12 one within 20.
    TDib dib = MakePicture(6, 1, 8, [](int x, int) { return std::uint32_t{x < 2 ? 10u : x < 4 ? 11u : x == 4 ? 12u : 13u}; });
    for (int i = 10; i <= 13; ++i)
        dib.LogPal.palPalEntry[i] = {50, 60, 70, 0};
    // PALETTEENTRY lists red, green, blue; entry 12 is 10 away in each channel and entry 13 is 30
    // away in red, so tolerance 20 takes entries 10, 11 and 12 and stops at 13.
    dib.LogPal.palPalEntry[12] = {60, 70, 80, 0};
    dib.LogPal.palPalEntry[13] = {80, 60, 70, 0};
    SyncPaletteFromLogPal(dib);
    // 200 is a palette index, and Where looks for that index.
    ASSERT_TRUE(Fill(dib, 0, 0, 200, 20));
    EXPECT_EQ(Where(dib, 200), std::vector<std::string>{"#####."});

    // 4 and 1 bits: pixels packed into bytes.
    for (const int bits : {1, 4}) {
        // The dots are 0 already; the lone pixel at the bottom is not joined.
        const TDib small = FromRows({"a.a.aaaaa", "aaaaa..aa", "......a.."}, bits, "a.", {1, 0});
        // From (8, 1) every 'a' joins through the second row except the one at (6, 2), whose four
        // neighbours are dots.
        ASSERT_TRUE(Fill(small, 8, 1, 0, 0)) << bits;
        EXPECT_EQ(Where(small, 0), (std::vector<std::string>{"#########", "#########", "######.##"})) << bits;
    }
}

// The region against a plain breadth-first search on random pictures of two
// close colours and one far one, for every depth.
TEST(FloodFill, RegionsOfNoisyPicturesMatchABreadthFirstSearch)
{
    // A fixed seed gives the same pictures on every run.
    std::mt19937 random(7);
    for (const int bits : {1, 4, 8, 24}) {
        const int w = 61, h = 37;
        // 1-bit pictures have only the values 0 and 1.
        const int kinds = bits == 1 ? 2 : 3;
        std::vector<int> kind(static_cast<std::size_t>(w * h));
        for (int& k : kind)
            k = static_cast<int>(random() % 10) < 4 ? static_cast<int>(random() % kinds) : 0;
        auto value = [&](int k) -> std::uint32_t {
            if (bits == 24)
                return k == 0 ? RGB(90, 90, 90) : k == 1 ? RGB(100, 95, 90) : RGB(200, 0, 0);
            return static_cast<std::uint32_t>(k);
        };
        TDib dib = MakePicture(w, h, bits, [&](int x, int y) { return value(kind[static_cast<std::size_t>(y * w + x)]); });
        if (bits != 24) {
            dib.LogPal.palPalEntry[0] = {90, 90, 90, 0};
            // At 1 bit entry 1 is far from entry 0 (250 against 90 in red), so kind 1 does not
            // join there.
            dib.LogPal.palPalEntry[1] = {bits == 1 ? std::uint8_t{250} : std::uint8_t{100}, 95, 90, 0};
            dib.LogPal.palPalEntry[2] = {200, 0, 0, 0};
            SyncPaletteFromLogPal(dib);
        }
        // Kinds 0 and 1 are within 10 of each other; kind 2 is far.
        auto joins = [&](int x, int y) {
            const int k = kind[static_cast<std::size_t>(y * w + x)];
            return k == 0 || (k == 1 && bits != 1);
        };
        const int sx = 30, sy = 18;
        // The start is forced to kind 0 in both the model and the picture.
        kind[static_cast<std::size_t>(sy * w + sx)] = 0;
        setpixel(dib, sx, sy, value(0));
        std::vector<std::string> expected(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
        // A pixel is marked when queued, so none is queued twice.
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        expected[sy][sx] = '#';
        while (!queue.empty()) {
            const auto [x, y] = queue.front();
            queue.pop_front();
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && expected[ny][nx] == '.' && joins(nx, ny)) {
                    expected[ny][nx] = '#';
                    queue.push_back({nx, ny});
                }
        }
        // Index 3 is a value no kind uses.
        const std::uint32_t paint = bits == 24 ? RGB(1, 2, 3) : bits == 1 ? 1u : 3u;
        // On 1 bit the far kind already has the paint value.
        if (bits == 1)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (kind[static_cast<std::size_t>(y * w + x)] == 1)
                        expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
        if (bits != 24) {
            // At 1 bit this recolours entry 1 itself, which stays at least 87 away in each channel
            // from kind 0's grey, so the expected region does not change.
            dib.LogPal.palPalEntry[paint] = {1, 2, 3, 0};
            SyncPaletteFromLogPal(dib);
        }
        ASSERT_TRUE(Fill(dib, sx, sy, paint, 10)) << bits;
        EXPECT_EQ(Where(dib, paint), expected) << bits;
    }
}

TEST(FloodFill, WithTheMaskInUseNothingOutsideItChanges)
{
    // The top block holds the start (3, 1); the bottom row's block is cut off by the empty row 2.
    const std::vector<std::string> maskRows{"..####..", "..####..", "........", "######.."};
    const TDib mask = MaskFrom(maskRows);
    TDib dib = WhitePage(8, 4);
    ASSERT_TRUE(Fill(dib, 3, 1, kRed, 0, &mask));
    // Only mask pixels connected to the start through mask pixels are filled, so the bottom block
    // stays white though it lies in the mask and has the same colour.
    EXPECT_EQ(Where(dib, kRed), (std::vector<std::string>{"..####..", "..####..", "........", "........"}));

    // A start pixel outside the mask fills nothing.
    TDib other = WhitePage(8, 4);
    // Fill still reports success when the start lies outside the mask.
    ASSERT_TRUE(Fill(other, 7, 3, kRed, 0, &mask));
    EXPECT_EQ(Where(other, kRed), (std::vector<std::string>{"........", "........", "........", "........"}));

    // A mask that is passed but not in use does not limit the fill.
    TDib free = WhitePage(8, 4);
    TDib work = Bitmap(8, 4);
    // With mask use off, the mask is also passed as the pattern, which style 0 does not read.
    ASSERT_TRUE(filldib(free, 0, 0, kRed, 0, 0, mask, false, work, 0, 0, mask));
    EXPECT_EQ(Where(free, kRed), std::vector<std::string>(4, "########"));
}

TEST(FloodFill, ThePatternIsTiledFromThePicturesCorner)
{
    const TDib pattern = MakePicture(3, 2, 24, [](int x, int y) { return RGB(10 + x, 20 + y, 30); });
    // A black row 2 splits the white picture, so starting at (6, 4) fills only rows 3 and 4.
    TDib dib = FromRows({"aaaaaaa", "aaaaaaa", "bbbbbbb", "aaaaaaa", "aaaaaaa"}, 24, "ab", {RGB(255, 255, 255), 0});
    ASSERT_TRUE(Fill(dib, 6, 4, 0, 0, nullptr, static_cast<int>(FillStyle::Pattern), 0, 0, &pattern));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // The pattern is read at (x mod 3, y mod 2) in the picture's own coordinates, not from
            // the start point: (4, 3) gets pattern pixel (1, 1), RGB(11, 21, 30). The fill colour
            // 0 is not used.
            const std::uint32_t want = y < 3 ? (y == 2 ? 0u : RGB(255, 255, 255)) : RGB(10 + x % 3, 20 + y % 2, 30);
            EXPECT_EQ(getpixel(dib, x, y), want) << x << "," << y;
        }

    // 4 bits: indices copied as they are.
    const TDib pattern4 = MakePicture(2, 2, 4, [](int x, int y) { return static_cast<std::uint32_t>(5 + x + 2 * y); });
    const TDib dib4 = MakePicture(5, 3, 4, [](int, int) { return 0u; });
    // Style 1 is the pattern style; all 15 pixels hold 0, so all join.
    ASSERT_TRUE(Fill(dib4, 0, 0, 0, 0, nullptr, 1, 0, 0, &pattern4));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(getpixel(dib4, x, y), static_cast<std::uint32_t>(5 + x % 2 + 2 * (y % 2))) << x << "," << y;
}

TEST(FloodFill, GradientsRunFromTheFirstColourAtTheStartPointToTheSecond)
{
    // Red rises from 0 to 250 and green from 0 to 100, so red orders positions and green checks
    // the mixing.
    const std::uint32_t from = RGB(0, 0, 0), to = RGB(250, 100, 0);
    // A 21 x 11 region framed by a black border so its box is not the picture's.
    auto framed = [] {
        // With tolerance 0 the region is the white interior from (1, 1) to (21, 11).
        return MakePicture(23, 13, 24, [](int x, int y) {
            return x == 0 || y == 0 || x == 22 || y == 12 ? RGB(7, 7, 7) : RGB(255, 255, 255);
        });
    };
    auto red = [](const TDib& d, int x, int y) { return GetRValue(getpixel(d, x, y)); };
    struct Point2 {
        int x, y;
    };
    struct Case {
        const char* what;
        FillStyle style;
        FillDirection direction;
        Point2 first, last; // pixels that take the first and the second colour
        Point2 a, b;        // a lies nearer the start than b
    };
    // Linear gradients put the first colour on the box edge the direction starts from and the
    // second on the opposite edge; rectangular and radial ones centre the first colour on the
    // named edge's middle or corner.
    const Case cases[] = {
        {"linear north to south", FillStyle::Linear, FillDirection::N_S, {5, 1}, {5, 11}, {9, 4}, {9, 8}},
        {"linear east to west", FillStyle::Linear, FillDirection::O_W, {21, 3}, {1, 3}, {15, 6}, {6, 6}},
        {"linear north-west to south-east", FillStyle::Linear, FillDirection::NW_SO, {1, 1}, {21, 11}, {3, 3}, {18, 9}},
        {"linear south-west to north-east", FillStyle::Linear, FillDirection::SW_NO, {1, 11}, {21, 1}, {3, 9}, {18, 3}},
        {"rectangles around the north edge's middle", FillStyle::Rectangular, FillDirection::N_S, {11, 1}, {1, 6}, {11, 3}, {11, 9}},
        {"circles around the south-east corner", FillStyle::Radial, FillDirection::SO_NW, {21, 11}, {1, 1}, {17, 9}, {8, 4}},
    };
    for (const Case& c : cases) {
        const TDib dib = framed();
        ASSERT_TRUE(Fill(dib, 11, 6, from, 0, nullptr, static_cast<int>(c.style), to, static_cast<int>(c.direction)))
            << c.what;
        EXPECT_EQ(getpixel(dib, c.first.x, c.first.y), from) << c.what;
        EXPECT_EQ(getpixel(dib, c.last.x, c.last.y), to) << c.what;
        // Red must rise from a to b, away from the first colour.
        EXPECT_LT(red(dib, c.a.x, c.a.y), red(dib, c.b.x, c.b.y)) << c.what;
        EXPECT_EQ(getpixel(dib, 0, 0), RGB(7, 7, 7)) << c.what; // the frame is not part of the region
        // Between the ends the channels mix in step: green is red * 100 / 250.
        const std::uint32_t mid = getpixel(dib, c.a.x, c.a.y);
        // A red of 100, say, must come with green 40, give or take 1 for rounding.
        EXPECT_NEAR(GetGValue(mid), GetRValue(mid) * 100 / 250, 1) << c.what;
    }
    // The linear north-south gradient is the same along each row.
    const TDib rows = framed();
    ASSERT_TRUE(Fill(rows, 11, 6, from, 0, nullptr, 2, to, 1));
    // Every interior column of a row must equal column 1.
    for (int y = 1; y <= 11; ++y)
        for (int x = 1; x <= 21; ++x)
            EXPECT_EQ(getpixel(rows, x, y), getpixel(rows, 1, y)) << x << "," << y;
}

TEST(FloodFill, TheSunwheelTurnsClockwiseFromTheRayTowardsTheStartPoint)
{
    const std::uint32_t from = RGB(0, 0, 0), to = RGB(255, 255, 255);
    // A uniform picture is one region, with the start at its centre; level reads the red channel
    // of the black-to-white wheel.
    const TDib dib = MakePicture(41, 41, 24, [](int, int) { return RGB(9, 9, 9); });
    ASSERT_TRUE(Fill(dib, 20, 20, from, 0, nullptr, static_cast<int>(FillStyle::Sunwheel), to,
                     static_cast<int>(FillDirection::W_O)));
    auto level = [&](int x, int y) { return GetRValue(getpixel(dib, x, y)); };
    // Westwards the wheel begins; then north (a quarter turn clockwise on the
    // screen), east, south; just south of the west ray it is nearly done.
    EXPECT_EQ(level(0, 20), 0);
    // A quarter turn is a quarter of 255, about 64; half is 128 and three quarters 191.
    EXPECT_NEAR(level(20, 0), 64, 2);
    EXPECT_NEAR(level(40, 20), 128, 2);
    EXPECT_NEAR(level(20, 40), 191, 2);
    EXPECT_GT(level(0, 21), 245);
}

TEST(FloodFill, PaletteGradientsTakeNearEntriesAndKeepTheirEnds)
{
    // Every pixel holds index 3, so the whole picture is one region.
    const TDib dib = MakePicture(40, 3, 8, [](int, int) { return 3u; });
    // Returns the first index whose entry is that grey, or -1 if there is none.
    auto find = [&](int level) {
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
            if (e.peRed == level && e.peGreen == level && e.peBlue == level)
                return i;
        }
        return -1;
    };
    const int black = find(0), white = find(255);
    ASSERT_GE(black, 0);
    ASSERT_GE(white, 0);
    // Style 2 with W_O runs from black at column 0 to white at column 39; both colours are palette
    // indices.
    ASSERT_TRUE(Fill(dib, 0, 0, static_cast<std::uint32_t>(black), 0, nullptr, 2, static_cast<std::uint32_t>(white),
                     static_cast<int>(FillDirection::W_O)));
    // The ends are the very entries given.
    EXPECT_EQ(getpixel(dib, 0, 1), static_cast<std::uint32_t>(black));
    EXPECT_EQ(getpixel(dib, 39, 1), static_cast<std::uint32_t>(white));
    // Every step lies near the grey it stands for (the palette's colour cube
    // has steps of 51, so no channel is more than 26 away).
    for (int x = 0; x < 40; ++x) {
        const PALETTEENTRY& e = dib.LogPal.palPalEntry[getpixel(dib, x, 1)];
        // The grey column x stands for, rounded: x = 20 gives (5100 + 19) / 39 = 131.
        const int grey = (x * 255 + 19) / 39;
        EXPECT_LE(std::abs(e.peRed - grey), 26) << x;
        EXPECT_LE(std::abs(e.peGreen - grey), 26) << x;
        EXPECT_LE(std::abs(e.peBlue - grey), 26) << x;
    }
}

TEST(FloodFill, InputsThatDoNotFitChangeNothing)
{
    const TDib dib = WhitePage(6, 4);
    TDib work = Bitmap(6, 4), smallWork = Bitmap(5, 4), smallMask = Bitmap(6, 3);
    const TDib pattern8 = MakePicture(2, 2, 8, [](int, int) { return 1u; });
    struct Case {
        const char* what;
        int x, y;
        const TDib* work;
        const TDib* mask;
        int style;
        const TDib* pattern;
    };
    // Each case breaks one rule: the start inside the picture (x 0 to 5, y 0 to 3), a work picture
    // and an in-use mask of the picture's size, and a pattern of the picture's depth when the
    // pattern style is chosen.
    const Case cases[] = {
        {"start left of the picture", -1, 0, &work, nullptr, 0, nullptr},
        {"start below the picture", 0, 4, &work, nullptr, 0, nullptr},
        {"a work picture of another size", 1, 1, &smallWork, nullptr, 0, nullptr},
        {"a mask in use of another size", 1, 1, &work, &smallMask, 0, nullptr},
        {"a pattern of another depth", 1, 1, &work, nullptr, 1, &pattern8},
        {"the pattern style without a pattern", 1, 1, &work, nullptr, 1, nullptr},
    };
    for (const Case& c : cases) {
        const TDib none;
        // filldib must return false for each case.
        EXPECT_FALSE(filldib(dib, c.x, c.y, kRed, 0, 0, c.mask ? *c.mask : work, c.mask != nullptr, *c.work, c.style,
                             0, c.pattern ? *c.pattern : none))
            << c.what;
        // The white page must have no red pixel afterwards.
        EXPECT_EQ(Where(dib, kRed), std::vector<std::string>(4, "......")) << c.what;
    }
}
