// The frame's size typed in: a width, a separator, a height, as the user
// types them into the frame. Free of any window system.
#pragma once

#include <string>

#include "framework/WinTypes.h"

class SizeEntry {
public:
    // Whether an entry is being typed: from its first digit until it is
    // applied, dropped or erased.
    bool IsOpen() const { return !m_width.empty(); }

    // One typed character: a digit (the first opens the entry), or once
    // after the width's digits a separator ("x", "*", a space or a tab).
    // False when the entry does not take it: then it is not the entry's.
    bool Type(wchar_t c);
    // Erases the last character; the entry closes once nothing is left.
    void Erase();
    void Drop();

    // The entry as the readout shows it: "640 × 48", with the separator
    // once typed.
    std::wstring Text() const;
    // The size typed, once both numbers are there and neither is 0.
    bool Complete(SIZE& size) const;

    // Digits a number takes at the most: more than any screen.
    static constexpr size_t kDigits = 5;

private:
    std::wstring m_width, m_height;
    bool m_separated = false;
};
