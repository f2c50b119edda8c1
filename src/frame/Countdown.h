// The timed capture's countdown of whole seconds on a millisecond clock,
// free of any window system: its phase, what it shows and when it next
// changes, and what the frame takes in each phase.
#pragma once

#include <cstdint>

class Countdown {
public:
    // Off: the frame is the user's. Counting: the desktop is the user's,
    // the frame only shows the seconds. AtZero: the capture has been asked
    // for, and the frame waits for it (or for Stop, where it is refused).
    enum class Phase { Off, Counting, AtZero };

    // What the frame takes in a phase.
    struct FrameInput {
        bool mouse;    // clicks and the wheel; else they go through it
        bool keys;     // keys and typed characters
        bool seconds;  // it shows the seconds left in place of its size
    };

    void Start(uint64_t nowMs, int seconds)
    {
        if (m_phase != Phase::Off)
            return;
        m_endMs = nowMs + static_cast<uint64_t>(seconds) * 1000;
        m_phase = Phase::Counting;
    }
    // Every way it ends but zero: the button, a capture that is refused,
    // the frame closed. The frame is the user's again.
    void Stop() { m_phase = Phase::Off; }
    // The clock's tick: true once, when zero is reached and the capture is
    // to be asked for.
    bool Tick(uint64_t nowMs)
    {
        if (m_phase != Phase::Counting || nowMs < m_endMs)
            return false;
        m_phase = Phase::AtZero;
        return true;
    }

    Phase Now() const { return m_phase; }
    bool Active() const { return m_phase != Phase::Off; }
    FrameInput Input() const
    {
        const bool off = m_phase == Phase::Off;
        return FrameInput{off, off, !off};
    }

    // The whole seconds left, rounded up: 5 from the start until 4 s are
    // left, 1 in the last second, 0 at the end.
    int SecondsLeft(uint64_t nowMs) const
    {
        return nowMs >= m_endMs ? 0 : static_cast<int>((m_endMs - nowMs + 999) / 1000);
    }
    // How long until the seconds shown change, or the end comes: 0 once it
    // has.
    uint32_t MsToNextChange(uint64_t nowMs) const
    {
        if (nowMs >= m_endMs)
            return 0;
        const uint64_t left = m_endMs - nowMs;
        const uint64_t intoSecond = left % 1000;
        return static_cast<uint32_t>(intoSecond ? intoSecond : 1000);
    }

private:
    uint64_t m_endMs = 0;
    Phase m_phase = Phase::Off;
};
