// CDialog: modal dialogs with a modal loop of our own (which also serves the
// program's modeless dialogs), modeless dialogs created from a template, and
// the wait of a modal box's owner, for a kernel object.
#pragma once

#include "Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds rControl to the dialog's control nIDC.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

    // Runs the dialog until EndDialog; -1 when the window cannot be made.
    virtual INT_PTR DoModal();
    // Creates the modeless dialog, hidden unless its template says visible.
    // Without a parent the main window owns it.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    // FALSE once EndDialog has been called in the dialog's modal loop: the
    // loop is to end.
    BOOL ContinueModal() const { return !m_bEndModal; }
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Routes keyboard input for the program's dialogs.
    static BOOL PreTranslateDialogMessage(MSG* pMsg);

protected:
    virtual void DoDataExchange(CDataExchange*) {}

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Creates the window from the template, bound to this object from its
    // first message on; null when it cannot be made.
    HWND CreateFromTemplate(UINT nIDTemplate, HWND hOwner);
    HWND OwnerFor(CWnd* pParentWnd) const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_bModal = false;
    bool m_bEndModal = false;
    int m_nModalResult = -1;
};

// The queue-status classes of input on this system: keyboard, mouse, raw
// input, and touch and pen where the system has them.
UINT AfxInputQueueClasses();

// Waits for hObject as the owner of a modal box waits: pOwner is disabled
// meanwhile, so that the system gives it no input; input of every class
// that still reaches the thread (AfxInputQueueClasses) is discarded unread;
// everything else (paints, messages posted or sent to the thread's windows)
// is served, so that the windows repaint and answer the system. TRUE once
// hObject is signalled; FALSE as soon as pOwner's modal loop is told to end
// (it was closed) or the thread is asked to quit, whose WM_QUIT is posted
// again for the loop that owns it.
BOOL AfxModalWait(HANDLE hObject, CDialog* pOwner);
