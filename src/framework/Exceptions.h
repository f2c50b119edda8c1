// The class library's exceptions. They are thrown by value and caught by
// reference; the window procedure shows GetErrorMessage() when one leaves a
// message handler. The messages come from the program's string table.
#pragma once

#include "String.h"

class CException {
public:
    virtual ~CException() = default;
#ifdef _WIN32
    virtual std::wstring GetErrorMessage() const = 0;
#endif
    // Icon of the message box that reports it.
    virtual UINT GetReportIcon() const { return MB_ICONSTOP; }
};

class CFileException : public CException {
public:
    enum Cause { none = 0, genericException, diskFull, accessDenied };

    CFileException(Cause cause, long lOsError, const CString& strFileName)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(strFileName) {}

#ifdef _WIN32
    std::wstring GetErrorMessage() const override;
#endif

    Cause m_cause;
    long m_lOsError;
    CString m_strFileName;
};

class CResourceException : public CException {
public:
#ifdef _WIN32
    std::wstring GetErrorMessage() const override;
#endif
};

class CMemoryException : public CException {
public:
#ifdef _WIN32
    std::wstring GetErrorMessage() const override;
#endif
    UINT GetReportIcon() const override { return MB_ICONEXCLAMATION; }
};
