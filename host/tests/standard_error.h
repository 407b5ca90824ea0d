// How a test starts a program with the standard error of its choosing: a file that the test
// reads afterwards, closed (as a cron job or a detached service may start a program), or a
// pipe whose reader has already gone. The program always starts with standard input on
// /dev/null and with SIGPIPE at its default action, whatever the test runner ignores, so
// that a write into the broken pipe would end it.
#pragma once

#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

namespace host_test {

enum class StandardError { file, closed, pipe_without_reader };

class SpawnedStandardError {
public:
    SpawnedStandardError(StandardError how, std::string file) : how_(how), file_(std::move(file)) {
        int ends[2];
        if (how_ == StandardError::pipe_without_reader && ::pipe2(ends, O_CLOEXEC) == 0) {
            ::close(ends[0]);
            write_end_ = ends[1];
        }
    }
    ~SpawnedStandardError() {
        if (write_end_ >= 0) ::close(write_end_);
    }
    SpawnedStandardError(const SpawnedStandardError&) = delete;
    SpawnedStandardError& operator=(const SpawnedStandardError&) = delete;

    // For posix_spawn: the file actions and attributes that give the program its
    // descriptors 0 and 2 and the default action of SIGPIPE.
    void add_to(posix_spawn_file_actions_t* actions, posix_spawnattr_t* attributes) const {
        posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
        switch (how_) {
            case StandardError::file:
                posix_spawn_file_actions_addopen(actions, 2, file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                break;
            case StandardError::closed: posix_spawn_file_actions_addclose(actions, 2); break;
            case StandardError::pipe_without_reader: posix_spawn_file_actions_adddup2(actions, write_end_, 2); break;
        }
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        posix_spawnattr_setsigdefault(attributes, &pipe_signal);
        posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGDEF);
    }

    // For a child made with fork, before its exec: the same; false when it cannot be done.
    bool apply_in_child() const {
        if (!open_on(0, "/dev/null", O_RDONLY)) return false;
        switch (how_) {
            case StandardError::file:
                if (!open_on(2, file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC)) return false;
                break;
            case StandardError::closed: ::close(2); break;
            case StandardError::pipe_without_reader:
                if (::dup2(write_end_, 2) < 0) return false;
                break;
        }
        return ::signal(SIGPIPE, SIG_DFL) != SIG_ERR;
    }

private:
    static bool open_on(int fd, const char* path, int flags) {
        const int opened = ::open(path, flags, 0644);
        if (opened < 0) return false;
        if (opened == fd) return true;
        const bool moved = ::dup2(opened, fd) == fd;
        ::close(opened);
        return moved;
    }

    StandardError how_;
    std::string file_;
    int write_end_ = -1;
};

}  // namespace host_test
