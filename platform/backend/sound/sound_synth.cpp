/*
 * Computes the game's sounds from sines and filtered noise, with no recordings. soundKindFor
 * reduces a clip name to a kind, and synthesise hands that kind to its builder, which fills a
 * buffer either through shaped, sample by sample, or by adding separate sounds with mixIn. Each
 * builder keeps its noise and filters in local variables with fixed seeds, so clips can be made on
 * several threads at once and come out the same each time. A new kind has to be added to
 * soundKinds, synthesise and soundKindFor alike.
 */
#include "platform/backend/sound/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace ts {

namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source.
class Noise {
  public:
    // The seed must not be zero: the shifts and xors in next would leave it at zero for good.
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives values
        // from -1 up to just under 1.
        return static_cast<float>(state_ & 0xffffff) / 8388608.0f - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// One-pole low-pass filter.
struct LowPass {
    // a is the share of the gap to the input closed per sample: a 180 Hz cutoff at a rate of 44100
    // gives about 0.025. y carries over between calls, so a filter serves one signal, fed in
    // order.
    float a, y = 0;
    LowPass(float cutoff, int rate) : a(1 - std::exp(-kTau * cutoff / static_cast<float>(rate))) {}
    float operator()(float x) { return y += a * (x - y); }
};

std::vector<float> silence(float seconds, int rate) {
    return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

// Blends the clip's tail into its head so that it loops without a step.
void makeSeamless(std::vector<float>& s, int rate) {
    // The fade lasts 50 ms, or a quarter of a clip shorter than 200 ms.
    std::size_t fade = std::min(s.size() / 4, static_cast<std::size_t>(rate / 20));
    std::size_t n = s.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 this is s[n] alone, the sample that followed s[n - 1] before the cut, so the
        // wrap from the new end to the start is continuous.
        s[i] = s[i] * t + s[n + i] * (1 - t);
    }
    // The loop loses the length of the fade, which is why looping clips are asked for 0.05 s too
    // long: 2.05 s becomes 2 s, in which the engine's 8, 55, 110, 165 and 220 Hz all complete
    // whole cycles.
    s.resize(n);
}

// A clip of `seconds` whose sample at time t is `sample(t)`, taken in order
// (noise and filters inside `sample` advance sample by sample); a loop is
// made seamless.
template <class F>
Clip shaped(float seconds, bool loops, int rate, F sample) {
    Clip c{silence(seconds, rate), loops};
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = sample(static_cast<float>(i) / static_cast<float>(rate));
    if (loops) makeSeamless(c.samples, rate);
    return c;
}

// Adds `sound(t)` to the samples from `start` up to `end` (at most the end of
// `s`), t counting from `start`.
template <class F>
void mixIn(std::vector<float>& s, std::size_t start, std::size_t end, int rate, F sound) {
    end = std::min(end, s.size());
    for (std::size_t i = start; i < end; ++i)
        s[i] += sound(static_cast<float>(i - start) / static_cast<float>(rate));
}

float envelope(float t, float attack, float length, float release) {
    // Zero outside the note, so a caller may pass a time before its start, as depart does with t -
    // 0.5.
    if (t < 0 || t > length) return 0;
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1;
    // With length 1.6 and release 0.3, t = 1.45 gives 0.15 / 0.3, half level.
    float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1;
    return a * r;
}

Clip engine(int rate) {
    Noise n(7);
    LowPass rumble(180, rate);
    return shaped(2.05f, true, rate, [&](float t) {
        // Swings the tone between half and full strength eight times a second.
        float firing = 0.75f + 0.25f * std::sin(kTau * 8 * t);
        float tone = 0.5f * std::sin(kTau * 55 * t) + 0.3f * std::sin(kTau * 110 * t + 0.3f) +
                     0.15f * std::sin(kTau * 165 * t + 1.1f) + 0.08f * std::sin(kTau * 220 * t);
        return 0.32f * (tone * firing + 0.9f * rumble(n.next()));
    });
}

Clip horn(int rate) {
    const float notes[] = {311.1f, 370.0f, 466.2f};
    return shaped(1.6f, false, rate, [&](float t) {
        float v = 0;
        for (float f : notes)
            for (int h = 1; h <= 5; ++h)
                v += std::sin(kTau * f * h * t) / static_cast<float>(h * h) * 0.6f;
        return 0.22f * v * envelope(t, 0.05f, 1.6f, 0.3f);
    });
}

// A struck bell: inharmonic partials that ring down.
void strike(std::vector<float>& s, int rate, float at, float pitch, float level, float decay) {
    const float ratios[] = {1.0f, 2.0f, 2.76f, 5.4f, 8.9f};
    const float weights[] = {1.0f, 0.6f, 0.45f, 0.25f, 0.12f};
    auto start = static_cast<std::size_t>(at * static_cast<float>(rate));
    mixIn(s, start, s.size(), rate, [&](float t) {
        float v = 0;
        for (int p = 0; p < 5; ++p)
            v += weights[p] * std::sin(kTau * pitch * ratios[p] * t) *
                 std::exp(-t * decay * (1 + p * 0.6f));
        // A 2.5 ms ramp from zero, without which the strike would begin with a click.
        return level * v * std::min(1.0f, t * 400);
    });
}

Clip bell(int rate) {
    // Strikes at 0 and 0.6 s in a 1.2 s loop fall evenly. makeSeamless is left out because it
    // would shorten the second gap.
    Clip c{silence(1.2f, rate), true};
    strike(c.samples, rate, 0.0f, 740, 0.3f, 4.5f);
    strike(c.samples, rate, 0.6f, 740, 0.3f, 4.5f);
    return c;
}

Clip crossing(int rate) {
    Clip c{silence(1.0f, rate), true};
    strike(c.samples, rate, 0.0f, 1180, 0.22f, 7);
    strike(c.samples, rate, 0.5f, 1050, 0.22f, 7);
    return c;
}

Clip brake(int rate) {
    Noise n(11);
    LowPass hiss(3000, rate);
    return shaped(1.55f, true, rate, [&](float t) {
        // The inner sine shifts the phase by up to 6 cycles, five times a second, which moves the
        // pitch about 188 Hz either side of 2650.
        float squeal = std::sin(kTau * (2650 * t + 6 * std::sin(kTau * 5 * t)));
        return 0.07f * squeal + 0.12f * hiss(n.next());
    });
}

Clip depart(int rate) {
    // The guard's whistle: two blasts with a trill.
    return shaped(1.3f, false, rate, [](float t) {
        // The blasts run from 0 to 0.35 s and from 0.5 to 1.25 s, so both fade out inside the 1.3
        // s clip.
        float env = envelope(t, 0.02f, 0.35f, 0.05f) + envelope(t - 0.5f, 0.02f, 0.75f, 0.1f);
        // The two kTau cancel around the trill, leaving a swing of 40 radians; at 28 Hz that moves
        // the pitch 1120 Hz either side of 2100.
        float phase = kTau * (2100 * t + 40 * std::sin(kTau * 28 * t) / kTau);
        return 0.25f * env * (std::sin(phase) + 0.2f * std::sin(2 * phase));
    });
}

Clip crowd(int rate) {
    // Several murmuring voices: band-limited noise shaped at the pace of syllables.
    Clip c{silence(3.05f, rate), true};
    // One generator serves all six voices in turn, so each gets a different stretch of noise.
    Noise n(23);
    for (int voice = 0; voice < 6; ++voice) {
        LowPass low(500.0f + 180.0f * voice, rate), lower(150.0f + 40.0f * voice, rate);
        float pace = 3.2f + 0.7f * voice, offset = 0.37f * voice;
        mixIn(c.samples, 0, c.samples.size(), rate, [&](float t) {
            float x = n.next();
            // Subtracting the lower low-pass leaves a band, roughly 150 to 500 Hz for voice 0 and
            // 350 to 1400 Hz for voice 5. Both filters must get the same x, or the low part would
            // not cancel.
            float band = low(x) - lower(x);
            // Negative values become silence, which makes the pauses between syllables.
            float syllable = std::max(0.0f, std::sin(kTau * pace * t + offset * 9) +
                                                0.3f * std::sin(kTau * 1.3f * t + voice));
            return 0.35f * band * syllable;
        });
    }
    // Done once, after all voices are in, since each call shortens the clip.
    makeSeamless(c.samples, rate);
    return c;
}

Clip tunnel(int rate) {
    Noise n(31);
    LowPass low(90, rate), low2(60, rate);
    return shaped(2.05f, true, rate, [&](float t) {
        // Two filters in series cut the highs more steeply than one; the factor 3 raises what is
        // left.
        return 0.9f * low2(low(n.next())) * 3 + 0.05f * std::sin(kTau * 41 * t);
    });
}

Clip click(int rate) {
    return shaped(0.06f, false, rate,
                  [](float t) { return 0.35f * std::sin(kTau * 1800 * t) * std::exp(-t * 90); });
}

Clip locked(int rate) {
    // A dull double knock: the control is there but does not answer yet.
    return shaped(0.22f, false, rate, [](float t) {
        float knock = 0;
        // Without the t >= at test the second knock's exponential would be huge before its start,
        // about 735 at t = 0.
        for (float at : {0.0f, 0.11f})
            if (t >= at) knock += std::sin(kTau * 220 * (t - at)) * std::exp(-(t - at) * 60);
        return 0.3f * knock;
    });
}

Clip wind(int rate) {
    // Low noise whose strength swells and falls in slow gusts.
    Noise n(41);
    LowPass low(400, rate), lower(80, rate);
    return shaped(6.05f, true, rate, [&](float t) {
        float x = n.next();
        float band = low(x) - 0.6f * lower(x);
        // Ranges within 0.1 to 1, so the wind never stops. The periods of 6 and 2 s both fit the 6
        // s left after the seam is cut.
        float gust = 0.55f + 0.3f * std::sin(kTau * t / 6) + 0.15f * std::sin(kTau * t / 2 + 1.3f);
        return 0.5f * band * gust;
    });
}

Clip birds(int rate) {
    // A few chirps, each a quick rising and falling whistle, spread over the loop.
    Clip c{silence(5.05f, rate), true};
    const struct {
        float at, pitch, length;
        int notes;
    } calls[] = {{0.3f, 3200, 0.07f, 3},
                 {1.4f, 4100, 0.05f, 4},
                 {2.6f, 2800, 0.09f, 2},
                 {3.5f, 3700, 0.06f, 3},
                 {4.3f, 4400, 0.04f, 5}};
    for (const auto& call : calls)
        for (int k = 0; k < call.notes; ++k) {
            // Chirps start 1.6 lengths apart, leaving a pause of 0.6: the first call's begin at
            // 0.3, 0.412 and 0.524 s.
            float start = call.at + static_cast<float>(k) * call.length * 1.6f;
            auto from = static_cast<std::size_t>(start * static_cast<float>(rate));
            auto count = static_cast<std::size_t>(call.length * static_cast<float>(rate));
            mixIn(c.samples, from, from + count, rate, [&](float t) {
                // The factor rises from 1 to 1.25 and back. Because it multiplies t in the phase,
                // the heard pitch drops well below call.pitch at the end, where the envelope fades
                // it out.
                float sweep = call.pitch * (1 + 0.25f * std::sin(3.14159265f * t / call.length));
                return 0.12f * std::sin(kTau * sweep * t) * envelope(t, 0.01f, call.length, 0.02f);
            });
        }
    makeSeamless(c.samples, rate);
    return c;
}

Clip crash(int rate) {
    // A heavy thump with a burst of rattling noise that dies away.
    Noise n(53);
    LowPass thud(120, rate), rattle(2500, rate);
    return shaped(1.8f, false, rate, [&](float t) {
        float x = n.next();
        // Both filters take the same x on each sample; the thump dies away faster than the rattle,
        // and a 2 ms ramp softens the start.
        return (1.6f * thud(x) * std::exp(-t * 4) + 0.35f * rattle(x) * std::exp(-t * 2.5f)) *
               std::min(1.0f, t * 500);
    });
}

float noteFrequency(int semitonesFromA4) {
    // Twelve semitones double the frequency: 0 gives 440 Hz, -9 about 261.6 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

void pluck(std::vector<float>& s, int rate, float at, float freq, float level, float decay) {
    auto start = static_cast<std::size_t>(at * static_cast<float>(rate));
    // A note lasts at most 1.2 s. mixIn cuts it at the clip's end, so late notes do not ring on
    // into the next round of the loop.
    auto end = start + static_cast<std::size_t>(static_cast<float>(rate) * 1.2f);
    mixIn(s, start, end, rate, [&](float t) {
        float v = std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * 2 * freq * t) +
                  0.1f * std::sin(kTau * 3 * freq * t);
        return level * v * std::exp(-t * decay) * std::min(1.0f, t * 300);
    });
}

Clip music(int rate) {
    // Four bars at 104 beats a minute: C, G, A minor, F; bass on the beat, a
    // bright arpeggio on the off-beats, a short melody over the top.
    const float beat = 60.0f / 104;
    // Sixteen beats, about 9.23 s, without makeSeamless, which would shorten the last beat and
    // upset the rhythm.
    Clip c{silence(16 * beat, rate), true};
    const int roots[4] = {-9, -2, 0, -4};  // C4, G4, A4, F4 relative to A4
    const int chord[4][3] = {{0, 4, 7}, {0, 4, 7}, {0, 3, 7}, {0, 4, 7}};
    const int melody[16] = {7, 4, 7, 9, 7, 4, 2, -1, 0, 4, 7, 12, 9, 7, 4, 2};
    for (int bar = 0; bar < 4; ++bar)
        for (int b = 0; b < 4; ++b) {
            float t = static_cast<float>(bar * 4 + b) * beat;
            // Two octaves below the root: -9 - 24 = -33, about 65.4 Hz in the first bar.
            pluck(c.samples, rate, t, noteFrequency(roots[bar] - 24), 0.16f, 3.5f);
            for (int k = 0; k < 2; ++k)
                pluck(c.samples, rate, t + beat * (0.5f + 0.25f * k),
                      noteFrequency(roots[bar] + chord[bar][(b + k) % 3]), 0.05f, 7);
            int step = bar * 4 + b;
            // The melody sounds on every other beat, then on each beat of the last bar. Its
            // numbers count semitones above C5, so 7 is about 784 Hz.
            if (step % 2 == 0 || bar == 3)
                pluck(c.samples, rate, t, noteFrequency(-9 + melody[step] + 12), 0.07f, 4.5f);
        }
    return c;
}

}  // namespace

