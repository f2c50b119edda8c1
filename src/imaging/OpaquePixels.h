// The fourth byte of a 32-bit picture grabbed from the screen is whatever
// the display left there; programs that read it as alpha would paste such a
// picture as partly transparent.
#pragma once

#include <cstddef>

// Sets the fourth byte of every pixel of a packed 32-bit BI_RGB DIB of
// `bytes` bytes to 255, as far as its rows lie within the block; other
// depths and encodings have no such byte and are left alone.
void MakeOpaque(void* dib, size_t bytes);
