// The main tool window: one bitmap button that opens the frame and, on the
// next press, captures the area under it.
#pragma once

#include <memory>

#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Handle.h"
#include "res/resource.h"

class CVistrelShotDlg;

class CVistrelDlg : public CDialog {
public:
    explicit CVistrelDlg(CWnd* pParent = nullptr);
    ~CVistrelDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBnClickedCapture();
    void OnDestroy();
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    // Where the capture command stands. A press is taken when idle or
    // framing. While one is handled (the frame's set-up, the capture, the
    // wait for the editor), the thread still serves messages; a press, or
    // an end of the framing, that arrives then is dropped, since the state
    // is half made.
    enum class CaptureState { Idle, Framing, InPress };

    CButton m_btnCapture;
    HICON m_hIcon;  // a shared resource icon, which the system owns
    std::unique_ptr<CVistrelShotDlg> m_pShotDlg;  // the frame, while there is one
    CBitmap m_hButtonBitmap;
    CaptureState m_state = CaptureState::Idle;

private:
    int m_nButtonDpi = 96;  // the scale the button is laid out for
    void OpenFrame();
    void CaptureFrame();
    LRESULT OnFramingEnded(WPARAM wParam, LPARAM lParam);
    // Destroys the frame's window and the frame.
    void DestroyFrame();
    // Puts the button's picture on it, drawn for the button's scale.
    void LoadButtonBitmap();
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
    ~CAboutDlg() override;

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    CIconHandle m_hLargeIcon;  // the icon drawn for a scaled display
};
