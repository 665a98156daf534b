#pragma once

#include <string>

// A folder of the harness's process, made on first use in /dev/shm (else in the temporary folder) and removed at
// exit, for readers that take a path: each input is written there and read back by the reader.
const std::string& ScratchFolder();

// Writes the bytes as the file `relative` of the scratch folder (parent folders made) and gives its path.
std::string WriteScratchFile(const std::string& relative, const std::string& bytes);
