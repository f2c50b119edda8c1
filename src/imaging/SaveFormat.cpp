/*
 * Maps between save formats and file names. SaveTargetFor takes the extension after the last
 * separator, folds it to lower case and picks its format, or else appends the chosen format's
 * extension. SuggestedName joins zero-padded date and time fields. FolderOf cuts a path at its
 * last separator. The helpers in the anonymous namespace only work on strings.
 */
#include "SaveFormat.h"

#include <cwctype>

namespace {
std::wstring Lower(std::wstring s)
{
    // Only ASCII A to Z are folded, with no locale, so ".PNG" and ".Png" both match ".png"; every
    // other character passes unchanged.
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

// The extension of the path's last part, dot included; empty without one.
std::wstring ExtensionIn(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.rfind(L'.');
    // A dot before the last separator belongs to a folder name: "dir.v2\shot" has no extension, so
    // the chosen format's extension is added.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return path.substr(dot);
}

// Two digits, or four for a year: "06", "2026".
std::wstring Digits(int v, int width)
{
    std::wstring s(static_cast<size_t>(width), L'0');
    // Digits are filled from the right. Digits(7, 2) gives "07". Digits beyond the width are
    // dropped, and zero or a negative value leaves all zeros.
    for (int i = width - 1; i >= 0 && v > 0; --i, v /= 10)
        s[static_cast<size_t>(i)] = static_cast<wchar_t>(L'0' + v % 10);
    return s;
}
}  // namespace

const wchar_t* ExtensionOf(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Jpeg: return L".jpg";
    case SaveFormat::Bmp: return L".bmp";
    default: return L".png";
    }
}

SaveTarget SaveTargetFor(const std::wstring& path, SaveFormat chosen)
{
    const std::wstring ext = Lower(ExtensionIn(path));
    if (ext == L".png")
        return {path, SaveFormat::Png};
    if (ext == L".jpg" || ext == L".jpeg" || ext == L".jpe" || ext == L".jfif")
        return {path, SaveFormat::Jpeg};
    if (ext == L".bmp" || ext == L".dib")
        return {path, SaveFormat::Bmp};
    return {path + ExtensionOf(chosen), chosen};
}

std::wstring SuggestedName(int year, int month, int day, int hour, int minute, int second)
{
    return L"ScreenShot " + Digits(year, 4) + L"-" + Digits(month, 2) + L"-" + Digits(day, 2) + L" " +
           Digits(hour, 2) + Digits(minute, 2) + Digits(second, 2);
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
