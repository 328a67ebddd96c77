/*
 * Two scoped test conditions. The first is a soft limit on file size: the old limit and the
 * SIGXFSZ handler are saved on construction and put back on destruction. The second removes the
 * read-override capabilities from the calling thread's effective set for the length of one action.
 * The saved set is written back afterwards, which is allowed because the permitted set is left
 * unchanged.
 */
#include "support/FileLimits.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

ScopedFileSizeLimit::ScopedFileSizeLimit(long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previousLimit_ = limit.rlim_cur;
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the
    // process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // Only the soft limit changes, so the hard limit stays and the destructor can raise the soft
    // limit again.
    setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(previousLimit_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}

namespace {

// Takes the read overrides out of the calling thread's effective
// capabilities and puts them back: they stay permitted, so they can be.
class TScopedReadOverrideOff final {
public:
    TScopedReadOverrideOff() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        syscall(SYS_capset, &header_, reduced);
    }
    ~TScopedReadOverrideOff() { syscall(SYS_capset, &header_, saved_); }
    TScopedReadOverrideOff(const TScopedReadOverrideOff&) = delete;
    TScopedReadOverrideOff& operator=(const TScopedReadOverrideOff&) = delete;

private:
    // A pid of 0 addresses the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

}  // namespace

void WithoutReadOverride(const std::function<void()>& action) {
    const TScopedReadOverrideOff off;
    action();
}
