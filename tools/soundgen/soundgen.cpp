// Synthesises every sound clip of the game and writes them as IMA ADPCM mono WAV files.
//
//   soundgen <dir>          render all clips into <dir>, then verify what was written
//   soundgen --check <dir>  verify the clips in <dir> against a fresh in-memory render
//
// Everything comes from code and fixed seeds, so a rebuild gives byte-identical files.
// Music is rendered into a circular buffer (note tails and reverb wrap round to the start),
// which is what makes the loops seamless.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ImaAdpcm.h"

namespace {

// Builds sounds as buffers of doubles: instrument and effect functions render short pieces, the
// mixing helpers add them up, and a finishing step filters, fades where needed and sets the peak
// last. The clip table ties a name and a kind to a render function. main renders each entry,
// quantises it, writes it unless only checking, and then compares the file with that same render.
// Random draws come from a generator passed by reference, so adding or reordering draws inside a
// clip changes the rest of that clip.
constexpr int SAMPLE_RATE = 22050;
constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2.0 * PI;
constexpr double EFFECT_PEAK_DB = -3.0;
constexpr double MUSIC_PEAK_DB = -6.0;
// Harmonics above this are left out: at 22050 Hz anything higher only adds hiss and aliasing.
constexpr double PARTIAL_LIMIT_HZ = 8000.0;

using Buffer = std::vector<double>;

// Rounds to the nearest sample, so 0.006 s gives 132. The time must not be negative, since the
// cast to size_t would turn it into a huge count.
size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)); }
// Note 69 is 440 Hz and 12 steps are an octave, so 57 gives 220 Hz and 81 gives 880 Hz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
// Amplitude ratio, not power: -6 dB gives about 0.501 and -3 dB about 0.708.
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }
// Clamping first lets callers pass values outside 0 to 1 and get a flat 0 or 1. The slope is zero
// at both ends, so pieces joined there have no corner; 0.25 gives about 0.156.
double SmoothStep(double t) {
    t = Clamp01(t);
    return t * t * (3.0 - 2.0 * t);
}

// Attack shaped as a quarter sine, then exponential decay: no corner at the start.
double AttackDecay(double t, double attack, double tau) {
    // Both branches equal 1 at t == attack, so the level does not jump there. tau is the time the
    // decay takes to fall to about 37%. An attack of 0 skips the sine branch and with it the
    // division by zero.
    if (t < 0.0) return 0.0;
    if (t < attack) return std::sin(0.5 * PI * t / attack);
    return std::exp(-(t - attack) / tau);
}

// xorshift32: tiny, and identical on every platform (unlike std distributions).
class Random {
public:
    // Shifts and xors of zero give zero again, so a zero state would produce nothing but zeros; a
    // fixed non-zero value takes its place.
    explicit Random(uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Takes the upper 24 bits and divides by 2^24, so the result lies in [0, 1) and never reaches
    // 1.
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }
    double Range(double lo, double hi) { return Lerp(lo, hi, Uniform()); }
    double Noise() { return Uniform() * 2.0 - 1.0; }
    // Gives 0 to n - 1, and n must be at least 1. With n = 5, a draw of 0.99 becomes 4.95 and is
    // cut to 4.
    int Index(int n) { return std::min(n - 1, static_cast<int>(Uniform() * n)); }

private:
    uint32_t _state;
};

// RBJ biquad, transposed direct form II.
class Biquad {
public:
    static Biquad LowPass(double hz, double q) { return Make(hz, q, 0); }
    static Biquad HighPass(double hz, double q) { return Make(hz, q, 1); }
    static Biquad BandPass(double hz, double q) { return Make(hz, q, 2); }

    // The two delay values carry the filter's past from sample to sample, so one object serves one
    // signal. _z1 has to be updated first because it needs the old _z2.
    double Process(double x) {
        double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return y;
    }

private:
    // hz must stay below half the sample rate, 11025 Hz. The three kinds share the same feedback
    // terms and differ in the feed-forward ones: the low-pass passes a constant input at gain 1,
    // while the high-pass and band-pass cancel it.
    static Biquad Make(double hz, double q, int kind) {
        double w = TWO_PI * hz / SAMPLE_RATE;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        double a0 = 1.0 + alpha;
        Biquad f;
        if (kind == 0) {
            f._b0 = (1.0 - c) / 2.0;
            f._b1 = 1.0 - c;
            f._b2 = (1.0 - c) / 2.0;
        } else if (kind == 1) {
            f._b0 = (1.0 + c) / 2.0;
            f._b1 = -(1.0 + c);
            f._b2 = (1.0 + c) / 2.0;
        } else {
            f._b0 = alpha;
            f._b1 = 0.0;
            f._b2 = -alpha;
        }
        // Process assumes a leading feedback coefficient of 1, so the others are all scaled by a0.
        f._b0 /= a0;
        f._b1 /= a0;
        f._b2 /= a0;
        f._a1 = -2.0 * c / a0;
        f._a2 = (1.0 - alpha) / a0;
        return f;
    }

    // The defaults pass the input through unchanged until Make fills them in.
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _z1 = 0, _z2 = 0;
};

// Trapezoidal state-variable filter; stays well-behaved while its cutoff sweeps every sample.
class SweepFilter {
public:
    // The coefficients are recomputed on each call while the two states carry over, which lets hz
    // change from sample to sample. The gain at the centre equals q, so a narrower band also comes
    // out louder there; the finishing steps level that out.
    double BandPass(double x, double hz, double q) {
        // tan grows without bound towards half the sample rate, so the centre is capped at 0.45 of
        // the rate, 9922.5 Hz.
        double g = std::tan(PI * std::min(hz, 0.45 * SAMPLE_RATE) / SAMPLE_RATE);
        double k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = x - _ic2;
        double v1 = a1 * _ic1 + a2 * v3;
        double v2 = _ic2 + a2 * _ic1 + a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return v1;
    }

private:
    double _ic1 = 0, _ic2 = 0;
};

// Small mono room: four damped combs into two allpasses.
class Reverb {
public:
    // The comb lengths are primes, about 25 to 31 ms, so their echoes rarely fall on the same
    // sample and the tail does not ring on one pitch.
    Reverb() {
        for (size_t len : {557u, 593u, 641u, 677u}) _combs.push_back({Buffer(len, 0.0), 0, 0.0});
        for (size_t len : {278u, 219u}) _allpasses.push_back({Buffer(len, 0.0), 0});
    }

    // The delay lines keep sounding after the input stops, so one object belongs to one signal.
    // The combs give out only what was stored a full line earlier: starting from silence, nothing
    // returns for the first 557 samples.
    double Process(double x) {
        double sum = 0.0;
        for (Comb& c : _combs) {
            // The oldest sample has to be read before the new one overwrites the same slot.
            double out = c.Line[c.Pos];
            // A one-pole low-pass inside the loop makes high tones die sooner than low ones, as
            // soft walls would.
            c.Store = out * (1.0 - COMB_DAMP) + c.Store * COMB_DAMP;
            c.Line[c.Pos] = x + c.Store * COMB_FEEDBACK;
            c.Pos = (c.Pos + 1) % c.Line.size();
            sum += out;
        }
        double y = sum * 0.25;
        for (Allpass& a : _allpasses) {
            double delayed = a.Line[a.Pos];
            double out = delayed - y;
            a.Line[a.Pos] = y + delayed * 0.5;
            a.Pos = (a.Pos + 1) % a.Line.size();
            y = out;
        }
        return y;
    }

private:
    // Must stay below 1 or the tail would never die: a low tone keeps about 0.78 of its level on
    // each trip through a comb.
    static constexpr double COMB_FEEDBACK = 0.78;
    static constexpr double COMB_DAMP = 0.35;
    struct Comb {
        Buffer Line;
        size_t Pos;
        double Store;
    };
    struct Allpass {
        Buffer Line;
        size_t Pos;
    };
    std::vector<Comb> _combs;
    std::vector<Allpass> _allpasses;
};

// Runs a stateful processor round the loop several times and keeps the last lap, so the
// filter state at the end of the loop matches the state it starts with.
void ProcessCyclic(Buffer& b, const std::function<double(double)>& process, int laps = 3) {
    // b is overwritten on each lap, so the untouched input is kept to feed all of them. Processing
    // b in place would apply the filter or reverb several times over.
    Buffer in = b;
    for (int lap = 0; lap < laps; ++lap)
        for (size_t i = 0; i < in.size(); ++i) b[i] = process(in[i]);
}

// One pass in place, with the processor starting from rest. It suits one-shot clips, which begin
// in silence and have no seam to match.
void ProcessLinear(Buffer& b, const std::function<double(double)>& process) {
    for (double& x : b) x = process(x);
}

