#include "VistrelDlg.h"

#include "WindowSetup.h"
#include "frame/VistrelShotDlg.h"
#include "framework/DC.h"
#include "framework/WinApp.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CVistrelDlg::CVistrelDlg(CWnd* pParent) : CDialog(IDD_VISTREL_DIALOG, pParent)
{
    m_hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

CVistrelDlg::~CVistrelDlg()
{
    // Closing while framing: the frame's window went with its owner; the
    // object is ours to delete.
    delete m_pShotDlg;
}

BEGIN_MESSAGE_MAP(CVistrelDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_CAPTURE, OnBnClickedCapture)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_FRAMING_CANCELLED, OnFramingCancelled)
END_MESSAGE_MAP()

void CVistrelDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CAPTURE, m_btnCapture);
}

BOOL CVistrelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        const std::wstring strAboutMenu = AfxLoadStringW(IDS_ABOUTBOX);
        if (!strAboutMenu.empty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu.c_str());
        }
    }

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_hButtonBitmap = ::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDB_CAPTURE));
    m_btnCapture.SetBitmap(m_hButtonBitmap);

    MakeTopmostLayered(this, 255);
    m_bFraming = false;
    PlaceBottomRight(this);
    return TRUE;
}

void CVistrelDlg::OnSysCommand(UINT nID, LPARAM)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        Default();
    }
}

void CVistrelDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    ::DrawIcon(dc, x, y, m_hIcon);
}

HCURSOR CVistrelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CVistrelDlg::OnDestroy()
{
    CWnd::OnDestroy();
    ::DeleteObject(m_hButtonBitmap);
    m_hButtonBitmap = nullptr;
}
