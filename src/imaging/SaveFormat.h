// The formats a picture is saved in by name: which one a name asks for, and
// the name a capture is first offered under. Free of any window system.
#pragma once

#include <string>

enum class SaveFormat { Png, Jpeg, Bmp };

// A saved picture's path and format.
struct SaveTarget {
    std::wstring path;
    SaveFormat format;
};

// What a name given in the save dialog saves as: the format its extension
// names (.png; .jpg, .jpeg, .jpe, .jfif; .bmp, .dib; in any case), the path
// as it is; else the format chosen in the dialog's list, its extension
// added to the path ("shot" or "shot.v2" as PNG: "shot.png",
// "shot.v2.png").
SaveTarget SaveTargetFor(const std::wstring& path, SaveFormat chosen);

// The extension a format's files get, with its dot: ".png", ".jpg", ".bmp".
const wchar_t* ExtensionOf(SaveFormat format);

// The name a capture taken at that local time is offered under, without an
// extension (the dialog's list adds the one chosen):
// "ScreenShot 2026-12-13 120501".
std::wstring SuggestedName(int year, int month, int day, int hour, int minute, int second);

// The folder of a path: everything before its last separator, or empty.
std::wstring FolderOf(const std::wstring& path);
