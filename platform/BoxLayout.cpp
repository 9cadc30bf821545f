// BoxLayout.cpp: wrapping and measuring a message box. The sizes follow a
// desktop box at 96 dpi: a 32-pixel icon, room around the text, and a button
// wide enough to hit comfortably; on a scaled desktop they are desktop units.
#include "BoxLayout.h"

#include <algorithm>

#include "Scaling.h"

namespace vexlor {

namespace {

using TTextWidth = std::function<int(std::string_view)>;

constexpr int kMargin = 20;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;     // between the icon and the text
constexpr int kMinWidth = 280;   // a one-word box still looks like a box
constexpr int kButtonMinWidth = 88;
constexpr int kButtonMinHeight = 28;
constexpr int kButtonPadding = 20;  // either side of the label
constexpr int kBandPadding = 11;    // above and below the button, inside the band

// Forty lines of even the narrowest glyphs hold far less than this, so cutting
// the text here loses nothing a box could show, and bounds the measuring work
// for a text of any length.
constexpr size_t kMaxWrappedBytes = 64 * 1024;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The end of the UTF-8 character that starts at i.
size_t NextCharacter(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && IsContinuationByte(s[i])) ++i;
    return i;
}

std::string_view CutAtCharacter(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    while (maxBytes > 0 && IsContinuationByte(s[maxBytes])) --maxBytes;
    return s.substr(0, maxBytes);
}

std::string_view TrimTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The longest run of whole characters from the start of word that fits, and
// at least one character, so that every line takes something.
size_t FittingCharacters(std::string_view word, int maxWidth, const TTextWidth& textWidth) {
    size_t fits = NextCharacter(word, 0);
    while (fits < word.size()) {
        size_t next = NextCharacter(word, fits);
        if (textWidth(word.substr(0, next)) > maxWidth) break;
        fits = next;
    }
    return fits;
}

// Greedy filling: each line takes as many whole words as fit. Leading spaces
// of the paragraph are kept (they indent it); the spaces where a line is
// broken are dropped. Stops once `out` holds more than the box can show.
void WrapParagraph(std::string_view para, int maxWidth, const TTextWidth& textWidth,
                   std::vector<std::string>& out) {
    size_t start = 0;
    while (out.size() <= static_cast<size_t>(kBoxMaxLines)) {
        size_t end = start;  // the text [start, end) fits on this line
        bool broke = false;
        while (end < para.size()) {
            size_t wordEnd = para.find_first_not_of(' ', end);
            if (wordEnd == std::string_view::npos) {
                end = para.size();  // only spaces are left: they end the paragraph
                break;
            }
            wordEnd = std::min(para.find(' ', wordEnd), para.size());
            if (textWidth(para.substr(start, wordEnd - start)) <= maxWidth) {
                end = wordEnd;
                continue;
            }
            if (end == start) {
                // Not even the first word fits: it is broken.
                end = start + FittingCharacters(para.substr(start, wordEnd - start), maxWidth, textWidth);
            }
            broke = true;
            break;
        }
        out.emplace_back(TrimTrailingSpaces(para.substr(start, end - start)));
        if (!broke) return;
        start = end;
        while (start < para.size() && para[start] == ' ') ++start;
        if (start == para.size()) return;
    }
}

int WidestLine(const std::vector<std::string>& lines, const TTextWidth& textWidth) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(line));
    return widest;
}

int CentredStart(int start, int extent, int size) { return start + (extent - size) / 2; }

int KeepOnScreen(int pos, int size, int screenStart, int screenSize) {
    return std::max(screenStart, std::min(pos, screenStart + screenSize - size));
}

}  // namespace

std::vector<std::string> WrapBoxText(std::string_view text, const TTextWidth& textWidth, int maxTextWidth) {
    text = CutAtCharacter(text, kMaxWrappedBytes);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (para.empty()) lines.emplace_back();
        else WrapParagraph(para, maxTextWidth, textWidth, lines);
        if (lines.size() > static_cast<size_t>(kBoxMaxLines)) {
            lines.resize(kBoxMaxLines);
            lines.back() = "…";
            return lines;
        }
        if (end == text.size()) return lines;
        start = end + 1;
    }
}

TBoxLayout LayOutBox(const TBoxContent& content, const TTextWidth& textWidth, int lineHeight, int maxTextWidth,
                     double scale) {
    const auto px = [scale](int units) { return PixelsOf(units, scale); };
    const int margin = px(kMargin), iconSide = px(kIconSize);
    TBoxLayout box;
    box.Lines = WrapBoxText(content.Text, textWidth, maxTextWidth);

    const int lineCount = static_cast<int>(box.Lines.size());
    const int textHeight = lineHeight * lineCount;
    const bool hasIcon = content.Icon != TBoxIcon::None;
    const int iconSize = hasIcon ? iconSide : 0;
    const int contentHeight = std::max(iconSize, textHeight);
    if (hasIcon) box.IconRect = {margin, margin, iconSide, iconSide};

    // A text shorter than the icon sits level with the icon's middle.
    const int textX = margin + (hasIcon ? iconSide + px(kIconGap) : 0);
    const int textY = margin + (contentHeight - textHeight) / 2;
    for (int i = 0; i < lineCount; ++i)
        box.LineRects.push_back({textX, textY + i * lineHeight, textWidth(box.Lines[i]), lineHeight});

    box.ButtonRect.W = std::max(px(kButtonMinWidth), textWidth(content.Button) + 2 * px(kButtonPadding));
    box.ButtonRect.H = std::max(px(kButtonMinHeight), lineHeight + px(10));
    const int width = std::max({px(kMinWidth), textX + WidestLine(box.Lines, textWidth) + margin,
                                box.ButtonRect.W + 2 * margin});
    // The window is whole units large: what is left over of the last unit
    // widens the box and deepens its band.
    box.Width = PixelsOf(UnitsCovering(width, scale), scale);
    const int bandY = margin + contentHeight + margin;
    const int height = bandY + box.ButtonRect.H + 2 * px(kBandPadding);
    box.Height = PixelsOf(UnitsCovering(height, scale), scale);
    box.ButtonBand = {0, bandY, box.Width, box.Height - bandY};
    box.ButtonRect.X = box.Width - margin - box.ButtonRect.W;
    box.ButtonRect.Y = bandY + px(kBandPadding);
    return box;
}

TBoxRect PlaceBox(int width, int height, std::optional<TBoxRect> owner, TBoxRect screen) {
    const TBoxRect& around = owner ? *owner : screen;
    return {KeepOnScreen(CentredStart(around.X, around.W, width), width, screen.X, screen.W),
            KeepOnScreen(CentredStart(around.Y, around.H, height), height, screen.Y, screen.H), width, height};
}

TBoxRect ScreenNow(TBoxRect display, std::optional<TBoxRect> current) {
    if (!current || current->W <= 0 || current->H <= 0) return display;
    const int left = std::max(display.X, current->X), top = std::max(display.Y, current->Y);
    const int right = std::min(display.X + display.W, current->X + current->W);
    const int bottom = std::min(display.Y + display.H, current->Y + current->H);
    if (right <= left || bottom <= top) return *current;
    return {left, top, right - left, bottom - top};
}

}  // namespace vexlor
