// CWnd and the small window classes around it. A CWnd wraps a window handle;
// windows that this library creates are subclassed so that their messages
// reach the class's message map.
#pragma once

#include <windowsx.h>

#include "MessageMap.h"
#include "String.h"

struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
};

class CMenu {
public:
    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    // A wrapper owned by the library; the menu itself is not destroyed.
    static CMenu* FromHandle(HMENU hMenu);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Insert-after value that puts a window above all non-topmost ones.
    static const CWnd wndTopMost;

    // The CWnd of a window this library created, or a wrapper of another
    // window that lives as long as the program.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    BOOL ShowWindow(int nCmdShow);
    void SetWindowText(LPCTSTR lpszString);
    virtual BOOL DestroyWindow();
    CMenu* GetSystemMenu(BOOL bRevert) const;
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    BOOL IsIconic() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Default processing of the message being handled.
    LRESULT Default();

    // The window procedure of every window this library created.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

protected:
    // Binds the object to hWnd and routes the window's messages through
    // WindowProc; the previous window procedure becomes default processing.
    void Subclass(HWND hWnd);
    // Binds the object to the next window that this thread creates, before
    // that window's first message, so that the messages sent while it is
    // created reach the map too; Unhook ends the watch once creation returns.
    void HookWindowCreate();
    static void UnhookWindowCreate();
    virtual void PostNcDestroy() {}
    // Messages that no map entry handles.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    void OnPaint() { Default(); }
    void OnDestroy() { Default(); }

    DECLARE_MESSAGE_MAP()

private:
    WNDPROC m_pfnSuper = nullptr;
    void Detach();
    static LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam);
};

class CButton : public CWnd {
public:
    HBITMAP SetBitmap(HBITMAP hBitmap);
};

// Shows a message box captioned with the application title, owned by the
// main window when there is one: the given text, or string resource nIDPrompt.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
