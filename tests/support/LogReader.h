#pragma once

#include "platform/tracing/Cryptor.h"

#include <string>
#include <vector>

// The descrambled text of a log file, and its lines without the elapsed-time prefix.
std::string ReadDescrambledLog(const std::string& path, const Tracer::ScramblerKey& key = Tracer::DefaultScramblerKey());
std::vector<std::string> SplitLines(const std::string& text);
// The part of a line after its "%1.5f" elapsed-time prefix, blanks of the indentation included;
// a line without that prefix (a hex row) stays whole.
std::string WithoutElapsedTime(const std::string& line);
// The messages of a log file: its lines without the elapsed-time prefix and the indentation.
std::vector<std::string> ReadLogMessages(const std::string& path);
