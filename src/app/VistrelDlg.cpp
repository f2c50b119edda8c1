#include "VistrelDlg.h"

#include "frame/FrameLayout.h"
#include "frame/VistrelShotDlg.h"
#include "framework/DC.h"
#include "framework/WinApp.h"
#include "windowing/Dpi.h"
#include "windowing/Placement.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::~CAboutDlg() = default;

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The box grows with a scaled display's font, but its icon control shows
    // the 32 x 32 image: on such a display it gets the icon drawn larger.
    const int dpi = WindowDpi(m_hWnd);
    if (dpi <= 96)
        return TRUE;
    const int size = ScaledForDpi(32, dpi);
    m_hLargeIcon.Reset(static_cast<HICON>(::LoadImageW(
        AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME_LARGE), IMAGE_ICON, size, size, 0)));
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild && m_hLargeIcon;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if ((::GetWindowLongW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            ::SendMessageW(hChild, STM_SETICON, reinterpret_cast<WPARAM>(static_cast<HICON>(m_hLargeIcon)), 0);
    return TRUE;
}

CVistrelDlg::CVistrelDlg(CWnd* pParent) : CDialog(IDD_VISTREL_DIALOG, pParent)
{
    // A shared resource icon: the system owns it, and it is never destroyed.
    m_hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

// Closed while framing, the frame's window went with its owner; the frame
// goes with this object.
CVistrelDlg::~CVistrelDlg() = default;

BEGIN_MESSAGE_MAP(CVistrelDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_CAPTURE, OnBnClickedCapture)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_FRAMING_ENDED, OnFramingEnded)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
    ON_WM_ACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SETTINGCHANGE()
    ON_WM_DISPLAYCHANGE()
END_MESSAGE_MAP()

void CVistrelDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CAPTURE, m_btnCapture);
}

BOOL CVistrelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        const std::wstring strLastRegion = AfxLoadStringW(IDS_LAST_REGION);
        const std::wstring strAboutMenu = AfxLoadStringW(IDS_ABOUTBOX);
        if (!strAboutMenu.empty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            // Greyed until this run has captured.
            if (!strLastRegion.empty())
                pSysMenu->AppendMenu(MF_STRING | MF_GRAYED, IDM_LAST_REGION, strLastRegion.c_str());
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu.c_str());
        }
    }

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_nButtonDpi = WindowDpi(m_hWnd);
    LoadButtonBitmap();

    if (!MakeTopmostLayered(this, 255))
        ::MessageBoxW(m_hWnd, AfxLoadStringW(IDS_NO_LAYERED_FUNCTION).c_str(), nullptr, MB_OK);
    m_state = CaptureState::Idle;
    PlaceBottomRight(this);
    return TRUE;
}

void CVistrelDlg::LoadButtonBitmap()
{
    // The picture's size at 100 %; it is drawn at 150 % and 200 % as well.
    constexpr int kWidth = 57, kHeight = 42;
    const UINT kDrawings[] = {IDB_CAPTURE, IDB_CAPTURE_150, IDB_CAPTURE_200};
    const ArtChoice art = ArtworkFor(kWidth, kHeight, m_nButtonDpi);
    HBITMAP hBitmap = static_cast<HBITMAP>(::LoadImageW(
        AfxGetInstanceHandle(), MAKEINTRESOURCEW(kDrawings[static_cast<int>(art.drawing)]), IMAGE_BITMAP, art.cx,
        art.cy, 0));
    if (!hBitmap)
        return;
    // The button shows the new picture before the old one is deleted.
    m_btnCapture.SetBitmap(hBitmap);
    m_hButtonBitmap.Attach(hBitmap);
}

// Moved onto a monitor of another scale. Where the system rescales dialogs
// (per-monitor awareness version 2, Windows 10 version 1703 and later), the
// button comes out of the default processing at the new scale's size and
// gets the picture drawn for it. Where it knows only the first version, it
// rescales nothing: the button keeps its size, and its picture with it.
LRESULT CVistrelDlg::OnDpiChanged(WPARAM wParam, LPARAM)
{
    RECT before, after;
    m_btnCapture.GetClientRect(&before);
    const LRESULT result = Default();
    m_btnCapture.GetClientRect(&after);
    if (after.right != before.right || after.bottom != before.bottom) {
        m_nButtonDpi = LOWORD(wParam);
        LoadButtonBitmap();
    }
    PlaceInCornerIfIdle();
    return result;
}

void CVistrelDlg::PlaceInCornerIfIdle()
{
    if (m_state == CaptureState::Idle)
        PlaceBottomRight(this);
}

// The taskbar moved, was sized or hidden: the work area changed.
void CVistrelDlg::OnSettingChange(UINT uFlags, LPCWSTR)
{
    Default();
    if (uFlags == SPI_SETWORKAREA)
        PlaceInCornerIfIdle();
}

// A monitor added or removed, or the main one's resolution changed.
void CVistrelDlg::OnDisplayChange()
{
    Default();
    PlaceInCornerIfIdle();
}

// The window the user worked in is noted as this one takes the activation
// from it, so that the frame's countdown can give it back.
int CVistrelDlg::OnMouseActivate(HWND, UINT, UINT)
{
    m_workedIn.BeforeMouseActivation();
    return static_cast<int>(Default());
}

void CVistrelDlg::OnActivate(UINT nState, HWND hWndOther, BOOL)
{
    Default();
    if (nState != WA_INACTIVE)
        m_workedIn.Activated(hWndOther);
}

void CVistrelDlg::OnSysCommand(UINT nID, LPARAM)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        if (m_deferredEnd) {
            ::PostMessageW(m_hWnd, WM_FRAMING_ENDED, static_cast<WPARAM>(*m_deferredEnd), 0);
            m_deferredEnd.reset();
        }
    } else if ((nID & 0xFFF0) == IDM_LAST_REGION) {
        CaptureLastRegion();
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
    m_copiedSign.Hide();
    CWnd::OnDestroy();
    m_hButtonBitmap.DeleteObject();
}

void CVistrelDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == CCopiedSign::kTimer)
        m_copiedSign.Hide();
    else
        Default();
}
