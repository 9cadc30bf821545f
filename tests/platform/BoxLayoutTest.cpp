// The message box's model: how its text is wrapped, where its parts lie and
// where the box is put, with a font stand-in of fixed-width characters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "BoxLayout.h"
#include "BoxTexts.h"
#include "Scaling.h"

namespace {

using vexlor::TBoxContent;
using vexlor::TBoxIcon;
using vexlor::TBoxLayout;
using vexlor::TBoxRect;

constexpr int kCharWidth = 7;
constexpr int kLineHeight = 15;

int CodePoints(std::string_view s) {
    int n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Every character is kCharWidth pixels wide, multi-byte ones included, so a
// break inside a UTF-8 sequence would show as a line one character short.
int FixedWidth(std::string_view s) { return CodePoints(s) * kCharWidth; }

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// Walks the text along the lines: each line must continue the text where the
// previous one stopped, past one explicit line feed or the spaces of a wrap
// (or nothing, inside a broken word). A wrap at spaces must also have been
// needed: the next word would not have fitted.
void ExpectReassembles(const std::string& text, const std::vector<std::string>& lines, int maxWidth) {
    size_t pos = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i) + ": \"" + line + "\"");
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_TRUE(IsValidUtf8(line));
        EXPECT_LE(FixedWidth(line), maxWidth);
        if (i > 0) {
            if (pos < text.size() && text[pos] == '\n') {
                ++pos;
            } else {
                size_t spaces = 0;
                while (pos + spaces < text.size() && text[pos + spaces] == ' ') ++spaces;
                if (spaces > 0) {
                    EXPECT_GT(FixedWidth(lines[i - 1] + text.substr(pos, spaces) + FirstWord(line)), maxWidth)
                        << "wrapped too early";
                }
                pos += spaces;
            }
        }
        ASSERT_EQ(text.compare(pos, line.size(), line), 0) << "text lost or reordered at byte " << pos;
        pos += line.size();
    }
    while (pos < text.size() && text[pos] == ' ') ++pos;
    EXPECT_EQ(pos, text.size()) << "text left over";
}

struct WrapCase {
    const char* name;
    std::string text;
    int maxChars;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name << " at " << c.maxChars << " characters"; }

class BoxTextWrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(BoxTextWrapping, KeepsEveryWordInOrderWithinTheWidth) {
    const WrapCase& c = GetParam();
    const int maxWidth = c.maxChars * kCharWidth;
    ExpectReassembles(c.text, vexlor::WrapBoxText(c.text, FixedWidth, maxWidth), maxWidth);
}