const std::vector<std::string>& soundKinds() {
    static const std::vector<std::string> kinds = {
        "engine",   "horn",  "bell",  "brake",  "depart", "crowd", "tunnel",
        "crossing", "click", "music", "locked", "wind",   "birds", "crash"};
    return kinds;
}

Clip synthesise(std::string_view kind, int rate) {
    if (kind == "engine") return engine(rate);
    if (kind == "horn") return horn(rate);
    if (kind == "bell") return bell(rate);
    if (kind == "brake") return brake(rate);
    if (kind == "depart") return depart(rate);
    if (kind == "crowd") return crowd(rate);
    if (kind == "tunnel") return tunnel(rate);
    if (kind == "crossing") return crossing(rate);
    if (kind == "click") return click(rate);
    if (kind == "music") return music(rate);
    if (kind == "locked") return locked(rate);
    if (kind == "wind") return wind(rate);
    if (kind == "birds") return birds(rate);
    if (kind == "crash") return crash(rate);
    // An unknown kind gives a clip without samples, which the mixer drops instead of playing.
    return {};
}

std::string soundKindFor(std::string_view clipName) {
    std::string s(clipName);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // Matches anywhere in the name, and the first test that succeeds decides, so the order below
    // is part of the result: "engine_horn" is a horn and "trafficsignal" a crossing.
    auto has = [&](const char* w) { return s.find(w) != std::string::npos; };
    // Crossing before bell: "crossingbell" is the crossing's.
    if (has("cross") || has("gate") || has("traffic")) return "crossing";
    if (has("horn") || has("honk")) return "horn";
    if (has("bell")) return "bell";
    if (has("brak") || has("brack")) return "brake";
    if (has("depart") || has("whistle") || has("flag") || has("signal")) return "depart";
    if (has("crowd") || has("croud") || has("crowed") || has("people") || has("passenger"))
        return "crowd";
    if (has("tunnel") || has("tunel")) return "tunnel";
    if (has("music")) return "music";
    if (has("lock")) return "locked";
    if (has("wind")) return "wind";
    if (has("bird")) return "birds";
    if (has("crash") || has("collision")) return "crash";
    if (has("click") || has("btn") || has("button")) return "click";
    if (has("engine") || has("motor") || has("diesel")) return "engine";
    return "";
}

}  // namespace ts
