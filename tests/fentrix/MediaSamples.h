#pragma once

#include <vector>

// Real files of the kinds the detection library tells apart, made in memory.
namespace MediaSamples {

using Bytes = std::vector<unsigned char>;

// A small picture encoded by Qt's PNG and JPEG writers.
Bytes Png();
Bytes Jpeg();
// An MP4 (ISO base media) file: a file-type box and an empty movie box.
Bytes Mp4();
// A RIFF WAVE file with a few 16-bit PCM samples.
Bytes Wav();
// Plain text, which is neither picture nor multimedia.
Bytes Text();

} // namespace MediaSamples
