#pragma once

// What every test program sets up before its tests run: the offscreen platform (test discovery runs the binary
// at build time, outside CTest's environment), the organisation and application names, Qt's settings store in a
// temporary folder, and GoogleTest's own flags.
void PrepareTestProcess(int* argc, char** argv);

// True when GoogleTest only lists the tests (discovery at build time): nothing else needs setting up.
bool ListingTestsOnly();

// Runs the tests. Exits with 77 when some were skipped and none failed, so that CTest, which runs a whole suite
// as one test, shows the suite as skipped rather than passed.
int RunTestsReportingSkips();
