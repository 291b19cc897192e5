#pragma once

namespace fonts {

// Maps the interface font names the album's texts ask for ("ＭＳ ゴシック", "ＭＳ 明朝" and
// their ASCII spellings) to the installed IPA fonts, and makes a Japanese font the default.
void installJapaneseFonts();

} // namespace fonts
