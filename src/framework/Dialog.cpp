#include "Dialog.h"

#include "WinApp.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (!rControl.m_hWnd)
        rControl.m_hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    AFX_ENTRY(WM_INITDIALOG, 0, 0, 0, return AFX_SELF->OnInitDialog();)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The creation hook has bound the object to its window, whose messages
    // reach it through the subclassed window procedure; the dialog manager's
    // default processing lands here and needs nothing more. Should the hook
    // have been refused, the object is bound at WM_INITDIALOG instead.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (pDlg->m_hWnd)
        return FALSE;
    pDlg->Subclass(hWnd);
    return pDlg->WindowProc(WM_INITDIALOG, wParam, lParam);
}

HWND CDialog::CreateFromTemplate(UINT nIDTemplate, HWND hOwner)
{
    HookWindowCreate();
    // A Unicode window: the template's texts stay as written.
    HWND hWnd = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDTemplate), hOwner, &DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    UnhookWindowCreate();
    return hWnd;
}

HWND CDialog::OwnerFor(CWnd* pParentWnd) const
{
    if (pParentWnd)
        return pParentWnd->m_hWnd;
    CWnd* pMain = AfxGetMainWnd();
    return pMain && pMain != this ? pMain->m_hWnd : nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_bModal = false;
    return CreateFromTemplate(nIDTemplate, OwnerFor(pParentWnd)) != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND hOwner = OwnerFor(m_pParentWnd);
    const bool disableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (disableOwner)
        ::EnableWindow(hOwner, FALSE);

    m_bModal = true;
    m_bEndModal = false;
    m_nModalResult = -1;
    if (CreateFromTemplate(m_nIDTemplate, hOwner)) {
        if (!m_bEndModal)
            ShowWindow(SW_SHOWNORMAL);
        MSG msg;
        while (!m_bEndModal && m_hWnd) {
            const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
            if (got <= 0) {
                if (got == 0)
                    ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!PreTranslateDialogMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }
    // The owner is enabled again before this window goes, so that it gets
    // the activation back.
    if (disableOwner)
        ::EnableWindow(hOwner, TRUE);
    DestroyWindow();
    m_bModal = false;
    return m_nModalResult;
}

BOOL CDialog::PreTranslateDialogMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    HWND hRoot = ::GetAncestor(pMsg->hwnd, GA_ROOT);
    return hRoot && dynamic_cast<CDialog*>(FromHandlePermanent(hRoot)) && ::IsDialogMessageW(hRoot, pMsg);
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEndModal = true;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (m_bModal)
        EndDialog(IDOK);
    else
        ShowWindow(SW_HIDE);
}

void CDialog::OnCancel()
{
    if (m_bModal)
        EndDialog(IDCANCEL);
    else
        ShowWindow(SW_HIDE);
}

UINT AfxInputQueueClasses()
{
    // Touch and pen input come with the pointer input of Windows 8, which
    // earlier systems refuse as flags. Told by what user32 has, not by the
    // version the system reports, which a compatibility mode lowers.
    constexpr UINT kTouch = 0x0800, kPointer = 0x1000;  // QS_TOUCH, QS_POINTER
    static const bool pointerInput =
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "IsMouseInPointerEnabled") != nullptr;
    return QS_KEY | QS_MOUSE | QS_RAWINPUT | (pointerInput ? kTouch | kPointer : 0);
}

namespace {
void DiscardInput()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | (AfxInputQueueClasses() << 16))) {
    }
}

// Dispatches one message that is not input, if one is queued (messages
// sent by other threads are served on the way); false when it was WM_QUIT,
// which is posted again.
bool ServeOneMessage()
{
    MSG msg;
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE))
        return true;
    if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    ::DispatchMessageW(&msg);
    return true;
}
}  // namespace

BOOL AfxModalWait(HANDLE hObject, CDialog* pOwner)
{
    HWND hOwner = pOwner ? pOwner->m_hWnd : nullptr;
    // Enabled again as the wait ends, unless it was disabled before.
    const bool reenable = hOwner && !::EnableWindow(hOwner, FALSE);
    BOOL signalled = FALSE;
    // One message at a time, so that the object is looked at between any
    // two: a window that never stops asking to be painted cannot hold the
    // wait past its end.
    for (;;) {
        DiscardInput();
        if (pOwner && !pOwner->ContinueModal())
            break;
        const DWORD woken = ::MsgWaitForMultipleObjectsEx(1, &hObject, INFINITE, QS_ALLINPUT | AfxInputQueueClasses(),
                                                          MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            signalled = TRUE;
            break;
        }
        if (woken != WAIT_OBJECT_0 + 1 || !ServeOneMessage())
            break;  // the object cannot be waited for, or the thread is to quit
    }
    // Input given right up to the end was given to a window that took none.
    DiscardInput();
    if (reenable)
        ::EnableWindow(hOwner, TRUE);
    return signalled;
}
