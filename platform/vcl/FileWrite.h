#pragma once
// The one place where the class library's file writers hand bytes to the system, so that a test can make the
// disk full under every writer at once.
#include <cstddef>
#include <sys/types.h>

// write(2), with the simulated disk-full fault below applied.
ssize_t WriteToFile(int fd, const void* data, size_t size);

// For tests: after `bytes` more bytes have gone through WriteToFile, every write fails with ENOSPC (a write that
// crosses the limit writes the bytes up to it, as a file system does when it fills up). A negative value ends
// the fault. Holds for all threads of the process.
void SimulateDiskFull(long long bytes);
