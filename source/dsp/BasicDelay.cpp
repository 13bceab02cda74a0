#include "dsp/BasicDelay.h"

#include "dsp/Fast.h"
#include "dsp/InterpolatedRead.h"

#include <algorithm>

BasicDelay::BasicDelay (int lengthInSamples)
    : length (lengthInSamples < 1 ? 1 : lengthInSamples),
      requestedDelay (length),
      buffer (static_cast<size_t> (length), 0.0f)
{
}

void BasicDelay::SetDelaySamples (int delaySamples) noexcept
{
    if (delaySamples < 0 || delaySamples >= length)
        return;
    requestedDelay = delaySamples;
    delay.SetTarget (static_cast<float> (delaySamples));
}

void BasicDelay::Reset() noexcept
{
    delay.Snap();

    const float fLength = static_cast<float> (length);
    float pos = static_cast<float> (writeIndex) - delay.current;
    if (pos < 0.0f)
        pos += fLength;
    if (pos >= fLength)
        pos -= fLength;
    const int oldest = static_cast<int> (pos);

    // [oldest, writeIndex) is exactly what the next reads would still return.
    float* data = buffer.data();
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
    float* data = buffer.data();
    if (numSamples > 0 && delay.current == delay.target && delay.current >= 0.0f && delay.current < static_cast<float> (length))
    {
        ProcessSteady (numSamples, samples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        data[writeIndex] = samples[i];
        samples[i] = ReadInterpolated (data, length, writeIndex, delay.Tick());
        if (++writeIndex == length)
            writeIndex = 0;
    }
}

void BasicDelay::ProcessSteady (int numSamples, float* samples) noexcept
{
    // Every tick returns the same delay d, 0 <= d < length, so each read position
    // lands in 0 .. length after one wrap and its floor is a plain truncation.
    delay.snapNext = false;
    const float d = delay.current;
    float* data = buffer.data();

    if (d == 0.0f && length <= maxLengthForWholeChunks)
    {
        ProcessAtZeroDelay (numSamples, samples);
        return;
    }

    const float fLength = static_cast<float> (length);
    for (int i = 0; i < numSamples; ++i)
    {
        data[writeIndex] = samples[i];
        float pos = static_cast<float> (writeIndex) - d;
        if (pos < 0.0f)
            pos += fLength;
        if (pos >= fLength)
            pos -= fLength;
        const int i0 = static_cast<int> (pos);
        int i1 = static_cast<int> (pos + 1.0f);
        if (i1 >= length)
            i1 %= length;
        const float frac = pos - static_cast<float> (i0);
        samples[i] = data[i0] + (data[i1] - data[i0]) * frac;
        if (++writeIndex == length)
            writeIndex = 0;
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
    float* data = buffer.data();
    const int waiting = length - 1;

    for (int start = 0; start < numSamples; start += piece)
    {
        const int n = std::min (piece, numSamples - start);
        float* x = samples + start;

        for (int j = 0; j < waiting; ++j)
        {
            const int slot = writeIndex + 1 + j;
            history[j] = data[slot < length ? slot : slot - length];
        }
        std::copy (x, x + n, history + waiting);

        // Only the last `length` samples of the piece stay in the ring.
        const int kept = std::min (n, length);
        writeIndex = (writeIndex + n - kept) % length;
        for (int i = n - kept; i < n; ++i)
        {
            data[writeIndex] = x[i];
            if (++writeIndex == length)
                writeIndex = 0;
        }
        for (int i = 0; i < n; ++i)
            x[i] = x[i] + (history[i] - x[i]) * 0.0f;
    }
}
