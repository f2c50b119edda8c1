// A countdown of whole seconds on a millisecond clock, free of any window
// system: what it shows and when it next changes.
#pragma once

#include <cstdint>

class Countdown {
public:
    void Start(uint64_t nowMs, int seconds)
    {
        m_endMs = nowMs + static_cast<uint64_t>(seconds) * 1000;
        m_running = true;
    }
    void Stop() { m_running = false; }
    bool Running() const { return m_running; }

    // The whole seconds left, rounded up: 5 from the start until 4 s are
    // left, 1 in the last second, 0 at the end.
    int SecondsLeft(uint64_t nowMs) const
    {
        return nowMs >= m_endMs ? 0 : static_cast<int>((m_endMs - nowMs + 999) / 1000);
    }
    bool Ended(uint64_t nowMs) const { return m_running && nowMs >= m_endMs; }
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
    bool m_running = false;
};
