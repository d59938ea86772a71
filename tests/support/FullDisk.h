#pragma once
// A disk that is full past a few bytes more, for this process only: the file
// size limit makes every write that would grow a file past it fail as a full
// disk does (EFBIG rather than ENOSPC), without a folder of its own or any
// rights. The limit is lifted when the object goes.
#include <csignal>
#include <sys/resource.h>

namespace wildmend::testing {

class FullDisk {
public:
    // Files may grow to `bytes` and no further.
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_before);
        // The default answer to a write past the limit is to end the process.
        _signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() { Free(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Space again, before the object goes.
    void Free() {
        if (_freed) return;
        _freed = true;
        setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _signalBefore);
    }

private:
    rlimit _before{};
    void (*_signalBefore)(int) = SIG_DFL;
    bool _freed = false;
};

} // namespace wildmend::testing
