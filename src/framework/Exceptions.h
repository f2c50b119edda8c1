// The class library's exceptions. They are thrown by value and caught by
// reference; the window procedure shows GetErrorMessage() when one leaves a
// message handler.
#pragma once

#include "String.h"

class CException {
public:
    virtual ~CException() = default;
    virtual CString GetErrorMessage() const = 0;
    // Icon of the message box that reports it.
    virtual UINT GetReportIcon() const { return MB_ICONSTOP; }
};

class CFileException : public CException {
public:
    enum Cause { none = 0, genericException, diskFull, accessDenied };

    CFileException(Cause cause, long lOsError, const CString& strFileName)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(strFileName) {}

    CString GetErrorMessage() const override;

    Cause m_cause;
    long m_lOsError;
    CString m_strFileName;
};

class CResourceException : public CException {
public:
    CString GetErrorMessage() const override;
};

class CMemoryException : public CException {
public:
    CString GetErrorMessage() const override;
    UINT GetReportIcon() const override { return MB_ICONEXCLAMATION; }
};
