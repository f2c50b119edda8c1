/*
 * Builds a typed size one character at a time into width and height digit strings, split by one
 * separator; Text shows it and Complete parses it, taking only positive numbers.
 */
#include "SizeEntry.h"

#include <string>

namespace {
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsSeparator(wchar_t c) { return c == L'x' || c == L'X' || c == L'*' || c == L' ' || c == L'\t'; }

LONG Number(const std::wstring& digits)
{
    LONG v = 0;
    // Type caps each number at five digits, so 99999 at most fits a LONG.
    for (wchar_t c : digits)
        v = v * 10 + (c - L'0');
    return v;
}
}  // namespace

bool SizeEntry::Type(wchar_t c)
{
    if (IsDigit(c)) {
        // Digits go to the width until a separator is typed, then to the height.
        std::wstring& number = m_separated ? m_height : m_width;
        if (number.size() >= kDigits)
            return true;  // taken, and ignored: the number is long enough
        number += c;
        return true;
    }
    if (IsSeparator(c) && IsOpen() && !m_separated) {
        m_separated = true;
        return true;
    }
    return false;
}

void SizeEntry::Erase()
{
    // Undoes in reverse order: height digits, then the separator, then width digits.
    if (!m_height.empty())
        m_height.pop_back();
    else if (m_separated)
        m_separated = false;
    else if (!m_width.empty())
        m_width.pop_back();
}

void SizeEntry::Drop()
{
    m_width.clear();
    m_height.clear();
    m_separated = false;
}

std::wstring SizeEntry::Text() const { return m_separated ? m_width + L" \u00D7 " + m_height : m_width; }

bool SizeEntry::Complete(SIZE& size) const
{
    if (m_width.empty() || m_height.empty())
        return false;
    size = SIZE{Number(m_width), Number(m_height)};
    // Zeros alone, such as "00", parse to 0 and are refused.
    return size.cx > 0 && size.cy > 0;
}
