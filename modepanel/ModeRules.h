#pragma once
// The rule of the mode panels' drawing-progress strip, which needs no window.

namespace modepanel {

// Right end of the drawing progress bar after slot i of a page whose last slot is lastSlot.
int renderProgressEnd(int stripWidth, int slot, int lastSlot);

} // namespace modepanel
