#include "File.h"

#include <algorithm>
#include <string>

#include "FileCalls.h"

using file_calls::tstring;

CFile::~CFile() { Close(); }

void CFile::Attach(FileHandle hFile, LPCTSTR lpszFileName)
{
    Close();
    m_hFile = hFile;
    m_strFileName = lpszFileName;
}

FileHandle CFile::Handle() const { return m_pStream ? file_calls::StreamHandle(m_pStream) : m_hFile; }

void CFile::ThrowWriteError(long lOsError) const
{
    throw CFileException(file_calls::IsDiskFull(lOsError) ? CFileException::diskFull
                                                          : CFileException::genericException,
                         lOsError, m_strFileName);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    long error = 0;
    if (!file_calls::Write(m_hFile, lpBuf, nCount, error))
        ThrowWriteError(error);
}

void CFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowWriteError(file_calls::StreamError());
    long error = 0;
    if (!file_calls::Sync(Handle(), error))
        ThrowWriteError(error);
}

void CFile::Close()
{
    if (m_pStream)
        std::fclose(m_pStream);
    else if (m_hFile != kNoFile)
        file_calls::Close(m_hFile);
    m_pStream = nullptr;
    m_hFile = kNoFile;
}

FILE* CFile::OpenStream()
{
    if (!m_pStream && m_hFile != kNoFile) {
        m_pStream = file_calls::ToStream(m_hFile);
        m_hFile = kNoFile;
    }
    return m_pStream;
}

namespace {
// The names of the new files for a target: in its folder, its stem, and in
// place of its extension "~" and a number in as many digits as keep the
// name as long as the target's ("ScreenShot.BMP": "ScreenShot.~00" to
// "ScreenShot.~99"). Only a name without an extension, or with one of a
// single letter, gets longer.
class NewNames {
public:
    explicit NewNames(const tstring& target)
    {
        const size_t slash = target.find_last_of(file_calls::kPathSeparators);
        const size_t start = slash == tstring::npos ? 0 : slash + 1;
        m_folder = target.substr(0, start);
        const size_t dot = target.rfind(_T('.'));
        const bool hasExtension = dot != tstring::npos && dot > start;
        const size_t extension = hasExtension ? target.size() - dot - 1 : 0;
        m_prefix = target.substr(start, hasExtension ? dot - start : tstring::npos) + _T(".~");
        m_digits = std::clamp<size_t>(extension, 2, 3) - 1;
    }

    const tstring& Folder() const { return m_folder; }
    const tstring& Prefix() const { return m_prefix; }
    // A hundred names at most: the others are taken by programs that write
    // them, or by leftovers that cannot be removed.
    int Count() const { return m_digits == 1 ? 10 : 100; }

    // The path of the n-th new file.
    tstring Path(int n) const
    {
        const std::string digits = std::to_string(n);  // ASCII, the same in every code page
        tstring number(m_digits - std::min(digits.size(), m_digits), _T('0'));
        number.append(digits.begin(), digits.end());
        return m_folder + m_prefix + number;
    }

    // Whether a name in the folder is one of them.
    bool IsOne(const tstring& name) const
    {
        return name.size() == m_prefix.size() + m_digits &&
               name.compare(0, m_prefix.size(), m_prefix) == 0 &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(m_prefix.size()), name.end(),
                           [](TCHAR c) { return c >= _T('0') && c <= _T('9'); });
    }

private:
    tstring m_folder;  // ends with a separator, or is empty
    tstring m_prefix;  // the stem and ".~"
    size_t m_digits = 2;
};
}  // namespace

CReplacementFile::~CReplacementFile() { Discard(); }

BOOL CReplacementFile::Open(LPCTSTR lpszFileName)
{
    Discard();
    const NewNames names{tstring(lpszFileName)};
    // What a program that ended part-way left, before a name is chosen.
    for (const tstring& name : file_calls::NamesIn(names.Folder(), names.Prefix()))
        if (names.IsOne(name))
            file_calls::RemoveIfLeftover(names.Folder() + name);
    for (int n = 0; n < names.Count(); ++n) {
        const tstring strNew = names.Path(n);
        bool tryNext = false;
        const FileHandle hFile = file_calls::CreateNew(strNew, tryNext);
        if (hFile != kNoFile) {
            Attach(hFile, lpszFileName);
            m_strNewName = strNew.c_str();
            return TRUE;
        }
        if (!tryNext)
            return FALSE;
    }
    return FALSE;
}

BOOL CReplacementFile::Commit()
{
    Flush();
    const tstring strOld(GetFilePath()), strNew(m_strNewName);
    if (!file_calls::MayReplace(strOld)) {
        Discard();
        return FALSE;
    }
    // Held until it has the old file's place, so that no other writer's
    // sweep takes it for a leftover; its marks go once it is there, and
    // only for show: a file system that refuses that still has the picture.
    if (!file_calls::MoveOverHeld(Handle(), strNew, strOld)) {
        Discard();
        return FALSE;
    }
    file_calls::ClearWritingMarks(Handle());
    Close();
    m_strNewName.Empty();
    return TRUE;
}

void CReplacementFile::Discard()
{
    Close();
    if (!m_strNewName.IsEmpty())
        file_calls::Remove(tstring(m_strNewName));
    m_strNewName.Empty();
}
