/*
 * Binds CWnd objects to window handles and routes each bound window's messages through its message
 * map. A window is bound by Subclass, either directly or from a per-thread CBT hook that catches a
 * window being created before its first message; the permanent map then lets AfxWndProc find the
 * object. WindowProc tries the window's map, then the application's map for the main window's
 * commands, then default processing, and unbinds the object at WM_NCDESTROY. Wrappers for unbound
 * windows and menus live in static maps for the program's life.
 */
#include "Wnd.h"

#include <map>
#include <memory>
#include <new>

#include "Exceptions.h"
#include "WinApp.h"

namespace {

// Filled by Subclass and cleared by Detach, so an entry exists only while its object is bound.
std::map<HWND, CWnd*>& PermanentMap()
{
    static std::map<HWND, CWnd*> map;
    return map;
}

// The message being handled on this thread, for Default(); saved and
// restored around each dispatch, since handlers send messages of their own.
// Each thread has its own, as windows are a thread's.
struct CurrentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
thread_local CurrentMessage t_current{};

// The object waiting for the window that is being created, and the hook
// that hands it over.
thread_local CWnd* t_pWndInit = nullptr;
thread_local HHOOK t_hCreateHook = nullptr;

// A handle missing from the permanent map gets DefWindowProcW rather than any object's WindowProc.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return pWnd->WindowProc(message, wParam, lParam);
}

}  // namespace

// Wraps the HWND_TOPMOST value rather than a real window, so it can be passed as pWndInsertAfter;
// it is never bound.
const CWnd CWnd::wndTopMost(HWND_TOPMOST);

CWnd::~CWnd()
{
    // A window outliving its object would route messages to freed memory.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    auto& map = PermanentMap();
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

// An unbound window gets a plain CWnd wrapper, created on first request and reused for that
// handle; it is kept even after the window is destroyed.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    static std::map<HWND, std::unique_ptr<CWnd>> wrappers;
    auto& slot = wrappers[hWnd];
    if (!slot)
        slot = std::make_unique<CWnd>(hWnd);
    return slot.get();
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Reads the message that WindowProc stored in t_current, so it is meaningful only from a
    // handler during dispatch.
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

namespace {
// Commands that the main window's own map leaves go on to the application's.
const AFX_MSGMAP_ENTRY* AppCommandEntry(const CWnd* pWnd, UINT message, WPARAM wParam)
{
    CWinApp* pApp = AfxGetApp();
    // Only WM_COMMAND to the application's main window reaches the application's map, e.g. ID_HELP
    // reaching CWinApp::OnHelp.
    if (message != WM_COMMAND || !pApp || pApp->m_pMainWnd != pWnd)
        return nullptr;
    const CCmdTarget* pTarget = pApp;
    return AfxFindMessageEntry(pTarget->GetMessageMap(), message, wParam);
}
}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Saved so that a message sent from inside a handler leaves Default() pointing back at this
    // message once it returns.
    const CurrentMessage saved = t_current;
    t_current = {m_hWnd, message, wParam, lParam};
    LRESULT result = 0;
    // CException and bad_alloc thrown by a handler are shown in a message box and the result stays
    // 0, instead of unwinding through the system's callback.
    try {
        if (const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, wParam))
            result = e->pfn(this, wParam, lParam);
        else if (const AFX_MSGMAP_ENTRY* a = AppCommandEntry(this, message, wParam))
            result = a->pfn(AfxGetApp(), wParam, lParam);
        else
            result = DefWindowProc(message, wParam, lParam);
    } catch (const CException& e) {
        AfxMessageBox(e.GetErrorMessage().c_str(), MB_OK | e.GetReportIcon());
    } catch (const std::bad_alloc&) {
        const CMemoryException e;
        AfxMessageBox(e.GetErrorMessage().c_str(), MB_OK | e.GetReportIcon());
    }
    t_current = saved;
    // WM_NCDESTROY is a window's last message, so the object is unbound after it is handled;
    // PostNcDestroy runs last, after t_current is restored, because it may free the object.
    if (message == WM_NCDESTROY) {
        Detach();
        PostNcDestroy();  // may delete this
    }
    return result;
}

void CWnd::Subclass(HWND hWnd)
{
    m_hWnd = hWnd;
    // The map entry goes in before the procedure is swapped, so the first message through
    // AfxWndProc finds the object.
    PermanentMap()[hWnd] = this;
    // The procedure returned here is called by DefWindowProc for default processing and put back
    // by Detach.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
}

void CWnd::HookWindowCreate()
{
    t_pWndInit = this;
    // One hook per thread serves repeated creations; only t_pWndInit changes between them.
    if (!t_hCreateHook)
        t_hCreateHook = ::SetWindowsHookExW(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
}

void CWnd::UnhookWindowCreate()
{
    t_pWndInit = nullptr;
    if (t_hCreateHook) {
        ::UnhookWindowsHookEx(t_hCreateHook);
        t_hCreateHook = nullptr;
    }
}

LRESULT CALLBACK CWnd::CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // The other hooks first: one of them may refuse the window, which then
    // never exists and must not be bound. The window's own messages come
    // only once every hook has returned.
    const LRESULT refused = ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    // HCBT_CREATEWND arrives before WM_NCCREATE, so binding here lets the map see WM_NCCREATE,
    // WM_CREATE and everything after.
    if (nCode == HCBT_CREATEWND && t_pWndInit) {
        CWnd* pWnd = t_pWndInit;
        t_pWndInit = nullptr;  // the first window only: controls come later
        if (!refused)
            pWnd->Subclass(reinterpret_cast<HWND>(wParam));
    }
    return refused;
}

void CWnd::Detach()
{
    if (!m_hWnd)
        return;
    // Putting back the previous procedure stops messages from reaching AfxWndProc for this handle.
    if (m_pfnSuper)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    PermanentMap().erase(m_hWnd);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    // One wrapper per menu handle, created on first use and kept for the program; the menu itself
    // is never destroyed here.
    static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    auto& slot = wrappers[hMenu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = hMenu;
    }
    return slot.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(
        SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT)
{
    CWinApp* pApp = AfxGetApp();
    CWnd* pMain = pApp ? pApp->m_pMainWnd : nullptr;
    // The main window owns the box only once it has a handle; before that, the active window, if
    // any, does.
    HWND hOwner = pMain && pMain->m_hWnd ? pMain->m_hWnd : ::GetActiveWindow();
    return ::MessageBoxW(hOwner, lpszText, pApp ? pApp->m_pszAppName : nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    // A missing resource gives an empty text, since AfxLoadStringW returns an empty string.
    return AfxMessageBox(AfxLoadStringW(nIDPrompt).c_str(), nType, nIDHelp);
}
