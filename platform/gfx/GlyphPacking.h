#pragma once
// How embedded glyphs are stored. A glyph is cropped to the box of its ink, then packed as five
// bytes (advance, left, top: signed; width, height: unsigned) followed by its coverage, row after
// row, run-length coded: a 0 byte followed by n stands for n + 1 pixels without ink, a 255 byte
// followed by n for n + 1 pixels of full ink, and any other byte for one pixel of that coverage.
// Hinted text at dialog sizes is two thirds blank or full pixels, which come in runs; the glyph
// tool reports what the packing saves when it writes the sets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/Glyph.h"

namespace vespra::gfx::detail {

// The same glyph in the smallest box that holds all of its ink; a glyph without ink gets an
// empty box at the pen position. Drawing either gives the same pixels.
TGlyph CropToInk(const TGlyph& glyph);

// The packed form of CropToInk(glyph), appended to `out`; false (and `out` unchanged) when a
// placement value does not fit its byte.
bool PackGlyph(const TGlyph& glyph, std::vector<std::uint8_t>* out);

// The glyph packed at `data`; `size` bytes are readable there. Nullopt when they do not hold a
// whole glyph.
std::optional<TGlyph> UnpackGlyph(const std::uint8_t* data, std::size_t size);
// The advance of the glyph packed at `data`, read from its header alone; nullopt when `size` is
// shorter than the header.
std::optional<int> PackedAdvance(const std::uint8_t* data, std::size_t size);

}  // namespace vespra::gfx::detail
