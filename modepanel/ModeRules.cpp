/*
 * Computes where the progress bar ends after a drawn slot.
 */
#include "ModeRules.h"

namespace modepanel {

int renderProgressEnd(int stripWidth, int slot, int lastSlot)
{
    // Whole pixels per slot: width 125, lastSlot 19, slot 19 give 6 * 20 - 5 = 115.
    return stripWidth / (lastSlot + 1) * (slot + 1) - 5;
}

} // namespace modepanel
