#include "WorkedInWindow.h"

namespace {
// The program's windows all belong to its one thread; a window of any
// other thread is the user's.
bool IsUsers(HWND hWnd)
{
    return hWnd && ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId();
}

bool TakesActivation(HWND hWnd) { return hWnd && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd); }
}  // namespace

void CWorkedInWindow::Note(HWND hWnd)
{
    if (!IsUsers(hWnd))
        return;
    m_hWnd = hWnd;
    m_hRootOwner = ::GetAncestor(hWnd, GA_ROOTOWNER);
}

void CWorkedInWindow::BeforeMouseActivation() { Note(::GetForegroundWindow()); }

void CWorkedInWindow::Activated(HWND hOther) { Note(hOther); }

bool CWorkedInWindow::GiveBack() const
{
    // The window itself; where it has gone or been disabled since (it
    // opened a dialog, say), the one its program last had active.
    HWND hTo = ::IsWindow(m_hWnd) ? m_hWnd : nullptr;
    if (!TakesActivation(hTo) && ::IsWindow(m_hRootOwner))
        hTo = ::GetLastActivePopup(m_hRootOwner);
    return TakesActivation(hTo) && ::SetForegroundWindow(hTo) != FALSE;
}
