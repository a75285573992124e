// Makes the game's short sounds from a sound entry: "NAME KIND SECONDS
// key=value...". Every sound is mono at 44.1 kHz and the same entry always
// gives the same samples (the noise is seeded by the name).
//   tone     freq= to= wave=sine|square|triangle    a plain beep or slide
//   sparkle  freq= notes=                           little bell notes going up
//   fanfare  freq=                                  a happy rising arpeggio
//   swoosh   freq= to=                              airy noise sweeping past
//   water    freq=                                  running water (loops)
//   rub      rate=                                  scrubbing (loops)
//   pour     freq=                                  gurgling drops
//   pop      freq=                                  a short bubble pop
//   tick     rate=                                  a clock ticking, bell at the end
//   tune     tempo=                                 the looping background tune
// and gain= (0..1) for all.
#pragma once

#include <string>
#include <vector>

#include "assets/gen/Manifest.h"

namespace gen {

constexpr int kSampleRate = 44100;

// Fills samples (-1..1). False with a "file:line: what" message on a bad entry.
bool synthesizeSound(const ManifestEntry& entry, std::vector<float>& samples, std::string& error);

// Writes 16-bit PCM WAV or MP3 (by libmp3lame), chosen by the name's ending.
bool writeSound(const std::vector<float>& samples, const std::string& path, std::string& error);

}  // namespace gen