// With wrap, a target of 100 samples and an offset of 95 puts a 10-sample source at 95 to 99 and
// then 0 to 4; a source longer than the target goes round again. Without wrap the rest is dropped.
// dst must not be empty when wrapping, because of the modulo.
void MixInto(Buffer& dst, const Buffer& src, size_t offset, double gain, bool wrap) {
    for (size_t i = 0; i < src.size(); ++i) {
        size_t at = offset + i;
        if (wrap) at %= dst.size();
        else if (at >= dst.size()) break;
        dst[at] += gain * src[i];
    }
}

// Lengthens dst with silence when the piece runs past its end, so nothing is cut and callers may
// start from an empty buffer. Clips with a fixed length resize afterwards.
void MixAt(Buffer& dst, const Buffer& src, double seconds, double gain = 1.0) {
    size_t offset = Samples(seconds);
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0);
    MixInto(dst, src, offset, gain, false);
}

double Peak(const Buffer& b) {
    double p = 0.0;
    for (double x : b) p = std::max(p, std::abs(x));
    return p;
}

// A silent or empty buffer has peak 0 and is left as it is, which avoids a division by zero. Run
// it last: any later filter or fade would move the peak, and CheckClip allows only 0.1 dB of
// error.
void Normalise(Buffer& b, double peakDb) {
    double p = Peak(b);
    if (p <= 0.0) return;
    double g = DbToGain(peakDb) / p;
    for (double& x : b) x *= g;
}

// Raised-cosine fades at both ends so an effect starts and stops at silence.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    // Fades longer than the buffer are shortened to it. A length of 0 leaves that end untouched,
    // since its loop does not run; otherwise the outermost sample is multiplied by exactly 0.
    size_t in = std::min(b.size(), Samples(inSeconds));
    size_t out = std::min(b.size(), Samples(outSeconds));
    for (size_t i = 0; i < in; ++i) b[i] *= 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / static_cast<double>(in));
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / static_cast<double>(out));
}

// ---------------------------------------------------------------------------------------------
// Instruments. Each renders one note from time 0; `length` is how long the key is held.

struct Partial {
    // Multiple of the note's frequency; 1.0 is the fundamental.
    double Ratio;
    double Amp;
    double Tau;  // decay time constant, relative to the fundamental's
};

// Shared body of the struck instruments: partials with their own decays, damped after release.
Buffer Struck(double hz, double length, double velocity, double tau, double attack,
              std::initializer_list<Partial> partials, double damp = 0.08) {
    // The buffer ends after six damping times past the release, when the damping alone has brought
    // the note to about 0.25%, or after six natural decay times if that comes sooner. A bell held
    // for 0.05 s with damp 0.15 and tau 0.4 rings for 0.95 s.
    double ring = std::min(length + 6.0 * damp, 6.0 * tau);
    size_t n = Samples(ring + 0.01);
    Buffer out(n, 0.0);
    for (const Partial& p : partials) {
        double f = hz * p.Ratio;
        // Marimba note 84 is about 1047 Hz, so its 9.14 overtone, near 9565 Hz, is skipped and the
        // 3.99 one at about 4175 Hz stays.
        if (f > PARTIAL_LIMIT_HZ) continue;
        double w = TWO_PI * f / SAMPLE_RATE;
        double ptau = tau * p.Tau;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            out[i] += p.Amp * AttackDecay(t, attack, ptau) * std::sin(w * static_cast<double>(i));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The damping factor is 1 at the moment of release and multiplies the natural decay, so
        // letting go of a note makes no step.
        if (t > length) out[i] *= std::exp(-(t - length) / damp);
        out[i] *= velocity;
    }
    // No fade-in is needed because the sines start at zero; the fade-out removes the remainder
    // left where the buffer ends.
    FadeEdges(out, 0.0, 0.01);
    return out;
}

// Wooden bar: the overtones of a tuned bar sit at about 4x and 9.2x the fundamental.
Buffer Marimba(double midi, double length, double velocity, double hardness, Random& rng) {
    double hz = MidiToHz(midi);
    // Low bars ring longer: 262 Hz gives 0.75 s and 1048 Hz half of that, held between 0.22 and 1
    // s.
    double tau = std::clamp(0.75 * std::sqrt(262.0 / hz), 0.22, 1.0);
    Buffer out = Struck(hz, length, velocity, tau, 0.002,
                        {{1.0, 1.0, 1.0}, {3.99, 0.30 * hardness, 0.16}, {9.14, 0.10 * hardness, 0.06}},
                        0.12);
    // A whisper of mallet noise, low-passed so it reads as a soft felt hit.
    Biquad lp = Biquad::LowPass(1800.0, 0.7);
    // Up to 132 samples get one random draw apiece, so adding a marimba note shifts the random
    // values of whatever follows on the same generator.
    size_t clickLen = std::min(out.size(), Samples(0.006));
    for (size_t i = 0; i < clickLen; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        out[i] += lp.Process(rng.Noise()) * 0.12 * hardness * velocity * std::exp(-t / 0.0015);
    }
    return out;
}

// Glassy chime for coins and sparkle: slightly stretched overtones.
Buffer Bell(double midi, double length, double velocity) {
    // Bell takes no random numbers, so a bell rendered alone leaves the generator where it was.
    double hz = MidiToHz(midi);
    return Struck(hz, length, velocity, 0.4, 0.0015,
                  {{1.0, 1.0, 1.0}, {2.0, 0.32, 0.45}, {3.01, 0.12, 0.25}, {4.17, 0.06, 0.15}}, 0.15);
}

// Soft electric-piano stab: two-operator FM with a quickly fading index.
Buffer Keys(double midi, double length, double velocity) {
    double hz = MidiToHz(midi);
    double release = 0.09;
    // Five release times bring the note down to about 0.7%, and the short fade at the end hides
    // the rest.
    size_t n = Samples(length + 5.0 * release);
    Buffer out(n, 0.0);
    double w = TWO_PI * hz / SAMPLE_RATE;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The modulation depth sets how many overtones sound: bright at the strike, then close to
        // a plain sine after a few tenths of a second.
        double index = 1.1 * std::exp(-t / 0.12);
        double env = AttackDecay(t, 0.004, 0.7);
        if (t > length) env *= std::exp(-(t - length) / release);
        double ph = w * static_cast<double>(i);
        out[i] = velocity * env * std::sin(ph + index * std::sin(ph));
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

// Warm sustained chord tone: three slightly detuned sines, slow swell.
Buffer Pad(double midi, double length, double velocity) {
    double hz = MidiToHz(midi);
    double attack = 0.25, release = 0.35;
    size_t n = Samples(length + release);
    Buffer out(n, 0.0);
    // At 440 Hz the outer two lie about 1.8 Hz to either side of the middle one, which makes the
    // slow beating that gives the tone its warmth.
    const double detune[3] = {-0.004, 0.0, 0.004};
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double env = SmoothStep(t / attack);
        // The cosine reaches zero at length + release, which is where the buffer ends, so this
        // instrument needs no FadeEdges.
        if (t > length) env *= 0.5 + 0.5 * std::cos(PI * Clamp01((t - length) / release));
        double s = 0.0;
        for (double d : detune) s += std::sin(TWO_PI * hz * (1.0 + d) * t);
        s += 0.25 * std::sin(TWO_PI * 2.0 * hz * t);
        out[i] = velocity * env * s / 3.0;
    }
    return out;
}

