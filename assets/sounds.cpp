#include "assets/sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kradin::assets {
namespace {

constexpr double rate = soundSampleRate;
constexpr double twoPi = 2.0 * std::numbers::pi;

// A mono signal being mixed, in floating point.
class Track {
public:
    explicit Track(double seconds) : samples_(static_cast<std::size_t>(seconds * rate), 0.0) {}

    std::size_t Size() const { return samples_.size(); }
    double& operator[](std::size_t i) { return samples_[i]; }

    // Mixes a voice starting at the given time; voice(t) is called with seconds since its start.
    // The voice fades out over its last few milliseconds, so that cutting it short never clicks.
    template <typename Voice> void Add(double start, double length, Voice voice) {
        const auto first = static_cast<std::size_t>(start * rate);
        const auto count = static_cast<std::size_t>(length * rate);
        const double fade = std::min(0.01, 0.25 * length);
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double left = length - t;
            const double gain =
                left < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * left / fade) : 1.0;
            samples_[first + i] += gain * voice(t);
        }
    }

    // Scales the loudest sample to peak, fades the last few milliseconds out so that the
    // effect never ends on a click, and rounds to 16 bits.
    std::vector<std::int16_t> Finish(double peak) const {
        double loudest = 1e-9;
        for (const double sample : samples_) {
            loudest = std::max(loudest, std::abs(sample));
        }
        const auto fade = static_cast<std::size_t>(0.012 * rate);
        std::vector<std::int16_t> out(samples_.size());
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            double gain = peak / loudest;
            const std::size_t fromEnd = samples_.size() - 1 - i;
            if (fromEnd < fade) {
                gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEnd) /
                                             static_cast<double>(fade));
            }
            out[i] = static_cast<std::int16_t>(
                std::lround(std::clamp(samples_[i] * gain, -1.0, 1.0) * 32767.0));
        }
        return out;
    }

private:
    std::vector<double> samples_;
};

// A smooth rise from silence over attack seconds, then an exponential decay.
double Strike(double t, double attack, double decay) {
    if (t < attack) {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    }
    return std::exp(-(t - attack) / decay);
}

// Smooth rise, level hold, smooth fall over the whole length.
double Swell(double t, double length, double attack, double release) {
    if (t < attack) {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    }
    if (t > length - release) {
        return 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (length - release)) / release);
    }
    return 1.0;
}

