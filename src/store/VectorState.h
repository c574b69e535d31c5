#pragma once

namespace bkd::store {

// Qt's raster code (QImage::fill and the like, run on every repaint) returns with the upper halves
// of the AVX registers still in use. Until something clears them, every legacy SSE instruction of
// the thread pays a transition penalty on Intel cores, and the SSE routines that SQLite and ISA-L
// lean on (strcspn in LIKE, record copies, inflate) run at about half speed: the register search
// took 19 ms after a repaint instead of 10 ms. Clearing them is one instruction; call this before
// such work, and again after anything that may have repainted.
void clearUpperVectorState();

} // namespace bkd::store
