// Preloaded (LD_PRELOAD) into a process and the processes it starts: a
// kernel before 5.3, WSL1 or a strict seccomp profile, where pidfd_open is
// refused.

#include <sys/types.h>

#include <cerrno>

extern "C" int pidfd_open(pid_t, unsigned int) {
    errno = ENOSYS;
    return -1;
}