// White noise from a fixed seed, so the files come out the same every time.
class Noise {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

// State-variable filter; gives low-pass and band-pass outputs of one input sample.
class Filter {
public:
    struct Outputs {
        double low;
        double band;
    };
    Outputs Step(double input, double cutoff, double damping) {
        // This form of the filter is stable only below a bound that falls as damping rises.
        const double stable = 0.95 * (std::sqrt(4.0 + damping * damping) - damping);
        const double f = std::min(
            2.0 * std::sin(std::numbers::pi * std::min(cutoff, 0.45 * rate) / rate), stable);
        low_ += f * band_;
        const double high = input - low_ - damping * band_;
        band_ += f * high;
        return {low_, band_};
    }

private:
    double low_ = 0.0;
    double band_ = 0.0;
};

// A note with a few partials, each fading at its own pace: bells, mallets, glass.
struct Partial {
    double ratio;
    double level;
    double decay;
};

template <std::size_t N>
auto Bell(double frequency, const std::array<Partial, N>& partials, double attack) {
    return [frequency, partials, attack](double t) {
        double sum = 0.0;
        for (const Partial& p : partials) {
            sum += p.level * Strike(t, attack, p.decay) * std::sin(twoPi * frequency * p.ratio * t);
        }
        return sum;
    };
}

double NoteFrequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Two short pulses of a low, reedy buzz.
std::vector<std::int16_t> Error() {
    Track track(0.32);
    for (const auto& [start, pitch] : {std::pair{0.0, 98.0}, std::pair{0.15, 92.5}}) {
        Filter filter;
        track.Add(start, 0.15, [&filter, pitch](double t) {
            double buzz = 0.0;
            for (int k = 1; k * pitch < 3000.0; k += 2) {
                buzz += std::sin(twoPi * k * pitch * t) / k;
                buzz += 0.6 * std::sin(twoPi * k * pitch * 1.012 * t) / k;
            }
            const double envelope = Swell(t, 0.15, 0.008, 0.05);
            return filter.Step(buzz, 1400.0, 0.9).low * envelope;
        });
    }
    return track.Finish(0.55);
}

// A soft tick with a breath of air behind it.
std::vector<std::int16_t> MenuSlide() {
    Track track(0.09);
    Noise noise;
    Filter band;
    Filter smooth;
    track.Add(0.0, 0.09, [&](double t) {
        const double hiss = band.Step(noise.Next(), 3000.0, 0.8).band;
        const double air = smooth.Step(hiss, 4000.0, 1.0).low * Strike(t, 0.004, 0.018);
        const double tick = 0.5 * std::sin(twoPi * 1750.0 * t) * Strike(t, 0.002, 0.010);
        return air + tick;
    });
    return track.Finish(0.32);
}

const std::array<Partial, 4> chime = {
    {{1.0, 1.0, 0.28}, {2.0, 0.35, 0.14}, {3.01, 0.12, 0.08}, {4.2, 0.06, 0.05}}};

// Two bright bell notes rising a fifth.
std::vector<std::int16_t> Confirm() {
    Track track(0.5);
    track.Add(0.0, 0.5, Bell(NoteFrequency(15), chime, 0.003));     // C6
    track.Add(0.085, 0.415, Bell(NoteFrequency(22), chime, 0.003)); // G6
    return track.Finish(0.6);
}

// A short blip gliding down an octave.
std::vector<std::int16_t> Cancel() {
    Track track(0.22);
    double phase = 0.0;
    track.Add(0.0, 0.22, [&phase](double t) {
        const double frequency = 660.0 * std::pow(0.5, std::min(t / 0.16, 1.0));
        phase += twoPi * frequency / rate;
        const double envelope = Swell(t, 0.22, 0.006, 0.09);
        return (std::sin(phase) + 0.25 * std::sin(2.0 * phase)) * envelope;
    });
    return track.Finish(0.5);
}

const std::array<Partial, 3> woodBlock = {
    {{1.0, 1.0, 0.022}, {2.27, 0.5, 0.012}, {4.6, 0.25, 0.006}}};

// A block scraping across wood, then knocking into place.
std::vector<std::int16_t> PuzzleSlide() {
    Track track(0.17);
    Noise noise;
    Filter filter;
    track.Add(0.0, 0.1, [&](double t) {
        const double envelope = std::sin(std::numbers::pi * t / 0.1);
        return 0.45 * filter.Step(noise.Next(), 900.0 + 3000.0 * t, 1.2).low * envelope * envelope;
    });
    track.Add(0.078, 0.09, Bell(520.0, woodBlock, 0.0015));
    return track.Finish(0.6);
}

const std::array<Partial, 3> mallet = {{{1.0, 1.0, 0.35}, {2.0, 0.3, 0.15}, {3.0, 0.1, 0.08}}};
const std::array<Partial, 2> sparkle = {{{1.0, 1.0, 0.12}, {2.0, 0.2, 0.06}}};

// A quick rising arpeggio that lands on a ringing major chord, with a little sparkle on top.
std::vector<std::int16_t> PuzzleWin() {
    Track track(1.5);
    const int arpeggio[] = {3, 7, 10, 15, 19}; // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) {
        track.Add(0.09 * i, 0.6, Bell(NoteFrequency(arpeggio[i]), mallet, 0.004));
    }
    for (const int note : {3, 7, 10, 15}) {
        track.Add(0.5, 1.0, [f = NoteFrequency(note)](double t) {
            const double vibrato = 1.0 + 0.003 * std::sin(twoPi * 5.5 * t);
            return 0.7 * Strike(t, 0.01, 0.45) * std::sin(twoPi * f * vibrato * t) +
                   0.18 * Strike(t, 0.01, 0.2) * std::sin(twoPi * 2.0 * f * t);
        });
    }
    const int sparkles[] = {27, 31, 34, 39, 36, 31};
    for (int i = 0; i < 6; ++i) {
        track.Add(0.55 + 0.08 * i, 0.3, Bell(NoteFrequency(sparkles[i]), sparkle, 0.002));
    }
    return track.Finish(0.62);
}

// A breath of air rising in pitch, under a soft rising tone.
std::vector<std::int16_t> MenuOpen() {
    constexpr double length = 0.42;
    Track track(length);
    Noise noise;
    Filter first;
    Filter second; // two resonant stages in a row make the sweep stand out of the hiss
    double phase = 0.0;
    track.Add(0.0, length, [&](double t) {
        const double sweep = std::min(t / 0.3, 1.0);
        const double centre = 450.0 * std::pow(3600.0 / 450.0, sweep);
        const double envelope = Swell(t, length, 0.2, 0.2);
        const double air =
            second.Step(first.Step(noise.Next(), centre, 0.3).band, centre, 0.3).band;
        phase += twoPi * 330.0 * std::pow(3.0, sweep) / rate;
        return (air + 0.05 * std::sin(phase)) * envelope;
    });
    return track.Finish(0.5);
}

void PutText(std::vector<std::uint8_t>& out, const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(text[i]));
    }
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

const std::array<SoundEffectRecipe, 7> soundEffects = {{
    {"error.wav", Error},
    {"menu-slide.wav", MenuSlide},
    {"confirm.wav", Confirm},
    {"cancel.wav", Cancel},
    {"puzzle-slide.wav", PuzzleSlide},
    {"puzzle-win.wav", PuzzleWin},
    {"menu-open.wav", MenuOpen},
}};

std::vector<std::uint8_t> EncodeWave(std::span<const std::int16_t> samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, soundSampleRate);
    PutU32(out, soundSampleRate * 2); // bytes a second
    PutU16(out, 2);                   // bytes a frame
    PutU16(out, 16);                  // bits a sample
    PutText(out, "data");
    PutU32(out, dataBytes);
    for (const std::int16_t sample : samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

} // namespace kradin::assets
