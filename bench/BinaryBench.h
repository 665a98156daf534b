#pragma once

namespace Bench {

// case-bench binary [MiB]: stores at least 1 GiB (or the given amount) of files, large and small,
// through the binary tables and streams as a plug-in does, then the same bytes as plain blobs with
// one prepared INSERT each into the same case file, and hashes them with MD5 alone.
int RunBinaryBench(int argc, char** argv);

} // namespace Bench
