/*
 * Renders a Sound to mono samples and packs them as a WAV file. Render gives each layer its own
 * buffer, adds its notes there one by one, runs the echo over the result and mixes it in; only the
 * finished mix is faded and scaled to its loudness. For loops the buffer is treated as a circle,
 * so note tails and echoes that pass the end land at the start. Oscillator, filter and envelope
 * state belongs to one note, while the noise generator is shared by the notes of a layer.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kTau = 6.283185307179586;

// Xorshift generator. A state of 0 would stay 0 for ever, so Render replaces a zero seed with 1.
struct Rng {
    uint32_t s;
    float Next() {  // [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

// PolyBLEP: rounds off a jump at phase 0 over one sample on either side, which reduces aliasing.
// `t` is the phase and `dt` the phase step per sample. The result runs from 0 up to 1 just before
// the wrap and from -1 back to 0 after it, sized for a jump of 2.
float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float Osc(Wave w, float phase, float dt, float duty) {
    switch (w) {
        case Wave::Sine:
            return std::sin(float(kTau) * phase);
        case Wave::Triangle:
            return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case Wave::Saw:
            // The saw falls by 2 at the wrap, so the correction is subtracted: at phase 0 it gives
            // -1 + 1 = 0, the middle of the jump.
            return 2.0f * phase - 1.0f - Blep(phase, dt);
        case Wave::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            // Moves the falling edge to phase 0 so that Blep can treat it like the rising one.
            // With duty 0.25, phase 0.3 becomes 1.05 and then 0.05, just past the edge.
            float shifted = phase + 1.0f - duty;
            shifted -= std::floor(shifted);
            return v + Blep(phase, dt) - Blep(shifted, dt);
        }
        case Wave::Noise:
            return 0;
    }
    return 0;
}

// State variable filter. ic1 and ic2 carry over from sample to sample, so each note needs its own
// instance. The coefficients are worked out on every call, which lets the cutoff move during a
// note.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float Process(float x, FilterMode mode, float cutoff, float q, float rate) {
        // The tangent below grows without bound at half the sample rate, so the cutoff stops at
        // 0.45 of it: 19845 Hz at 44100.
        float fc = std::clamp(cutoff, 20.0f, rate * 0.45f);
        float g = std::tan(float(kTau / 2) * fc / rate), k = 1.0f / std::max(q, 0.1f);
        float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
        float v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
            case FilterMode::LowPass:
                return v2;
            case FilterMode::HighPass:
                return x - k * v1 - v2;
            case FilterMode::BandPass:
                return v1;
            case FilterMode::None:
                break;
        }
        return x;
    }
};

float Envelope(const Layer& l, double t, double held) {
    float level;
    if (t < l.attack)
        level = float(t / std::max(l.attack, 1e-4f));
    else {
        double d = t - l.attack;
        // The factor 3 means that after one decay time about 5% of the way to sustain is left
        // (e^-3). With sustain 0.5 the level is then about 0.525.
        level = l.sustain + (1 - l.sustain) * float(std::exp(-d / std::max(l.decay, 1e-4f) * 3.0));
    }
    if (t > held) {
        // Release from wherever the note was when it let go.
        double at = held;
        // Works out the level at the moment of letting go with the same formulas as above, so the
        // release starts without a jump even if the attack was cut short: held 0.05 s of a 0.1 s
        // attack, it starts from 0.5.
        float from = at < l.attack
                         ? float(at / std::max(l.attack, 1e-4f))
                         : l.sustain + (1 - l.sustain) *
                                           float(std::exp(-(at - l.attack) / std::max(l.decay, 1e-4f) * 3.0));
        double r = (t - held) / std::max(l.release, 1e-4f);
        // The linear factor brings the level to exactly 0 at the end of the release; the
        // exponential alone would leave a step there.
        level = r >= 1 ? 0.0f : from * float(1 - r) * float(std::exp(-r * 2.0));
    }
    return level;
}

// Adds one note of the layer into `out` from sample `offset`; wraps around when `wrap`.
void RenderNote(const Layer& l, const Note& n, double globalStart, std::vector<float>& out, bool wrap,
                int rate, Rng& rng) {
    const double held = n.duration;
    const size_t count = size_t((held + l.release) * rate) + 1;
    const long long offset = llround(globalStart * rate);
    const long long size = (long long)out.size();
    double phase = 0, phase2 = 0, modPhase = 0;
    Svf svf;
    const double sweepTime = l.sweepTime > 0 ? l.sweepTime : std::max(held, 1e-3);
    for (size_t i = 0; i < count; ++i) {
        long long idx = offset + (long long)i;
        // The second modulo handles notes that start before 0: with size 100, index -5 becomes 95.
        // A note longer than the loop laps it and adds to itself.
        if (wrap)
            idx = ((idx % size) + size) % size;
        else if (idx >= size)
            break;
        if (idx < 0) continue;
        const double t = double(i) / rate;
        float semis = l.sweep * float(std::min(t / sweepTime, 1.0));
        if (l.vibratoDepth != 0) semis += l.vibratoDepth * float(std::sin(kTau * l.vibratoRate * t));
        const double f = n.frequency * std::pow(2.0, semis / 12.0);
        const float dt = float(f / rate);
        float s;
        if (l.wave == Wave::Noise) {
            s = rng.Next();
        } else if (l.fmRatio > 0) {
            // FM replaces the chosen waveform with a sine carrier; noise is tested first and
            // ignores it.
            float index = l.fmIndex * (l.fmDecay > 0 ? float(std::exp(-t / l.fmDecay)) : 1.0f);
            s = std::sin(float(kTau * phase) + index * std::sin(float(kTau * modPhase)));
            modPhase += f * l.fmRatio / rate;
            modPhase -= std::floor(modPhase);
        } else {
            s = Osc(l.wave, float(phase), dt, l.duty);
        }
        if (l.detune != 0 && l.wave != Wave::Noise) {
            // 1200 cents make an octave, so 10 cents turn 440 Hz into about 442.5 Hz. The two
            // oscillators are averaged, which keeps the level in range.
            double f2 = f * std::pow(2.0, l.detune / 1200.0);
            s = 0.5f * (s + Osc(l.wave == Wave::Sine && l.fmRatio > 0 ? Wave::Sine : l.wave, float(phase2),
                                float(f2 / rate), l.duty));
            phase2 += f2 / rate;
            phase2 -= std::floor(phase2);
        }
        phase += f / rate;
        phase -= std::floor(phase);
        if (l.filter != FilterMode::None) {
            float cutoff = l.cutoff;
            if (l.cutoffEnd > 0) {
                float u = float(std::min(t / std::max(held, 1e-3), 1.0));
                // Moves by equal ratios, which sounds even: from 8000 to 500 Hz the halfway point
                // is 2000. After the held part u stays at 1, so the release keeps the final
                // cutoff.
                cutoff = l.cutoff * std::pow(l.cutoffEnd / l.cutoff, u);
            }
            s = svf.Process(s, l.filter, cutoff, l.q, float(rate));
        }
        float amp = Envelope(l, t, held) * n.velocity * l.gain;
        if (l.tremoloDepth > 0) {
            // Tremolo runs on the time within the sound, not within the note, so overlapping notes
            // pulse together.
            double g = globalStart + t;
            amp *= 1.0f - l.tremoloDepth * 0.5f * (1.0f - float(std::cos(kTau * l.tremoloRate * g)));
        }
        out[size_t(idx)] += s * amp;
    }
}

void Echo(std::vector<float>& buf, const Layer& l, int rate, bool wrap) {
    if (l.echoMix <= 0 || l.echoDelay <= 0) return;
    const size_t d = size_t(l.echoDelay * rate);
    // A delay as long as the buffer or longer gives no echo, which also keeps i + size - d within
    // the buffer.
    if (d == 0 || d >= buf.size()) return;
    std::vector<float> wet(buf.size(), 0.0f);
    // wet[i] = dry[i - d] + fb * wet[i - d]; circular loops run it until the tail has settled.
    const int passes = wrap ? 6 : 1;
    // A one-shot needs one pass, since wet[i - d] is already final when it is read. In a loop the
    // first d samples read wet values from the end of the buffer, which are still 0 in the first
    // pass; later passes feed them round again.
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < buf.size(); ++i) {
            size_t j;
            if (i >= d)
                j = i - d;
            else if (wrap)
                j = i + buf.size() - d;
            else
                continue;
            wet[i] = buf[j] + l.echoFeedback * wet[j];
        }
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += l.echoMix * wet[i];
}

float Db(float v) {
    return v > 1e-6f ? 20.0f * std::log10(v) : -120.0f;
}

}  // namespace

Rendered Render(const Sound& sound) {
    const int rate = sound.rate;
    const size_t n = size_t(std::llround(sound.length * rate));
    std::vector<float> mix(n, 0.0f);
    for (const Layer& layer : sound.layers) {
        std::vector<float> buf(n, 0.0f);
        Rng rng{layer.seed ? layer.seed : 1};
        // A continuous layer in a one-shot has no seam to hide and takes the ordinary note path
        // below.
        if (layer.continuous && sound.loop) {
            // One long note over the loop and a bit more; the extra cross-fades into the start.
            const size_t x = std::min(n / 2, size_t(sound.crossfade * rate));
            std::vector<float> temp(n + x, 0.0f);
            Layer l = layer;
            // A tremolo cut mid-cycle would jump at the seam. Over 8 s, 0.3 Hz is 2.4 cycles,
            // rounded to 2, so it runs at 0.25 Hz; at least one cycle is kept.
            if (l.tremoloRate > 0)  // whole cycles per loop
                l.tremoloRate = float(std::max(1.0, std::round(l.tremoloRate * sound.length)) / sound.length);
            Note whole{0, double(n + x) / rate, layer.notes.empty() ? 440.0 : layer.notes[0].frequency,
                       layer.notes.empty() ? 1.0f : layer.notes[0].velocity};
            // The held part already fills temp, so the release falls beyond its end and is not
            // written.
            l.release = 0.001f;
            RenderNote(l, whole, 0, temp, false, rate, rng);
            for (size_t i = 0; i < n; ++i) buf[i] = temp[i];
            // At i = 0 the result is temp[n], the sample that follows temp[n - 1], so the end of
            // the loop runs straight on into its start. The squares of the sine and cosine weights
            // add up to 1, which keeps the power of unrelated signals such as noise steady.
            for (size_t i = 0; i < x; ++i) {
                double w = double(i) / double(x) * (kTau / 4);
                buf[i] = temp[i] * float(std::sin(w)) + temp[n + i] * float(std::cos(w));
            }
        } else {
            for (const Note& note : layer.notes)
                RenderNote(layer, note, note.start, buf, sound.loop, rate, rng);
        }
        Echo(buf, layer, rate, sound.loop);
        for (size_t i = 0; i < n; ++i) mix[i] += buf[i];
    }
    if (!sound.loop) {
        // Soft edges: no click at the start or the cut.
        const size_t in = std::min(n, size_t(0.002 * rate)), out = std::min(n, size_t(0.01 * rate));
        // Done after the echo, so tails cut off by the end of the sound are faded too. At 44100 Hz
        // the fade in takes 88 samples and the fade out 441.
        for (size_t i = 0; i < in; ++i) mix[i] *= float(i) / float(in);
        for (size_t i = 0; i < out; ++i) mix[n - 1 - i] *= float(i) / float(out);
    }

    // Loudness: RMS over the sounding part towards the target, never above the peak ceiling.
    size_t first = 0, last = n;
    while (first < n && std::fabs(mix[first]) < 1e-4f) ++first;
    while (last > first && std::fabs(mix[last - 1]) < 1e-4f) --last;
    // Silence at either end was skipped above so that it does not pull the RMS down; quiet gaps
    // inside still count.
    double sum = 0;
    float peak = 0;
    for (size_t i = first; i < last; ++i) {
        sum += double(mix[i]) * mix[i];
        peak = std::max(peak, std::fabs(mix[i]));
    }
    Rendered r;
    // A silent mix is left as it is, with both levels at their -120 defaults, which avoids
    // dividing by zero.
    if (last > first && peak > 0) {
        float rms = float(std::sqrt(sum / double(last - first)));
        // The smaller gain wins. With RMS 0.1, peak 0.8, loudness -16 and ceiling -1, the target
        // asks for 1.58 but the ceiling allows 1.11, so the sound ends up quieter than its target.
        float gain =
            std::min(std::pow(10.0f, sound.loudness / 20) / rms, std::pow(10.0f, sound.peak / 20) / peak);
        for (float& s : mix) s *= gain;
        r.peakDb = Db(peak * gain);
        r.rmsDb = Db(rms * gain);
    }
    r.samples = std::move(mix);
    return r;
}

// Writes a 44-byte header and then the samples, low byte first as WAV requires, whatever the byte
// order of the machine.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& mono, int rate) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const uint32_t bytes = uint32_t(mono.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. One second at 44100 Hz is 88200 data bytes, so 88236 is stored.
    put32(36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    // Format 1 is plain PCM, followed by one channel; the rate and sizes after it follow from 2
    // bytes per sample.
    put16(1);
    put16(1);
    put32(uint32_t(rate));
    put32(uint32_t(rate * 2));
    put16(2);
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(bytes);
    // Clamping comes before the conversion because a value beyond the 16-bit range would wrap to
    // the opposite sign. Scaling by 32767 maps -1 and 1 to -32767 and 32767.
    for (float s : mono) put16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return out;
}

}  // namespace soundgen