// The second and third harmonics have their own faster decays, 0.2 and 0.08 s, so a note starts
// with some bite and settles into its fundamental.
Buffer Bass(double midi, double length, double velocity) {
    double hz = MidiToHz(midi);
    double release = 0.05;
    size_t n = Samples(length + 5.0 * release);
    Buffer out(n, 0.0);
    double w = TWO_PI * hz / SAMPLE_RATE;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double env = AttackDecay(t, 0.008, 0.9);
        if (t > length) env *= std::exp(-(t - length) / release);
        double ph = w * static_cast<double>(i);
        double s = std::sin(ph) + 0.3 * std::sin(2.0 * ph) * std::exp(-t / 0.2) +
                   0.1 * std::sin(3.0 * ph) * std::exp(-t / 0.08);
        out[i] = velocity * env * s;
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

// Round, soft kick: a sine that drops from about 150 Hz to 48 Hz.
Buffer Kick(double velocity) {
    size_t n = Samples(0.28);
    Buffer out(n, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double hz = 48.0 + 100.0 * std::exp(-t / 0.025);
        // The phase is summed step by step because the pitch changes all the time; multiplying the
        // current hz by t would bend the pitch wrongly. It starts at 148 Hz and is near 85 Hz
        // after 25 ms.
        phase += TWO_PI * hz / SAMPLE_RATE;
        out[i] = velocity * AttackDecay(t, 0.002, 0.09) * std::sin(phase);
    }
    FadeEdges(out, 0.0, 0.02);
    return out;
}

// Each hit draws new noise from the caller's generator, so repeated hits differ slightly, and it
// moves the generator on by one draw per sample.
Buffer Shaker(double velocity, Random& rng) {
    size_t n = Samples(0.09);
    Buffer out(n, 0.0);
    Biquad bp = Biquad::BandPass(4200.0, 0.9);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        out[i] = velocity * AttackDecay(t, 0.006, 0.022) * bp.Process(rng.Noise());
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

// Hollow wood block for the off-beats.
Buffer Wood(double hz, double velocity) {
    // The second tone, at 2.71 times the pitch, is no whole multiple and dies within a few
    // milliseconds, so it is heard as a knock rather than a note.
    size_t n = Samples(0.12);
    Buffer out(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        out[i] = velocity * (AttackDecay(t, 0.001, 0.025) * std::sin(TWO_PI * hz * t) +
                             0.3 * AttackDecay(t, 0.001, 0.008) * std::sin(TWO_PI * 2.71 * hz * t));
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Music: a circular buffer of whole bars; every note wraps round the seam.

using Chord = std::vector<int>;

struct Note {
    // Start in beats, counted from the loop's beginning, or from the bar's beginning in tables
    // that go through Shift.
    double Beat;
    double Beats;
    int Midi;
};

// Gathers notes in one loop-long mix. The part methods render a note and hand it to Add, and all
// draw from _rng, so the order of calls is part of the sound: moving one part changes the timing
// and strength of those after it. Finish empties the mix and has to be the last call.
class Arrangement {
public:
    Arrangement(int bpm, int beatsPerBar, int bars, uint32_t seed)
        : _samplesPerBeat(SAMPLE_RATE * 60.0 / bpm),
          _beatsPerBar(beatsPerBar),
          _bars(bars),
          _mix(static_cast<size_t>(std::lround(_samplesPerBeat * beatsPerBar * bars)), 0.0),
          _rng(seed) {}

    double BeatSeconds() const { return _samplesPerBeat / SAMPLE_RATE; }
    int Beats() const { return _beatsPerBar * _bars; }

    // beat may be fractional, and notes that run past the end continue at the start of the loop.
    void Add(double beat, const Buffer& note, double gain) {
        // Tiny humanising offset (a few ms) so the pattern does not sound machine-stamped.
        double jitter = _rng.Range(-0.003, 0.003) * SAMPLE_RATE;
        // The shift is at most about 66 samples either way. On beat 0 it could go below zero, and
        // the cast to size_t would then give a huge offset.
        double start = std::max(0.0, beat * _samplesPerBeat + jitter);
        MixInto(_mix, note, static_cast<size_t>(std::lround(start)), gain, true);
    }

    // Three things draw per note, in this order: the strength, the mallet noise and the shift made
    // in Add.
    void Lead(const std::vector<Note>& melody, double gain, double hardness, double beatOffset = 0.0) {
        for (const Note& n : melody) {
            double vel = _rng.Range(0.88, 1.0);
            Add(n.Beat + beatOffset, Marimba(n.Midi, n.Beats * BeatSeconds(), vel, hardness, _rng), gain);
        }
    }

    // Each bell gets its own shift in Add, so a bell doubling a lead note may sound up to 6 ms
    // away from it.
    void Bells(const std::vector<Note>& melody, double gain, int transpose) {
        for (const Note& n : melody) Add(n.Beat, Bell(n.Midi + transpose, n.Beats * BeatSeconds(), 1.0), gain);
    }

    // Notes are held for 92% of their length, which leaves a small gap so that repeated notes are
    // heard apart: one beat at 126 bpm is 0.476 s and is held for 0.438 s.
    void BassLine(const std::vector<Note>& line, double gain) {
        for (const Note& n : line) Add(n.Beat, Bass(n.Midi, n.Beats * BeatSeconds() * 0.92, 1.0), gain);
    }

    // Each chord note has its own strength and shift, so the chord is slightly spread like one
    // played by hand.
    void Stab(double beat, double beats, const Chord& chord, double gain) {
        for (int m : chord) Add(beat, Keys(m, beats * BeatSeconds(), _rng.Range(0.85, 1.0)), gain);
    }

    void Sustain(double beat, double beats, const Chord& chord, double gain) {
        for (int m : chord) Add(beat, Pad(m, beats * BeatSeconds(), 1.0), gain);
    }

    void KickAt(double beat, double gain) { Add(beat, Kick(1.0), gain); }
    void ShakerAt(double beat, double gain) { Add(beat, Shaker(_rng.Range(0.8, 1.0), _rng), gain); }
    void WoodAt(double beat, double hz, double gain) { Add(beat, Wood(hz, 1.0), gain); }

    // The filters and the room run round the loop, so tails cross the seam, and the level is set
    // after both because they change the peak. reverbWet scales the room added to the full dry
    // signal.
    Buffer Finish(double reverbWet) {
        Buffer b = std::move(_mix);
        Biquad hp = Biquad::HighPass(35.0, 0.707);
        Biquad lp = Biquad::LowPass(6500.0, 0.707);
        ProcessCyclic(b, [&](double x) { return lp.Process(hp.Process(x)); });
        Reverb room;
        ProcessCyclic(b, [&](double x) { return x + reverbWet * room.Process(x); });
        Normalise(b, MUSIC_PEAK_DB);
        return b;
    }

private:
    // Has to be declared before _mix: members are initialised in declaration order, and the size
    // of _mix is worked out from this value.
    double _samplesPerBeat;
    int _beatsPerBar;
    int _bars;
    Buffer _mix;
    Random _rng;
};

// Works on its own copy, so the caller's notes keep their bar-relative beats.
std::vector<Note> Shift(std::vector<Note> notes, double beats) {
    for (Note& n : notes) n.Beat += beats;
    return notes;
}

// Bright and bouncy: I-V-vi-IV-I-V-IV-V in C, off-beat keys, marimba lead.
Buffer TitleScreenMusic() {
    // At 126 bpm a beat is exactly 10500 samples, so 32 beats make 336000 samples or 15.24 s,
    // under the 16 s that CheckClip allows for music.
    Arrangement a(126, 4, 8, 0x7171E001u);
    const Chord C = {60, 64, 67}, G = {59, 62, 67}, Am = {60, 64, 69}, F = {60, 65, 69};
    // chords, roots and bars are read with the same bar index, so each needs one entry for all
    // eight bars.
    const std::array<Chord, 8> chords = {C, G, Am, F, C, G, F, G};
    const std::array<int, 8> roots = {48, 43, 45, 41, 48, 43, 41, 43};
    const std::vector<std::vector<Note>> bars = {
        {{0, 1, 76}, {1, 1, 79}, {2, 0.5, 76}, {2.5, 0.5, 74}, {3, 1, 72}},
        {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 1, 67}, {3, 0.5, 71}, {3.5, 0.5, 74}},
        {{0, 1, 72}, {1, 1, 76}, {2, 1, 81}, {3, 0.5, 79}, {3.5, 0.5, 76}},
        {{0, 1, 77}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 76}},
        {{0, 1, 79}, {1, 1, 84}, {2, 0.5, 83}, {2.5, 0.5, 81}, {3, 1, 79}},
        {{0, 1, 74}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 1, 74}, {3, 1, 71}},
        {{0, 1, 69}, {1, 1, 72}, {2, 1, 77}, {3, 0.5, 76}, {3.5, 0.5, 77}},
        {{0, 1.5, 79}, {1.5, 0.5, 77}, {2, 1, 74}, {3, 1, 71}},
    };
    for (int bar = 0; bar < 8; ++bar) {
        double b0 = bar * 4.0;
        int r = roots[bar];
        std::vector<Note> melody = Shift(bars[bar], b0);
        a.Lead(melody, 0.55, 1.0);
        // The second half gets a quiet bell an octave up for extra sparkle.
        if (bar >= 4) a.Bells(melody, 0.06, 12);
        // Root, root, fifth (+7), octave (+12), fifth: a root of 48 plays 48, 48, 55, 60, 55.
        a.BassLine({{b0, 1.5, r}, {b0 + 1.5, 0.5, r}, {b0 + 2, 1, r + 7}, {b0 + 3, 0.5, r + 12}, {b0 + 3.5, 0.5, r + 7}},
                   0.42);
        for (double off : {0.5, 1.5, 2.5, 3.5}) a.Stab(b0 + off, 0.35, chords[bar], 0.09);
        a.Sustain(b0, 4.0, chords[bar], 0.05);
        a.KickAt(b0, 0.45);
        a.KickAt(b0 + 2, 0.38);
        a.WoodAt(b0 + 1, 620.0, 0.12);
        a.WoodAt(b0 + 3, 620.0, 0.12);
        // Odd steps fall between the beats and are the louder ones, which gives the bounce.
        for (int e = 0; e < 8; ++e) a.ShakerAt(b0 + e * 0.5, e % 2 ? 0.10 : 0.06);
    }
    return a.Finish(0.16);
}

// Calm waltz in F: pad chords, soft marimba, barely-there shaker.
Buffer GameMusic() {
    // 24 beats of 12600 samples make 302400 samples, about 13.7 s.
    Arrangement a(105, 3, 8, 0x6A3E0002u);
    const Chord F = {60, 65, 69}, Am = {60, 64, 69}, Bb = {62, 65, 70}, Gm = {62, 67, 70}, C7 = {58, 64, 67},
                C = {60, 64, 67};
    const std::array<Chord, 8> chords = {F, Am, Bb, F, Gm, C, Bb, C7};
    const std::array<int, 8> roots = {41, 45, 46, 41, 43, 48, 46, 48};
    const std::vector<std::vector<Note>> bars = {
        {{0, 2, 69}, {2, 1, 72}},
        {{0, 1, 76}, {1, 1, 72}, {2, 1, 69}},
        {{0, 2, 74}, {2, 1, 77}},
        {{0, 2, 72}, {2, 1, 69}},
        {{0, 1, 70}, {1, 1, 74}, {2, 1, 79}},
        {{0, 2, 76}, {2, 1, 72}},
        {{0, 1, 74}, {1, 1, 77}, {2, 1, 74}},
        {{0, 1, 76}, {1, 1, 72}, {2, 1, 70}},
    };
    for (int bar = 0; bar < 8; ++bar) {
        double b0 = bar * 3.0;
        int r = roots[bar];
        // A hardness of 0.55 cuts the bar's overtones and mallet noise to about half of the title
        // tune's.
        a.Lead(Shift(bars[bar], b0), 0.5, 0.55);
        // The root is held for two beats and its fifth leads into the next bar.
        a.BassLine({{b0, 2, r}, {b0 + 2, 1, r + 7}}, 0.45);
        a.Sustain(b0, 3.0, chords[bar], 0.09);
        a.Stab(b0 + 1, 0.6, chords[bar], 0.05);
        a.Stab(b0 + 2, 0.6, chords[bar], 0.05);
        a.KickAt(b0, 0.28);
        for (int beat = 0; beat < 3; ++beat) a.ShakerAt(b0 + beat, beat == 0 ? 0.05 : 0.035);
    }
    return a.Finish(0.22);
}

// Short happy fanfare: a rising arpeggio, then IV-V-I.
Buffer WinLoop() {
    // Eight beats last 3.81 s, inside the 2 to 4 s range for jingles; a third bar would exceed it.
    Arrangement a(126, 4, 2, 0x3199A005u);
    const std::vector<Note> melody = {{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 0.5, 84}, {2, 2, 88},
                                      {4, 0.5, 81}, {4.5, 0.5, 84}, {5, 0.5, 81}, {5.5, 0.5, 77}, {6, 0.5, 79},
                                      {6.5, 0.5, 83}, {7, 1, 84}};
    a.Lead(melody, 0.55, 1.0);
    // Bells double only the two goal notes of the melody, on beats 2 and 7, without transposing
    // them.
    a.Bells({{2, 2, 88}, {7, 1, 84}}, 0.12, 0);
    a.BassLine({{0, 2, 48}, {2, 2, 43}, {4, 2, 41}, {6, 1, 43}, {7, 1, 48}}, 0.45);
    a.Sustain(0, 4, {60, 64, 67}, 0.06);
    a.Stab(4, 1.5, {60, 65, 69}, 0.1);
    a.Stab(6, 0.8, {59, 62, 67}, 0.1);
    a.Stab(7, 0.8, {60, 64, 67}, 0.1);
    for (int beat = 0; beat < 8; beat += 2) a.KickAt(beat, 0.4);
    for (int e = 0; e < 16; ++e) a.ShakerAt(e * 0.5, e % 2 ? 0.09 : 0.05);
    return a.Finish(0.18);
}

// Gentle "aww": a falling line over F-G-Fm-C; bittersweet, never gloomy.
Buffer LoseLoop() {
    Arrangement a(126, 4, 2, 0x1055E006u);
    const std::vector<Note> melody = {{0, 1, 81}, {1, 1, 79}, {2, 1, 77}, {3, 1, 74},
                                      {4, 1.5, 72}, {5.5, 0.5, 68}, {6, 2, 67}};
    a.Lead(melody, 0.55, 0.5);
    a.BassLine({{0, 2, 41}, {2, 2, 43}, {4, 2, 41}, {6, 2, 48}}, 0.42);
    a.Sustain(0, 2, {60, 65, 69}, 0.1);
    a.Sustain(2, 2, {59, 62, 67}, 0.1);
    // The 69 of the first chord drops to 68 here, which turns F major into F minor.
    a.Sustain(4, 2, {60, 65, 68}, 0.1);
    a.Sustain(6, 2, {60, 64, 67}, 0.1);
    a.KickAt(0, 0.25);
    a.KickAt(4, 0.25);
    return a.Finish(0.24);
}

// ---------------------------------------------------------------------------------------------
// Effects.

// A sine whose pitch glides exponentially from `fromHz` towards `toHz`.
Buffer Glide(double seconds, double fromHz, double toHz, double glideTau, double attack, double decayTau) {
    // The buffer is exactly this long even if the tone is still sounding, so callers choose a
    // short decay or fade the end.
    size_t n = Samples(seconds);
    Buffer out(n, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // After one glideTau about 63% of the way is done: from 380 to 820 Hz with 0.025 s, the
        // pitch is near 658 Hz after 25 ms.
        double hz = toHz + (fromHz - toHz) * std::exp(-t / glideTau);
        phase += TWO_PI * hz / SAMPLE_RATE;
        out[i] = AttackDecay(t, attack, decayTau) * std::sin(phase);
    }
    return out;
}

// Noise through a band-pass whose centre moves from `fromHz` to `toHz` along a smooth curve.
Buffer Whoosh(double seconds, double fromHz, double toHz, double peakAt, double q, Random& rng) {
    size_t n = Samples(seconds);
    Buffer out(n, 0.0);
    SweepFilter f;
    for (size_t i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / static_cast<double>(n);
        // Interpolates by ratio so that the sweep sounds even: halfway from 350 to 2400 Hz is
        // about 917 Hz, not 1375. Both ends must be above zero.
        double hz = fromHz * std::pow(toHz / fromHz, SmoothStep(u));
        // The loudness reaches 1 at the share peakAt of the length and returns towards 0 at the
        // end; 0.6 of a 0.32 s sweep puts the peak at 0.192 s.
        double env = u < peakAt ? SmoothStep(u / peakAt) : 1.0 - SmoothStep((u - peakAt) / (1.0 - peakAt));
        out[i] = env * f.BandPass(rng.Noise(), hz, q);
    }
    return out;
}

// Two low-pass stages (24 dB/octave) keep noise-based sounds from getting hissy.
// `tail` is the fade at the end, longer for clips cut off while still ringing.
Buffer FinishEffect(Buffer b, double lowPassHz = 7000.0, double tail = 0.008) {
    Biquad hp = Biquad::HighPass(40.0, 0.707);
    Biquad lp1 = Biquad::LowPass(lowPassHz, 0.707);
    Biquad lp2 = Biquad::LowPass(lowPassHz, 0.707);
    // The high-pass takes out any constant offset and rumble first. Fading follows the filters,
    // since their output need not end at zero, and the level comes last because both change the
    // peak.
    ProcessLinear(b, [&](double x) { return lp2.Process(lp1.Process(hp.Process(x))); });
    FadeEdges(b, 0.001, tail);
    Normalise(b, EFFECT_PEAK_DB);
    return b;
}

// The general tap: a round pop with a little woody body underneath.
Buffer Tap01(double pitch, double decay) {
    // pitch scales the frequencies only, so the variants keep the same length and glide time.
    Buffer b = Glide(0.09, 1000.0 * pitch, 560.0 * pitch, 0.012, 0.0015, decay);
    MixAt(b, Glide(0.09, 300.0 * pitch, 260.0 * pitch, 0.02, 0.002, 0.02), 0.0, 0.35);
    return FinishEffect(b);
}

Buffer ButtonTap01() { return Tap01(1.0, 0.022); }
// A factor of 1.06 is about a semitone up, and 0.94 in the next variant about one down.
Buffer ButtonTap01_2() { return Tap01(1.06, 0.020); }
Buffer ButtonTap01_3() { return Tap01(0.94, 0.025); }

// Card released: a lower wooden "tock".
Buffer ButtonTap02() {
    Buffer b = Glide(0.11, 520.0, 470.0, 0.02, 0.001, 0.022);
    // This high layer dies in 8 ms against 22 ms for the main tone, so it is heard as the knock at
    // the start.
    MixAt(b, Glide(0.11, 1320.0, 1300.0, 0.02, 0.001, 0.008), 0.0, 0.25);
    MixAt(b, Glide(0.11, 190.0, 150.0, 0.03, 0.002, 0.03), 0.0, 0.5);
    return FinishEffect(b, 6000.0);
}

// Card picked up: an upward "bloop".
Buffer ButtonTap03() {
    Buffer b = Glide(0.12, 380.0, 820.0, 0.025, 0.003, 0.035);
    // Twice the frequency at both ends keeps this layer an octave above the main tone throughout
    // the glide.
    MixAt(b, Glide(0.12, 760.0, 1640.0, 0.025, 0.003, 0.015), 0.0, 0.12);
    return FinishEffect(b);
}

// Rescue confirmed: a bright two-note marimba "ding-ding" up a fourth.
Buffer ButtonTap04() {
    Random rng(0xB0774004u);
    Buffer b;
    MixAt(b, Marimba(79, 0.08, 0.8, 0.7, rng), 0.0);
    // Starts while the first note is still ringing, so the two run into each other.
    MixAt(b, Marimba(84, 0.15, 1.0, 0.7, rng), 0.075);
    MixAt(b, Bell(84, 0.15, 1.0), 0.075, 0.15);
    // The second note would ring on to nearly a second, so the clip is cut here and the long fade
    // of 0.1 s covers the cut.
    b.resize(Samples(0.36), 0.0);
    return FinishEffect(b, 7000.0, 0.1);
}

// Timer check: a tiny, quiet clock tick.
Buffer ButtonTap05() {
    // 55 ms is only just over the 50 ms that CheckClip takes as the shortest effect.
    Buffer b = Glide(0.055, 1250.0, 1200.0, 0.01, 0.0008, 0.006);
    MixAt(b, Glide(0.055, 640.0, 600.0, 0.01, 0.001, 0.012), 0.0, 0.8);
    return FinishEffect(b, 6000.0);
}

Buffer PopupOpen() {
    Random rng(0x90900025u);
    Buffer b = Whoosh(0.32, 350.0, 2400.0, 0.6, 1.6, rng);
    // Lowers the noise before the notes go in, so they stand out; scaling afterwards would lower
    // both.
    for (double& x : b) x *= 0.6;
    MixAt(b, Marimba(76, 0.06, 0.7, 0.6, rng), 0.10, 0.5);
    MixAt(b, Marimba(81, 0.12, 0.9, 0.6, rng), 0.17, 0.5);
    b.resize(Samples(0.42), 0.0);
    return FinishEffect(b, 5000.0, 0.08);
}

Buffer PopupClose() {
    Random rng(0x90900026u);
    Buffer b = Whoosh(0.24, 2000.0, 380.0, 0.35, 1.6, rng);
    for (double& x : b) x *= 0.6;
    // The same two notes as in PopupOpen in falling order, with the noise sweeping down as well.
    MixAt(b, Marimba(81, 0.05, 0.8, 0.6, rng), 0.0, 0.45);
    MixAt(b, Marimba(76, 0.10, 0.7, 0.6, rng), 0.065, 0.45);
    b.resize(Samples(0.32), 0.0);
    return FinishEffect(b, 5000.0, 0.06);
}

Buffer Swipe() {
    // Both layers draw from this one generator, so the second has different noise and does not
    // merely reinforce the first.
    Random rng(0x5A1BE030u);
    Buffer b = Whoosh(0.32, 500.0, 2600.0, 0.55, 1.2, rng);
    // A darker second layer gives the swish some air without extra top end.
    MixAt(b, Whoosh(0.32, 300.0, 900.0, 0.5, 0.9, rng), 0.0, 0.5);
    return FinishEffect(b, 4500.0);
}

// Each coin is a quick two-note chime, the second note a fourth above.
Buffer CoinChimes(const std::vector<std::pair<double, int>>& coins, double spread) {
    Buffer b;
    double gain = 1.0;
    // Pitches are MIDI notes and 5 steps make a fourth: 83 is followed by 88. The short first note
    // is quieter than the second.
    for (const auto& [at, midi] : coins) {
        MixAt(b, Bell(midi, 0.05, 1.0), at, 0.7 * gain);
        MixAt(b, Bell(midi + 5, 0.2, 1.0), at + spread, gain);
        // Later coins get softer: 1, 0.78, 0.61, 0.47.
        gain *= 0.78;
    }
    // 0.6 s is the longest effect CheckClip accepts. Bells ring beyond that, so the end is cut and
    // faded over 0.15 s.
    b.resize(Samples(0.6), 0.0);
    return FinishEffect(b, 7000.0, 0.15);
}

Buffer Coins() { return CoinChimes({{0.0, 83}, {0.11, 83}, {0.22, 83}}, 0.045); }
Buffer Coins_2() { return CoinChimes({{0.0, 81}, {0.08, 83}, {0.16, 81}, {0.26, 86}}, 0.04); }

// Voices: harmonics of a pitch contour shaped by moving formants (additive, so no filter
// can blow up while the formants glide).
struct Formant {
    double Hz;
    // Full width at half the gain, before Voice widens it for high pitches.
    double Width;
    double Gain;
};
using Vowel = std::array<Formant, 3>;

// In these tables the lowest formant has gain 1 and the higher two are relative to it.
const Vowel VOWEL_I = {{{300, 120, 1.0}, {2300, 200, 0.5}, {3000, 300, 0.25}}};
const Vowel VOWEL_E = {{{450, 120, 1.0}, {2000, 200, 0.5}, {2600, 300, 0.25}}};
const Vowel VOWEL_A = {{{750, 160, 1.0}, {1250, 180, 0.6}, {2600, 300, 0.2}}};
const Vowel VOWEL_O = {{{450, 120, 1.0}, {850, 140, 0.6}, {2500, 300, 0.12}}};
const Vowel VOWEL_U = {{{330, 110, 1.0}, {800, 140, 0.35}, {2300, 300, 0.08}}};
const Vowel NASAL_M = {{{260, 90, 1.0}, {1000, 200, 0.08}, {2200, 300, 0.04}}};

Vowel Blend(const Vowel& a, const Vowel& b, double t, double scale) {
    Vowel v;
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = {Lerp(a[i].Hz, b[i].Hz, t) * scale, Lerp(a[i].Width, b[i].Width, t) * scale,
                Lerp(a[i].Gain, b[i].Gain, t)};
    return v;
}

struct VoiceShape {
    // These functions take the share of the length, from 0 to just under 1, so a shape can be
    // rendered at another duration without changes. Pitch must stay above zero, or the harmonic
    // loop in Voice would not end.
    std::function<double(double)> Pitch;    // Hz at normalised time u
    std::function<Vowel(double)> Formants;  // vowel at u
    std::function<double(double)> Amp;      // loudness at u
    double Breath = 0.0;                    // share of soft noise
};

Buffer Voice(double seconds, const VoiceShape& shape, Random& rng) {
    constexpr double VOICE_LIMIT_HZ = 6500.0;
    size_t n = Samples(seconds);
    Buffer out(n, 0.0);
    double phase = 0.0;
    Biquad breath = Biquad::BandPass(1800.0, 0.8);
    for (size_t i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / static_cast<double>(n);
        double f0 = shape.Pitch(u);
        // Wrapping at a full turn keeps the number small and makes no click, because the harmonics
        // use whole multiples of it and a full turn leaves their sines the same.
        phase = std::fmod(phase + TWO_PI * f0 / SAMPLE_RATE, TWO_PI);
        Vowel v = shape.Formants(u);
        double s = 0.0;
        // Adds harmonics while they lie below the limit: a 500 Hz voice gets 12. The count changes
        // as the pitch moves, which is why the gain falls to zero over the last 800 Hz.
        for (int k = 1; k * f0 < VOICE_LIMIT_HZ; ++k) {
            double f = k * f0;
            double gain = 0.0;
            for (const Formant& fm : v) {
                // High voices have sparse harmonics; widening the formants with the pitch keeps
                // the loudness from jumping as a harmonic crosses a formant peak.
                double width = std::hypot(fm.Width, 0.8 * f0);
                // Distance from the centre in half widths: 0 gives the full gain, 1 gives half and
                // 3 a tenth.
                double d = (f - fm.Hz) / (0.5 * width);
                gain += fm.Gain / (1.0 + d * d);
            }
            // Fade harmonics in and out near the limit so a moving pitch never clicks.
            gain *= Clamp01((VOICE_LIMIT_HZ - f) / 800.0) / std::sqrt(static_cast<double>(k));
            s += gain * std::sin(k * phase);
        }
        // The breath noise sits inside Amp, so it rises and falls with the voice.
        out[i] = shape.Amp(u) * (s + shape.Breath * breath.Process(rng.Noise()));
    }
    return out;
}

// Rises and falls smoothly over u in [0,1]; `rise` and `fall` are shares of the length.
double Swell(double u, double rise, double fall) {
    // Full level lasts from rise to 1 - fall; with 0.15 and 0.4 that is 0.15 to 0.6. If the two
    // shares add up to more than 1 they overlap and the peak stays below 1.
    return SmoothStep(u / rise) * (1.0 - SmoothStep((u - (1.0 - fall)) / fall));
}

Buffer Cat() {
    Random rng(0xCA7C0060u);
    VoiceShape shape;
    shape.Pitch = [](double u) {
        // Both pieces give 760 Hz at u = 0.3, so the pitch turns without a jump.
        double base = u < 0.3 ? Lerp(540.0, 760.0, SmoothStep(u / 0.3)) : Lerp(760.0, 470.0, SmoothStep((u - 0.3) / 0.7));
        // 0.58 is the clip's length in seconds and turns u into time for a 5.5 Hz vibrato of 1.2%.
        // It has to change together with the length passed to Voice below.
        return base * (1.0 + 0.012 * std::sin(TWO_PI * 5.5 * u * 0.58));
    };
    shape.Formants = [](double u) {
        constexpr double SMALL = 1.35;  // a small animal: everything a bit higher
        // Each stage begins with the vowel the previous one ended on, so the mouth shape moves
        // without jumps.
        if (u < 0.12) return Blend(NASAL_M, VOWEL_I, SmoothStep(u / 0.12), SMALL);
        if (u < 0.45) return Blend(VOWEL_I, VOWEL_A, SmoothStep((u - 0.12) / 0.33), SMALL);
        return Blend(VOWEL_A, VOWEL_U, SmoothStep((u - 0.45) / 0.55), SMALL);
    };
    shape.Amp = [](double u) { return Swell(u, 0.15, 0.4); };
    shape.Breath = 0.04;
    return FinishEffect(Voice(0.58, shape, rng), 6000.0);
}

Buffer Dog() {
    Random rng(0xD0600061u);
    Buffer b;
    // The generator is captured by reference, so the second bark has fresh breath noise rather
    // than a copy of the first.
    auto bark = [&](double pitch) {
        VoiceShape shape;
        shape.Pitch = [pitch](double u) {
            return pitch * (u < 0.2 ? Lerp(420.0, 560.0, SmoothStep(u / 0.2)) : Lerp(560.0, 360.0, SmoothStep((u - 0.2) / 0.8)));
        };
        shape.Formants = [](double u) { return Blend(VOWEL_A, VOWEL_O, SmoothStep(u), 1.15); };
        shape.Amp = [](double u) { return Swell(u, 0.08, 0.7); };
        shape.Breath = 0.12;
        return Voice(0.17, shape, rng);
    };
    MixAt(b, bark(1.0), 0.0);
    // The first bark ends at 0.17 s, leaving a gap of 50 ms, and the second ends at 0.39 s, before
    // the clip does.
    MixAt(b, bark(0.94), 0.22, 0.85);
    b.resize(Samples(0.42), 0.0);
    return FinishEffect(b, 6000.0);
}

// A quick trill of little chirps.
Buffer Racoon() {
    Random rng(0x5ACC0062u);
    Buffer b;
    // Chirps of 50 ms start 64 ms apart, so short gaps keep them separate. The last ends at about
    // 0.43 s, and the level falls from 1 to 0.64.
    for (int i = 0; i < 7; ++i) {
        double base = rng.Range(620.0, 720.0);
        double lift = rng.Range(1.2, 1.35);
        VoiceShape shape;
        shape.Pitch = [base, lift](double u) { return base * Lerp(1.0, lift, SmoothStep(u)); };
        shape.Formants = [](double u) { return Blend(VOWEL_E, VOWEL_A, u, 1.1); };
        shape.Amp = [](double u) { return Swell(u, 0.3, 0.55); };
        shape.Breath = 0.08;
        MixAt(b, Voice(0.05, shape, rng), i * 0.064, 1.0 - 0.06 * i);
    }
    b.resize(Samples(0.5), 0.0);
    return FinishEffect(b, 4500.0);
}

// Cute gibberish: a handful of short vowel blips on a pentatonic scale.
Buffer SpeechBubble() {
    Random rng(0x5BEE0050u);
    const int scale[] = {69, 72, 74, 76, 79};
    const Vowel* vowels[] = {&VOWEL_A, &VOWEL_O, &VOWEL_E};
    Buffer b;
    double at = 0.0;
    for (int i = 0; i < 5; ++i) {
        double hz = MidiToHz(scale[rng.Index(5)]);
        const Vowel& v = *vowels[rng.Index(3)];
        double len = rng.Range(0.055, 0.075);
        VoiceShape shape;
        shape.Pitch = [hz](double u) { return hz * Lerp(0.96, 1.06, u); };
        // v refers to one of the file's constant vowels, so the captured reference stays valid.
        shape.Formants = [&v](double) { return Blend(v, v, 0.0, 1.25); };
        shape.Amp = [](double u) { return Swell(u, 0.25, 0.5); };
        // Trails off a little, like the end of a phrase.
        MixAt(b, Voice(len, shape, rng), at, 1.0 - 0.08 * i);
        at += len + rng.Range(0.018, 0.03);
    }
    // The length depends on the draws: five blips and gaps plus 0.03 s come to between about 0.4
    // and 0.56 s, inside the range for effects.
    b.resize(Samples(at + 0.03), 0.0);
    return FinishEffect(b, 6000.0);
}

// ---------------------------------------------------------------------------------------------
// Ambient clips of the map: quiet, a few seconds long, starting and ending in silence so that
// they can be played one after another at random.

constexpr double AMBIENT_PEAK_DB = -6.0;

// Works like FinishEffect but with a higher low cut, the same fade at both ends and the quieter
// ambient level. The fade is given per clip: wind takes 0.4 s, bird calls only 0.05 s.
Buffer FinishAmbient(Buffer b, double lowPassHz, double fade) {
    Biquad hp = Biquad::HighPass(60.0, 0.707);
    Biquad lp1 = Biquad::LowPass(lowPassHz, 0.707);
    Biquad lp2 = Biquad::LowPass(lowPassHz, 0.707);
    ProcessLinear(b, [&](double x) { return lp2.Process(lp1.Process(hp.Process(x))); });
    FadeEdges(b, fade, fade);
    Normalise(b, AMBIENT_PEAK_DB);
    return b;
}

// One chirp: a quick rising or falling whistle with a little trill on it.
Buffer Chirp(double seconds, double fromHz, double toHz, double trillHz, double trillDepth) {
    size_t n = Samples(seconds);
    Buffer out(n, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / static_cast<double>(n);
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The trill is a share of the current pitch: 0.03 swings it by 3% either way while it
        // glides.
        double hz = Lerp(fromHz, toHz, SmoothStep(u)) * (1.0 + trillDepth * std::sin(TWO_PI * trillHz * t));
        phase += TWO_PI * hz / SAMPLE_RATE;
        // Squared, this is zero at the start and close to zero at the end, with no corner, so
        // chirps can be placed anywhere in a mix without a click.
        double env = std::sin(PI * u);
        out[i] = env * env * (std::sin(phase) + 0.12 * std::sin(2.0 * phase));
    }
    return out;
}

Buffer Birds(uint32_t seed, int phrases) {
    Random rng(seed);
    // Fixed length. The limits on at below keep notes from starting after 2.2 s, and with at most
    // 0.13 s apiece they finish before the end, so MixAt does not lengthen the clip.
    Buffer b(Samples(2.6), 0.0);
    double at = 0.15;
    for (int p = 0; p < phrases && at < 2.1; ++p) {
        double base = rng.Range(2600.0, 4200.0);
        // Two to five notes, as Index(4) gives 0 to 3.
        int notes = 2 + rng.Index(4);
        for (int k = 0; k < notes && at < 2.2; ++k) {
            double len = rng.Range(0.05, 0.13);
            bool up = rng.Uniform() < 0.6;
            // With a base of 3000 Hz, a rising note runs from 2400 to 3600 Hz and a falling one
            // from 3750 to 2550 Hz.
            Buffer c = Chirp(len, base * (up ? 0.8 : 1.25), base * (up ? 1.2 : 0.85), rng.Range(25.0, 45.0), 0.03);
            MixAt(b, c, at, rng.Range(0.6, 1.0));
            at += len + rng.Range(0.03, 0.08);
        }
        at += rng.Range(0.25, 0.5);
    }
    return FinishAmbient(b, 7500.0, 0.05);
}

Buffer AmbientBirds01() { return Birds(0xB1D5u, 3); }
Buffer AmbientBirds02() { return Birds(0xB1D6u, 2); }
Buffer AmbientBirds03() { return Birds(0xB1D7u, 4); }

Buffer Wind(uint32_t seed, double seconds, double lowHz, double highHz) {
    Random rng(seed);
    Buffer a = Whoosh(seconds, lowHz, highHz, 0.45, 0.9, rng);
    // This layer falls while the first one rises, and peaks later, so the gust does not sound like
    // a single sweep. For 260 and 620 Hz it goes from 868 down to 312 Hz.
    Buffer b = Whoosh(seconds, highHz * 1.4, lowHz * 1.2, 0.6, 1.4, rng);
    MixAt(a, b, 0.0, 0.5);
    return FinishAmbient(a, 2500.0, 0.4);
}

Buffer AmbientWind01() { return Wind(0x3A1Du, 4.2, 260.0, 620.0); }
Buffer AmbientWind02() { return Wind(0x3A1Eu, 3.6, 320.0, 760.0); }

// Small waves against the shore, and now and then a bubble.
Buffer Water(uint32_t seed, int laps) {
    Random rng(seed);
    const double seconds = 2.8;
    Buffer b(Samples(seconds), 0.0);
    for (int k = 0; k < laps; ++k) {
        double len = rng.Range(0.35, 0.6);
        Buffer lap = Whoosh(len, rng.Range(350.0, 500.0), rng.Range(700.0, 1100.0), 0.3, 2.0, rng);
        // The latest start depends on len, so a wave ends at least 0.1 s before the clip and does
        // not lengthen it.
        MixAt(b, lap, rng.Range(0.1, seconds - len - 0.1), rng.Range(0.5, 0.9));
    }
    for (int k = 0; k < 3; ++k) {
        double hz = rng.Range(500.0, 800.0);
        // The pitch rises towards an octave above its start, which is what makes it sound like a
        // bubble.
        Buffer plop = Glide(0.07, hz, hz * 2.0, 0.02, 0.002, 0.02);
        MixAt(b, plop, rng.Range(0.2, seconds - 0.3), rng.Range(0.25, 0.4));
    }
    return FinishAmbient(b, 3500.0, 0.08);
}

Buffer AmbientWater01() { return Water(0x9A7Eu, 5); }
Buffer AmbientWater02() { return Water(0x9A7Fu, 4); }

// ---------------------------------------------------------------------------------------------
// Clip table, WAV output and verification.

enum class Kind { Effect, Ambient, Jingle, Music };

struct Clip {
    std::string Name;
    // Selects the length range, the target level and the kind of end check in CheckClip.
    Kind Type;
    std::function<Buffer()> Render;
};

// The table holds functions, so building it renders nothing. Clips that need randomness create
// their own generator, so adding or moving an entry leaves the samples of the others unchanged. A
// new kind of clip also needs its limits in CheckClip.
std::vector<Clip> AllClips() {
    return {
        {"ButtonTap01", Kind::Effect, ButtonTap01}, {"ButtonTap01_2", Kind::Effect, ButtonTap01_2},
        {"ButtonTap01_3", Kind::Effect, ButtonTap01_3}, {"ButtonTap02", Kind::Effect, ButtonTap02},
        {"ButtonTap03", Kind::Effect, ButtonTap03}, {"ButtonTap04", Kind::Effect, ButtonTap04},
        {"ButtonTap05", Kind::Effect, ButtonTap05}, {"PopupOpen", Kind::Effect, PopupOpen},
        {"PopupClose", Kind::Effect, PopupClose}, {"Swipe", Kind::Effect, Swipe},
        {"Coins", Kind::Effect, Coins}, {"Coins_2", Kind::Effect, Coins_2},
        {"SpeechBubble", Kind::Effect, SpeechBubble}, {"Cat", Kind::Effect, Cat},
        {"Dog", Kind::Effect, Dog}, {"Racoon", Kind::Effect, Racoon},
        {"AmbientBirds01", Kind::Ambient, AmbientBirds01}, {"AmbientBirds02", Kind::Ambient, AmbientBirds02},
        {"AmbientBirds03", Kind::Ambient, AmbientBirds03}, {"AmbientWind01", Kind::Ambient, AmbientWind01},
        {"AmbientWind02", Kind::Ambient, AmbientWind02}, {"AmbientWater01", Kind::Ambient, AmbientWater01},
        {"AmbientWater02", Kind::Ambient, AmbientWater02},
        {"WinLoop", Kind::Jingle, WinLoop}, {"LoseLoop", Kind::Jingle, LoseLoop},
        {"TitleScreenMusic", Kind::Music, TitleScreenMusic}, {"GameMusic", Kind::Music, GameMusic},
    };
}

// The range is symmetric and -32768 is not used. A peak of -6 dB becomes about 16422.
std::vector<int16_t> Quantise(const Buffer& b) {
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::clamp(std::lround(b[i] * 32767.0), -32767L, 32767L));
    return pcm;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Byte by byte: g++ 12 warns falsely about a four-byte range insert here.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// IMA ADPCM, 4 bits a sample: a block is a header (first sample, step index) and then
// nibbles, low first. 512-byte mono blocks hold 1017 samples.
using engine::ima::IMA_INDEX_SHIFT;
using engine::ima::IMA_STEPS;
constexpr uint16_t BLOCK_BYTES = 512;
constexpr uint16_t SAMPLES_PER_BLOCK = (BLOCK_BYTES - 4) * 2 + 1;
constexpr size_t HEADER_BYTES = 12 + 28 + 12 + 8; // RIFF, fmt with extension, fact, data header

struct ImaState {
    int Predictor = 0;
    int Index = 0;

    int Decode(int nibble) const {
        int step = IMA_STEPS[Index];
        int diff = step >> 3;
        if (nibble & 1) diff += step >> 2;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 4) diff += step;
        return std::clamp(Predictor + ((nibble & 8) ? -diff : diff), -32768, 32767);
    }
    void Apply(int nibble) {
        Predictor = Decode(nibble);
        Index = std::clamp(Index + IMA_INDEX_SHIFT[nibble & 7], 0, 88);
    }
};

