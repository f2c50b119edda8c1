// A fresh folder for one test's files, removed with all it holds when the
// test ends, and the small file helpers that the writers' tests share, on
// both builds. Paths are std::filesystem paths, whose c_str() is the
// program's LPCTSTR on either.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

class ScratchFolder {
public:
    ScratchFolder()
    {
#ifdef _WIN32
        const unsigned long process = ::GetCurrentProcessId();
#else
        const unsigned long process = static_cast<unsigned long>(::getpid());
#endif
        static int serial = 0;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do
            path_ = base / ("vistrel-" + std::to_string(process) + "-" + std::to_string(++serial));
        while (!std::filesystem::create_directory(path_));
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ignored))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Root() const { return path_; }
    std::filesystem::path Path(const std::string& name) const { return path_ / name; }
    // The names of what the folder holds, sorted.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifndef _WIN32
// Runs fn in a child process whose files cannot grow beyond limit bytes: a
// longer write fails there, as on a full disk, instead of ending it. Gives
// fn's result, the child's exit code; -1 when it did not exit.
inline int InChildWithFileLimit(rlim_t limit, const std::function<int()>& fn)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif
