/*
 * The application object: its start runs the tool window modally.
 */
#pragma once

#include "framework/WinApp.h"

class CVistrelApp : public CWinApp {
public:
    CVistrelApp() {}
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CVistrelApp theApp;
