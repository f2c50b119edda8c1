// The system's save dialog, asking where a capture goes and in which format.
#pragma once

#include <windows.h>

#include <string>

#include "imaging/SaveFormat.h"

// Asks, owned by hOwner, in folder (where it opens) under the name offered
// (without an extension): the types are PNG (first, chosen at first), JPEG
// and BMP. A name that exists already is confirmed by the dialog before it
// closes; one whose extension only the list gave is confirmed here. False
// when the user cancels. folder becomes the one chosen.
bool AskWhereToSave(HWND hOwner, std::wstring& folder, const std::wstring& name, SaveTarget& target);