// Picks the nibble for target, looking one sample ahead (INT_MIN: none): the nearest
// nibble alone often leaves the step size wrong for what follows, which costs far more.
int ChooseNibble(const ImaState& state, int target, int next) {
    int best = 0;
    int64_t bestCost = INT64_MAX;
    for (int nibble = 0; nibble < 16; ++nibble) {
        int64_t error = state.Decode(nibble) - target;
        int64_t cost = error * error;
        if (next != INT_MIN) {
            ImaState after = state;
            after.Apply(nibble);
            int64_t ahead = INT64_MAX;
            for (int n2 = 0; n2 < 16; ++n2) {
                int64_t e2 = after.Decode(n2) - next;
                ahead = std::min(ahead, e2 * e2);
            }
            cost += ahead;
        }
        if (cost < bestCost) best = nibble, bestCost = cost;
    }
    return best;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> body;
    ImaState state;
    for (size_t start = 0; start < pcm.size(); start += SAMPLES_PER_BLOCK) {
        size_t end = std::min(pcm.size(), start + SAMPLES_PER_BLOCK);
        state.Predictor = pcm[start];
        PutU16(body, static_cast<uint16_t>(pcm[start]));
        body.push_back(static_cast<uint8_t>(state.Index));
        body.push_back(0);
        for (size_t i = start + 1; i < end; i += 2) {
            auto ahead = [&](size_t k) { return k < end ? static_cast<int>(pcm[k]) : INT_MIN; };
            int low = ChooseNibble(state, pcm[i], ahead(i + 1));
            state.Apply(low);
            int high = 0;
            if (i + 1 < end) {
                high = ChooseNibble(state, pcm[i + 1], ahead(i + 2));
                state.Apply(high);
            }
            body.push_back(static_cast<uint8_t>(low | (high << 4)));
        }
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(HEADER_BYTES - 8 + body.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 20);
    PutU16(out, 0x11); // IMA ADPCM
    PutU16(out, 1);    // mono
    PutU32(out, SAMPLE_RATE);
    PutU32(out, SAMPLE_RATE * BLOCK_BYTES / SAMPLES_PER_BLOCK);
    PutU16(out, BLOCK_BYTES);
    PutU16(out, 4);
    PutU16(out, 2);
    PutU16(out, SAMPLES_PER_BLOCK);
    PutTag(out, "fact");
    PutU32(out, 4);
    PutU32(out, static_cast<uint32_t>(pcm.size()));
    PutTag(out, "data");
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// What the game hears: the samples decoded back out of an encoded file's data.
std::vector<int16_t> DecodeData(const std::vector<uint8_t>& d, size_t frames) {
    std::vector<int16_t> pcm;
    for (size_t at = HEADER_BYTES; at + 4 <= d.size() && pcm.size() < frames; at += BLOCK_BYTES) {
        ImaState state;
        state.Predictor = static_cast<int16_t>(d[at] | (d[at + 1] << 8));
        state.Index = std::min<int>(d[at + 2], 88);
        pcm.push_back(static_cast<int16_t>(state.Predictor));
        for (size_t i = at + 4; i < std::min(d.size(), at + BLOCK_BYTES); ++i)
            for (int nibble : {d[i] & 0x0F, d[i] >> 4}) {
                state.Apply(nibble);
                pcm.push_back(static_cast<int16_t>(state.Predictor));
            }
    }
    pcm.resize(std::min(pcm.size(), frames));
    return pcm;
}

// Does not check bounds, so callers make sure that at + 3 lies inside d. The top byte is widened
// to unsigned before its shift so that it cannot reach the sign bit of an int.
uint32_t GetU32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}
uint16_t GetU16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>(d[at] | (d[at + 1] << 8)); }
bool TagIs(const std::vector<uint8_t>& d, size_t at, const char* tag) { return std::equal(tag, tag + 4, d.begin() + at); }

