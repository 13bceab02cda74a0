#include "dsp/BasicDelay.h"

#include "dsp/Fast.h"
#include "dsp/InterpolatedRead.h"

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
    for (int i = 0; i < numSamples; ++i)
    {
        data[writeIndex] = samples[i];
        samples[i] = ReadInterpolated (data, length, writeIndex, delay.Tick());
        if (++writeIndex == length)
            writeIndex = 0;
    }
}
