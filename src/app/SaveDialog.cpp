#include "SaveDialog.h"

#include <commdlg.h>

#include <vector>

#include "framework/String.h"
#include "framework/Wnd.h"
#include "res/resource.h"

namespace {
// The dialog's list, in the string table as "name|pattern|..." pairs, in
// the order of SaveFormat.
std::vector<wchar_t> Filter()
{
    std::wstring text = AfxLoadStringW(IDS_SAVE_TYPES);
    std::vector<wchar_t> filter(text.begin(), text.end());
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

constexpr SaveFormat kListed[] = {SaveFormat::Png, SaveFormat::Jpeg, SaveFormat::Bmp};
}  // namespace

bool AskWhereToSave(HWND hOwner, std::wstring& folder, const std::wstring& name, SaveTarget& target)
{
    // Long enough for any path the system takes.
    std::vector<wchar_t> file(32768, L'\0');
    name.copy(file.data(), std::min(name.size(), file.size() - 1));
    const std::vector<wchar_t> filter = Filter();
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = filter.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // The list's type adds its extension to a name typed without one,
    // before the dialog asks about a file of that name.
    ofn.lpstrDefExt = L"png";
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                OFN_ENABLESIZING;
    if (!::GetSaveFileNameW(&ofn))
        return false;
    const DWORD listed = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= 3 ? ofn.nFilterIndex - 1 : 0;
    const std::wstring given = file.data();
    target = SaveTargetFor(given, kListed[listed]);
    folder = FolderOf(target.path);
    // An extension that the list added after the dialog's own question:
    // asked here, where that file is there already.
    if (target.path != given && ::GetFileAttributesW(target.path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::wstring question = AfxFormatString1(AfxLoadStringW(IDS_REPLACE_FILE), target.path);
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    return true;
}
