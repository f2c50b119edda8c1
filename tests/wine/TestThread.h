// A second thread for the tests' drivers and watchers, on the system's own
// threads: the Windows build is made without the C++ run-time's threads.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

class TestThread {
public:
    explicit TestThread(std::function<void()> body) : m_body(std::move(body))
    {
        m_hThread = ::CreateThread(nullptr, 0, &Run, this, 0, nullptr);
    }
    ~TestThread() { Join(); }
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;

    // Waits until the body has returned.
    void Join()
    {
        if (!m_hThread)
            return;
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }

private:
    static DWORD WINAPI Run(LPVOID self)
    {
        static_cast<TestThread*>(self)->m_body();
        return 0;
    }

    std::function<void()> m_body;
    HANDLE m_hThread = nullptr;
};