// Checks one file on disk against a fresh render: header, length, level, edges or loop seam.
bool CheckClip(const std::filesystem::path& path, const Clip& clip, const std::vector<int16_t>& expected) {
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "FAIL %s: %s\n", path.string().c_str(), why.c_str());
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < HEADER_BYTES) return fail("shorter than a WAV header");
    if (!TagIs(d, 0, "RIFF") || !TagIs(d, 8, "WAVE") || !TagIs(d, 12, "fmt ") || !TagIs(d, 40, "fact") ||
        !TagIs(d, 52, "data"))
        return fail("bad chunk tags");
    if (GetU32(d, 4) != d.size() - 8) return fail("RIFF size does not match the file");
    if (GetU16(d, 20) != 0x11 || GetU16(d, 22) != 1 || GetU32(d, 24) != SAMPLE_RATE || GetU16(d, 32) != BLOCK_BYTES ||
        GetU16(d, 34) != 4 || GetU16(d, 38) != SAMPLES_PER_BLOCK)
        return fail("format is not IMA ADPCM mono at the expected rate and block size");
    if (GetU32(d, 56) != d.size() - HEADER_BYTES) return fail("data size does not match the file");
    if (GetU32(d, 48) != expected.size()) return fail("length differs from the generator's");
    // The render is deterministic, so the encoding is too.
    if (d != EncodeWav(expected)) return fail("bytes differ from a fresh render (stale file?)");
    // Levels, edges and seams are judged on what the game will play.
    const std::vector<int16_t> pcm = DecodeData(d, expected.size());
    const size_t n = pcm.size();
    if (n != expected.size()) return fail("decodes to fewer samples than it claims");
    double signal = 0.0, noise = 0.0;
    for (size_t i = 0; i < n; ++i) {
        signal += static_cast<double>(expected[i]) * expected[i];
        noise += static_cast<double>(pcm[i] - expected[i]) * (pcm[i] - expected[i]);
    }
    double snrDb = 10.0 * std::log10(signal / std::max(noise, 1.0));
    // Bird chirps, all high partials, code worst (about 20 dB); the rest 25..40 dB.
    if (snrDb < 18.0) return fail("coding noise too loud (" + std::to_string(snrDb) + " dB below the sound)");

    double seconds = static_cast<double>(n) / SAMPLE_RATE;
    double minS = 0.05, maxS = 0.6, targetDb = EFFECT_PEAK_DB;
    if (clip.Type == Kind::Ambient) minS = 1.0, maxS = 5.0, targetDb = AMBIENT_PEAK_DB;
    if (clip.Type == Kind::Jingle) minS = 2.0, maxS = 4.0, targetDb = MUSIC_PEAK_DB;
    if (clip.Type == Kind::Music) minS = 8.0, maxS = 16.0, targetDb = MUSIC_PEAK_DB;
    if (seconds < minS || seconds > maxS) return fail("duration out of range");
    if (clip.Type == Kind::Music && d.size() > 700 * 1024) return fail("music loop larger than 700 KiB");

    // The level is the render's; coding noise moves single peaks by a fraction of a dB.
    int peak = 0, codedPeak = 0;
    for (int16_t s : expected) peak = std::max(peak, std::abs(static_cast<int>(s)));
    for (int16_t s : pcm) codedPeak = std::max(codedPeak, std::abs(static_cast<int>(s)));
    double peakDb = 20.0 * std::log10(peak / 32767.0);
    if (codedPeak >= 32767) return fail("clipped");
    if (std::abs(peakDb - targetDb) > 0.1) return fail("peak level off target");

    // A loop's seam step must look like any other step between neighbours; an effect must start
    // and end at (near) silence.
    // Loops: the step across the seam must be no bigger than the steps right around it.
    // Effects: start and end at silence, and have died away (not been chopped) near the end.
    auto step = [&](size_t i) { return std::abs(pcm[(i + 1) % n] - pcm[i]); };
    int seam = step(n - 1), local = 0;
    constexpr size_t SEAM_WINDOW = 64;
    for (size_t k = 1; k <= SEAM_WINDOW; ++k) local = std::max({local, step(n - 1 - k), step(k - 1)});
    int lastPeak = 0;
    for (size_t i = n - n / 10; i < n; ++i) lastPeak = std::max(lastPeak, std::abs(static_cast<int>(pcm[i])));
    double tailDb = 20.0 * std::log10(std::max(lastPeak, 1) / static_cast<double>(peak));
    const bool oneShot = clip.Type == Kind::Effect || clip.Type == Kind::Ambient;
    if (oneShot) {
        if (std::abs(pcm.front()) > 16 || std::abs(pcm.back()) > 16) return fail("does not start and end at silence");
        if (tailDb > -12.0) return fail("still loud in its last tenth (cut off?)");
    } else if (seam > local) {
        return fail("loop seam jumps by " + std::to_string(seam) + " (nearby steps up to " + std::to_string(local) + ")");
    }
    std::printf("ok  %-20s %7.3f s %7zu bytes  peak %5.2f dBFS  SNR %4.1f dB", (clip.Name + ".wav").c_str(), seconds,
                d.size(), peakDb, snrDb);
    if (oneShot) std::printf("  last tenth %6.1f dB\n", tailDb);
    else std::printf("  seam %6d -> %6d (step %d, nearby max %d)\n", pcm.back(), pcm.front(), seam, local);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool checkOnly = argc == 3 && std::string(argv[1]) == "--check";
    if (!(argc == 2 || checkOnly)) {
        std::fprintf(stderr, "usage: %s <output-dir>\n       %s --check <dir>\n", argv[0], argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[argc - 1];
    std::error_code ec;
    if (!checkOnly) std::filesystem::create_directories(dir, ec);
    // Stays clear when only checking, and also when the folder already exists.
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    bool allOk = true;
    for (const Clip& clip : AllClips()) {
        // Rendered in both modes, because the check needs the expected samples.
        std::vector<int16_t> pcm = Quantise(clip.Render());
        std::filesystem::path path = dir / (clip.Name + ".wav");
        if (!checkOnly) {
            std::vector<uint8_t> bytes = EncodeWav(pcm);
            // Closes at the end of this block, which flushes the data before CheckClip opens the
            // file. A failed open is caught by the test after the write.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "FAIL %s: write error\n", path.string().c_str());
                allOk = false;
                continue;
            }
        }
        // The call stands first so that the remaining clips are still checked after one has
        // failed.
        allOk = CheckClip(path, clip, pcm) && allOk;
    }
    return allOk ? 0 : 1;
}
