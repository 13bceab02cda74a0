#include "dsp/BasicDelay.h"

#include "dsp/DspAssert.h"
#include "dsp/Fast.h"

#include <algorithm>

BasicDelay::BasicDelay (int lengthInSamples)
    : ring (lengthInSamples),
      requestedDelay (ring.Length())
{}

void BasicDelay::SetDelaySamples (int delaySamples) noexcept
{
    if (delaySamples < 0 || delaySamples >= ring.Length())
        return;
    requestedDelay = delaySamples;
    delay.SetTarget (static_cast<float> (delaySamples));
}

void BasicDelay::Reset() noexcept
{
    delay.Snap();

    const int length = ring.Length();
    const int writeIndex = ring.WriteIndex();
    const int oldest = static_cast<int> (WrappedReadPosition (length, writeIndex, delay.current));

    // [oldest, writeIndex) is exactly what the next reads would still return.
    float* data = ring.Data();
    if (writeIndex > oldest)
    {
        FAST::Zero (writeIndex - oldest, data + oldest);
    }
    else if (writeIndex < oldest)
    {
        FAST::Zero (writeIndex, data);
        FAST::Zero (length - oldest, data + oldest);
    }
}

void BasicDelay::Process (int numSamples, float* samples) noexcept
{
    LAMENTINE_ASSERT (numSamples >= 0);
    if (numSamples <= 0)
        return;

    // At rest on 0 the delay is a copy, done a piece at a time.
    if (delay.IsSteady() && delay.current == 0.0f && ring.Length() <= maxLengthForWholeChunks)
    {
        delay.Skip (numSamples);
        ProcessAtZeroDelay (numSamples, samples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        ring.Write (samples[i]);
        samples[i] = ring.Read (delay.Tick());
        ring.Advance();
    }
}

void BasicDelay::ProcessAtZeroDelay (int numSamples, float* samples) noexcept
{
    // At delay 0 the read is the sample just written plus 0 x (next slot - it),
    // kept as such: that term is not 0 when the next slot holds an infinity.
    // The next slot holds the sample written length - 1 samples before, so
    // laying the ring's waiting samples and the input end to end makes every
    // read a plain, vectorisable array access.
    constexpr int piece = 256;
    float history[maxLengthForWholeChunks + piece];
    const int length = ring.Length();
    const float* data = ring.Data();
    const int waiting = length - 1;

    for (int start = 0; start < numSamples; start += piece)
    {
        const int n = std::min (piece, numSamples - start);
        float* x = samples + start;

        const int writeIndex = ring.WriteIndex();
        for (int j = 0; j < waiting; ++j)
        {
            const int slot = writeIndex + 1 + j;
            history[j] = data[slot < length ? slot : slot - length];
        }
        std::copy (x, x + n, history + waiting);

        // Only the last `length` samples of the piece stay in the ring.
        const int kept = std::min (n, length);
        ring.Advance (n - kept);
        for (int i = n - kept; i < n; ++i)
        {
            ring.Write (x[i]);
            ring.Advance();
        }
        zeroDelayReads (history, x, n);
    }
}
