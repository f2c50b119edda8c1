/*
 * On Windows, loads each exception's message from the program's string table, naming the file for
 * a file failure.
 */
#include "Exceptions.h"

#ifdef _WIN32
#include "FrameworkRes.h"

std::wstring CFileException::GetErrorMessage() const
{
    // Only diskFull picks the disk-full text; every other cause gets the write-error text.
    const UINT nID = m_cause == diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_IO_ERROR_WRITE;
    return AfxFormatString1(AfxLoadStringW(nID), static_cast<LPCTSTR>(m_strFileName));
}

std::wstring CResourceException::GetErrorMessage() const { return AfxLoadStringW(AFX_IDS_RESOURCE_EXCEPTION); }

std::wstring CMemoryException::GetErrorMessage() const { return AfxLoadStringW(AFX_IDS_MEMORY_EXCEPTION); }
#endif
