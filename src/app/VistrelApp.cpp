#include "VistrelApp.h"

#include "VistrelDlg.h"

CVistrelApp theApp;

BEGIN_MESSAGE_MAP(CVistrelApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

BOOL CVistrelApp::InitInstance()
{
    AfxEnableControlContainer();
    CVistrelDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The program ends with the tool window; there is no loop of its own.
    return FALSE;
}
