// The main tool window: one bitmap button that opens the frame and, on the
// next press, captures the area under it.
#pragma once

#include "framework/Dialog.h"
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

    CButton m_btnCapture;
    HICON m_hIcon;
    CVistrelShotDlg* m_pShotDlg = nullptr;
    HBITMAP m_hButtonBitmap = nullptr;
    bool m_bFraming = false;

private:
    bool m_bInPress = false;  // a press is being handled
    int m_nButtonDpi = 96;    // the scale the button is laid out for
    void OpenFrame();
    void CaptureFrame();
    LRESULT OnFramingCancelled(WPARAM wParam, LPARAM lParam);
    // Destroys and deletes the frame; m_bFraming is the caller's.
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
    HICON m_hLargeIcon = nullptr;  // the icon drawn for a scaled display
};
