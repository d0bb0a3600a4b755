#pragma once
// A small synthesiser for the game's sounds: layers of oscillators or noise with an envelope, a
// resonant filter, pitch sweeps, vibrato, FM, tremolo and echo, played by notes or patterns.
// Loops are rendered circularly (tails wrap to the start, continuous layers cross-fade) so they
// repeat without a seam.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterMode { None, LowPass, HighPass, BandPass };

struct Note {
    double start = 0;     // seconds
    double duration = 0;  // seconds the note is held (the release follows)
    double frequency = 440;
    float velocity = 1;
};

struct Layer {
    Wave wave = Wave::Sine;
    float duty = 0.5f;  // square
    float gain = 0.5f;
    float attack = 0.005f, decay = 0.1f, sustain = 0.8f, release = 0.1f;  // seconds / level
    FilterMode filter = FilterMode::None;
    float cutoff = 8000, cutoffEnd = -1;  // Hz; -1: no sweep (else moves over the held note)
    float q = 0.707f;
    float sweep = 0;  // semitones over sweepTime (default: the note)
    float sweepTime = -1;
    float vibratoRate = 0, vibratoDepth = 0;      // Hz, semitones
    float fmRatio = 0, fmIndex = 0, fmDecay = 0;  // modulator ratio, depth, seconds of decay (0: none)
    float detune = 0;                             // cents of a second oscillator
    float tremoloRate = 0, tremoloDepth = 0;
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
    bool continuous = false;  // one note over the whole loop
    uint32_t seed = 1;
    std::vector<Note> notes;
};

struct Sound {
    std::string name;
    bool loop = false;
    int rate = 44100;
    double length = 1;       // seconds
    float loudness = -16;    // target RMS, dBFS
    float peak = -1;         // ceiling, dBFS
    double crossfade = 0.5;  // seconds, for continuous layers of loops
    std::vector<Layer> layers;
};

struct Rendered {
    std::vector<float> samples;  // mono
    float peakDb = -120, rmsDb = -120;
};

Rendered Render(const Sound& sound);
std::vector<uint8_t> EncodeWav16(const std::vector<float>& mono, int rate);

}  // namespace soundgen
