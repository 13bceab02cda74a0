#pragma once

/** How the parameters' values become the DSP's settings: the product's own
    mappings, named in one place. Levels in dB, percentages 0 .. 100.
*/
namespace chain_mapping
{
/** Dry and Wet mute at this level and below (Wet only below it), so the
    bottom of each knob is silence rather than a faint residue.
*/
constexpr float muteBelowDb = -17.0f;

/** The wet gain is applied as 0 while it glides below this, so a bypass ends
    in exactly the dry signal instead of a faint, never-ending residue.
*/
constexpr float wetGateGain = 0.001f;

/** Depth 0 … 100 % sweeps 18 … 100 % of a voice's base delay, so a voice
    never stops moving entirely.
*/
constexpr float depthFloorPercent = 18.0f;
constexpr float depthSpanPercent = 82.0f;

/** "Mind" below half fades the reverb in from fadeFloorDb at a fixed decay;
    from half up it is at full level and lengthens the decay to
    shortestDecayMs + decayRangeMs at the top.
*/
constexpr float mindHalf = 0.5f;
constexpr float fadeFloorDb = -30.0f;
constexpr float silentBelowDb = -29.99f; // the fade's first step up from fadeFloorDb is still silence
constexpr float shortestDecayMs = 666.0f;
constexpr float decayRangeMs = 1457.0f;

/** Glide of the dry and wet gains. */
constexpr float levelGlideSeconds = 0.01f;

/** The dry copy passes a short delay line held at 0 samples, where it is a
    plain copy; a delay asked of it later glides there, covering 1 - 1/e of
    the distance per sample, instead of jumping with a click.
*/
constexpr int dryDelayLength = 20;
constexpr float dryDelayGlidePerSample = 0.63212055f;

/** Voices per channel the chorus is built with; "Voice Count" chooses how many are heard. */
constexpr unsigned numVoices = 3;

/** Beyond any audio (+100 dBFS), far enough from the float range that the
    chorus and reverb sums cannot overflow to infinity.
*/
constexpr float loudestInput = 100000.0f;

/** Longest ring-out the sound can have, in seconds: the reverb's 60 dB decay
    at "Mind" 100 plus the chorus's longest delay. Hosts stop calling the
    plug-in this long after the input ends, so a shorter figure would cut the
    tail.
*/
constexpr double longestTailSeconds = 2.123 + 0.0666;
} // namespace chain_mapping
