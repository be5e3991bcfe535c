/*
 * Names the parameters as string constants, with two functions that build the numbered ones: res
 * (2) gives "res2" and fxOn (9) gives "fxOn9". Neither function checks its index, and both create
 * a juce::String, so they suit set-up code rather than the audio thread. The strings are
 * identities, not labels: hosts and saved states find a parameter by its ID, so changing one cuts
 * it off from its stored value.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace murmel::ids
{

// Every parameter ID, named as the ID itself. Code refers to parameters only through
// these, so a misspelt ID is a compile error instead of a control that does nothing.

inline constexpr const char* mode = "mode";
inline constexpr const char* bend = "bend";
inline constexpr const char* snap = "snap";
inline constexpr const char* stick = "stick";
inline constexpr const char* glide = "glide";
// The block snapshot uses its raw value of this name as a position in a table of seven bend
// ranges, so 5 means 12 semitones.
inline constexpr const char* range = "range";
inline constexpr const char* gate = "gate";
inline constexpr const char* sens = "sens";
inline constexpr const char* ghost = "ghost";
inline constexpr const char* a4 = "a4";
inline constexpr const char* root = "root";
inline constexpr const char* scale = "scale";
inline constexpr const char* octave = "octave";
// Separate from the chord choice, so switching chords off leaves the chosen chord in place.
inline constexpr const char* chordOn = "chordOn";
inline constexpr const char* chord = "chord";
inline constexpr const char* voicing = "voicing";
inline constexpr const char* cust1 = "cust1";
inline constexpr const char* cust2 = "cust2";
inline constexpr const char* cust3 = "cust3";
inline constexpr const char* resOn = "resOn";
inline constexpr const char* vowelOn = "vowelOn";
inline constexpr const char* ccX = "ccX";
inline constexpr const char* ccY = "ccY";
inline constexpr const char* ccEnv = "ccEnv";
inline constexpr const char* ccVowel = "ccVowel";
// The snapshot turns 0 and 1 alike into the first channel and stops at the fifteenth, which leaves
// the next one free for resonance notes.
inline constexpr const char* channel = "channel";
inline constexpr const char* synth = "synth";
// In decibels; the gain calculation treats -60 and below as silence.
inline constexpr const char* synthVol = "synthVol";
inline constexpr const char* voice = "voice";
inline constexpr const char* response = "response";
inline constexpr const char* hp = "hp";
// 0 picks between the first two channels by level, 2 takes the second, and other values take the
// first.
inline constexpr const char* input = "input";
inline constexpr const char* mic = "mic";
inline constexpr const char* takeQuant = "takeQuant";
inline constexpr const char* port = "port";
// 0 plays the synth alone, 1 the sampler alone, and other values both.
inline constexpr const char* source = "source";
// The snapshot scales attack, decay and release by 0.001 but the sustain level by 0.01: 250
// becomes 0.25 and 80 becomes 0.8.
inline constexpr const char* smpAtk = "smpAtk";
inline constexpr const char* smpDec = "smpDec";
inline constexpr const char* smpSus = "smpSus";
inline constexpr const char* smpRel = "smpRel";
inline constexpr const char* smpCut = "smpCut";
inline constexpr const char* smpRes = "smpRes";
inline constexpr const char* lfoShape = "lfoShape";
inline constexpr const char* lfoRate = "lfoRate";
inline constexpr const char* lfoDepth = "lfoDepth";
inline constexpr const char* lfoTarget = "lfoTarget";
inline constexpr const char* smpVol = "smpVol";
inline constexpr const char* fxGain = "fxGain";
inline constexpr const char* eqLow = "eqLow";
inline constexpr const char* eqMid = "eqMid";
inline constexpr const char* eqHigh = "eqHigh";
inline constexpr const char* compThr = "compThr";
inline constexpr const char* compRatio = "compRatio";
inline constexpr const char* drive = "drive";
inline constexpr const char* driveMix = "driveMix";
inline constexpr const char* choRate = "choRate";
inline constexpr const char* choDepth = "choDepth";
inline constexpr const char* choMix = "choMix";
inline constexpr const char* phRate = "phRate";
inline constexpr const char* phDepth = "phDepth";
inline constexpr const char* phMix = "phMix";
inline constexpr const char* dlyTime = "dlyTime";
inline constexpr const char* dlyFb = "dlyFb";
inline constexpr const char* dlyMix = "dlyMix";
inline constexpr const char* rvbSize = "rvbSize";
inline constexpr const char* rvbDamp = "rvbDamp";
inline constexpr const char* rvbMix = "rvbMix";
inline constexpr const char* convMix = "convMix";
inline constexpr const char* tapeNoise = "tapeNoise";
inline constexpr const char* tapeSat = "tapeSat";
inline constexpr const char* tapeWow = "tapeWow";
inline constexpr const char* tapeLofi = "tapeLofi";

/** The level of resonance note i (0 to 4, in the order of resonanceNames()). */
inline juce::String res (int i) { return "res" + juce::String (i); }

/** The switch of effects module i (an FxModule id, 0 to 9). */
inline juce::String fxOn (int i) { return "fxOn" + juce::String (i); }

} // namespace murmel::ids
