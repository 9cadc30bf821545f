// Texts the layer's message boxes are tested with: the demo's help box as the
// offscreen driver's OpenGL gives it, and a missing picture with a long path;
// and a text's lines as its line feeds break it.
#pragma once

#include <string>
#include <vector>

const std::string kHelpText =
    "Vexlor 1.1\nBazowa forma przeglądarek OpenGL\n\nOpenGL, wersja 4.5 (Compatibility Profile) Mesa 22.3.6"
    "\nGLU, wersja 1.3"
    "\n\n+/- - Jasność światła otoczenia\nstrzałki - ruch obiektu\n\nQ - Animacja\nB - Alpha blending\n"
    "A - Antyaliasing\nM - Mgła\nN - Nieruchomy pokój";
const std::string kMissingTexture =
    "Brak pliku tekstury /home/użytkownik/Obrazy/źródła/tekstury do przeglądarki/"
    "bardzo_długa_ścieżka_bez_spacji_żeby_nie_zmieściła_się_w_jednym_wierszu/tekstura.bmp";

inline std::vector<std::string> SplitAtLineFeeds(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}