TEST_P(BoxTextWrapping, LaysOutTheLinesAboveTheButton) {
    const WrapCase& c = GetParam();
    const TBoxLayout box =
        vexlor::LayOutBox({"TVexlor", c.text, TBoxIcon::Information}, FixedWidth, kLineHeight, c.maxChars * kCharWidth);
    ASSERT_EQ(box.LineRects.size(), box.Lines.size());
    for (size_t i = 0; i < box.Lines.size(); ++i) {
        const TBoxRect& r = box.LineRects[i];
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(r.W, FixedWidth(box.Lines[i]));
        EXPECT_EQ(r.H, kLineHeight);
        EXPECT_GE(r.X, box.IconRect.X + box.IconRect.W) << "text over the icon";
        EXPECT_LE(r.X + r.W, box.Width);
        if (i > 0) {
            EXPECT_EQ(r.Y, box.LineRects[i - 1].Y + kLineHeight);
        }
    }
    const TBoxRect& last = box.LineRects.back();
    EXPECT_GE(box.ButtonRect.Y, last.Y + last.H);
    EXPECT_GE(box.ButtonRect.Y, box.IconRect.Y + box.IconRect.H);
    EXPECT_GE(box.ButtonRect.X, 0);
    EXPECT_LE(box.ButtonRect.X + box.ButtonRect.W, box.Width);
    EXPECT_LE(box.ButtonRect.Y + box.ButtonRect.H, box.Height);
    EXPECT_GE(box.ButtonRect.W, FixedWidth("OK"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BoxTextWrapping,
    testing::Values(WrapCase{"HelpText", kHelpText, 60}, WrapCase{"HelpTextNarrow", kHelpText, 12},
                    WrapCase{"MissingTexture", kMissingTexture, 60},
                    WrapCase{"MissingTextureNarrow", kMissingTexture, 9},
                    WrapCase{"ShortMissingTexture", "Brak pliku tekstury tekstura.bmp", 60},
                    WrapCase{"PolishWordsAtTheEdge", "zażółć gęślą jaźń ąęśćźżłóń ąęśćźżłóńąęśćźżłóń", 9},
                    WrapCase{"RunsOfSpaces", "słowo     słowo  słowo      słowo", 11}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(BoxTextWrapping, HelpTextNeedsNoWrapAtTheUsualWidth) {
    // Every line of the help text fits in sixty characters, so the box shows
    // its lines exactly, the blank ones included.
    EXPECT_EQ(vexlor::WrapBoxText(kHelpText, FixedWidth, 60 * kCharWidth), SplitAtLineFeeds(kHelpText));
}

TEST(BoxTextWrapping, ALongPathIsBrokenIntoFullLines) {
    const std::vector<std::string> lines = vexlor::WrapBoxText(kMissingTexture, FixedWidth, 60 * kCharWidth);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Brak pliku tekstury /home/użytkownik/Obrazy/źródła/tekstury");
    EXPECT_EQ(lines[1], "do");
    // The path's last part has no space: it fills whole lines, then the rest.
    EXPECT_EQ(CodePoints(lines[2]), 60);
    EXPECT_EQ(lines.back().substr(lines.back().size() - 12), "tekstura.bmp");
}

struct ExactCase {
    const char* name;
    std::string text;
    int maxChars;
    std::vector<std::string> lines;
};

TEST(BoxTextWrapping, ExactLines) {
    const ExactCase cases[] = {
        {"empty text shows one empty line", "", 10, {""}},
        {"blank lines stay", "a\n\nb", 10, {"a", "", "b"}},
        {"a final line feed gives a blank line", "a\n", 10, {"a", ""}},
        {"carriage returns of CR LF go", "a\r\nb", 10, {"a", "b"}},
        {"leading spaces indent", "  indented", 20, {"  indented"}},
        {"trailing spaces go", "word   ", 20, {"word"}},
        {"greedy fill", "aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
        {"spaces at a wrap go", "aaa    bbb", 5, {"aaa", "bbb"}},
        {"a long word is broken", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a broken word goes on with its text", "ab abcdefg hi", 4, {"ab", "abcd", "efg", "hi"}},
        {"a break keeps Polish letters whole", "ąćęłńóśźż", 4, {"ąćęł", "ńóśź", "ż"}},
        {"narrower than a character: one a line", "ab", 0, {"a", "b"}},
    };
    for (const ExactCase& c : cases)
        EXPECT_EQ(vexlor::WrapBoxText(c.text, FixedWidth, c.maxChars * kCharWidth), c.lines) << c.name;
}

TEST(BoxTextWrapping, ATextTooLongForTheScreenIsCut) {
    std::string manyLines;
    for (int i = 0; i < 100; ++i) manyLines += "wiersz " + std::to_string(i) + "\n";
    std::vector<std::string> lines = vexlor::WrapBoxText(manyLines, FixedWidth, 60 * kCharWidth);
    ASSERT_EQ(lines.size(), static_cast<size_t>(vexlor::kBoxMaxLines));
    EXPECT_EQ(lines.front(), "wiersz 0");
    EXPECT_EQ(lines.back(), "…");

    // One endless word ends the same way, after bounded work.
    lines = vexlor::WrapBoxText(std::string(4 << 20, 'x'), FixedWidth, 60 * kCharWidth);
    ASSERT_EQ(lines.size(), static_cast<size_t>(vexlor::kBoxMaxLines));
    EXPECT_EQ(lines.back(), "…");
}

TEST(BoxLayout, AShortTextSitsBesideTheIconsMiddle) {
    const TBoxLayout box = vexlor::LayOutBox({"T", "Brak", TBoxIcon::Stop}, FixedWidth, kLineHeight, 420);
    ASSERT_EQ(box.LineRects.size(), 1u);
    const TBoxRect& icon = box.IconRect;
    const TBoxRect& line = box.LineRects[0];
    EXPECT_GT(icon.W, 0);
    EXPECT_NEAR(line.Y + line.H / 2.0, icon.Y + icon.H / 2.0, 1.0);
}

TEST(BoxLayout, WithoutAnIconTheTextStartsAtTheMargin) {
    const TBoxLayout plain = vexlor::LayOutBox({"T", "Brak", TBoxIcon::None}, FixedWidth, kLineHeight, 420);
    const TBoxLayout withIcon = vexlor::LayOutBox({"T", "Brak", TBoxIcon::Information}, FixedWidth, kLineHeight, 420);
    EXPECT_EQ(plain.IconRect.W, 0);
    EXPECT_LT(plain.LineRects[0].X, withIcon.LineRects[0].X);
}

TEST(BoxLayout, AWideLabelWidensItsButton) {
    const TBoxLayout box =
        vexlor::LayOutBox({"T", "x", TBoxIcon::None, std::string(60, 'W')}, FixedWidth, kLineHeight, 420);
    EXPECT_GE(box.ButtonRect.W, 60 * kCharWidth);
    EXPECT_GE(box.ButtonRect.X, 0);
    EXPECT_LE(box.ButtonRect.X + box.ButtonRect.W, box.Width);
}

TBoxRect Doubled(const TBoxRect& r) { return {2 * r.X, 2 * r.Y, 2 * r.W, 2 * r.H}; }

// At scale 2, with its font drawn twice as large, the box is the unscaled one
// at twice the pixels: as large on the screen, twice as sharp.
TEST(BoxLayout, AtScale2ItIsTheUnscaledBoxInTwiceThePixels) {
    const TBoxContent content{"TVexlor", kHelpText, TBoxIcon::Information};
    const auto doubleWidth = [](std::string_view s) { return 2 * FixedWidth(s); };
    const TBoxLayout one = vexlor::LayOutBox(content, FixedWidth, kLineHeight, 420);
    const TBoxLayout two = vexlor::LayOutBox(content, doubleWidth, 2 * kLineHeight, 840, 2);
    EXPECT_EQ(two.Width, 2 * one.Width);
    EXPECT_EQ(two.Height, 2 * one.Height);
    EXPECT_EQ(two.IconRect, Doubled(one.IconRect));
    EXPECT_EQ(two.ButtonBand, Doubled(one.ButtonBand));
    EXPECT_EQ(two.ButtonRect, Doubled(one.ButtonRect));
    ASSERT_EQ(two.LineRects.size(), one.LineRects.size());
    for (size_t i = 0; i < one.LineRects.size(); ++i) EXPECT_EQ(two.LineRects[i], Doubled(one.LineRects[i])) << i;
}

// At a fractional scale the window is whole units large, and what is left
// over of the last unit goes to the box: the band still reaches the bottom,
// the button keeps its margin.
TEST(BoxLayout, AtAFractionalScaleTheBoxIsWholeUnitsLarge) {
    const auto widthAt = [](double scale) {
        return [scale](std::string_view s) { return vexlor::PixelsOf(FixedWidth(s), scale); };
    };
    for (const double scale : {1.25, 1.5, 1280.0 / 853, 1.75}) {
        SCOPED_TRACE(scale);
        for (const std::string& text : {std::string("x"), std::string("Brak pliku tekstury /tmp/missing.bmp"), kHelpText}) {
            const TBoxLayout box = vexlor::LayOutBox({"T", text, TBoxIcon::Stop}, widthAt(scale),
                                                     vexlor::PixelsOf(kLineHeight, scale), 630, scale);
            EXPECT_EQ(vexlor::PixelsOf(vexlor::UnitsCovering(box.Width, scale), scale), box.Width) << text;
            EXPECT_EQ(vexlor::PixelsOf(vexlor::UnitsCovering(box.Height, scale), scale), box.Height) << text;
            EXPECT_EQ(box.ButtonBand.Y + box.ButtonBand.H, box.Height) << text;
            EXPECT_EQ(box.ButtonBand.W, box.Width) << text;
            EXPECT_EQ(box.Width - box.ButtonRect.X - box.ButtonRect.W, vexlor::PixelsOf(20, scale)) << text;
            EXPECT_EQ(box.IconRect.W, vexlor::PixelsOf(32, scale)) << text;
        }
    }
}

struct PlaceCase {
    const char* name;
    std::optional<TBoxRect> owner;
    TBoxRect screen;
    TBoxRect expected;
};

TEST(PlaceBox, CentresOnTheOwnerOrTheScreenAndStaysOnScreen) {
    const TBoxRect screen{0, 0, 1920, 1080};
    const PlaceCase cases[] = {
        {"centred on its owner", TBoxRect{100, 200, 800, 600}, screen, {300, 400, 400, 200}},
        {"centred on the screen without an owner", std::nullopt, screen, {760, 440, 400, 200}},
        {"owner off the right and bottom edges", TBoxRect{1700, 1000, 800, 600}, screen, {1520, 880, 400, 200}},
        {"owner off the left and top edges", TBoxRect{-700, -550, 800, 600}, screen, {0, 0, 400, 200}},
        {"owner smaller than the box", TBoxRect{500, 500, 100, 50}, screen, {350, 425, 400, 200}},
        {"a second screen to the right", std::nullopt, TBoxRect{1920, 0, 1280, 1024}, {2360, 412, 400, 200}},
        {"a screen smaller than the box keeps its top-left corner", std::nullopt, TBoxRect{10, 20, 300, 100},
         {10, 20, 400, 200}},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(vexlor::PlaceBox(400, 200, c.owner, c.screen), c.expected) << c.name;
}

struct ScreenCase {
    const char* name;
    TBoxRect display;
    std::optional<TBoxRect> current;
    TBoxRect expected;
};

// The window system's description of a display may still be the size before
// xrandr changed it; the box must then stay on the screen as it is.
TEST(PlaceBox, KeepsToTheScreenAsItIsNowNotAsItWasDescribed) {
    const ScreenCase cases[] = {
        {"1920 x 1080 shrunk to 1024 x 768", {0, 0, 1920, 1080}, TBoxRect{0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"a work area inside the display", {0, 30, 1920, 1050}, TBoxRect{0, 0, 1024, 768}, {0, 30, 1024, 738}},
        {"unknown now: the description", {0, 0, 1920, 1080}, std::nullopt, {0, 0, 1920, 1080}},
        {"grown: the description, which lies on it", {0, 0, 1024, 768}, TBoxRect{0, 0, 1920, 1080},
         {0, 0, 1024, 768}},
        {"a display that is gone: the screen now", {1920, 0, 1280, 1024}, TBoxRect{0, 0, 1920, 1080},
         {0, 0, 1920, 1080}},
    };
    for (const ScreenCase& c : cases) EXPECT_EQ(vexlor::ScreenNow(c.display, c.current), c.expected) << c.name;

    // The owner sat at the right of the wide screen; after the change the box
    // is clamped to the screen that is left, its OK button on it.
    const TBoxRect screen = vexlor::ScreenNow({0, 0, 1920, 1080}, TBoxRect{0, 0, 1024, 768});
    const TBoxRect box = vexlor::PlaceBox(442, 298, TBoxRect{1100, 500, 868, 475}, screen);
    EXPECT_EQ(box, (TBoxRect{1024 - 442, 768 - 298, 442, 298}));
}

}  // namespace
